/*
 * Keeps, for each water level asked about, what every unit of a storage group stores and can hold,
 * so that repeated reads work out again only the units that changed. A read of the storage or the
 * capacity first fetches the entry of its level, then adds up the units, refreshing those whose
 * version number has moved on. Resizing a unit raises its version, which outdates its values at
 * every level at once. Pipe and manhole sections and pipe lengths are kept apart from the levels
 * and checked against their own inputs, so they outlive the clearing of the levels.
 */
#include "Results/ResultsManagerDesignVolumes.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Formulas/Storage/Storage.h"
#include "Formulas/Storage/Storage_CircularPipe.h"
#include "Formulas/Storage/Storage_RectangularPipe.h"
#include "Results/Result_StorageGroup.h"

#include <algorithm>
#include <limits>

namespace {

// Adds up the units' kept values in the order of the list, working out again those whose unit
// moved on from the version the value was worked out at.
template <typename WorkOut>
double sumOfUnits(QList<double> &values, QList<quint32> &valueVersions, const QList<quint32> &unitVersions,
                  WorkOut &&workOut)
{
    CALL_TRACE_GUARD();
    double sum = 0.0;
    for (qsizetype u = 0; u < unitVersions.size(); ++u) {
        if (valueVersions.at(u) != unitVersions.at(u)) {
            values[u] = workOut(u);
            valueVersions[u] = unitVersions.at(u);
        }
        // The total is added up afresh on each call, not corrected by a difference, so its
        // rounding does not depend on which units were refreshed.
        sum += values.at(u);
    }
    return sum;
}

} // namespace

ResultsManagerDesignVolumes::Level &ResultsManagerDesignVolumes::levelOf(const Result_StorageGroup *group,
                                                                         double level)
{
    CALL_TRACE_GUARD();
    const QList<Data_Component *> &units = group->m_ListNodesConduitsAndStorageAreas;
    const qsizetype n = units.size();
    // Only the count is compared, so one instance must serve a single group whose list keeps its
    // order.
    if (m_Units.size() != n) {
        m_Units = QList<Unit>(n);
        for (qsizetype u = 0; u < n; ++u) {
            Data_Component *unit = units.at(u);
            if (unit->isConduit())
                m_Units[u].conduit = unit->toConduit();
            else if (unit->isNode())
                m_Units[u].node = unit->toNode();
        }
        m_UnitVersions = QList<quint32>(n, 0);
    }
    // Levels match only when exactly equal. The reference handed out holds until the next level is
    // added or the levels are cleared.
    Level &kept = m_Levels[level];
    if (kept.volumes.size() != n) {
        // Unit versions count up from 0, so this largest value matches none of them at first and
        // makes the first read work every unit out.
        constexpr quint32 none = std::numeric_limits<quint32>::max();
        kept.volumes = QList<double>(n, 0.0);
        kept.versions = QList<quint32>(n, none);
        kept.capacities = QList<double>(n, 0.0);
        kept.capacityVersions = QList<quint32>(n, none);
    }
    return kept;
}

double ResultsManagerDesignVolumes::volume(const Result_StorageGroup *group, double level)
{
    CALL_TRACE_GUARD();
    Level &kept = levelOf(group, level);
    return sumOfUnits(kept.volumes, kept.versions, m_UnitVersions, [&](qsizetype u) {
        Unit &unit = m_Units[u];
        return unit.conduit
                   ? Storage::storageProvided_Conduit(unit.conduit, level, lengthActualOf(unit))
                   : group->calculateStorageVolumeOfUnit(group->m_ListNodesConduitsAndStorageAreas.at(u), level);
    });
}

double ResultsManagerDesignVolumes::capacity(const Result_StorageGroup *group, double level)
{
    CALL_TRACE_GUARD();
    Level &kept = levelOf(group, level);
    return sumOfUnits(kept.capacities, kept.capacityVersions, m_UnitVersions,
                      [&](qsizetype u) { return unitCapacity(group, u, level); });
}

double ResultsManagerDesignVolumes::unitCapacity(const Result_StorageGroup *group, qsizetype u, double level)
{
    CALL_TRACE_GUARD();
    Unit &unit = m_Units[u];
    // As full as the storage formulas take a pipe: its section over its sloped length.
    if (unit.conduit)
        return sectionOf(unit) * unit.conduit->length3D(lengthActualOf(unit));
    // What a node holds, as the storage formula has it.
    if (unit.node) {
        // With invert 100, top 103 and section 1.5, level 102 gives 2 x 1.5 = 3.0, and level 104
        // is capped at the top and gives 4.5. A level below the invert gives a negative depth and
        // counts as 0.
        const double depth = std::min(unit.node->top(), level) - unit.node->invert();
        return depth > 0.0 ? depth * sectionOf(unit) : 0.0;
    }
    return group->calculateStorageVolumeOfUnit(group->m_ListNodesConduitsAndStorageAreas.at(u), level);
}

void ResultsManagerDesignVolumes::unitResized(qsizetype unit)
{
    CALL_TRACE_GUARD();
    // Before the first read the version list is empty and the call does nothing, which loses
    // nothing because no value is kept yet.
    if (unit >= 0 && unit < m_UnitVersions.size())
        ++m_UnitVersions[unit];
}

void ResultsManagerDesignVolumes::forgetLevels()
{
    CALL_TRACE_GUARD();
    m_Levels.clear();
}

double ResultsManagerDesignVolumes::lengthActualOf(Unit &unit)
{
    CALL_TRACE_GUARD();
    // Between the inner walls of its manholes: it follows their sizes, the design's only change to it.
    const Data_Component_Node *nodeUS = unit.conduit->nodeUS();
    const Data_Component_Node *nodeDS = unit.conduit->nodeDS();
    const qint64 indexUS = nodeUS ? nodeUS->catalogIndex() : -1;
    const qint64 indexDS = nodeDS ? nodeDS->catalogIndex() : -1;
    // The flag is needed besides the comparisons: a conduit without manholes matches the initial
    // null and -1 values, and would otherwise return the initial length of 0.
    if (!unit.lengthKnown || unit.nodeUS != nodeUS || unit.nodeDS != nodeDS || unit.indexUS != indexUS ||
        unit.indexDS != indexDS) {
        unit.nodeUS = nodeUS;
        unit.nodeDS = nodeDS;
        unit.indexUS = indexUS;
        unit.indexDS = indexDS;
        unit.lengthActual = unit.conduit->lengthActual();
        unit.lengthKnown = true;
    }
    return unit.lengthActual;
}

double ResultsManagerDesignVolumes::sectionOf(Unit &unit)
{
    CALL_TRACE_GUARD();
    // Needs a unit with a node or a conduit; a storage area has neither and must not get here.
    const Data_Catalog *catalog = unit.node ? unit.node->catalog() : unit.conduit->catalog();
    const qint64 index = unit.node ? unit.node->catalogIndex() : unit.conduit->catalogIndex();
    if (unit.sectionKnown && unit.catalog == catalog && unit.index == index)
        return unit.section;
    unit.catalog = catalog;
    unit.index = index;
    // Marked as known before the cases below, so a section of 0 is remembered too.
    unit.sectionKnown = true;
    unit.section = 0.0;
    if (unit.node) {
        unit.section = unit.node->crossSectionalArea();
    } else if (catalog && catalog->type() == CatalogType::Conduit_Pipe) {
        // The full volume of a unit length, multiplied as the full volume is.
        const Data_Component_Conduit *conduit = unit.conduit;
        switch (static_cast<const Data_Catalog_Conduit_Pipe *>(catalog)->geometry()) {
        case CatalogGeometry::Circular:
            // The first argument is the radius: an inner height of 0.6 passes 0.3.
            unit.section = Storage_CircularPipe::volume_Full(conduit->innerHeight() * 0.5, 1.0);
            break;
        case CatalogGeometry::Rectangular:
            unit.section = Formulas::Storage_RectangularPipe::volume_Full(conduit->innerWidth(),
                                                                          conduit->innerHeight(), 1.0);
            break;
        default:
            break;
        }
    }
    return unit.section;
}
