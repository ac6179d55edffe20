/*
 * Measures how long a caller's export function takes to write a workbook for generated networks of
 * several sizes. Each size gets a new project with storms, a pipe catalog, a network and design
 * data; the results are computed from these before the clock starts, so only the export is timed.
 * The managers hold their state globally, which is why each pass ends by resetting them before the
 * next network is built.
 */
#include "Support/WorkbookBench.h"

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Formulas/Rational.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "Results/IssueManager.h"
#include "Results/ResultsManager.h"
#include "Support/NetworkGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void workbookBenchQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int WorkbookBench::run(int argc, char *argv[], const QString &fileName, bool (*exportWorkbook)(const QString &))
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler(workbookBenchQuiet);
    // Pop-ups are printed to the console, so a message raised during a run is seen without a
    // window to show it.
    PopUpMessageManager::setHandler({[](const QString &title, const QString &text, int) {
                                         std::printf("pop-up: %s: %s\n", qPrintable(title), qPrintable(text));
                                     },
                                     {}});
    Rational::init();
    QList<qint64> sizes;
    // Text that does not parse as a positive number is skipped, so it never becomes a network
    // size.
    for (const QString &argument : application.arguments().mid(1))
        if (argument.toLongLong() > 0)
            sizes.append(argument.toLongLong());
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    QTemporaryDir folder;

    std::printf("%9s %8s %12s %12s\n", "conduits", "MB", "best ms", "median ms");
    for (const qint64 size : sizes) {
        Data_Project *project = ProgramManager::createEmptyProject();
        auto *scenario = new Data_Scenario;
        project->scenarioManager()->m_ListScenarios.append(scenario);
        project->scenarioManager()->m_CurrentScenario = scenario;
        project->stormManager()->setDefaultIDFRecords();
        auto *pipes = new Data_Catalog_Conduit_Pipe;
        pipes->m_Name = QStringLiteral("Concrete");
        pipes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
        // Each diameter fills several fields of its record: 0.3 gives the texts "0.3" and "300"
        // and a d / 10 of 0.03.
        for (double d : {0.3, 0.375, 0.45, 0.525, 0.6, 0.675, 0.75, 0.9})
            pipes->addRecord(0, QString::number(d), QString::number(d * 1000.0), d, 0.0, d / 10.0, false,
                             120.0, 0.005, 0.05, 1.2);
        project->catalogManager()->m_ListCatalogs_Conduit_Pipe.append(pipes);

        const NetworkGenerator::Options options = NetworkGenerator::subdivision(size);
        NetworkGenerator::generate(scenario, options);
        NetworkGenerator::DesignOptions design;
        design.pipes = pipes;
        design.conduitsPerStorageGroup = 100;
        NetworkGenerator::addDesignData(scenario, design);
        // This has to follow the design data, since the results are computed from it.
        ResultsManager::updateResults();

        const QString path = folder.filePath(fileName);
        QList<double> times;
        QElapsedTimer timer;
        // All five runs write to the same path, so the later ones meet the file left by the one
        // before.
        for (int run = 0; run < 5; ++run) {
            timer.start();
            if (!exportWorkbook(path))
                return 1;
            times.append(timer.nsecsElapsed() / 1e6);
        }
        // Once sorted, the first entry is the best time and index 5 / 2 = 2 is the median.
        std::sort(times.begin(), times.end());
        std::printf("%9lld %8.2f %12.1f %12.1f\n", static_cast<long long>(size), QFileInfo(path).size() / 1e6,
                    times.first(), times.at(times.size() / 2));
        ResultsManager::reset();
        IssueManager::reset();
        ProgramManager::reset();
    }
    return 0;
}
