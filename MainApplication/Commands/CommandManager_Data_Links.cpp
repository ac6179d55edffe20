/*
 * Creates links, attaches them to their sources, redirects them, and moves conduit ends between
 * nodes. Components given by id are looked up in the current scenario, and a missing one ends the
 * operation before a series opens. The assignments share one path: Link::create makes the link,
 * then a command specific to the source's kind attaches it. When a link from a control device is
 * created or redirected to a node, setDefaultConduit picks the conduit the device controls. Moving
 * a conduit end is the widest edit, as it also deals with lateral nodes, rotation, lateral loops
 * and attached devices.
 */
#include "Commands/Catchment/Command_Catchment_AssignLink.h"
#include "Commands/CommandManager_Data.h"
#include "Commands/Conduit/Command_Conduit_MoveEnd.h"
#include "Commands/ControlDevice/Command_ControlDevice_AssignLink.h"
#include "Commands/FlowGage/Command_FlowGage_AssignLink.h"
#include "Commands/FlowInput/Command_FlowInput_AssignLink.h"
#include "Commands/Link/Command_Link_Create.h"
#include "Commands/Link/Command_Link_Destroy.h"
#include "Commands/Link/Command_Link_ReassignTarget.h"
#include "Commands/Node/Command_Node_AssignLink.h"
#include "Commands/Node/Command_Node_Destroy.h"
#include "Commands/Node/Command_Node_PrimaryConduit.h"
#include "Commands/Node/Command_Node_Rotation.h"
#include "Commands/Scenario/Command_Scenario_RemoveLateralConnection.h"
#include "Commands/StorageArea/Command_StorageArea_AssignLink.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"

#include <QDebug>

namespace {

// Catchments and flow inputs drain only into nodes and storage areas.
bool linksAcceptsDrainageTarget(ComponentID target)
{
    CALL_TRACE_GUARD();
    return target.isNode() || target.isStorageArea();
}

// The second half of every assignment, inside the caller's open series: the new link is created
// and attached to its source by the kind's command. Where the source holds only one link, the
// caller has destroyed the previous one first, so that no orphan link keeps carrying flow.
template <typename AssignCommand, typename SourceKind>
void linksCreateAndAttach(SourceKind *source, ComponentID target)
{
    CALL_TRACE_GUARD();
    // Link::create returns an id, so the link is looked up again to give the assign command its
    // pointer. For a control device linked to a node, the conduit has been chosen by now as well.
    const ComponentID linkID = CommandManager::Data::Link::create(source->id(), target);
    Maybe<Data_Component_Link *> link = DataGetter::Component::link(linkID, CommandManager::Data::scenario());
    if (!link.hasValue()) {
        PopUpMessageManager::popup(QStringLiteral("ERROR"),
                                   QStringLiteral("There are inter-series returns in this Command to fix. "
                                                  "Aborting command."),
                                   3, __FILE__, __LINE__);
        return;
    }
    CommandManager::pushCommand(new AssignCommand(source, link.value()));
}

void linksDestroyPrevious(Data_Component_Link *previous)
{
    CALL_TRACE_GUARD();
    // Pushes the command directly instead of calling Link::destroy, which would also clear a
    // control device's conduit; a device that is about to get a new link does not lose its conduit
    // at this point.
    if (previous)
        CommandManager::pushCommand(new Command_Link_Destroy(previous));
}

// True when another conduit already joins the two nodes, in either direction.
bool linksNodesAreJoined(const Data_Component_Node *node, const Data_Component_Node *other)
{
    CALL_TRACE_GUARD();
    // Both directions need a look: listConduitsUS() holds the conduits that enter the node,
    // listConduitsDS() those that leave it. With one conduit from B to A, asking about A and B
    // matches in this loop, asking about B and A in the next.
    for (const Data_Component_Conduit *conduit : node->listConduitsUS())
        if (conduit->nodeUS() == other)
            return true;
    for (const Data_Component_Conduit *conduit : node->listConduitsDS())
        if (conduit->nodeDS() == other)
            return true;
    return false;
}

// A conduit from the node whose lateral node sits on a main conduit that itself drains into a
// lateral node on `conduit` would close a loop back into `conduit` through two lateral
// connections.
bool linksClosesLateralLoop(const Data_Component_Conduit *candidate, const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = CommandManager::Data::scenario();
    // Example: the candidate ends at lateral node L1 on main conduit M, and M ends at lateral node
    // L2. The result is true only when L2 sits on `conduit`; if L1 or L2 is not lateral, the walk
    // stops with false.
    Data_Component_Node *lateral = candidate->nodeDS();
    if (!lateral || !lateral->isLateral())
        return false;
    Data_Component_Conduit *main = scenario->getMainConduitFromLateralNode(lateral);
    if (!main || !main->nodeDS() || !main->nodeDS()->isLateral())
        return false;
    return scenario->getMainConduitFromLateralNode(main->nodeDS()) == conduit;
}

} // namespace

ComponentID CommandManager::Data::Link::create(ComponentID sourceID, ComponentID targetID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component *> source = DataGetter::Component::any(sourceID, scenario());
    Maybe<Data_Component *> target = DataGetter::Component::any(targetID, scenario());
    // INVALID_ID tells the caller that an end was not found; no series is open and no link
    // allocated at this point.
    if (!source.hasValue() || !target.hasValue())
        return ComponentID::INVALID_ID;

    startCommandSeries(QStringLiteral("Create Link"));
    auto *link = new Data_Component_Link;
    // Sets the link's own side only; attaching it to the source is left to the assign command of
    // the source's kind.
    link->m_Source = source.value();
    link->m_Target = target.value();
    link->setName(scenario()->getFirstAvailableNameForComponent(link));
    link->setLayer(ProgramManager::activeProject()->currentLayer());
    const ComponentID id = link->id();
    pushCommand(new Command_Link_Create(link));
    // A device linked to a node needs a conduit to control; choosing it inside this series makes
    // link and attachment one step.
    if (source.value()->isControlDevice() && target.value()->isNode())
        ControlDevice::setDefaultConduit(source.value()->toControlDevice(), target.value()->toNode());
    endCommandSeries();
    return id;
}

void CommandManager::Data::Catchment::assignLink(ComponentID sourceID, ComponentID targetID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> source = DataGetter::Component::catchment(sourceID, scenario());
    Maybe<Data_Component *> target = DataGetter::Component::any(targetID, scenario());
    // The outlet test makes assigning the present target do nothing; without it the link would be
    // destroyed and replaced by an equal one. A conduit as target fails the drainage test, and the
    // old link stays in place.
    if (!source.hasValue() || !target.hasValue() || !linksAcceptsDrainageTarget(targetID) ||
        source.value()->outlet() == target.value())
        return;
    startCommandSeries(QStringLiteral("Assign link"));
    linksDestroyPrevious(source.value()->link());
    linksCreateAndAttach<Command_Catchment_AssignLink>(source.value(), targetID);
    endCommandSeries();
}

void CommandManager::Data::FlowInput::assignLink(ComponentID sourceID, ComponentID targetID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_FlowInput *> source = DataGetter::Component::flowInput(sourceID, scenario());
    Maybe<Data_Component *> target = DataGetter::Component::any(targetID, scenario());
    if (!source.hasValue() || !target.hasValue() || !linksAcceptsDrainageTarget(targetID) ||
        source.value()->outlet() == target.value())
        return;
    startCommandSeries(QStringLiteral("Assign link"));
    // The old link goes only now, when the new target is known to exist and to be of an accepted
    // kind.
    linksDestroyPrevious(source.value()->link());
    linksCreateAndAttach<Command_FlowInput_AssignLink>(source.value(), targetID);
    endCommandSeries();
}

void CommandManager::Data::ControlDevice::assignLink(ComponentID sourceID, ComponentID targetID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> source = DataGetter::Component::controlDevice(sourceID, scenario());
    Maybe<Data_Component *> target = DataGetter::Component::any(targetID, scenario());
    // Unlike catchments and flow inputs, a device is not limited to nodes and storage areas here;
    // an unchanged target is turned away.
    if (!source.hasValue() || !target.hasValue() ||
        source.value()->downstreamControlLocation() == target.value())
        return;
    startCommandSeries(QStringLiteral("Assign Link"));
    linksDestroyPrevious(source.value()->downstreamLink());
    linksCreateAndAttach<Command_ControlDevice_AssignLink>(source.value(), targetID);
    endCommandSeries();
}

void CommandManager::Data::StorageArea::assignLink(ComponentID sourceID, ComponentID targetID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_StorageArea *> source = DataGetter::Component::storageArea(sourceID, scenario());
    Maybe<Data_Component *> target = DataGetter::Component::any(targetID, scenario());
    // A storage area can hold several links, so none is destroyed first. The test prevents a
    // second link to the same component: with links to A and B, assigning B does nothing and
    // assigning C adds a third.
    if (!source.hasValue() || !target.hasValue() ||
        source.value()->listComponentsDS().contains(target.value()))
        return;
    startCommandSeries(QStringLiteral("Assign Link"));
    linksCreateAndAttach<Command_StorageArea_AssignLink>(source.value(), targetID);
    endCommandSeries();
}

void CommandManager::Data::Node::assignLink(ComponentID sourceID, ComponentID targetID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> source = DataGetter::Component::node(sourceID, scenario());
    Maybe<Data_Component *> target = DataGetter::Component::any(targetID, scenario());
    // Links add up here too; a target that is already linked downstream is refused, so repeating
    // the call adds no duplicate.
    if (!source.hasValue() || !target.hasValue() ||
        source.value()->listLinkedComponentsDS().contains(target.value()))
        return;
    startCommandSeries(QStringLiteral("Assign link"));
    linksCreateAndAttach<Command_Node_AssignLink>(source.value(), targetID);
    endCommandSeries();
}

void CommandManager::Data::FlowGage::assignLink(ComponentID sourceID, ComponentID targetID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_FlowGage *> source = DataGetter::Component::flowGage(sourceID, scenario());
    Maybe<Data_Component *> target = DataGetter::Component::any(targetID, scenario());
    // A gage can have several links, so the earlier ones stay and only a component it already
    // gages is refused.
    if (!source.hasValue() || !target.hasValue() ||
        source.value()->gagedComponents().contains(target.value()))
        return;
    startCommandSeries(QStringLiteral("Assign Link"));
    linksCreateAndAttach<Command_FlowGage_AssignLink>(source.value(), targetID);
    endCommandSeries();
}

void CommandManager::Data::Link::reassignTarget(ComponentID linkID, ComponentID targetID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component *> target = DataGetter::Component::any(targetID, scenario());
    Maybe<Data_Component_Link *> link = DataGetter::Component::link(linkID, scenario());
    if (!target.hasValue() || !link.hasValue())
        return;
    startCommandSeries(QStringLiteral("Reassign Link"));
    pushCommand(new Command_Link_ReassignTarget(link.value(), target.value()));
    Data_Component *source = link.value()->m_Source;
    // A new node brings other conduits to choose from. A target that is not a node leaves the
    // device's present conduit untouched.
    if (source && source->isControlDevice() && target.value()->isNode())
        ControlDevice::setDefaultConduit(source->toControlDevice(), target.value()->toNode());
    endCommandSeries();
}

void CommandManager::Data::ControlDevice::setDefaultConduit(Data_Component_ControlDevice *device,
                                                            Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    if (!device || !node)
        return;
    // The node's outlet comes first, then the first conduit that enters it, then none. A node
    // without an outlet that P1 and P2 enter, in that order, gives P1; a node without conduits
    // gives null, which detaches the device.
    Data_Component_Conduit *choice = node->primaryDownstreamConduit();
    if (!choice) {
        const QList<Data_Component_Conduit *> entering = node->listConduitsUS();
        choice = entering.isEmpty() ? nullptr : entering.first();
    }
    attachedToConduit(device->id(), choice);
}

void CommandManager::Data::Node::changePrimaryConduit(ComponentID nodeID, ComponentID conduitID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> node = DataGetter::Component::node(nodeID, scenario());
    Maybe<Data_Component_Conduit *> conduit = DataGetter::Component::conduit(conduitID, scenario());
    if (!node.hasValue() || !conduit.hasValue())
        return;
    // With outlets P1 (primary) and P2, asking for P2 pushes the command, while asking for P1
    // changes nothing. A node without a primary conduit is left alone.
    Data_Component_Conduit *primary = node.value()->primaryDownstreamConduit();
    // Only a conduit that leaves the node can become its outlet; any other would be attached to a
    // node it does not end at.
    if (!primary || primary == conduit.value() || conduit.value()->nodeUS() != node.value())
        return;
    startCommandSeries(QStringLiteral("Node primary conduit"));
    pushCommand(new Command_Node_PrimaryConduit(node.value(), conduit.value()));
    endCommandSeries();
}

void CommandManager::Data::Conduit::moveEnd(ComponentID conduitID, ComponentID nodeID, int end)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> foundConduit = DataGetter::Component::conduit(conduitID, scenario());
    Maybe<Data_Component_Node *> foundNode = DataGetter::Component::node(nodeID, scenario());
    if (!foundConduit.hasValue() || !foundNode.hasValue())
        return;
    Data_Component_Conduit *conduit = foundConduit.value();
    Data_Component_Node *node = foundNode.value();
    // Covers an end that is already there as well as a move onto the conduit's other end, which
    // would join a node to itself.
    if (node == conduit->nodeUS() || node == conduit->nodeDS())
        return;
    // An `end` of 0 moves the upstream end; any other value moves the downstream one.
    const PathDirection moving = end == 0 ? PathDirections::Upstream : PathDirections::Downstream;
    const PathDirection staying = end == 0 ? PathDirections::Downstream : PathDirections::Upstream;
    Data_Component_Node *fixed = conduit->node(staying);

    // The conduit cannot match itself, since `node` is neither of its ends by now. Example: moving
    // the downstream end of a conduit from A to B onto C deletes it if another already runs from A
    // to C or from C to A. No series is open yet; destroy opens its own.
    if (fixed && linksNodesAreJoined(fixed, node)) {
        qDebug() << "Deleting overlapping conduit";
        destroy(conduitID);
        return;
    }

    // Nothing drains into a lateral node that has its lateral conduit: the conduit drains into
    // the node that lateral conduit starts from.
    if (moving == PathDirections::Downstream && node->isLateral() && node->numConduits() == 1) {
        // If the only conduit leaves the lateral node instead of draining into it, nodeUS() is
        // that same node and the target stays as it was.
        node = node->listConduitsAll().first()->nodeUS();
        // The redirect may lead back to one of the conduit's own ends: nothing to move.
        if (!node || node == conduit->nodeUS() || node == conduit->nodeDS())
            return;
    }

    // Collected before the move, while the conduit still names the node being left and the devices
    // there still point at the conduit; their conduit is chosen anew at the end of the series.
    QList<Data_Component_ControlDevice *> devices;
    if (Data_Component_Node *leaving = conduit->node(moving))
        for (Data_Component_Link *link : scenario()->getUpstreamLinks(leaving))
            if (link->m_Source && link->m_Source->isControlDevice() &&
                link->m_Source->toControlDevice()->downstreamAttachedToConduit() == conduit)
                devices.append(link->m_Source->toControlDevice());

    for (Data_Component_ControlDevice *device : node->listAttachedControlDevices(scenario()))
        if (device->linkConfiguration(scenario()) == LinkConfigurationCodes::DownstreamOnly &&
            !device->attachedToConduit())
            ControlDevice::attachedToConduit(device->id(), conduit);

    startCommandSeries(QStringLiteral("Move conduit end"));
    // Read before the command is pushed, since node(moving) is the new node once the end has
    // moved.
    Data_Component_Node *left = conduit->node(moving);
    Data_Component_Node *lateral = left && left->isLateral() ? left : nullptr;
    pushCommand(new Command_Conduit_MoveEnd(conduit, node, moving));
    // The lateral node goes with its last conduit, normally its lateral conduit, and links into
    // or out of it with it; one that still holds other conduits stays, since deleting it would
    // leave them ending nowhere.
    if (lateral && lateral->numConduits() == 0) {
        // The list is put together before the first deletion, as each one changes the links around
        // the node. Link::destroy also detaches a control device whose link ended here.
        const QList<Data_Component_Link *> links =
            lateral->listLinksDS() + scenario()->getUpstreamLinks(lateral);
        for (Data_Component_Link *link : links)
            Link::destroy(link->id());
        pushCommand(new Command_Node_Destroy(lateral));
        if (scenario()->getMainConduitFromLateralNode(lateral))
            pushCommand(new Command_Scenario_RemoveLateralConnection(lateral));
    }
    // A count of 1 after the move means the moved conduit is the only one here, so the node turns
    // to face it.
    if (node->numConduits() == 1 && !node->flag_RotationLocked() && !node->isLateral())
        pushCommand(new Command_Node_Rotation(node, node->automaticRotation()));
    // Needs the conduit in its new place, where the conduits leaving `node` may lead back into it.
    // The moved conduit is skipped, as it leaves `node` itself when its upstream end was moved.
    for (Data_Component_Conduit *candidate : node->listConduitsDS())
        if (candidate != conduit && linksClosesLateralLoop(candidate, conduit))
            destroy(candidate->id());
    // Devices left at the old node take that node's outlet or, failing that, its first entering
    // conduit. Waiting until the move is done keeps the departed conduit out of the choice. A
    // device that no longer leads to a node is skipped.
    for (Data_Component_ControlDevice *device : std::as_const(devices)) {
        Data_Component *location = device->downstreamControlLocation();
        if (location && location->isNode())
            ControlDevice::setDefaultConduit(device, location->toNode());
    }
    endCommandSeries();
}
