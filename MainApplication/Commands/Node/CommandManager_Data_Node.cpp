#include "Commands/CommandManager_Data.h"
#include "Commands/Node/Command_Node_CatalogIndex.h"
#include "Commands/Node/Command_Node_FlagCatalogIndexLocked.h"
#include "Commands/Node/Command_Node_FlagInvertLocked.h"
#include "Commands/Node/Command_Node_FlagRotationLocked.h"
#include "Commands/Node/Command_Node_FlagTopLocked.h"
#include "Commands/Node/Command_Node_Invert.h"
#include "Commands/Node/Command_Node_Position.h"
#include "Commands/Node/Command_Node_Rotation.h"
#include "Commands/Node/Command_Node_Top.h"
#include "DataGetter.h"
#include "General/Compare.h"

void CommandManager::Data::Node::position(ComponentID id, const QPointF &position)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, scenario());
    if (!node.hasValue() || node.value()->position() == position)
        return;
    pushInOwnSeries<Command_Node_Position>(QStringLiteral("Move node"), node.value(), position);
}

void CommandManager::Data::Node::invert(ComponentID id, double invert)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, scenario());
    if (!found.hasValue() || found.value()->invert() == invert)
        return;
    pushInOwnSeriesWithImplicitLock<Command_Node_Invert>(QStringLiteral("Node invert"), found.value(), invert,
                                                         found.value()->flag_InvertLocked(),
                                                         [id] { flagInvertLocked(id, true); });
}

void CommandManager::Data::Node::flagInvertLocked(ComponentID id, bool locked)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, scenario());
    if (!node.hasValue() || node.value()->flag_InvertLocked() == locked)
        return;
    pushInOwnSeries<Command_Node_FlagInvertLocked>(QStringLiteral("Node invert lock"), node.value(), locked);
}

void CommandManager::Data::Node::top(ComponentID id, double top)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, scenario());
    if (!found.hasValue() || found.value()->top() == top)
        return;
    pushInOwnSeriesWithImplicitLock<Command_Node_Top>(QStringLiteral("Node top"), found.value(), top,
                                                      found.value()->flag_TopLocked(),
                                                      [id] { flagTopLocked(id, true); });
}

void CommandManager::Data::Node::flagTopLocked(ComponentID id, bool locked)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, scenario());
    if (!node.hasValue() || node.value()->flag_TopLocked() == locked)
        return;
    pushInOwnSeries<Command_Node_FlagTopLocked>(QStringLiteral("Node top lock"), node.value(), locked);
}

void CommandManager::Data::Node::rotation(ComponentID id, double rotation, bool lockRotation)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, scenario());
    if (!found.hasValue() || Compare::Float::isEqualTo(found.value()->rotation(), rotation, 0.005))
        return;
    pushInOwnSeriesWithImplicitLock<Command_Node_Rotation>(
        QStringLiteral("Node rotation"), found.value(), rotation,
        !lockRotation || found.value()->flag_RotationLocked(), [id] { flagRotationLocked(id, true); });
}

void CommandManager::Data::Node::flagRotationLocked(ComponentID id, bool locked)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, scenario());
    if (!found.hasValue() || found.value()->flag_RotationLocked() == locked)
        return;
    Data_Component_Node *node = found.value();
    startCommandSeries(QStringLiteral("Node rotation lock"));
    pushCommand(new Command_Node_FlagRotationLocked(node, locked));
    // An unlocked node turns back to its automatic rotation in the same step.
    if (!locked)
        pushCommand(new Command_Node_Rotation(node, node->automaticRotation()));
    endCommandSeries();
}

void CommandManager::Data::Node::catalogIndex(ComponentID id, int index)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, scenario());
    if (!found.hasValue() || found.value()->catalogIndex() == index)
        return;
    pushInOwnSeriesWithImplicitLock<Command_Node_CatalogIndex>(
        QStringLiteral("Node catalog index"), found.value(), index, found.value()->flag_CatalogIndexLocked(),
        [id] { flagCatalogIndexLocked(id, true); });
}

void CommandManager::Data::Node::flagCatalogIndexLocked(ComponentID id, bool locked)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, scenario());
    if (!node.hasValue() || node.value()->flag_CatalogIndexLocked() == locked)
        return;
    pushInOwnSeries<Command_Node_FlagCatalogIndexLocked>(QStringLiteral("Node diameter lock"), node.value(),
                                                         locked);
}
