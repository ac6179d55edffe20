/*
 * Turns requests to edit a storage area into commands. Each method looks the area up by ID in the
 * scenario and pushes nothing when it is absent or already holds the requested value. Single-value
 * edits go out through pushInOwnSeries, while editTable opens and closes its series itself.
 * bottomRelativeTo builds on the others: inside one series it first adapts the stored elevations
 * to the new reference and only then pushes the change of reference.
 */
#include "Commands/CommandManager_Data.h"
#include "Commands/StorageArea/Command_StorageArea_BottomRelativeTo.h"
#include "Commands/StorageArea/Command_StorageArea_EditTable.h"
#include "Commands/StorageArea/Command_StorageArea_FixedBottomElevation.h"
#include "Commands/StorageArea/Command_StorageArea_Position.h"
#include "Commands/StorageArea/Command_StorageArea_RelativeBottomElevationAdjustment.h"
#include "DataGetter.h"

#include <QDebug>

void CommandManager::Data::StorageArea::position(ComponentID id, const QPointF &position)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_StorageArea *> storageArea = DataGetter::Component::storageArea(id, scenario());
    if (!storageArea.hasValue() || storageArea.value()->position() == position)
        return;
    pushInOwnSeries<Command_StorageArea_Position>(QStringLiteral("Move StorageArea"), storageArea.value(),
                                                  position);
}

void CommandManager::Data::StorageArea::relativeBottomElevationAdjustment(ComponentID id, double adjustment)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_StorageArea *> storageArea = DataGetter::Component::storageArea(id, scenario());
    if (!storageArea.hasValue() || storageArea.value()->relativeBottomElevationAdjustment() == adjustment)
        return;
    pushInOwnSeries<Command_StorageArea_RelativeBottomElevationAdjustment>(
        QStringLiteral("StorageArea relative bottom elevation adjustment"), storageArea.value(), adjustment);
}

void CommandManager::Data::StorageArea::fixedBottomElevation(ComponentID id, double elevation)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_StorageArea *> storageArea = DataGetter::Component::storageArea(id, scenario());
    if (!storageArea.hasValue() || storageArea.value()->fixedBottomElevation() == elevation)
        return;
    pushInOwnSeries<Command_StorageArea_FixedBottomElevation>(
        QStringLiteral("Edit StorageArea Fixed Bottom Elevation"), storageArea.value(), elevation);
}

void CommandManager::Data::StorageArea::editTable(ComponentID id, const QList<double> &elevations,
                                                  const QList<double> &areas)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_StorageArea *> found = DataGetter::Component::storageArea(id, scenario());
    if (!found.hasValue())
        return;
    Data_Component_StorageArea *storageArea = found.value();
    // The table's two columns always have the same length.
    if (elevations.size() != areas.size()) {
        qDebug() << "ERROR: a stage-area table needs one area per elevation; table of" << storageArea->name()
                 << "kept";
        return;
    }
    // Both columns must match for the edit to be skipped; a change in one area alone still
    // exchanges the whole table.
    if (elevations == storageArea->listElevations_Relative() && areas == storageArea->listAreas())
        return;
    startCommandSeries(QStringLiteral("Edit storage table"));
    pushCommand(new Command_StorageArea_EditTable(storageArea, elevations, areas));
    endCommandSeries();
}

void CommandManager::Data::StorageArea::bottomRelativeTo(ComponentID id, BottomRelativeTo reference)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_StorageArea *> found = DataGetter::Component::storageArea(id, scenario());
    if (!found.hasValue() || found.value()->bottomRelativeTo() == reference)
        return;
    Data_Component_StorageArea *storageArea = found.value();
    // editTable opens a series of its own inside this one, so this one stays open until the
    // reference itself has been pushed.
    startCommandSeries(QStringLiteral("Edit StorageArea BottomRelativeTo"));
    // The storage area still has its old reference here, so bottom() and the absolute elevations
    // are read under the reference being left. Pushing the new reference first would change what
    // they are read against.
    switch (reference) {
    case BottomRelativeToCodes::FixedElevation:
        // An empty table has no bottom to carry over, so the fixed elevation then becomes 0.
        fixedBottomElevation(id, storageArea->tableHasValues() ? storageArea->bottom() : 0.0);
        break;
    case BottomRelativeToCodes::AbsoluteElevations:
        editTable(id, storageArea->listElevations_Absolute(), storageArea->listAreas());
        break;
    case BottomRelativeToCodes::InvertLowestLinked:
    case BottomRelativeToCodes::TopLowestLinked:
        relativeBottomElevationAdjustment(id, 0.0);
        break;
    default:
        break;
    }
    // Leaving absolute elevations: the table becomes relative to its first row.
    if (storageArea->bottomRelativeTo() == BottomRelativeToCodes::AbsoluteElevations) {
        // With a bottom of 100, absolute elevations 100, 101.5 and 103 are stored as 0, 1.5 and 3.
        // The early return for an unchanged reference means that this step and the
        // AbsoluteElevations case above never both run.
        const double bottom = storageArea->bottom();
        QList<double> elevations = storageArea->listElevations_Absolute();
        for (double &elevation : elevations)
            elevation -= bottom;
        editTable(id, elevations, storageArea->listAreas());
    }
    pushCommand(new Command_StorageArea_BottomRelativeTo(storageArea, reference));
    endCommandSeries();
}
