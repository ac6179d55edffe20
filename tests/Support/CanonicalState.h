/*
 * Turns a scenario into a list of strings, so that two snapshots can be compared with a plain list
 * comparison. The entry point sorts the components by address, has one string written for each,
 * and then appends the sorted pairs of both maps. Pointers are written as addresses and doubles as
 * bit patterns, so identity and exact values count, not near matches. Because addresses are part
 * of the text, two snapshots are comparable only within one process and while the same objects
 * stay alive.
 */
#pragma once

#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"

#include <QStringList>

#include <algorithm>
#include <bit>

// The canonical text of a scenario: one line per component (ordered by address, so membership is
// compared exactly and list order not at all), then the sorted link-map and lateral pairs.
class CanonicalState
{
public:
    // The scenario is dereferenced at once and must not be null; one without components or map
    // entries gives an empty list.
    static QStringList of(const Data_Scenario *scenario)
    {
        QList<Data_Component *> components = scenario->listComponents();
        // Sorts a local copy, so the scenario's own order stays as it was.
        std::sort(components.begin(), components.end());
        QStringList lines;
        for (const Data_Component *component : std::as_const(components))
            lines.append(line(component));

        QStringList pairs;
        // The two lists run in parallel: target i belongs to link i. The loop counts by the
        // targets, so the links must be at least as many.
        const QList<Data_Component *> targets = scenario->linkMapTargets();
        const QList<Data_Component_Link *> links = scenario->linkMapLinks();
        for (qsizetype i = 0; i < targets.size(); ++i)
            pairs.append(QStringLiteral("link map ") + address(targets.at(i)) + QStringLiteral(" ") +
                         address(links.at(i)));
        // Parallel again: node i belongs to conduit i.
        const QList<Data_Component_Node *> laterals = scenario->lateralMapNodes();
        const QList<Data_Component_Conduit *> mains = scenario->lateralMapConduits();
        for (qsizetype i = 0; i < laterals.size(); ++i)
            pairs.append(QStringLiteral("lateral ") + address(laterals.at(i)) + QStringLiteral(" ") +
                         address(mains.at(i)));
        // Sorting the finished strings makes the maps' order irrelevant but keeps duplicates, so a
        // pair listed twice differs from one listed once. Lateral pairs end up before link map
        // pairs, as "la" sorts before "li".
        pairs.sort();
        return lines + pairs;
    }

private:
    static QString address(const void *pointer)
    {
        // A null pointer becomes "0", so a missing partner still fills its place in the line.
        return QString::number(reinterpret_cast<quintptr>(pointer), 16);
    }

    static QString bits(double value)
    {
        // Writes the 64 bits in hex, so no rounding can hide a change: 1.0 gives
        // "3ff0000000000000", and 0.0 gives "0" while -0.0 gives "8000000000000000", though the
        // two compare equal as doubles.
        return QString::number(std::bit_cast<quint64>(value), 16);
    }

    static QString bits(const QPointF &point)
    {
        return bits(point.x()) + QStringLiteral(",") + bits(point.y());
    }

    static QString bits(const QList<double> &values)
    {
        // List order is kept because it is part of the value; an empty list gives "[]".
        QStringList parts;
        for (double value : values)
            parts.append(bits(value));
        return QStringLiteral("[") + parts.join(QLatin1Char(' ')) + QStringLiteral("]");
    }

    // For lists whose order must not count. The addresses are sorted as text, so "10" comes before
    // "9"; that is harmless, as each snapshot sorts the same way. Duplicates stay, and an empty
    // list gives "{}".
    template <typename Kind> static QString sortedAddresses(const QList<Kind *> &list)
    {
        QStringList parts;
        for (const Kind *item : list)
            parts.append(address(item));
        parts.sort();
        return QStringLiteral("{") + parts.join(QLatin1Char(' ')) + QStringLiteral("}");
    }

    // Each line starts with the same four fields, and the case for the type adds its own. A type
    // without a case keeps just those four. A field added to a component is compared only once it
    // is written here.
    static QString line(const Data_Component *c)
    {
        QStringList f = {c->name(), address(c), QString::number(c->componentType()), address(c->layer())};
        // The cast allows the conversions to be called on a non-const pointer; each case holds the
        // result as pointer to const again.
        auto *component = const_cast<Data_Component *>(c);
        switch (c->componentType()) {
        case ComponentType::Catchment: {
            const Data_Component_Catchment *k = component->toCatchment();
            f << bits(k->position()) << bits(k->area()) << bits(k->runoffCoef_Raw())
              << bits(k->timeOfConcentration()) << bits(k->listLandUseAreas()) << address(k->m_Link)
              << QString::number(k->flag_AreaAndRunoffCoefSetManually());
            break;
        }
        // Values and lock flags are written side by side, so a flipped flag shows up even when no
        // number moves.
        case ComponentType::Conduit: {
            const Data_Component_Conduit *k = component->toConduit();
            f << address(k->m_NodeUS) << address(k->m_NodeDS) << bits(k->unlockedInvertUS())
              << bits(k->unlockedInvertDS()) << bits(k->lockedElevationUS()) << bits(k->lockedElevationDS())
              << QString::number(k->lockedElevationTypeUS()) << QString::number(k->lockedElevationTypeDS())
              << bits(k->targetSlope()) << bits(k->lockedMinCoverUS()) << bits(k->lockedMinCoverDS())
              << address(k->catalog()) << QString::number(k->catalogIndex()) << address(k->m_ConduitLabel)
              << QString::number(k->flag_SlopeLocked()) << QString::number(k->flag_CatalogLocked())
              << QString::number(k->flag_CatalogIndexLocked()) << QString::number(k->flag_MinCoverUSLocked())
              << QString::number(k->flag_MinCoverDSLocked()) << QString::number(k->flag_Temporary());
            break;
        }
        // Nothing here depends on controlType(): orifice and weir settings are both written for
        // each device, so a change in either shows up.
        case ComponentType::ControlDevice: {
            const Data_Component_ControlDevice *k = component->toControlDevice();
            f << bits(k->position()) << address(k->m_Link) << address(k->attachedToConduit())
              << QString::number(k->controlType()) << QString::number(k->orificeGeometry())
              << QString::number(k->orificeOrientation()) << QString::number(k->weirGeometry())
              << QString::number(k->invertRelativeTo()) << QString::number(k->overflowRelativeTo())
              << bits(k->diameter()) << bits(k->width()) << bits(k->height()) << bits(k->invert_Stored())
              << bits(k->orificeCoef()) << bits(k->weirCoef()) << bits(k->overflowElevation())
              << bits(k->constantDischarge()) << address(k->ratingCurve())
              << bits(k->relativeInvertElevationAdjustment())
              << bits(k->relativeOverflowElevationAdjustment());
            break;
        }
        // The links are written as a set, so attaching them in another order makes no difference.
        case ComponentType::FlowGage: {
            const Data_Component_FlowGage *k = component->toFlowGage();
            f << bits(k->position()) << sortedAddresses(k->m_ListLinks);
            break;
        }
        case ComponentType::FlowInput: {
            const Data_Component_FlowInput *k = component->toFlowInput();
            f << bits(k->position()) << bits(k->flow()) << address(k->m_Link);
            break;
        }
        // Source comes before target, so a reversed link differs: "a0 b0" becomes "b0 a0".
        case ComponentType::Link: {
            const Data_Component_Link *k = component->toLink();
            f << address(k->m_Source) << address(k->m_Target);
            break;
        }
        case ComponentType::Node: {
            const Data_Component_Node *k = component->toNode();
            // The primary outlet is restored; the rest of the attached list only as a set.
            QList<Data_Component *> others = k->m_ListAttachedComponents;
            // Works on a copy, so the node's list stays intact. With A, B and C attached and B
            // primary, the line holds B as primary and the set of A and C; making A primary
            // changes both parts. At most one entry is removed.
            others.removeOne(k->primaryDownstreamConduit());
            // The + binds tighter than <<, so "primary " and the address after it form one field.
            f << bits(k->position()) << bits(k->invert()) << bits(k->top()) << bits(k->rotation())
              << QString::number(k->nodeCategory()) << QString::number(k->customNodeTypeIndex())
              << address(k->catalog()) << QString::number(k->catalogIndex()) << address(k->m_NodeLabel)
              << QString::number(k->flag_InvertLocked()) << QString::number(k->flag_TopLocked())
              << QString::number(k->flag_RotationLocked()) << QString::number(k->flag_CatalogLocked())
              << QString::number(k->flag_CatalogIndexLocked()) << QString::number(k->flag_Temporary())
              << QStringLiteral("primary ") + address(k->primaryDownstreamConduit())
              << sortedAddresses(others);
            break;
        }
        // The node's line holds the label's address and this line the node's, so a connection
        // changed on one side only is noticed.
        case ComponentType::NodeLabel: {
            const Data_Component_NodeLabel *k = component->toNodeLabel();
            f << address(k->node()) << QString::number(k->positionType()) << bits(k->relativePosition())
              << QString::number(k->automaticPositionAlignment());
            break;
        }
        case ComponentType::ConduitLabel: {
            const Data_Component_ConduitLabel *k = component->toConduitLabel();
            f << address(k->conduit()) << QString::number(k->positionType()) << bits(k->relativePosition());
            break;
        }
        // Elevations and areas keep their list order, while the downstream links are compared as a
        // set.
        case ComponentType::StorageArea: {
            const Data_Component_StorageArea *k = component->toStorageArea();
            f << bits(k->position()) << QString::number(k->bottomRelativeTo())
              << bits(k->fixedBottomElevation()) << bits(k->relativeBottomElevationAdjustment())
              << bits(k->listElevations_Relative()) << bits(k->listAreas())
              << sortedAddresses(k->m_listLinksDS);
            break;
        }
        }
        return f.join(QLatin1Char(' '));
    }
};
