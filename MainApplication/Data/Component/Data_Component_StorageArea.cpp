/*
 * Keeps a stage-area table and turns it into elevations and volumes. The stored elevations depend
 * on a reference, so bottom(), top() and the absolute list all go through one conversion, which
 * uses the stored bottom and never looks at the outlets. The opposite conversion asks the linked
 * outlets for references 0 and 1, so the two undo each other only while the stored bottom equals
 * what the outlets give. Volumes therefore have a conversion of their own. Outlet links are kept
 * here, while inlet links are looked up in the scenario.
 */
#include "Data_Component_StorageArea.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Scenario.h"

#include <QDebug>
#include <QSet>

#include <algorithm>

// Until a bottom is set, the default reference adds 0.0, so stored heights read unchanged as
// elevations.
Data_Component_StorageArea::Data_Component_StorageArea()
    : Data_Component(CALL_TRACE_INIT(ComponentType::StorageArea)), m_Position(0.0, 0.0),
      m_FixedBottomElevation(0.0), m_BottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked),
      m_RelativeBottomElevationAdjustment(0.0)
{
}

Data_Component_StorageArea::~Data_Component_StorageArea()
{
    CALL_TRACE_GUARD();
}

QPointF Data_Component_StorageArea::position() const
{
    CALL_TRACE_GUARD();
    return m_Position;
}

void Data_Component_StorageArea::setPosition(const QPointF &position)
{
    CALL_TRACE_GUARD();
    m_Position = position;
}

BottomRelativeTo Data_Component_StorageArea::bottomRelativeTo() const
{
    CALL_TRACE_GUARD();
    return m_BottomRelativeTo;
}

void Data_Component_StorageArea::setBottomRelativeTo(BottomRelativeTo bottomRelativeTo)
{
    CALL_TRACE_GUARD();
    m_BottomRelativeTo = bottomRelativeTo;
}

double Data_Component_StorageArea::fixedBottomElevation() const
{
    CALL_TRACE_GUARD();
    return m_FixedBottomElevation;
}

void Data_Component_StorageArea::setFixedBottomElevation(double elevation)
{
    CALL_TRACE_GUARD();
    m_FixedBottomElevation = elevation;
}

double Data_Component_StorageArea::relativeBottomElevationAdjustment() const
{
    CALL_TRACE_GUARD();
    return m_RelativeBottomElevationAdjustment;
}

void Data_Component_StorageArea::setRelativeBottomElevationAdjustment(double adjustment)
{
    CALL_TRACE_GUARD();
    m_RelativeBottomElevationAdjustment = adjustment;
}

QList<double> Data_Component_StorageArea::listElevations_Relative() const
{
    CALL_TRACE_GUARD();
    return m_ListRelativeElevations;
}

QList<double> Data_Component_StorageArea::listAreas() const
{
    CALL_TRACE_GUARD();
    return m_ListAreas;
}

// Counts the elevation column only; it stands for both columns as long as they are written
// together with equal length.
qint64 Data_Component_StorageArea::numEntries() const
{
    CALL_TRACE_GUARD();
    return m_ListRelativeElevations.size();
}

bool Data_Component_StorageArea::tableHasValues() const
{
    CALL_TRACE_GUARD();
    return !m_ListRelativeElevations.isEmpty();
}

QList<Data_Component_Link *> Data_Component_StorageArea::listLinksDS() const
{
    CALL_TRACE_GUARD();
    return m_listLinksDS;
}

// Entry i belongs to outlet link i: a link without a target leaves a null in the list, and two
// links to one target give it twice. Callers have to test each entry before using it.
QList<Data_Component *> Data_Component_StorageArea::listComponentsDS() const
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> components;
    components.reserve(m_listLinksDS.size());
    for (const Data_Component_Link *link : m_listLinksDS)
        components.append(link->target());
    return components;
}

// Inlets are not stored in the storage area, so a scenario is needed and must not be null.
QList<Data_Component_Link *> Data_Component_StorageArea::listLinksUS(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    // The scenario's index is keyed by address only; it does not change the storage area.
    return scenario->getUpstreamLinks(const_cast<Data_Component_StorageArea *>(this));
}

QList<Data_Component *> Data_Component_StorageArea::listComponentsUS(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    const QList<Data_Component_Link *> links = listLinksUS(scenario);
    QList<Data_Component *> components;
    components.reserve(links.size());
    for (const Data_Component_Link *link : links)
        components.append(link->source());
    return components;
}

// Outlet links may be drawn into a loop between storage areas; each storage area is asked once, and
// one met again adds nothing new, so the answer is whether anything but a storage area is reachable.
bool Data_Component_StorageArea::isOnlyLinkedToOtherStorageAreasDownstream() const
{
    CALL_TRACE_GUARD();
    // The start counts as visited, so a loop back to it ends there. With A linked to B and B to A,
    // B is queued once, A is found in the set, the queue runs empty and the result is true.
    QSet<const Data_Component_StorageArea *> visited{this};
    QList<const Data_Component_StorageArea *> pending{this};
    while (!pending.isEmpty()) {
        const Data_Component_StorageArea *storageArea = pending.takeLast();
        for (Data_Component *component : storageArea->listComponentsDS()) {
            // A null target counts as something other than a storage area, so it also makes the
            // answer false.
            if (!component || !component->isStorageArea())
                return false;
            const Data_Component_StorageArea *next = component->toStorageArea();
            if (!visited.contains(next)) {
                visited.insert(next);
                pending.append(next);
            }
        }
    }
    // Also reached when there are no outlets at all.
    return true;
}

double Data_Component_StorageArea::convertRelativeElevationToAbsoluteElevation(double elevation) const
{
    CALL_TRACE_GUARD();
    switch (m_BottomRelativeTo) {
    case BottomRelativeToCodes::InvertLowestLinked:
    case BottomRelativeToCodes::TopLowestLinked:
    case BottomRelativeToCodes::FixedElevation:
        return elevation + m_FixedBottomElevation;
    case BottomRelativeToCodes::AbsoluteElevations:
        return elevation;
    default:
        return 0.0;
    }
}

double Data_Component_StorageArea::convertAbsoluteElevationToRelativeElevation(double elevation) const
{
    CALL_TRACE_GUARD();
    if (m_BottomRelativeTo == BottomRelativeToCodes::FixedElevation)
        return elevation - m_FixedBottomElevation;
    if (m_BottomRelativeTo == BottomRelativeToCodes::AbsoluteElevations)
        return elevation;

    const QList<Data_Component *> outlets = listComponentsDS();
    // Without outlets there is nothing to measure from, so the elevation comes back unchanged.
    if (outlets.isEmpty())
        return elevation;
    const bool fromInverts = m_BottomRelativeTo == BottomRelativeToCodes::InvertLowestLinked;
    double reference = 0.0;
    // The first outlet's value has to replace the initial 0.0, which would otherwise win the
    // minimum over all inverts above zero. Inverts of 12.0 and 10.5 give a reference of 10.5, and
    // an elevation of 13.0 becomes 2.5.
    bool first = true;
    for (Data_Component *component : outlets) {
        double value = 0.0;
        // A linked storage area answers from its own table and stored bottom, not from its
        // outlets, so storage areas linked in a loop cause no endless recursion here.
        if (component && component->isNode())
            value = fromInverts ? component->toNode()->invert() : component->toNode()->top();
        else if (component && component->isStorageArea())
            value = fromInverts ? component->toStorageArea()->bottom() : component->toStorageArea()->top();
        else if (component && component->isControlDevice())
            value = component->toControlDevice()->invert();
        if (first)
            reference = value;
        else
            reference = fromInverts ? std::min(reference, value) : std::max(reference, value);
        first = false;
    }
    return elevation - reference;
}

QList<double> Data_Component_StorageArea::listElevations_Absolute() const
{
    CALL_TRACE_GUARD();
    QList<double> elevations;
    elevations.reserve(m_ListRelativeElevations.size());
    for (const double elevation : m_ListRelativeElevations)
        elevations.append(convertRelativeElevationToAbsoluteElevation(elevation));
    return elevations;
}

// Takes the first row, and top() the last, without searching for the lowest or highest; this
// relies on the table running from the bottom upward. An empty table is treated as a single height
// of 0.0.
double Data_Component_StorageArea::bottom() const
{
    CALL_TRACE_GUARD();
    return convertRelativeElevationToAbsoluteElevation(
        m_ListRelativeElevations.isEmpty() ? 0.0 : m_ListRelativeElevations.first());
}

double Data_Component_StorageArea::top() const
{
    CALL_TRACE_GUARD();
    return convertRelativeElevationToAbsoluteElevation(
        m_ListRelativeElevations.isEmpty() ? 0.0 : m_ListRelativeElevations.last());
}

// For references 0 to 2 the table stands on m_FixedBottomElevation (which the design keeps up to
// date for 0 and 1), exactly as bottom(), top() and the absolute elevations place it; measuring from
// the outlets instead would count storage below the bottom that the design set.
double Data_Component_StorageArea::relativeElevationForVolume(double elevation) const
{
    CALL_TRACE_GUARD();
    switch (m_BottomRelativeTo) {
    case BottomRelativeToCodes::InvertLowestLinked:
    case BottomRelativeToCodes::TopLowestLinked:
    case BottomRelativeToCodes::FixedElevation:
        return elevation - m_FixedBottomElevation;
    default:
        return convertAbsoluteElevationToRelativeElevation(elevation);
    }
}

double Data_Component_StorageArea::volumeAtElevation(double elevation) const
{
    CALL_TRACE_GUARD();
    // The shorter column sets the row count, which keeps at(i) in range for both lists.
    const qsizetype rows = std::min(m_ListRelativeElevations.size(), m_ListAreas.size());
    if (rows == 0)
        return 0.0;
    const double r = relativeElevationForVolume(elevation);
    // The negated comparison also sends a NaN elevation here.
    if (!(r > m_ListRelativeElevations.first()))
        return 0.0;

    double volume = 0.0;
    // Each slice adds its mean end area times its height; the slice holding the surface is cut at
    // r with an interpolated area. For heights 0, 1, 3, areas 100, 200, 400 and r = 2, the first
    // slice gives 150. In the second, dr is 1 and the area at r is 300, which adds 250, so the
    // volume is 400.
    for (qsizetype i = 1; i < rows; ++i) {
        const double e0 = m_ListRelativeElevations.at(i - 1);
        const double e1 = m_ListRelativeElevations.at(i);
        const double a0 = m_ListAreas.at(i - 1);
        const double a1 = m_ListAreas.at(i);
        const double dz = e1 - e0;
        // A slice that does not rise (a damaged table) holds nothing.
        if (!(dz > 0.0))
            continue;
        if (r < e1) {
            // Below a slice that follows a skipped one there is nothing more to fill.
            const double dr = r - e0;
            if (dr > 0.0)
                volume += (a0 + (a0 + (a1 - a0) * dr / dz)) / 2.0 * dr;
            break;
        }
        volume += (a0 + a1) / 2.0 * dz;
        // Stops at a surface level with this row. In a table with heights 0, 2, 1, 3 and r = 2,
        // going on would skip the falling slice and then add a part of the slice from 1 to 3.
        if (r == e1)
            break;
    }
    return volume;
}

// For references 0 to 2, top() adds the stored bottom and the volume conversion takes it off
// again, so apart from rounding the total does not depend on it. A table with a single row has no
// slice and gives 0.
double Data_Component_StorageArea::totalVolume() const
{
    CALL_TRACE_GUARD();
    return volumeAtElevation(top());
}
