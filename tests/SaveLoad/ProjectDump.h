/*
 * Turns a project held in memory into plain text lines, so that two projects can be compared by
 * comparing two string lists. It works in two passes over the same lists. The constructor gives
 * the objects names and keeps them in a hash keyed by address, then lines() walks the scenarios
 * and images again and writes their fields, looking up each pointer in that hash. leftOut()
 * decides in both passes which components are skipped, so naming and output agree. Construction
 * must therefore come after the project is complete, and the project must outlive the dump.
 */
#pragma once

#include "Data/Catalog/Data_Catalog.h"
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
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

// Every field of every component of a project, one line per field, in a fixed order. Objects are
// named by where they stand (scenario and position, image, catalog, layer or rating curve by
// position), never by address, so that a project and its copy read from a file dump alike. Without
// flow gauges, the gauges and their links are left out, as the project file leaves them out.
class ProjectDump
{
public:
    // Names are fixed here, while lines() reads field values when it is called. A component added
    // in between prints as "unknown", and one that has moved in its list keeps its old name. The
    // member initialisers must set the flag before the body runs, because leftOut() reads it. Two
    // dumps are comparable only if both were made with the same flag.
    explicit ProjectDump(Data_Project *project, bool withFlowGages = true)
        : m_Project(project), m_WithFlowGages(withFlowGages)
    {
        const QList<Data_Scenario *> scenarios = project->scenarioManager()->listScenarios();
        // Images are named before the scenarios' components. The contains() test below then lets
        // an image that also stands in a scenario's list keep its image name instead of getting a
        // scenario position.
        const QList<Data_Component_Image *> images = project->imageManager()->m_ListImages;
        for (qsizetype i = 0; i < images.size(); ++i)
            m_Names.insert(images.at(i), QStringLiteral("image%1").arg(i));
        for (qsizetype s = 0; s < scenarios.size(); ++s) {
            const QList<Data_Component *> components = scenarios.at(s)->listComponents();
            // The counter advances only when a name is given out, so skipped components leave no
            // gap. For a node, a flow gauge and a conduit in that order, the conduit is s0c1
            // without gauges and s0c2 with them. A component already named, by an earlier scenario
            // for instance, keeps its first name and uses up no position.
            qsizetype position = 0;
            for (Data_Component *component : components)
                if (!m_Names.contains(component) && !leftOut(component))
                    m_Names.insert(component, QStringLiteral("s%1c%2").arg(s).arg(position++));
        }
        const Data_CatalogManager *catalogs = project->catalogManager();
        // The hash compares raw addresses, and a pointer to a derived class may differ from the
        // pointer to its base. The cast to the base is made before the pointer becomes const
        // void*, so that a lookup through a Data_Catalog pointer finds the entry. The pipe
        // catalogs below need the same cast.
        for (qsizetype i = 0; i < catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size(); ++i)
            m_Names.insert(
                static_cast<Data_Catalog *>(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.at(i)),
                QStringLiteral("nodeCatalog%1").arg(i));
        for (qsizetype i = 0; i < catalogs->m_ListCatalogs_Conduit_Pipe.size(); ++i)
            m_Names.insert(static_cast<Data_Catalog *>(catalogs->m_ListCatalogs_Conduit_Pipe.at(i)),
                           QStringLiteral("pipeCatalog%1").arg(i));
        const QList<Data_Layer *> layers = project->layerManager()->m_ListLayers;
        for (qsizetype i = 0; i < layers.size(); ++i)
            m_Names.insert(layers.at(i), QStringLiteral("layer%1").arg(i));
        const QList<Data_RatingCurve *> curves = project->ratingCurveManager()->m_ListRatingCurves;
        for (qsizetype i = 0; i < curves.size(); ++i)
            m_Names.insert(curves.at(i), QStringLiteral("curve%1").arg(i));
    }

    // The order of the lines follows the project's own lists and nothing is sorted, so the same
    // objects in another order give a different dump.
    QStringList lines() const
    {
        QStringList d;
        const QList<Data_Scenario *> scenarios = m_Project->scenarioManager()->listScenarios();
        // The current scenario is given by its index in the list, and reads -1 when the pointer is
        // not in the list.
        d << "current scenario " +
                 QString::number(scenarios.indexOf(m_Project->scenarioManager()->m_CurrentScenario));
        for (qsizetype s = 0; s < scenarios.size(); ++s) {
            const Data_Scenario *scenario = scenarios.at(s);
            // The scenario's name is put in by the last arg() call, so a percent sign and digit
            // inside the name are not taken for a placeholder.
            d << QStringLiteral("scenario %1 %2").arg(s).arg(scenario->m_Name);
            for (Data_Component *component : scenario->listComponents())
                if (!leftOut(component))
                    dumpComponent(component, &d);
            // The two lists are read in parallel: entry i of one belongs to entry i of the other,
            // so the links must be at least as many as the targets. A pair is dropped when its
            // link starts at a left-out gauge. A null link passes the test and prints as "null".
            const QList<Data_Component *> targets = scenario->linkMapTargets();
            const QList<Data_Component_Link *> links = scenario->linkMapLinks();
            for (qsizetype i = 0; i < targets.size(); ++i)
                if (!leftOut(links.at(i)))
                    d << "  link map " + name(targets.at(i)) + " <- " + name(links.at(i));
            // These lists are parallel as well, with each lateral node matched to the main conduit
            // at the same index. No gauge filter applies to them.
            const QList<Data_Component_Node *> lateralNodes = scenario->lateralMapNodes();
            const QList<Data_Component_Conduit *> mainConduits = scenario->lateralMapConduits();
            for (qsizetype i = 0; i < lateralNodes.size(); ++i)
                d << "  lateral " + name(lateralNodes.at(i)) + " on " + name(mainConduits.at(i));
        }
        // Images belong to the project and not to one scenario, so they follow after all
        // scenarios, through the same field writer.
        for (Data_Component_Image *image : m_Project->imageManager()->m_ListImages)
            dumpComponent(image, &d);
        return d;
    }

    // A null pointer reads "null", while a pointer that was given no name reads "unknown". This
    // keeps a missing reference apart from one that leads outside the named objects, but two
    // different unnamed objects look the same. The lookup uses the address alone and never
    // dereferences the pointer.
    QString name(const void *object) const
    {
        if (!object)
            return QStringLiteral("null");
        return m_Names.value(object, QStringLiteral("unknown"));
    }

    // Writes the fewest digits that still read back as the same double, so a difference in the
    // last bit is visible. The sum 0.1 + 0.2 gives 0.30000000000000004 and not 0.3, which a fixed
    // small precision would hide.
    static QString num(double value)
    {
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    }
    static QString point(const QPointF &p)
    {
        return "(" + num(p.x()) + ", " + num(p.y()) + ")";
    }

private:
    // Tells whether a component is skipped: a flow gauge, or a link whose source is one. A link
    // that has no source, or that only ends at a gauge, is kept. Null is never left out, so
    // callers can pass an unset link and have it printed.
    bool leftOut(const Data_Component *component) const
    {
        if (m_WithFlowGages || !component)
            return false;
        if (component->isFlowGage())
            return true;
        // The source is tested for null before it is asked for its kind, and isLink() must come
        // first because the static cast checks nothing at run time.
        return component->isLink() && static_cast<const Data_Component_Link *>(component)->m_Source &&
               static_cast<const Data_Component_Link *>(component)->m_Source->isFlowGage();
    }

    // Appends the component's lines to d: type, name and layer for any kind, then the fields of
    // its own kind. The component must not be null. A field added to a component shows up in
    // comparisons only once it has a line here.
    void dumpComponent(Data_Component *c, QStringList *d) const
    {
        const QString id = name(c);
        // Builds one line, such as "s0c2.area = 1.375". The prefix is the component's positional
        // name, so a differing line tells by itself which object and field it came from.
        auto f = [&](const char *field, const QString &value) {
            d->append(id + QLatin1Char('.') + QLatin1String(field) + QStringLiteral(" = ") + value);
        };
        auto b = [](bool value) { return QString::number(int(value)); };
        f("type", QString::number(c->componentType()));
        // A null QString compares equal to an empty one, so the null case is spelled out to make
        // the two differ in the dump.
        f("name", c->name().isNull() ? QStringLiteral("<null>") : c->name());
        f("layer", name(c->layer()));
        // The type chooses the conversion, so each case uses only the pointer of its own kind.
        switch (c->componentType()) {
        case ComponentType::Catchment: {
            Data_Component_Catchment *k = c->toCatchment();
            f("position", point(k->position()));
            f("area", num(k->area()));
            f("runoffCoef", num(k->runoffCoef_Raw()));
            f("timeOfConcentration", num(k->timeOfConcentration()));
            // The values are joined in list order with a space, which a printed number never
            // contains, so 0.5 and 0.875 give "0.5 0.875". An empty list leaves nothing after the
            // equals sign.
            QStringList areas;
            for (double area : k->listLandUseAreas())
                areas << num(area);
            f("landUseAreas", areas.join(QLatin1Char(' ')));
            f("link", name(k->m_Link));
            f("areaAndRunoffCoefSetManually", b(k->flag_AreaAndRunoffCoefSetManually()));
            break;
        }
        case ComponentType::Conduit: {
            Data_Component_Conduit *k = c->toConduit();
            f("unlockedInvertUS", num(k->unlockedInvertUS()));
            f("unlockedInvertDS", num(k->unlockedInvertDS()));
            f("nodeUS", name(k->m_NodeUS));
            f("nodeDS", name(k->m_NodeDS));
            // The catalog is printed by its position in the project's list, and the index below as
            // a plain number, so both must match for two conduits to read alike.
            f("catalog", name(k->catalog()));
            f("catalogIndex", QString::number(k->catalogIndex()));
            f("slopeLocked", b(k->flag_SlopeLocked()));
            f("catalogLocked", b(k->flag_CatalogLocked()));
            f("catalogIndexLocked", b(k->flag_CatalogIndexLocked()));
            f("targetSlope", num(k->targetSlope()));
            f("lockedElevationUS", num(k->lockedElevationUS()));
            f("lockedElevationDS", num(k->lockedElevationDS()));
            f("lockedElevationTypeUS", QString::number(k->lockedElevationTypeUS()));
            f("lockedElevationTypeDS", QString::number(k->lockedElevationTypeDS()));
            f("minCoverUSLocked", b(k->flag_MinCoverUSLocked()));
            f("minCoverDSLocked", b(k->flag_MinCoverDSLocked()));
            f("lockedMinCoverUS", num(k->lockedMinCoverUS()));
            f("lockedMinCoverDS", num(k->lockedMinCoverDS()));
            // The label prints its conduit in turn, so a pair linked in one direction only can be
            // seen in the dump. Nodes and their labels are treated the same way.
            f("conduitLabel", name(k->m_ConduitLabel));
            f("temporary", b(k->flag_Temporary()));
            break;
        }
        case ComponentType::ControlDevice: {
            Data_Component_ControlDevice *k = c->toControlDevice();
            f("position", point(k->position()));
            f("diameter", num(k->diameter()));
            f("width", num(k->width()));
            f("height", num(k->height()));
            f("invert", num(k->invert_Stored()));
            f("orificeCoef", num(k->orificeCoef()));
            f("weirCoef", num(k->weirCoef()));
            f("controlType", QString::number(k->controlType()));
            f("orificeGeometry", QString::number(k->orificeGeometry()));
            f("orificeOrientation", QString::number(k->orificeOrientation()));
            f("weirGeometry", QString::number(k->weirGeometry()));
            f("link", name(k->m_Link));
            f("attachedToConduit", name(k->attachedToConduit()));
            f("invertRelativeTo", QString::number(k->invertRelativeTo()));
            f("overflowRelativeTo", QString::number(k->overflowRelativeTo()));
            f("relativeOverflowElevationAdjustment", num(k->relativeOverflowElevationAdjustment()));
            f("overflowElevation", num(k->overflowElevation()));
            f("relativeInvertElevationAdjustment", num(k->relativeInvertElevationAdjustment()));
            f("constantDischarge", num(k->constantDischarge()));
            // References such as this one go through name(), since a printed address would differ
            // between a project and its copy.
            f("ratingCurve", name(k->ratingCurve()));
            break;
        }
        case ComponentType::FlowInput: {
            Data_Component_FlowInput *k = c->toFlowInput();
            f("position", point(k->position()));
            f("flow", num(k->flow()));
            f("link", name(k->m_Link));
            break;
        }
        case ComponentType::Image: {
            Data_Component_Image *k = c->toImage();
            f("filepath", k->filepath());
            f("position", point(k->position()));
            f("rotation", num(k->rotation()));
            f("scale", num(k->scale()));
            f("opacity", num(k->opacity()));
            f("imageAddedMethod", QString::number(k->imageAddedMethod()));
            break;
        }
        case ComponentType::Link: {
            Data_Component_Link *k = c->toLink();
            // Both ends are printed, so a link with source and target swapped shows as two
            // differing lines. An unset end reads "null".
            f("source", name(k->m_Source));
            f("target", name(k->m_Target));
            break;
        }
        case ComponentType::Node: {
            Data_Component_Node *k = c->toNode();
            f("position", point(k->position()));
            f("invert", num(k->invert()));
            f("top", num(k->top()));
            f("rotation", num(k->rotation()));
            f("catalog", name(k->catalog()));
            f("catalogIndex", QString::number(k->catalogIndex()));
            // This list is not passed through leftOut(), so an attached component that was skipped
            // still takes its place, as "unknown".
            QStringList attached;
            for (const Data_Component *component : k->m_ListAttachedComponents)
                attached << name(component);
            f("attached", attached.join(QLatin1Char(' ')));
            f("invertLocked", b(k->flag_InvertLocked()));
            f("topLocked", b(k->flag_TopLocked()));
            f("rotationLocked", b(k->flag_RotationLocked()));
            f("catalogLocked", b(k->flag_CatalogLocked()));
            f("catalogIndexLocked", b(k->flag_CatalogIndexLocked()));
            f("nodeLabel", name(k->m_NodeLabel));
            f("nodeCategory", QString::number(k->nodeCategory()));
            f("customNodeTypeIndex", QString::number(k->customNodeTypeIndex()));
            f("temporary", b(k->flag_Temporary()));
            break;
        }
        case ComponentType::StorageArea: {
            Data_Component_StorageArea *k = c->toStorageArea();
            f("position", point(k->position()));
            // Rows pair an elevation with the area at the same index, and value() supplies 0 where
            // the areas run out. Elevations 0, 0.5 and 1.25 with areas 10 and 250.5 give "0:10
            // 0.5:250.5 1.25:0".
            QStringList table;
            for (qsizetype i = 0; i < k->m_ListRelativeElevations.size(); ++i)
                table << num(k->m_ListRelativeElevations.at(i)) + ":" + num(k->m_ListAreas.value(i));
            f("table", table.join(QLatin1Char(' ')));
            // The number of areas is needed beside the table: it tells a filled-in 0 from a stored
            // one, and reveals surplus areas that have no elevation and so no row.
            f("areaRows", QString::number(k->m_ListAreas.size()));
            f("bottomRelativeTo", QString::number(k->bottomRelativeTo()));
            f("fixedBottomElevation", num(k->fixedBottomElevation()));
            QStringList links;
            for (const Data_Component_Link *link : k->m_listLinksDS)
                links << name(link);
            f("linksDS", links.join(QLatin1Char(' ')));
            f("relativeBottomElevationAdjustment", num(k->relativeBottomElevationAdjustment()));
            break;
        }
        case ComponentType::NodeLabel: {
            Data_Component_NodeLabel *k = c->toNodeLabel();
            f("node", name(k->m_NodeComponent));
            f("positionType", QString::number(k->positionType()));
            // The field is labelled centroid, but the value comes from relativePosition(), as it
            // does for conduit labels.
            f("centroid", point(k->relativePosition()));
            f("alignment", QString::number(k->automaticPositionAlignment()));
            break;
        }
        case ComponentType::ConduitLabel: {
            Data_Component_ConduitLabel *k = c->toConduitLabel();
            f("conduit", name(k->m_ConduitComponent));
            f("positionType", QString::number(k->positionType()));
            f("centroid", point(k->relativePosition()));
            break;
        }
        // A kind without a case of its own contributes just the three common lines above.
        default:
            break;
        }
    }

    // Borrowed: the class does not delete it.
    Data_Project *m_Project;
    bool m_WithFlowGages;
    // Holds addresses as keys, not owned objects. If an object is deleted and another is allocated
    // at its address, the new one would be printed under the old name.
    QHash<const void *, QString> m_Names;
};
