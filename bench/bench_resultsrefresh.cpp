// The GUI refresh that follows every edit, with the three result tables and the issue list open, on
// a generated network of 10,000 conduits whose layer rules are tight enough to give about 5,000
// issues (goal: under 50 ms). Timed: GuiManager::refresh alone, after a results update; once with
// the report as it was (the issue list keeps its text) and once with a report that changed (the
// list sets the new one), beside the refresh with no window open.
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Formulas/Rational.h"
#include "GUI/GuiManager.h"
#include "ProgramManager.h"
#include "Results/IssueManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/ResultsManager.h"
#include "Support/NetworkGenerator.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

void benchRefreshQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

template <typename Run> double benchRefreshBest(int repeats, Run run)
{
    double best = 0.0;
    QElapsedTimer timer;
    for (int i = 0; i < repeats; ++i) {
        timer.start();
        run();
        const double milliseconds = timer.nsecsElapsed() / 1e6;
        if (i == 0 || milliseconds < best)
            best = milliseconds;
    }
    return best;
}

qsizetype benchRefreshIssueCount()
{
    return IssueManager::issuesText().count(QLatin1Char('\n'));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qInstallMessageHandler(benchRefreshQuiet);
    Rational::init();

    Data_Catalog_Conduit_Pipe pipes;
    pipes.m_Name = QStringLiteral("Concrete");
    pipes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
    for (double d : {0.3, 0.375, 0.45, 0.525, 0.6, 0.675, 0.75, 0.9})
        pipes.addRecord(0, QString::number(d), QString(), d, 0.0, d / 10.0, false, 120.0, 0.005, 0.05, 1.2);

    GuiManager::init();
    Data_Project *project = ProgramManager::createEmptyProject();
    auto *scenario = new Data_Scenario;
    project->scenarioManager()->m_ListScenarios.append(scenario);
    project->scenarioManager()->m_CurrentScenario = scenario;
    project->stormManager()->setDefaultIDFRecords();
    auto *layer = new Data_Layer;
    project->layerManager()->addLayer(layer);

    NetworkGenerator::Options options;
    options.conduits = 10000;
    options.outlets = 5;
    options.extendNewest = 0.6;
    options.lateralShare = 0.15;
    options.catalogs = nullptr;
    const NetworkGenerator::Summary network = NetworkGenerator::generate(scenario, options);
    NetworkGenerator::DesignOptions design;
    design.pipes = &pipes;
    design.conduitsPerStorageGroup = 100;
    NetworkGenerator::addDesignData(scenario, design);

    // The flow-ratio limit that leaves about 5,000 issues in the report: found by bisection on the
    // limit, since conduits may carry other issues of their own.
    Data_LayerRules *rules = layer->rules();
    rules->m_Conduit_VelocityMax = 1e9;
    double low = 0.0;
    double high = 10.0;
    for (int step = 0; step < 30; ++step) {
        rules->m_Conduit_FlowRatioMax = (low + high) / 2.0;
        ResultsManager::updateResults();
        (benchRefreshIssueCount() > 5000 ? low : high) = rules->m_Conduit_FlowRatioMax;
    }
    const double tightLimit = high;
    rules->m_Conduit_FlowRatioMax = tightLimit;
    ResultsManager::updateResults();
    const qsizetype issues = benchRefreshIssueCount();

    ProgramManager::setProgramState(ProgramState::ProjectOpen);
    const double noWindows = benchRefreshBest(9, [] { GuiManager::refresh(); });
    GuiManager::openResultsTable_RationalStorage();
    GuiManager::openResultsTable_ScenarioSummary();
    GuiManager::openResultsTable_StorageGroups();
    GuiManager::openForm_IssueList();
    const double sameReport = benchRefreshBest(9, [] { GuiManager::refresh(); });

    // Every other update loosens the rules a little, so the report changes before each refresh.
    double changedReport = 0.0;
    QElapsedTimer timer;
    for (int i = 0; i < 9; ++i) {
        rules->m_Conduit_FlowRatioMax = i % 2 ? tightLimit : tightLimit * 1.01;
        ResultsManager::updateResults();
        timer.start();
        GuiManager::refresh();
        const double milliseconds = timer.nsecsElapsed() / 1e6;
        if (i == 0 || milliseconds < changedReport)
            changedReport = milliseconds;
    }

    std::printf("%lld conduits, %lld catchments, %lld issues, %d storm events\n",
                static_cast<long long>(network.conduits), static_cast<long long>(network.catchments),
                static_cast<long long>(issues), project->stormManager()->numStorms());
    std::printf("GUI refresh, no window open:                       %8.2f ms\n", noWindows);
    std::printf("GUI refresh, 3 tables and issue list, same report: %8.2f ms\n", sameReport);
    std::printf("GUI refresh, 3 tables and issue list, new report:  %8.2f ms (goal 50 ms)\n", changedReport);

    GuiManager::reset();
    ResultsManager::reset();
    IssueManager::reset();
    ProgramManager::reset();
    return 0;
}
