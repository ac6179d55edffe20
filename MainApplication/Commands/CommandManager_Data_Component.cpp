/*
 * Renames a component found by id in the current scenario, pushing one command in a series of its
 * own unless the name is unchanged.
 */
#include "CommandManager_Data.h"
#include "Commands/Command_Component_Name.h"
#include "DataGetter.h"

void CommandManager::Data::Component::name(ComponentID id, const QString &name)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component *> component = DataGetter::Component::any(id, scenario());
    if (!component.hasValue() || component.value()->name() == name)
        return;
    pushInOwnSeries<Command_Component_Name>(QStringLiteral("Component name"), component.value(), name);
}
