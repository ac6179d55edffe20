/*
 * Draws the starting project through the same commands the program uses, then empties the undo
 * history. The commands work on the active project's current scenario, so a project must be open
 * and the scenario to draw in must be made current first. One helper draws both networks; the
 * first network's trunk nodes are then picked by index to hang the other components on, which ties
 * those indexes to the trunk's length.
 */
#include "MonkeyProjectGenerator.h"

#include "Commands/CommandManager.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "DataGetter.h"
#include "GUI/GuiManager.h"
#include "ProgramManager.h"

#include <QDir>
#include <QImage>

namespace {

using namespace CommandManager::Data;

ComponentID monkeyConduitBetween(ComponentID upstream, ComponentID downstream)
{
    // The new conduit's id is found by searching for its two ends. Direction counts: a conduit
    // from downstream to upstream does not match, and without a match the id is invalid.
    Conduit::create(upstream, downstream);
    Data_Scenario *scenario = ProgramManager::activeProject()->currentScenario();
    for (Data_Component_Conduit *conduit : scenario->listConduits())
        if (conduit->nodeUS()->id() == upstream && conduit->nodeDS()->id() == downstream)
            return conduit->id();
    return ComponentID::INVALID_ID;
}

// A trunk from west to east with a branch at every third manhole; returns the trunk's nodes.
QList<ComponentID> monkeyNetwork(const QPointF &origin, int trunkLength, int types)
{
    QList<ComponentID> trunk;
    for (int i = 0; i < trunkLength; ++i) {
        // Nodes stand 30 apart, and their types take turns: three types give 0, 1, 2, 0 and so on.
        // `types` must be at least 1 for the remainder to exist.
        trunk.append(Node::createCustom(origin + QPointF(30.0 * i, 0.0), i % types, 0.0));
        if (i > 0)
            monkeyConduitBetween(trunk.at(i - 1), trunk.at(i));
    }
    // The last trunk node gets no branch: 14 nodes have branches at 1, 4, 7 and 10, and 6 nodes at
    // 1 and 4.
    for (int i = 1; i + 1 < trunkLength; i += 3) {
        const ComponentID branch = Node::createCustom(origin + QPointF(30.0 * i, 40.0), 0, 0.0);
        monkeyConduitBetween(branch, trunk.at(i));
        const ComponentID catchment = Catchment::create(origin + QPointF(30.0 * i - 10.0, 75.0));
        Catchment::assignLink(catchment, branch);
        // Area and time grow with the position, so the catchments of one network differ: at node 1
        // they are 0.5 and 11, at node 10 they are 1.4 and 20.
        Catchment::area(catchment, 0.4 + 0.1 * i);
        Catchment::runoffCoef(catchment, 0.5);
        Catchment::timeOfConc(catchment, 10.0 + i);
    }
    return trunk;
}

} // namespace

void MonkeyProjectGenerator::generate(const QString &folder)
{
    Data_Project *project = ProgramManager::activeProject();
    // An empty catalog still counts as one type, which keeps the division in monkeyNetwork()
    // defined and gives each node type 0.
    const int types = qMax(1, int(project->catalogManager()->listCustomNodeTypes().size()));
    const QList<ComponentID> trunk = monkeyNetwork(QPointF(0.0, 0.0), 14, types);
    Data_Scenario *base = project->currentScenario();

    // A lateral manhole on the third trunk pipe, with its own pipe from the south.
    Maybe<Data_Component_Node *> third = DataGetter::Component::node(trunk.at(2), base);
    if (third.hasValue() && third.value()->primaryDownstreamConduit()) {
        Data_Component_Conduit *main = third.value()->primaryDownstreamConduit();
        // The three creations form one series. It has to be closed again here, since
        // MonkeyInvariants::after() reports an open series as a fault.
        CommandManager::startCommandSeries(QStringLiteral("Adding node and conduit."));
        const ComponentID lateral = Node::createLateral(main->lineUpstreamToDownstream().center(), main);
        // The pipe runs between trunk nodes at 60 and 90, so 75 puts this node level with the
        // pipe's middle.
        const ComponentID south = Node::createCustom(QPointF(75.0, -45.0), 0, 0.0);
        Conduit::create(south, lateral);
        CommandManager::endCommandSeries();
    }
    const ComponentID input = FlowInput::create(QPointF(150.0, -30.0));
    // The indexes 5, 8 and 11 must stay below the trunk length of 14. Node 5 lies at 150 and node
    // 11 at 330, straight beside the input and the gauge.
    FlowInput::assignLink(input, trunk.at(5));
    FlowInput::flow(input, 0.025);
    const ComponentID storage = StorageArea::create(QPointF(250.0, -60.0));
    const ComponentID device = ControlDevice::create(QPointF(250.0, -25.0));
    // Storage area, control device and trunk node are linked in a chain: the storage reaches the
    // trunk only through the device.
    StorageArea::assignLink(storage, device);
    ControlDevice::assignLink(device, trunk.at(8));
    const ComponentID gauge = FlowGage::create(QPointF(330.0, -30.0));
    FlowGage::assignLink(gauge, trunk.at(11));

    // The background image, shown under the first scenario's network.
    const QString imagePath = QDir(folder).filePath(QStringLiteral("site.png"));
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // Saved before it is added, because the image manager is given the path and not the picture.
    picture.save(imagePath);
    Data_Component_Image *image =
        project->imageManager()->addImageToProject(imagePath, ImageAddedMethodCodes::AddedManually);
    image->setPosition(QPointF(-20.0, 120.0));
    image->setScale(8.0);

    // The second scenario: a smaller network of its own.
    auto *future = new Data_Scenario;
    future->m_Name = QStringLiteral("Future");
    project->scenarioManager()->addScenario(future);
    // Must come between adding the scenario and drawing, or the second network would land in the
    // first scenario.
    project->scenarioManager()->setCurrentScenario(future);
    monkeyNetwork(QPointF(0.0, -150.0), 6, types);
    // Back to the first scenario, where each run begins.
    project->scenarioManager()->setCurrentScenario(base);

    // Comes after all the drawing, so that undo cannot take the starting project apart and
    // MonkeyRun finds empty histories to take its baselines from.
    CommandManager::clearCommands();
    GuiManager::refresh();
}
