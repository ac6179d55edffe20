/*
 * Turns requests to change a node or its label into undoable commands. Each operation looks the
 * component up by id in the current scenario, returns if it is not there, and usually also returns
 * if the value is already set, so no empty step appears. Operations build on one another: a type
 * change sets the name and catalog, and a catalog change resets the index, rotation and locks.
 * Later calls read the state left by earlier pushes, so their order matters.
 */
#include "Commands/CommandManager_Data.h"
#include "Commands/Node/Command_NodeLabel_AutomaticPositionAlignment.h"
#include "Commands/Node/Command_NodeLabel_PositionType.h"
#include "Commands/Node/Command_NodeLabel_RelativePosition.h"
#include "Commands/Node/Command_Node_Catalog.h"
#include "Commands/Node/Command_Node_CatalogIndex.h"
#include "Commands/Node/Command_Node_CustomNodeTypeIndex.h"
#include "Commands/Node/Command_Node_FlagCatalogIndexLocked.h"
#include "Commands/Node/Command_Node_FlagCatalogLocked.h"
#include "Commands/Node/Command_Node_FlagInvertLocked.h"
#include "Commands/Node/Command_Node_FlagRotationLocked.h"
#include "Commands/Node/Command_Node_FlagTopLocked.h"
#include "Commands/Node/Command_Node_Invert.h"
#include "Commands/Node/Command_Node_Position.h"
#include "Commands/Node/Command_Node_Rotation.h"
#include "Commands/Node/Command_Node_Top.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "General/Compare.h"
#include "ProgramManager.h"

#include <QDebug>

void CommandManager::Data::Node::position(ComponentID id, const QPointF &position)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, scenario());
    // Exact comparison: even the smallest move counts as a change.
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
    // The helper gets the current lock state and a callback that sets the lock. The callback
    // captures the id rather than the node, so flagInvertLocked() does its own lookup and skips a
    // lock that is already set.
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

// Works like invert(), with the lock on the top value as its companion; the invert and its lock
// are left alone.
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

// lockRotation is false when the program itself turns the node, as catalog() does, so that an
// automatic rotation does not lock the node.
void CommandManager::Data::Node::rotation(ComponentID id, double rotation, bool lockRotation)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, scenario());
    // Rotations within 0.005 count as equal: going from 45 to 45.003 pushes nothing, going to
    // 45.01 does.
    if (!found.hasValue() || Compare::Float::isEqualTo(found.value()->rotation(), rotation, 0.005))
        return;
    // The lock state is passed as true either when the node is locked already or when the caller
    // wants no lock, and in both cases no lock has to be added.
    pushInOwnSeriesWithImplicitLock<Command_Node_Rotation>(
        QStringLiteral("Node rotation"), found.value(), rotation,
        !lockRotation || found.value()->flag_RotationLocked(), [id] { flagRotationLocked(id, true); });
}

// Unlocking pushes the rotation command directly instead of calling rotation(), so even a
// difference below that method's tolerance is set back to the automatic value.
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
    // An index chosen here can bring its own lock with it, which catalog() has to undo after it
    // resets the index to 0.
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
    // The step's text speaks of the diameter, but the flag that changes is the catalog index lock.
    pushInOwnSeries<Command_Node_FlagCatalogIndexLocked>(QStringLiteral("Node diameter lock"), node.value(),
                                                         locked);
}

namespace {
// The manhole catalog that the node's type gives an unlocked node; null without a known type.
Data_Catalog *nodeTypeCatalogOf(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    const Data_CustomNodeType *type = CommandManager::Data::customNodeTypeOf(node);
    return type ? type->defaultNodeCatalog() : nullptr;
}
} // namespace

// Sets the node's catalog and brings index, rotation and locks in line with it. The catalog lock
// ends up released for the catalog of the node's type and set for another one if implicit locking
// applies; otherwise it stays as it was.
void CommandManager::Data::Node::catalog(ComponentID id, Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, scenario());
    if (!found.hasValue())
        return;
    Data_Component_Node *node = found.value();
    Data_Catalog *typeCatalog = nodeTypeCatalogOf(node);
    // Opened before any test: choosing the current catalog still re-rotates the node in a step.
    startCommandSeries(QStringLiteral("Node catalog"));
    if (catalog != node->catalog()) {
        // An index refers to an entry of the old catalog, so it goes back to 0 before the catalog
        // changes.
        catalogIndex(id, 0);
        // Tested after the reset, since the reset may itself have locked the index; an earlier
        // lock is released here too.
        if (node->flag_CatalogIndexLocked())
            flagCatalogIndexLocked(id, false);
        pushCommand(new Command_Node_Catalog(node, catalog));
    }
    // The automatic rotation is read after the catalog push, with the new catalog in place, and is
    // applied without locking.
    if (!node->flag_RotationLocked())
        rotation(id, node->automaticRotation(), false);
    // The last argument is false so that flagCatalogLocked() does not call back into this method.
    // A null catalog on a node without a known type also matches here and unlocks.
    if (catalog == typeCatalog)
        flagCatalogLocked(id, false, false);
    else if (implicitLockingApplies())
        flagCatalogLocked(id, true, false);
    endCommandSeries();
}

// With resetCatalog, unlocking also returns the node to its type's catalog; without it only the
// flag changes, which is what catalog() needs.
void CommandManager::Data::Node::flagCatalogLocked(ComponentID id, bool locked, bool resetCatalog)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, scenario());
    if (!found.hasValue() || found.value()->flag_CatalogLocked() == locked)
        return;
    Data_Component_Node *node = found.value();
    startCommandSeries(QStringLiteral("Node catalog lock"));
    // Pushed before catalog() runs, so the unlock that catalog() asks for finds the flag already
    // false and adds nothing.
    pushCommand(new Command_Node_FlagCatalogLocked(node, locked));
    if (resetCatalog && !locked) {
        // catalog() releases the index lock only when the catalog differs, so it is released here
        // for a node that already has its type's catalog.
        pushCommand(new Command_Node_FlagCatalogIndexLocked(node, false));
        catalog(id, nodeTypeCatalogOf(node));
    }
    endCommandSeries();
}

void CommandManager::Data::NodeLabel::positionType(ComponentID id, NodeLabelPositionType type)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_NodeLabel *> found = DataGetter::Component::nodeLabel(id, scenario());
    if (!found.hasValue() || found.value()->positionType() == type)
        return;
    startCommandSeries(QStringLiteral("Node label position type"));
    // Has to come first: automaticPositionAlignment() calls back here for a manual label, and the
    // new type is what ends that recursion.
    pushCommand(new Command_NodeLabel_PositionType(found.value(), type));
    // A label that turns automatic starts at the top right; turning manual leaves its alignment as
    // it is.
    if (type == NodeLabelPositionTypes::Automatic)
        automaticPositionAlignment(id, NodeLabelAutomaticPositionAlignments::TopRight);
    endCommandSeries();
}

// Setting an alignment implies automatic placement, so a manual label is switched over first.
void CommandManager::Data::NodeLabel::automaticPositionAlignment(
    ComponentID id, NodeLabelAutomaticPositionAlignment alignment)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_NodeLabel *> found = DataGetter::Component::nodeLabel(id, scenario());
    if (!found.hasValue())
        return;
    Data_Component_NodeLabel *label = found.value();
    // Before this operation's own series, so outside any series it is a step of its own.
    if (label->positionType() == NodeLabelPositionTypes::Manual)
        positionType(id, NodeLabelPositionTypes::Automatic);
    // The switch above has already set TopRight, so asking a manual label for TopRight ends here;
    // another alignment needs the push below as well.
    if (label->automaticPositionAlignment() == alignment)
        return;
    pushInOwnSeries<Command_NodeLabel_AutomaticPositionAlignment>(QStringLiteral("Node label alignment"),
                                                                  label, alignment);
}

void CommandManager::Data::NodeLabel::relativePosition(ComponentID id, const QPointF &position)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_NodeLabel *> found = DataGetter::Component::nodeLabel(id, scenario());
    if (!found.hasValue() || found.value()->relativePosition() == position)
        return;
    Data_Component_NodeLabel *label = found.value();
    startCommandSeries(QStringLiteral("Move node label"));
    // A position set by hand makes an automatic label manual in the same series, so undo takes
    // back both together.
    if (label->positionType() == NodeLabelPositionTypes::Automatic)
        positionType(id, NodeLabelPositionTypes::Manual);
    pushCommand(new Command_NodeLabel_RelativePosition(label, position));
    endCommandSeries();
}

// Changes the node's type and carries the change over to its name, its catalog and the catalogs of
// its downstream conduits, all within one series.
void CommandManager::Data::Node::customNodeTypeIndex(ComponentID id, int index)
{
    CALL_TRACE_GUARD();
    Data_Scenario *current = scenario();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, current);
    if (!found.hasValue() || found.value()->customNodeTypeIndex() == index)
        return;
    Data_Component_Node *node = found.value();
    const QList<Data_CustomNodeType> &types =
        ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes;
    // Valid indices run from 0 to size - 1: with three types, -1 and 3 are refused before a series
    // is opened.
    if (index < 0 || index >= types.size()) {
        qDebug() << "ERROR: there is no custom node type at index" << index << "; node" << node->name()
                 << "kept";
        return;
    }
    // A copy, so the steps below do not depend on the list entry staying in place.
    const Data_CustomNodeType type = types.at(index);
    startCommandSeries(QStringLiteral("Node custom type"));
    pushCommand(new Command_Node_CustomNodeTypeIndex(node, index));
    // Named after the push, so the name takes the new type's prefix.
    Component::name(id, current->getFirstAvailableNameForComponent(node));
    // The node takes this catalog even if its own was locked. Its type is already the new one, so
    // catalog() sees the type's catalog and releases the lock.
    catalog(id, type.defaultNodeCatalog());
    // Conduits with a locked catalog keep it, and upstream conduits are not touched.
    for (Data_Component_Conduit *conduit : node->listConduitsDS())
        if (!conduit->flag_CatalogLocked())
            Conduit::catalog(conduit->id(), type.defaultDownstreamPipeCatalog(), false);
    endCommandSeries();
}
