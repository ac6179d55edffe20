/*
 * Fills an existing Data_Project in one constructor run and keeps pointers to the main objects for
 * later use. Layers, catalogs, custom node types and the first rating curve are made first,
 * because the components refer to them; the components follow, then the second scenario's node and
 * the remaining manager lists. The private helpers node() and link() create a component, add it to
 * a scenario and connect it, reading members that the constructor must have set by then. Objects
 * refer to one another by raw pointer, often in both directions, and the class itself deletes
 * nothing.
 */
#pragma once

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"

// A project that holds every component kind with every field away from its constructor's value,
// in two scenarios, wired as the program wires them: nodes and conduits with their labels, a
// lateral node on a main conduit, a catchment, a flow input and a storage area draining through
// links, a control device attached to a conduit with a rating curve, and an image of the project
// shown in the first scenario; beside them the default rainfall records, three land uses, a rating
// curve without records and an AutoCAD image export object; nine custom node types, as many as
// the nodes' type indexes need.
class EveryKindProject
{
public:
    // These are assigned in the constructor body and hold no defined value before that, so the
    // order there counts: node() reads layer, otherLayer and manholes, and link() reads layer.
    // With no destructor here, the pointers are good for as long as the project keeps the objects.
    Data_Layer *layer;
    Data_Layer *otherLayer;
    Data_Catalog_Node_ManholeAndCatchbasin *manholes;
    Data_Catalog_Conduit_Pipe *pipes;
    Data_RatingCurve *curve;
    Data_Scenario *base;
    Data_Scenario *other;
    Data_Component_Node *node1;
    Data_Component_Node *node2;
    Data_Component_Node *lateral;
    Data_Component_Conduit *conduit;
    Data_Component_Catchment *catchment;
    Data_Component_FlowInput *flowInput;
    Data_Component_StorageArea *storage;
    Data_Component_ControlDevice *device;
    Data_Component_Image *image;

    explicit EveryKindProject(Data_Project *project)
    {
        layer = new Data_Layer();
        layer->m_NameFull = QStringLiteral("Storm");
        layer->m_NameShort = QStringLiteral("STM");
        otherLayer = new Data_Layer();
        otherLayer->m_NameFull = QStringLiteral("Future");
        otherLayer->m_NameShort = QStringLiteral("FUT");
        project->layerManager()->addLayer(layer);
        project->layerManager()->addLayer(otherLayer);
        project->layerManager()->m_CurrentLayer = layer;
        manholes = new Data_Catalog_Node_ManholeAndCatchbasin();
        project->catalogManager()->m_ListCatalogs_Node_ManholeAndCatchbasin.append(manholes);
        pipes = new Data_Catalog_Conduit_Pipe();
        project->catalogManager()->m_ListCatalogs_Conduit_Pipe.append(pipes);
        // One custom node type for each index the nodes use, some without catalogs or linework.
        QPainterPath cross;
        // Two open strokes in one path: a move and a line, twice, which makes four elements in two
        // subpaths.
        cross.moveTo(-0.3, 0.0);
        cross.lineTo(0.3, 0.0);
        cross.moveTo(0.0, -0.3);
        cross.lineTo(0.0, 0.3);
        // The nodes use indexes up to 8: node() sets variant + 2, and the largest variant is 6.
        // The remainders mix the cases: types 2, 5 and 8 have no node catalog, 3 and 7 have no
        // pipe catalog, and the odd ones carry the cross. A type lacking both catalogs would first
        // occur at 11.
        for (int i = 0; i < 9; ++i) {
            Data_CustomNodeType type;
            type.m_ShortName = QStringLiteral("T%1").arg(i);
            type.m_Hotkey = QString(QChar(u'A' + i));
            type.m_DefaultNodeCatalog = i % 3 == 2 ? nullptr : manholes;
            type.m_DefaultDownstreamPipeCatalog = i % 4 == 3 ? nullptr : pipes;
            if (i % 2)
                type.m_Linework = cross;
            project->catalogManager()->m_ListCustomNodeTypes.append(type);
        }
        curve = new Data_RatingCurve();
        curve->m_Name = QStringLiteral("Weir");
        curve->setRatingCurve({{100.0, 0.0}, {100.5, 0.125}});
        project->ratingCurveManager()->m_ListRatingCurves.append(curve);

        base = new Data_Scenario();
        base->m_Name = QStringLiteral("Base");
        other = new Data_Scenario();
        other->m_Name = QStringLiteral("Future");
        // Assigned, not appended, so the list holds just these two, base at 0 and other at 1. The
        // current scenario is the second, so code that falls back to the first one gives a
        // different result.
        project->scenarioManager()->m_ListScenarios = {base, other};
        project->scenarioManager()->m_CurrentScenario = other;

        node1 = node(base, "MH.1", QPointF(10.25, -4.5), 0);
        node2 = node(base, "MH.2", QPointF(60.5, 2.75), 1);
        lateral = node(base, "LAT.1", QPointF(35.0, 0.0), 2);
        // node() has already passed the manhole catalog and type index 4 for variant 2, so these
        // calls must come after it to override them.
        lateral->setNodeCategory(NodeCategories::Lateral);
        lateral->setCustomNodeTypeIndex(0);
        lateral->setCatalog(nullptr);

        conduit = new Data_Component_Conduit();
        conduit->setName(QStringLiteral("CON.1"));
        conduit->setLayer(otherLayer);
        // The numeric and type pairs below differ between upstream and downstream, such as 99.125
        // and 98.5 here or Obvert and Top for the locked elevations, so that swapping the two ends
        // shows.
        conduit->setInvertUS(99.125);
        conduit->setInvertDS(98.5);
        conduit->m_NodeUS = node1;
        conduit->m_NodeDS = node2;
        conduit->setCatalog(pipes);
        conduit->setCatalogIndex(3);
        conduit->setFlag_SlopeLocked(true);
        conduit->setFlag_CatalogLocked(true);
        conduit->setFlag_CatalogIndexLocked(true);
        conduit->setTargetSlope(0.0125);
        conduit->setLockedElevationUS(99.25);
        conduit->setLockedElevationDS(98.75);
        conduit->setLockedElevationTypeUS(LockedElevationTypes::Obvert);
        conduit->setLockedElevationTypeDS(LockedElevationTypes::Top);
        conduit->setFlag_MinCoverUSLocked(true);
        conduit->setFlag_MinCoverDSLocked(true);
        conduit->setLockedMinCoverUS(1.75);
        conduit->setLockedMinCoverDS(2.5);
        base->addComponent(conduit);
        auto *conduitLabel = new Data_Component_ConduitLabel();
        conduitLabel->setName(QStringLiteral("CON.1 label"));
        conduitLabel->setLayer(otherLayer);
        conduitLabel->m_ConduitComponent = conduit;
        conduitLabel->setPositionType(ConduitLabelPositionTypes::Manual);
        conduitLabel->setRelativePosition(QPointF(33.5, 7.25));
        // Label and conduit point at each other through plain fields, so both directions have to
        // be set by hand.
        conduit->m_ConduitLabel = conduitLabel;
        base->addComponent(conduitLabel);
        // The conduit already names its end nodes; these calls tell the nodes about the conduit,
        // which assigning m_NodeUS and m_NodeDS does not do. The lateral node is not an end of the
        // conduit and is connected through the scenario instead.
        node1->attachConduit(conduit);
        node2->attachConduit(conduit);
        base->addLateralNodeConnection(lateral, conduit);

        catchment = new Data_Component_Catchment();
        catchment->setName(QStringLiteral("CA.1"));
        catchment->setLayer(layer);
        catchment->setPosition(QPointF(-20.0, 15.5));
        catchment->setArea(1.375);
        catchment->setRunoffCoef(0.65);
        catchment->setTimeOfConcentration(12.5);
        // Three areas for the three land uses set near the end, in the same order. They add up to
        // the area above, 0.5 + 0.0 + 0.875 = 1.375, but the runoff coefficient does not follow
        // from them: (0.5 * 0.9 + 0.875 * 0.55) / 1.375 is about 0.677, not 0.65. The manual flag
        // below goes with that.
        catchment->setLandUseAreas({0.5, 0.0, 0.875});
        catchment->setFlag_AreaAndRunoffCoefSetManually(true);
        base->addComponent(catchment);
        // link() fills in the link's own ends; storing the link in its source is left to the
        // caller, because the field differs: m_Link here, the list m_listLinksDS for the storage
        // area.
        catchment->m_Link = link(base, "LINK.CA", catchment, node1);

        flowInput = new Data_Component_FlowInput();
        flowInput->setName(QStringLiteral("Constant Flow #1"));
        flowInput->setLayer(layer);
        flowInput->setPosition(QPointF(5.0, 30.0));
        flowInput->setFlow(0.0425);
        base->addComponent(flowInput);
        flowInput->m_Link = link(base, "LINK.FI", flowInput, node1);

        storage = new Data_Component_StorageArea();
        storage->setName(QStringLiteral("SA.1"));
        storage->setLayer(layer);
        storage->setPosition(QPointF(70.0, 40.0));
        // The two lists pair up by position, relative elevation 0.5 with area 250.5, so they need
        // the same length.
        storage->m_ListRelativeElevations = {0.0, 0.5, 1.25};
        storage->m_ListAreas = {10.0, 250.5, 900.0};
        storage->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        storage->setFixedBottomElevation(97.5);
        storage->setRelativeBottomElevationAdjustment(-0.25);
        base->addComponent(storage);

        device = new Data_Component_ControlDevice();
        device->setName(QStringLiteral("CD.1"));
        device->setLayer(layer);
        device->setPosition(QPointF(65.0, 20.0));
        // The control type set below is RatingCurve, yet the sizes, coefficients and constant
        // discharge get values of their own too, so that losing one of them shows.
        device->setDiameter(0.225);
        device->setWidth(0.4);
        device->setHeight(0.3);
        device->setInvert(98.0);
        device->setOrificeCoef(0.61);
        device->setWeirCoef(1.85);
        device->setControlType(ControlTypeCodes::RatingCurve);
        device->setOrificeGeometry(OrificeGeometryCodes::Rectangular);
        device->setOrificeOrientation(OrificeOrientationCodes::Horizontal);
        device->setWeirGeometry(WeirGeometryCodes::Rectangular);
        device->setInvertRelativeTo(InvertRelativeToCodes::LowestLinkedTop);
        device->setOverflowRelativeTo(OverflowRelativeToCodes::FixedElevation);
        device->setRelativeOverflowElevationAdjustment(0.15);
        device->setOverflowElevation(101.25);
        device->setRelativeInvertElevationAdjustment(-0.05);
        device->setConstantDischarge(0.0035);
        device->setRatingCurve(curve);
        base->addComponent(device);
        // Set here and not with the storage area's other fields, because the link needs the device
        // as its target. The chain runs from storage to device to node2.
        storage->m_listLinksDS = {link(base, "LINK.SA", storage, device)};
        device->m_Link = link(base, "LINK.CD", device, node2);
        device->setAttachedToConduit(conduit);

        image = new Data_Component_Image();
        image->setName(QStringLiteral("Site plan"));
        image->setLayer(layer);
        image->setFilepath(QStringLiteral("/plans/site.png"));
        image->setPosition(QPointF(-100.0, 250.0));
        image->setRotation(12.5);
        image->setScale(0.35);
        image->setOpacity(0.6);
        image->m_ImageAddedMethod = ImageAddedMethodCodes::PlottedFromAutoCad;
        // One object in two lists: the image manager and the base scenario hold the same pointer,
        // so code that walks both meets it twice.
        project->imageManager()->m_ListImages.append(image);
        base->addComponent(image);

        // Variant 6 gives invert 99.5, top 104.5, rotation 105, catalog index 7 and custom type
        // index 8, the last of the nine types. This node and its label are the whole content of
        // the second scenario.
        Data_Component_Node *future = node(other, "MH.9", QPointF(1.0, 2.0), 6);
        future->setCatalog(nullptr);

        project->stormManager()->setDefaultIDFRecords();
        // The order matches the catchment's land use areas: Roof 0.5, Lawn 0.0, Gravel 0.875.
        // Reordering these records would reassign those areas.
        project->landUseManager()->m_Records = {
            {QStringLiteral("Roof"), 0.9}, {QStringLiteral("Lawn"), 0.25}, {QStringLiteral("Gravel"), 0.55}};
        // No device refers to this curve, so it is reached through the manager's list alone.
        auto *empty = new Data_RatingCurve();
        empty->m_Name = QStringLiteral("Empty");
        empty->setRelativeTo(RatingCurveRelativeToCodes::AbsoluteElevation);
        project->ratingCurveManager()->m_ListRatingCurves.append(empty);
        auto *exportObject = new Data_AutoCadImageExportObject();
        exportObject->m_ImageID = QStringLiteral("A1");
        exportObject->m_AutoCadDrawingFilepath = QStringLiteral("/drawings/site.dwg");
        exportObject->m_ListImageFilepaths = {QStringLiteral("/img/t1.png"), QStringLiteral("/img/t2.png")};
        exportObject->m_DrawingUnits = 4;
        exportObject->m_Resolution = 2.5;
        exportObject->m_MinWidth = 300.0;
        exportObject->m_MinHeight = 200.0;
        project->imageManager()->m_ListAutoCadImageExportObjects.append(exportObject);
    }

private:
    // Builds a node and its label in the given scenario. The variant spreads the values so that
    // nodes differ: variant 1 gives otherLayer, invert 98.25, top 102.0, rotation 30, catalog
    // index 2 and type index 3. The project needs at least variant + 3 custom node types for that
    // last index to exist.
    Data_Component_Node *node(Data_Scenario *scenario, const char *name, const QPointF &position, int variant)
    {
        auto *n = new Data_Component_Node();
        n->setName(QLatin1String(name));
        n->setLayer(variant % 2 ? otherLayer : layer);
        n->setPosition(position);
        n->setInvert(98.0 + variant * 0.25);
        n->setTop(101.5 + variant * 0.5);
        n->setRotation(15.0 * (variant + 1));
        n->setCatalog(manholes);
        n->setCatalogIndex(variant + 1);
        // Even variants lock the invert and odd ones the top, never both. Catalog and catalog
        // index are split likewise: variant 1 locks the catalog, the others the index.
        n->setFlag_InvertLocked(variant % 2 == 0);
        n->setFlag_TopLocked(variant % 2 == 1);
        n->setFlag_RotationLocked(true);
        n->setFlag_CatalogLocked(variant == 1);
        n->setFlag_CatalogIndexLocked(variant != 1);
        n->setCustomNodeTypeIndex(variant + 2);
        scenario->addComponent(n);
        auto *label = new Data_Component_NodeLabel();
        label->setName(QLatin1String(name) + QStringLiteral(" label"));
        label->setLayer(n->layer());
        label->m_NodeComponent = n;
        label->setPositionType(variant % 2 ? NodeLabelPositionTypes::Manual
                                           : NodeLabelPositionTypes::Automatic);
        // The offset is added to the node's own position, so MH.1 at (10.25, -4.5) passes (12.75,
        // -5.75).
        label->setRelativePosition(position + QPointF(2.5, -1.25));
        label->setAutomaticPositionAlignment(NodeLabelAutomaticPositionAlignments::BottomLeft);
        n->m_NodeLabel = label;
        scenario->addComponent(label);
        return n;
    }

    // Joins two existing components by a link on the first layer. The scenario is told twice:
    // addComponent takes the link as a component, addLink takes it together with its target.
    Data_Component_Link *link(Data_Scenario *scenario, const char *name, Data_Component *source,
                              Data_Component *target)
    {
        auto *l = new Data_Component_Link();
        l->setName(QLatin1String(name));
        l->setLayer(layer);
        l->m_Source = source;
        l->m_Target = target;
        scenario->addComponent(l);
        scenario->addLink(l, target);
        // A node as source takes the link through attachConduit; for other sources the caller
        // stores the returned pointer.
        if (source->isNode())
            source->toNode()->attachConduit(l);
        return l;
    }
};
