/*
 * Turns requested edits of conduits and their labels into commands grouped in named series. Each
 * function looks its component up by ID and does nothing when it is not found; all but
 * flagSlopeLocked also return early when the request matches what is stored. Edits of one property
 * go through the pushInOwnSeries helpers, while edits made of several commands open a series
 * themselves and must close it. Some of these functions call one another while a series is open,
 * so series can nest, and an early return has to come before the opening.
 */
#include "Commands/CommandManager_Data.h"
#include "Commands/Conduit/Command_ConduitLabel_PositionType.h"
#include "Commands/Conduit/Command_ConduitLabel_RelativePosition.h"
#include "Commands/Conduit/Command_Conduit_Catalog.h"
#include "Commands/Conduit/Command_Conduit_CatalogIndex.h"
#include "Commands/Conduit/Command_Conduit_FlagCatalogIndexLocked.h"
#include "Commands/Conduit/Command_Conduit_FlagCatalogLocked.h"
#include "Commands/Conduit/Command_Conduit_FlagMinCoverDSLocked.h"
#include "Commands/Conduit/Command_Conduit_FlagMinCoverUSLocked.h"
#include "Commands/Conduit/Command_Conduit_FlagSlopeLocked.h"
#include "Commands/Conduit/Command_Conduit_LockedElevationDS.h"
#include "Commands/Conduit/Command_Conduit_LockedElevationTypeDS.h"
#include "Commands/Conduit/Command_Conduit_LockedElevationTypeUS.h"
#include "Commands/Conduit/Command_Conduit_LockedElevationUS.h"
#include "Commands/Conduit/Command_Conduit_LockedMinCoverDS.h"
#include "Commands/Conduit/Command_Conduit_LockedMinCoverUS.h"
#include "Commands/Conduit/Command_Conduit_TargetSlope.h"
#include "Commands/Conduit/Command_Conduit_UnlockedInvertDS.h"
#include "Commands/Conduit/Command_Conduit_UnlockedInvertUS.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "DataGetter.h"
#include "General/Rounding.h"

#include <QDebug>

void CommandManager::Data::Conduit::invertUS(ComponentID id, double invert)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> conduit = DataGetter::Component::conduit(id, scenario());
    // An exact comparison without tolerance: asking for 12.5 where 12.5 is stored makes no step,
    // asking for 12.5001 makes one.
    if (!conduit.hasValue() || conduit.value()->invertUS() == invert)
        return;
    pushInOwnSeries<Command_Conduit_UnlockedInvertUS>(QStringLiteral("Conduit invert"), conduit.value(),
                                                      invert);
}

void CommandManager::Data::Conduit::invertDS(ComponentID id, double invert)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> conduit = DataGetter::Component::conduit(id, scenario());
    if (!conduit.hasValue() || conduit.value()->invertDS() == invert)
        return;
    // Carries the same series name as the upstream edit, so the name alone does not tell which end
    // was changed.
    pushInOwnSeries<Command_Conduit_UnlockedInvertDS>(QStringLiteral("Conduit invert"), conduit.value(),
                                                      invert);
}

void CommandManager::Data::Conduit::catalogIndex(ComponentID id, int index)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(id, scenario());
    // Asking for the index already in place returns before the implicit lock is considered, so it
    // does not lock the index either.
    if (!found.hasValue() || found.value()->catalogIndex() == index)
        return;
    // The lock flag is read before the index command is pushed. The callback captures only the ID,
    // so flagCatalogIndexLocked looks the conduit up again and makes no second step if the lock is
    // already set.
    pushInOwnSeriesWithImplicitLock<Command_Conduit_CatalogIndex>(
        QStringLiteral("Conduit catalog index"), found.value(), index,
        found.value()->flag_CatalogIndexLocked(), [id] { flagCatalogIndexLocked(id, true); });
}

void CommandManager::Data::Conduit::flagCatalogIndexLocked(ComponentID id, bool locked)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> conduit = DataGetter::Component::conduit(id, scenario());
    if (!conduit.hasValue() || conduit.value()->flag_CatalogIndexLocked() == locked)
        return;
    // Pushes the flag alone; no index command belongs to this step.
    pushInOwnSeries<Command_Conduit_FlagCatalogIndexLocked>(QStringLiteral("Conduit diameter lock"),
                                                            conduit.value(), locked);
}

void CommandManager::Data::Conduit::lockedMinCoverUS(ComponentID id, double cover)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(id, scenario());
    // An unchanged cover ends the call here and leaves the lock flag as it is; to lock the present
    // cover, flagMinCoverUSLocked has to be called directly.
    if (!found.hasValue() || found.value()->minCoverUS() == cover)
        return;
    pushInOwnSeriesWithImplicitLock<Command_Conduit_LockedMinCoverUS>(
        QStringLiteral("Conduit min cover US"), found.value(), cover, found.value()->flag_MinCoverUSLocked(),
        [id] { flagMinCoverUSLocked(id, true); });
}

void CommandManager::Data::Conduit::flagMinCoverUSLocked(ComponentID id, bool locked)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> conduit = DataGetter::Component::conduit(id, scenario());
    // Also guards the callback from lockedMinCoverUS, where a flag that is already set must not
    // add a command.
    if (!conduit.hasValue() || conduit.value()->flag_MinCoverUSLocked() == locked)
        return;
    pushInOwnSeries<Command_Conduit_FlagMinCoverUSLocked>(QStringLiteral("Conduit min cover US lock"),
                                                          conduit.value(), locked);
}

void CommandManager::Data::Conduit::lockedMinCoverDS(ComponentID id, double cover)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(id, scenario());
    if (!found.hasValue() || found.value()->minCoverDS() == cover)
        return;
    // Passes the downstream flag and the downstream lock together; mixing in one of the upstream
    // pair would test one end and lock the other.
    pushInOwnSeriesWithImplicitLock<Command_Conduit_LockedMinCoverDS>(
        QStringLiteral("Conduit min cover DS"), found.value(), cover, found.value()->flag_MinCoverDSLocked(),
        [id] { flagMinCoverDSLocked(id, true); });
}

void CommandManager::Data::Conduit::flagMinCoverDSLocked(ComponentID id, bool locked)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> conduit = DataGetter::Component::conduit(id, scenario());
    if (!conduit.hasValue() || conduit.value()->flag_MinCoverDSLocked() == locked)
        return;
    pushInOwnSeries<Command_Conduit_FlagMinCoverDSLocked>(QStringLiteral("Conduit min cover DS lock"),
                                                          conduit.value(), locked);
}

void CommandManager::Data::Conduit::lockedElevationUS(ComponentID id, LockedElevationType type,
                                                      Maybe<double> elevation)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(id, scenario());
    if (!found.hasValue())
        return;
    Data_Component_Conduit *conduit = found.value();
    const bool hasElevation = elevation.hasValue();
    // Without an elevation only the type decides. With the same type and 10 stored, passing no
    // elevation or 10 makes no step, and passing 11 does.
    if (conduit->lockedElevationTypeUS() == type &&
        (!hasElevation || elevation.value() == conduit->lockedElevationUS()))
        return;
    startCommandSeries(QStringLiteral("Conduit locked elevation US"));
    // Pushed even when the type is already right and only the elevation differs, so a step with an
    // elevation has the same two commands in the same order.
    pushCommand(new Command_Conduit_LockedElevationTypeUS(conduit, type));
    if (hasElevation)
        pushCommand(new Command_Conduit_LockedElevationUS(conduit, elevation.value()));
    endCommandSeries();
}

void CommandManager::Data::Conduit::lockedElevationDS(ComponentID id, LockedElevationType type,
                                                      Maybe<double> elevation)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(id, scenario());
    if (!found.hasValue())
        return;
    Data_Component_Conduit *conduit = found.value();
    const bool hasElevation = elevation.hasValue();
    // A different type is enough to go on, even when the elevation passed equals the stored one;
    // both commands are then pushed.
    if (conduit->lockedElevationTypeDS() == type &&
        (!hasElevation || elevation.value() == conduit->lockedElevationDS()))
        return;
    startCommandSeries(QStringLiteral("Conduit locked elevation DS"));
    pushCommand(new Command_Conduit_LockedElevationTypeDS(conduit, type));
    // Without an elevation the step holds the type command only, and no new elevation is
    // requested.
    if (hasElevation)
        pushCommand(new Command_Conduit_LockedElevationDS(conduit, elevation.value()));
    endCommandSeries();
}

void CommandManager::Data::ConduitLabel::positionType(ComponentID id, ConduitLabelPositionType type)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ConduitLabel *> label = DataGetter::Component::conduitLabel(id, scenario());
    if (!label.hasValue() || label.value()->positionType() == type)
        return;
    // When relativePosition calls this, its own series is already open and this one lies inside
    // it.
    pushInOwnSeries<Command_ConduitLabel_PositionType>(QStringLiteral("Conduit label position type"),
                                                       label.value(), type);
}

// A value in targetSlope asks for a lock at that slope, or for a new target if the conduit is
// locked already; an empty one asks for the lock to be removed. The force argument counts only for
// a conduit that is not locked yet.
void CommandManager::Data::Conduit::flagSlopeLocked(ComponentID id, Maybe<double> targetSlope, bool force)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(id, scenario());
    if (!found.hasValue())
        return;
    Data_Component_Conduit *conduit = found.value();
    // Opened before any test: a call that changes nothing still makes its step.
    startCommandSeries(QStringLiteral("Conduit slope lock"));
    if (targetSlope.hasValue()) {
        // The target gets the same rounding as the conduit's own slope below, so differences
        // smaller than the rounding do not count as a change. The rounded value is also the one
        // stored.
        const double target = Round::floatNearest(targetSlope.value(), 4);
        if (conduit->flag_SlopeLocked()) {
            // Already locked, so the flag is left alone and only a different target is pushed;
            // force has no effect here.
            if (target != conduit->targetSlope())
                pushCommand(new Command_Conduit_TargetSlope(conduit, target));
        } else if (target != Round::floatNearest(conduit->slope(), 4) || force) {
            // With a present slope of 0.01, a target of 0.02 locks the conduit, while a target of
            // 0.01 does so only with force, since the conduit already lies at that slope.
            pushCommand(new Command_Conduit_FlagSlopeLocked(conduit, true));
            pushCommand(new Command_Conduit_TargetSlope(conduit, target));
        }
    } else if (conduit->flag_SlopeLocked()) {
        // Removes the lock only; no command for the target slope is pushed.
        pushCommand(new Command_Conduit_FlagSlopeLocked(conduit, false));
    }
    endCommandSeries();
}

void CommandManager::Data::Conduit::catalog(ComponentID id, Data_Catalog *catalog, bool lock)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(id, scenario());
    // Compares pointers, so another catalog object with equal contents still counts as a change.
    // The same catalog ends the call even when lock is true, leaving the lock flag untouched.
    if (!found.hasValue() || found.value()->catalog() == catalog)
        return;
    Data_Component_Conduit *conduit = found.value();
    startCommandSeries(QStringLiteral("Conduit catalog"));
    pushCommand(new Command_Conduit_Catalog(conduit, catalog));
    // All three conditions must hold: the caller asks for it, the catalog is not locked yet, and
    // implicit locking applies. The last argument makes the nested call clear the index lock too,
    // so the new catalog and both flag changes lie within the outer series.
    if (lock && !conduit->flag_CatalogLocked() && implicitLockingApplies())
        flagCatalogLocked(id, true, true);
    endCommandSeries();
}

// Locking pushes the flag, and with clearIndexLock also releases the index lock. Unlocking
// releases the index lock whatever clearIndexLock says and may change the catalog as well. If the
// flag already has the requested state, none of this happens, not even the release of the index
// lock.
void CommandManager::Data::Conduit::flagCatalogLocked(ComponentID id, bool locked, bool clearIndexLock)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(id, scenario());
    if (!found.hasValue() || found.value()->flag_CatalogLocked() == locked)
        return;
    Data_Component_Conduit *conduit = found.value();
    startCommandSeries(QStringLiteral("Conduit catalog lock"));
    pushCommand(new Command_Conduit_FlagCatalogLocked(conduit, locked));
    if (!locked) {
        // Pushed without looking at the present flag, so the command is part of every unlock.
        pushCommand(new Command_Conduit_FlagCatalogIndexLocked(conduit, false));
        // An unlocked conduit follows its upstream node's type; without a known type its catalog
        // is kept rather than lost.
        const Data_CustomNodeType *type = customNodeTypeOf(conduit->nodeUS());
        // Only the catalog change depends on the type; the two flag commands pushed above stand in
        // either case.
        if (type)
            pushCommand(new Command_Conduit_Catalog(conduit, type->defaultDownstreamPipeCatalog()));
        else
            qDebug() << "ERROR: conduit" << conduit->name() << "has no upstream node type; catalog kept";
    } else if (clearIndexLock) {
        pushCommand(new Command_Conduit_FlagCatalogIndexLocked(conduit, false));
    }
    endCommandSeries();
}

void CommandManager::Data::ConduitLabel::relativePosition(ComponentID id, const QPointF &position)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ConduitLabel *> found = DataGetter::Component::conduitLabel(id, scenario());
    // QPointF compares coordinates approximately, so a move within Qt's tolerance makes no step.
    if (!found.hasValue() || found.value()->relativePosition() == position)
        return;
    Data_Component_ConduitLabel *label = found.value();
    startCommandSeries(QStringLiteral("Move conduit label"));
    // An automatic label turns manual before it is moved, through a nested series inside this one,
    // so the type change and the move belong together. A label of another type keeps it and gets
    // the position command alone.
    if (label->positionType() == ConduitLabelPositionTypes::Automatic)
        positionType(id, ConduitLabelPositionTypes::Manual);
    pushCommand(new Command_ConduitLabel_RelativePosition(label, position));
    endCommandSeries();
}
