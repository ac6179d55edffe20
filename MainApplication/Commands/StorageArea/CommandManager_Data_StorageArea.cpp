#include "Commands/CommandManager_Data.h"
#include "Commands/StorageArea/Command_StorageArea_FixedBottomElevation.h"
#include "Commands/StorageArea/Command_StorageArea_Position.h"
#include "Commands/StorageArea/Command_StorageArea_RelativeBottomElevationAdjustment.h"
#include "DataGetter.h"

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
