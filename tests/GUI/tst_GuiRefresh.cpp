// One refresh brings every edit to the screen: none while a command series is open, so that the
// changes recorded in it wait for the series' own refresh, and the windows that exist once per
// project are refreshed while they live and deleted with the project.
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "GuiFixture.h"
#include "Support/TestRegistry.h"

#include <QPointer>

class tst_GuiRefresh : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiFixture> f;
    int m_WindowRefreshes = 0;

    void openTable()
    {
        GuiManager::openProjectWindow(
            GuiManager::ProjectWindow::ResultsTable_ScenarioSummary, [] { return new QWidget; },
            [this](QWidget *) { ++m_WindowRefreshes; });
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<GuiFixture>();
        m_WindowRefreshes = 0;
    }

    void cleanup()
    {
        f.reset();
    }

    void aSeriesRefreshesOnceAtItsEnd()
    {
        QVERIFY(f->clickMenuEntry("File", "New"));
        openTable();
        QCOMPARE(m_WindowRefreshes, 1);

        CommandManager::startCommandSeries(QStringLiteral("Two nodes"));
        const ComponentID first = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        const ComponentID second = CommandManager::Data::Node::createCustom(QPointF(10, 0), 0, 0.0);
        ProgramManager::setFileNameAndPathFromFilePath(f->folder.filePath("Renamed.mv"));
        GuiManager::refresh();
        // Nothing reached the screen, and the recorded changes wait.
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Mornvale - New Project"));
        QCOMPARE(m_WindowRefreshes, 1);
        QVERIFY(ComponentUpdateTracker::getAddedComponents().contains(first));
        QVERIFY(ComponentUpdateTracker::getAddedComponents().contains(second));

        QList<ComponentID> addedAtTheEnd;
        GuiManager::setRefreshObserver(
            [&] { addedAtTheEnd += ComponentUpdateTracker::getAddedComponents(); });
        CommandManager::endCommandSeries();
        GuiManager::setRefreshObserver({});
        QVERIFY(addedAtTheEnd.contains(first));
        QVERIFY(addedAtTheEnd.contains(second));
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Mornvale - Renamed"));
        QCOMPARE(m_WindowRefreshes, 2);
        QVERIFY(ComponentUpdateTracker::getAddedComponents().isEmpty());
        QVERIFY(!ComponentUpdateTracker::selectionHasChanged());
    }

    void projectWindowsLiveWithTheProject()
    {
        QVERIFY(f->clickMenuEntry("File", "New"));
        openTable();
        QPointer<QWidget> table =
            GuiManager::projectWindow(GuiManager::ProjectWindow::ResultsTable_ScenarioSummary);
        QVERIFY(table);
        QVERIFY(table->isVisible());
        QVERIFY(!table->parent());

        // Opening it again shows the same window, refreshed.
        openTable();
        QCOMPARE(GuiManager::projectWindow(GuiManager::ProjectWindow::ResultsTable_ScenarioSummary),
                 table.data());
        QCOMPARE(m_WindowRefreshes, 2);

        // Closed with its own button, it is still kept fresh.
        QVERIFY(table->close());
        QVERIFY(table);
        GuiManager::refresh();
        QCOMPARE(m_WindowRefreshes, 3);
        openTable();
        QVERIFY(table->isVisible());
        QCOMPARE(m_WindowRefreshes, 4);

        // Closing the project deletes it; the next opening builds a new one.
        QVERIFY(f->clickMenuEntry("File", "Close"));
        QVERIFY(!table);
        QVERIFY(!GuiManager::projectWindow(GuiManager::ProjectWindow::ResultsTable_ScenarioSummary));
        const int refreshesBefore = m_WindowRefreshes;
        GuiManager::refresh();
        QCOMPARE(m_WindowRefreshes, refreshesBefore);
        openTable();
        QVERIFY(GuiManager::projectWindow(GuiManager::ProjectWindow::ResultsTable_ScenarioSummary));
    }

    void everyProjectWindowIsRefreshedInOrder()
    {
        QVERIFY(f->clickMenuEntry("File", "New"));
        using Window = GuiManager::ProjectWindow;
        QStringList order;
        // Opened in the reverse of the order refresh visits them.
        const QList<QPair<Window, QString>> windows = {{Window::IssueList, "issues"},
                                                       {Window::ProfileView, "profile"},
                                                       {Window::ResultsTable_StorageGroupSummary, "groups"},
                                                       {Window::ResultsTable_ScenarioSummary, "scenario"},
                                                       {Window::ResultsTable_PeakFlowSummary, "peak flows"}};
        for (const auto &window : windows)
            GuiManager::openProjectWindow(
                window.first, [] { return new QWidget; },
                [&order, name = window.second](QWidget *) { order << name; });
        order.clear();
        GuiManager::refresh();
        QCOMPARE(order, QStringList({"peak flows", "scenario", "groups", "profile", "issues"}));

        // A window deleted behind the manager's back is simply gone.
        delete GuiManager::projectWindow(Window::ProfileView);
        order.clear();
        GuiManager::refresh();
        QCOMPARE(order, QStringList({"peak flows", "scenario", "groups", "issues"}));
    }
};

MORNVALE_TEST(tst_GuiRefresh);
#include "tst_GuiRefresh.moc"
