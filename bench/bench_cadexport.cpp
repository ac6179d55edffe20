// The DXF of a large plan: the CAD export writes the whole plan scene, node outlines and conduit
// walls, to the temporary DXF while the GUI thread waits (goal: a 10,000-conduit plan in under
// 500 ms). Real node and conduit items, manholes 1.2 across with walls, pipes drawn with their walls.
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Exports/Export_CAD.h"
#include "FileLocationManager.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"
#include "Support/NetworkGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace {

// Drops Qt's log messages, so that printing them neither mixes with the table nor adds to the
// times.
void benchCadQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    // The platform is read when QApplication is constructed, so it must be set before that. A
    // value already in the environment wins, which allows a run on a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qInstallMessageHandler(benchCadQuiet);
    // The temporary DXF goes to a test folder, not the user's application data.
    QStandardPaths::setTestModeEnabled(true);
    PlanManager::init();
    // The factories are registered before any component is reported to the plan, so that nodes and
    // conduits get the real item classes whose outlines are to be exported.
    PlanManager::setPlanComponentFactory(ComponentType::Node,
                                         [](ComponentID id) { return new Plan_Component_Node(id); });
    PlanManager::setPlanComponentFactory(ComponentType::Conduit,
                                         [](ComponentID id) { return new Plan_Component_Conduit(id); });

    // Both catalogs are local to main and handed over by address, so they have to stay alive until
    // the last export has run.
    Data_Catalog_Node_ManholeAndCatchbasin manholes;
    manholes.m_Name = QStringLiteral("Manholes");
    manholes.m_Geometry = CatalogGeometry::Circular;
    manholes.m_ListMaterials.append({QStringLiteral("Precast concrete"), QStringLiteral("PC")});
    manholes.addRecord(0, QStringLiteral("1200mm"), 1.2, 0.0, 0.1, 0.0, 0.0, 0.0);
    Data_Catalog_Conduit_Pipe pipes;
    pipes.m_Name = QStringLiteral("Concrete");
    pipes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
    // Four sizes whose d / 10 argument grows with the diameter: 0.6 gives 0.06.
    for (const double d : {0.3, 0.45, 0.6, 0.9})
        pipes.addRecord(0, QString::number(d), QString(), d, 0.0, d / 10.0, false, 120.0, 0.005, 0.05, 1.2);

    Data_Project *project = ProgramManager::createEmptyProject();
    auto *scenario = new Data_Scenario;
    project->scenarioManager()->m_ListScenarios.append(scenario);
    project->scenarioManager()->m_CurrentScenario = scenario;
    NetworkGenerator::Options options;
    // The first argument sets the number of conduits; without one it is 10,000.
    options.conduits = argc > 1 ? std::atoll(argv[1]) : 10000;
    options.outlets = 5;
    // No catchments and, below, no control devices: the plan then consists of what the generator
    // draws as nodes and conduits.
    options.catchmentShare = 0.0;
    options.catalogs = project->catalogManager();
    NetworkGenerator::generate(scenario, options);
    NetworkGenerator::DesignOptions design;
    design.pipes = &pipes;
    design.conduitsPerStorageGroup = 0;
    NetworkGenerator::addDesignData(scenario, design);
    // Replaces the node type the generator assigned with the circular manhole, record 0 being the
    // 1.2 one added above, so that the nodes have a size and a wall to draw.
    for (Data_Component_Node *node : scenario->listNodes()) {
        node->setCatalog(&manholes);
        node->setCatalogIndex(0);
    }
    PlanManager::activate();
    // The network was built straight into the scenario, so each component is reported as added
    // here for the refresh to pick up. The tracker is cleared only after the refresh, because
    // clearing it earlier would lose those reports.
    for (Data_Component *component : scenario->listComponents())
        ComponentUpdateTracker::componentAdded(component->id());
    PlanManager::refresh();
    ComponentUpdateTracker::reset();

    double best = 0.0;
    QElapsedTimer timer;
    for (int i = 0; i < 5; ++i) {
        timer.start();
        // A failed export ends the program with code 1, so no time is printed for a file that was
        // not written.
        if (!Export_CAD::exportDXF()) {
            std::printf("the temporary DXF could not be written\n");
            return 1;
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        // The first run always sets the best time, since the initial 0.0 would otherwise beat
        // every measurement.
        if (i == 0 || ms < best)
            best = ms;
    }
    std::printf("%9s %9s %11s %9s\n", "conduits", "items", "file MB", "write ms");
    std::printf("%9lld %9lld %11.1f %9.1f\n", static_cast<long long>(scenario->listConduits().size()),
                static_cast<long long>(PlanManager::scene()->items().size()),
                QFileInfo(FileLocationManager::tempDxfFilepath()).size() / 1e6, best);
    return 0;
}
