/*
 * Builds new components and hands them to their create commands. Each creation opens a command
 * series, fills in the new object and then pushes its create command; commands that rely on the
 * new component, such as a lateral connection or a node's rotation, follow in the same series. The
 * kinds without a label share one template, while nodes and conduits are first joined to a label
 * that goes into the command with them. Name and layer come from one helper, which reads the
 * active project and its current scenario.
 */
#include "Commands/Catchment/Command_Catchment_Create.h"
#include "Commands/CommandManager_Data.h"
#include "Commands/Conduit/Command_Conduit_Create.h"
#include "Commands/ControlDevice/Command_ControlDevice_Create.h"
#include "Commands/FlowGage/Command_FlowGage_Create.h"
#include "Commands/FlowInput/Command_FlowInput_Create.h"
#include "Commands/Node/Command_Node_Create.h"
#include "Commands/Node/Command_Node_Rotation.h"
#include "Commands/Scenario/Command_Scenario_AddLateralConnection.h"
#include "Commands/StorageArea/Command_StorageArea_Create.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "ProgramManager.h"

namespace {

// Name and layer of a new component, in that order, once its kind's settings are made (a node's
// name follows its type).
void creationNameAndLayer(Data_Component *component, Data_Component *label)
{
    CALL_TRACE_GUARD();
    // Needs an active project with a current scenario, as both are used here without a null test.
    // The name is looked up from the component itself, so its kind's settings must be in place by
    // now.
    component->setName(CommandManager::Data::scenario()->getFirstAvailableNameForComponent(component));
    Data_Layer *layer = ProgramManager::activeProject()->currentLayer();
    component->setLayer(layer);
    if (label)
        label->setLayer(layer);
}

// The creations of a component without a label: the series, the component at the position with
// its kind's settings, its name and layer, and its create command.
template <typename Kind, typename CreateCommand, typename Settings>
ComponentID creationAtPosition(const QString &title, const QPointF &position, Settings settings)
{
    CALL_TRACE_GUARD();
    CommandManager::startCommandSeries(title);
    auto *component = new Kind;
    component->setPosition(position);
    // The settings run before the name is picked and before the command is made, so the command
    // receives a finished component. Kinds with nothing to set pass an empty lambda.
    settings(component);
    creationNameAndLayer(component, nullptr);
    const ComponentID id = component->id();
    CommandManager::pushCommand(new CreateCommand(component));
    CommandManager::endCommandSeries();
    return id;
}

// A node and its label joined both ways, at the position.
Data_Component_Node *creationNodeWithLabel(const QPointF &position)
{
    CALL_TRACE_GUARD();
    auto *node = new Data_Component_Node;
    auto *label = new Data_Component_NodeLabel;
    node->setPosition(position);
    node->m_NodeLabel = label;
    label->m_NodeComponent = node;
    return node;
}

// A node whose only conduit is the new one turns to face it, unless its rotation is locked or it is
// a lateral node; the push is direct, so it neither compares nor locks.
void creationRotateSinglePipeNode(Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    // The count includes the new conduit: a node that had none now has 1 and turns, one that had 1
    // now has 2 and keeps its angle.
    if (node->numConduits() == 1 && !node->flag_RotationLocked() && !node->isLateral())
        CommandManager::pushCommand(new Command_Node_Rotation(node, node->automaticRotation()));
}

// Devices that end at the node with only a downstream link and control nothing yet take the new
// conduit.
void creationAttachWaitingDevices(Data_Component_Node *node, Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    const Data_Scenario *scenario = CommandManager::Data::scenario();
    // A device that already has a conduit is passed over, so a second conduit drawn at the same
    // node does not take it away from the first.
    for (Data_Component_ControlDevice *device : node->listAttachedControlDevices(scenario))
        if (device->linkConfiguration(scenario) == LinkConfigurationCodes::DownstreamOnly &&
            !device->attachedToConduit())
            CommandManager::Data::ControlDevice::attachedToConduit(device->id(), conduit);
}

} // namespace

ComponentID CommandManager::Data::Catchment::create(const QPointF &position)
{
    CALL_TRACE_GUARD();
    return creationAtPosition<Data_Component_Catchment, Command_Catchment_Create>(
        QStringLiteral("Create catchment"), position, [](Data_Component_Catchment *catchment) {
            catchment->setLandUseAreas(
                ProgramManager::activeProject()->landUseManager()->getListOfBlankAreas());
        });
}

ComponentID CommandManager::Data::FlowInput::create(const QPointF &position)
{
    CALL_TRACE_GUARD();
    return creationAtPosition<Data_Component_FlowInput, Command_FlowInput_Create>(
        QStringLiteral("Create constant flow"), position, [](Data_Component_FlowInput *) {});
}

ComponentID CommandManager::Data::FlowGage::create(const QPointF &position)
{
    CALL_TRACE_GUARD();
    return creationAtPosition<Data_Component_FlowGage, Command_FlowGage_Create>(
        QStringLiteral("Create FlowGage"), position, [](Data_Component_FlowGage *) {});
}

ComponentID CommandManager::Data::StorageArea::create(const QPointF &position)
{
    CALL_TRACE_GUARD();
    return creationAtPosition<Data_Component_StorageArea, Command_StorageArea_Create>(
        QStringLiteral("Create StorageArea"), position, [](Data_Component_StorageArea *) {});
}

ComponentID CommandManager::Data::ControlDevice::create(const QPointF &position)
{
    CALL_TRACE_GUARD();
    return creationAtPosition<Data_Component_ControlDevice, Command_ControlDevice_Create>(
        QStringLiteral("Create ControlDevice"), position, [](Data_Component_ControlDevice *) {});
}

ComponentID CommandManager::Data::Node::createCustom(const QPointF &position, int customNodeTypeIndex,
                                                     double rotation)
{
    CALL_TRACE_GUARD();
    startCommandSeries(QStringLiteral("Create custom node"));
    Data_Component_Node *node = creationNodeWithLabel(position);
    node->setNodeCategory(NodeCategories::Regular);
    // customNodeTypeOf() reads this index back from the node, and the name follows the type, so it
    // must be set before both.
    node->setCustomNodeTypeIndex(customNodeTypeIndex);
    node->setRotation(rotation);
    creationNameAndLayer(node, node->m_NodeLabel);
    // An index outside the project's list gives null; the node is still created, with the catalog
    // it already had.
    if (const Data_CustomNodeType *type = customNodeTypeOf(node))
        node->setCatalog(type->defaultNodeCatalog());
    const ComponentID id = node->id();
    pushCommand(new Command_Node_Create(node, node->m_NodeLabel));
    endCommandSeries();
    return id;
}

ComponentID CommandManager::Data::Node::createLateral(const QPointF &position,
                                                      Data_Component_Conduit *mainConduit)
{
    CALL_TRACE_GUARD();
    startCommandSeries(QStringLiteral("Create node"));
    Data_Component_Node *node = creationNodeWithLabel(position);
    // The category goes in before the name is looked up. No custom node type index, rotation or
    // catalog is set here, so the node keeps its initial ones.
    node->setNodeCategory(NodeCategories::Lateral);
    creationNameAndLayer(node, node->m_NodeLabel);
    const ComponentID id = node->id();
    pushCommand(new Command_Node_Create(node, node->m_NodeLabel));
    // The connection refers to the new node, so it comes after the command that creates it;
    // sharing the series makes both one step.
    pushCommand(new Command_Scenario_AddLateralConnection(node, mainConduit));
    endCommandSeries();
    return id;
}

void CommandManager::Data::Conduit::create(ComponentID upstreamNodeID, ComponentID downstreamNodeID)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> foundUS = DataGetter::Component::node(upstreamNodeID, scenario());
    Maybe<Data_Component_Node *> foundDS = DataGetter::Component::node(downstreamNodeID, scenario());
    // Returns before the series opens, so an unknown id leaves no series unclosed and no conduit
    // allocated.
    if (!foundUS.hasValue() || !foundDS.hasValue())
        return;
    Data_Component_Node *nodeUS = foundUS.value();
    Data_Component_Node *nodeDS = foundDS.value();

    startCommandSeries(QStringLiteral("Create conduit"));
    auto *conduit = new Data_Component_Conduit;
    auto *label = new Data_Component_ConduitLabel;
    conduit->m_ConduitLabel = label;
    label->m_ConduitComponent = conduit;
    creationNameAndLayer(conduit, label);
    // The upstream node alone decides the pipe catalog; the downstream node's type is not
    // consulted. When the upstream node's index names no type, the conduit keeps its initial
    // catalog.
    if (const Data_CustomNodeType *type = customNodeTypeOf(nodeUS))
        conduit->setCatalog(type->defaultDownstreamPipeCatalog());
    pushCommand(new Command_Conduit_Create(conduit, nodeUS, nodeDS, label));
    // Rotation and device attachment wait for the create command, because the first counts the
    // conduits at each node and the second points devices at this conduit.
    creationRotateSinglePipeNode(nodeUS);
    creationRotateSinglePipeNode(nodeDS);
    creationAttachWaitingDevices(nodeUS, conduit);
    creationAttachWaitingDevices(nodeDS, conduit);
    endCommandSeries();
}
