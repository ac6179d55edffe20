#include "Commands/Catchment/Command_Catchment_Destroy.h"
#include "Commands/CommandManager_Data.h"
#include "Commands/Conduit/Command_Conduit_Destroy.h"
#include "Commands/ControlDevice/Command_ControlDevice_Destroy.h"
#include "Commands/FlowGage/Command_FlowGage_Destroy.h"
#include "Commands/FlowInput/Command_FlowInput_Destroy.h"
#include "Commands/Link/Command_Link_Destroy.h"
#include "Commands/Node/Command_Node_Destroy.h"
#include "Commands/Scenario/Command_Scenario_RemoveLateralConnection.h"
#include "Commands/StorageArea/Command_StorageArea_Destroy.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "SelectionManager.h"

#include <QDebug>
#include <QSet>

namespace {
// Conduits whose deletion is under way. Lateral connections can lead from a conduit's lateral
// nodes back to that conduit (a damaged file can hold such a cycle); the cascade stops there
// instead of recursing without end.
QSet<const Data_Component *> &deletionConduitsInProgress()
{
    CALL_TRACE_GUARD();
    static QSet<const Data_Component *> conduits;
    return conduits;
}

// Pushes the destruction of each link that is still in the scenario; one met twice (or deleted
// earlier in the same series) is skipped. Every deletion also takes the links that end at the
// deleted component (a flow gauge's link to a conduit, for one), so that no link is left pointing
// at a component that is gone.
void deletionDestroyLinks(const QList<Data_Component_Link *> &links)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = CommandManager::Data::scenario();
    for (Data_Component_Link *link : links)
        if (link && scenario->containsComponent(link))
            CommandManager::pushCommand(new Command_Link_Destroy(link));
}
} // namespace

void CommandManager::Data::Catchment::destroy(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Scenario *current = scenario();
    Maybe<Data_Component_Catchment *> found = DataGetter::Component::catchment(id, current);
    if (!found.hasValue())
        return;
    startCommandSeries(QStringLiteral("Delete"));
    deletionDestroyLinks({found.value()->link()});
    deletionDestroyLinks(current->getUpstreamLinks(found.value()));
    pushCommand(new Command_Catchment_Destroy(found.value()));
    endCommandSeries();
}

void CommandManager::Data::FlowInput::destroy(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Scenario *current = scenario();
    Maybe<Data_Component_FlowInput *> found = DataGetter::Component::flowInput(id, current);
    if (!found.hasValue())
        return;
    startCommandSeries(QStringLiteral("Delete"));
    deletionDestroyLinks({found.value()->link()});
    deletionDestroyLinks(current->getUpstreamLinks(found.value()));
    pushCommand(new Command_FlowInput_Destroy(found.value()));
    endCommandSeries();
}

void CommandManager::Data::FlowGage::destroy(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Scenario *current = scenario();
    Maybe<Data_Component_FlowGage *> found = DataGetter::Component::flowGage(id, current);
    if (!found.hasValue())
        return;
    startCommandSeries(QStringLiteral("Delete"));
    deletionDestroyLinks(found.value()->links());
    deletionDestroyLinks(current->getUpstreamLinks(found.value()));
    pushCommand(new Command_FlowGage_Destroy(found.value()));
    endCommandSeries();
}

void CommandManager::Data::StorageArea::destroy(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Scenario *current = scenario();
    Maybe<Data_Component_StorageArea *> found = DataGetter::Component::storageArea(id, current);
    if (!found.hasValue())
        return;
    Data_Component_StorageArea *storageArea = found.value();
    startCommandSeries(QStringLiteral("Delete"));
    deletionDestroyLinks(storageArea->listLinksDS());
    deletionDestroyLinks(storageArea->listLinksUS(current));
    pushCommand(new Command_StorageArea_Destroy(storageArea));
    endCommandSeries();
}

void CommandManager::Data::ControlDevice::destroy(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Scenario *current = scenario();
    Maybe<Data_Component_ControlDevice *> found = DataGetter::Component::controlDevice(id, current);
    if (!found.hasValue())
        return;
    Data_Component_ControlDevice *device = found.value();
    startCommandSeries(QStringLiteral("Delete"));
    deletionDestroyLinks({device->downstreamLink()});
    deletionDestroyLinks(current->getUpstreamLinks(device));
    pushCommand(new Command_ControlDevice_Destroy(device));
    endCommandSeries();
}

void CommandManager::Data::Link::destroy(ComponentID id)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Link *> found = DataGetter::Component::link(id, scenario());
    if (!found.hasValue())
        return;
    Data_Component_Link *link = found.value();
    startCommandSeries(QStringLiteral("Delete"));
    pushCommand(new Command_Link_Destroy(link));
    Data_Component *source = link->source();
    if (source && source->isControlDevice())
        ControlDevice::attachedToConduit(source->id(), nullptr);
    endCommandSeries();
}

void CommandManager::Data::Node::destroy(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Scenario *current = scenario();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(id, current);
    if (!found.hasValue())
        return;
    Data_Component_Node *node = found.value();
    // Deleting the lateral conduit deletes the lateral node and its connection. A lateral node that
    // holds other conduits (drawn into or out of it, or ends moved onto it) would survive that, so
    // it is deleted like any node, with all its conduits and then its connection.
    if (node->isLateral() && node->numConduits() == 1 && node->listConduitsAll().first()->nodeDS() == node) {
        Conduit::destroy(node->listConduitsAll().first()->id());
        return;
    }
    startCommandSeries(QStringLiteral("Delete"));
    const QList<Data_Component_Conduit *> conduits = node->listConduitsAll();
    for (Data_Component_Conduit *conduit : conduits)
        Conduit::destroy(conduit->id());
    deletionDestroyLinks(node->listLinksDS());
    deletionDestroyLinks(current->getUpstreamLinks(node));
    // A lateral node without its conduit would otherwise leave its connection to a main conduit
    // behind; lateral connections in a damaged file can also have deleted the node by now.
    if (current->containsComponent(node)) {
        if (current->getMainConduitFromLateralNode(node))
            pushCommand(new Command_Scenario_RemoveLateralConnection(node));
        pushCommand(new Command_Node_Destroy(node));
    }
    endCommandSeries();
}

void CommandManager::Data::Conduit::destroy(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Scenario *current = scenario();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(id, current);
    if (!found.hasValue())
        return;
    Data_Component_Conduit *conduit = found.value();
    QSet<const Data_Component *> &inProgress = deletionConduitsInProgress();
    if (inProgress.contains(conduit)) {
        qDebug() << "ERROR: lateral connections lead back to conduit" << conduit->name()
                 << "while it is being deleted";
        return;
    }

    Data_Component_Node *nodeUS = conduit->nodeUS();
    Data_Component_Node *nodeDS = conduit->nodeDS();
    // The lateral node this conduit drains into (its lateral conduit), then one it starts from.
    QList<Data_Component_Node *> lateralEnds;
    for (Data_Component_Node *node : {nodeDS, nodeUS})
        if (node && node->isLateral() && !lateralEnds.contains(node))
            lateralEnds.append(node);
    // A device controls a conduit only while its downstream link ends at a node.
    QList<Data_Component_ControlDevice *> devices;
    for (Data_Component_Node *node : {nodeUS, nodeDS}) {
        if (!node)
            continue;
        for (Data_Component_Link *link : current->getUpstreamLinks(node)) {
            Data_Component *source = link->source();
            if (source && source->isControlDevice() &&
                source->toControlDevice()->downstreamAttachedToConduit() == conduit)
                devices.append(source->toControlDevice());
        }
    }

    // A device whose link ends elsewhere keeps its conduit for when it is linked back to a node;
    // that conduit must not outlive the deletion, or the device would later control a pipe that
    // is gone.
    QList<Data_Component_ControlDevice *> devicesKeepingConduit;
    for (Data_Component_ControlDevice *device : current->listControlDevicesAttachedTo(conduit))
        if (!devices.contains(device))
            devicesKeepingConduit.append(device);

    inProgress.insert(conduit);
    startCommandSeries(QStringLiteral("Delete"));
    for (Data_Component_ControlDevice *device : std::as_const(devicesKeepingConduit))
        ControlDevice::attachedToConduit(device->id(), nullptr);
    const QList<Data_Component_Node *> lateralNodes = current->getLateralNodesFromMainConduit(conduit);
    for (Data_Component_Node *lateral : lateralNodes)
        Node::destroy(lateral->id());
    deletionDestroyLinks(current->getUpstreamLinks(conduit));
    pushCommand(new Command_Conduit_Destroy(conduit));
    // A lateral node never outlives its last conduit, normally its lateral conduit; links into or
    // out of it would be left pointing at a node that is gone. One that still holds other conduits
    // stays, with its connection, as when its lateral conduit's end is moved away: deleting it
    // would leave them ending nowhere.
    for (Data_Component_Node *lateralNode : std::as_const(lateralEnds)) {
        if (!current->containsComponent(lateralNode) || lateralNode->numConduits() > 0)
            continue;
        const QList<Data_Component_Link *> links =
            lateralNode->listLinksDS() + current->getUpstreamLinks(lateralNode);
        for (Data_Component_Link *link : links)
            Link::destroy(link->id());
        if (current->getMainConduitFromLateralNode(lateralNode))
            pushCommand(new Command_Scenario_RemoveLateralConnection(lateralNode));
        pushCommand(new Command_Node_Destroy(lateralNode));
    }
    for (Data_Component_ControlDevice *device : std::as_const(devices)) {
        Data_Component *location = device->downstreamControlLocation();
        if (location && location->isNode())
            ControlDevice::setDefaultConduit(device, location->toNode());
    }
    for (Data_Component_Node *node : {nodeUS, nodeDS})
        if (node && !node->flag_RotationLocked() && current->containsComponent(node))
            Node::rotation(node->id(), node->automaticRotation(), false);
    endCommandSeries();
    inProgress.remove(conduit);
}

void CommandManager::Data::deleteSelectedComponents()
{
    CALL_TRACE_GUARD();
    const QList<ComponentID> selection = SelectionManager::currentSelection_All();
    SelectionManager::clearSelection();
    startCommandSeries(QStringLiteral("Delete"));
    for (const ComponentID &id : selection) {
        switch (id.componentType()) {
        case ComponentType::Catchment:
            Catchment::destroy(id);
            break;
        case ComponentType::Conduit:
            Conduit::destroy(id);
            break;
        case ComponentType::ControlDevice:
            ControlDevice::destroy(id);
            break;
        case ComponentType::FlowGage:
            FlowGage::destroy(id);
            break;
        case ComponentType::FlowInput:
            FlowInput::destroy(id);
            break;
        case ComponentType::Link:
            Link::destroy(id);
            break;
        case ComponentType::Node:
            Node::destroy(id);
            break;
        case ComponentType::StorageArea:
            StorageArea::destroy(id);
            break;
        default:
            // Labels go with their node or conduit; images belong to the image manager.
            break;
        }
    }
    endCommandSeries();
}
