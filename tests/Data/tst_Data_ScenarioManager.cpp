// Switching, adding, removing and moving scenarios: the current scenario afterwards and the order
// of the selection, tracker, results, autosave and refresh work.
#include "Application/AppDataSandbox.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/GuiManager.h"
#include "ProgramManager.h"
#include "Results/ResultsManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <memory>

// Observers on the GUI refresh and on the results update write one text line per call into
// m_Events. The tests compare that log with the expected lines, which checks the order of the work
// as well as its content.
class tst_Data_ScenarioManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

    // The log in order of the calls. Tests clear it after their preparations, so that it holds
    // only what the tested call caused.
    QStringList m_Events;
    // Maps the pointer value of a component's ID to a short name such as A1, filled by scenario()
    // and read by names().
    QHash<quint64, QString> m_Names;
    // Belongs to the project that init() creates, so it must not be used after
    // ProgramManager::reset() in cleanup().
    Data_ScenarioManager *m_Manager = nullptr;

    QString names(const QList<ComponentID> &ids) const
    {
        QStringList list;
        // A component that scenario() did not create shows up as "?" instead of dropping out of
        // the log line.
        for (const ComponentID &id : ids)
            list.append(m_Names.value(id.pointer(), QStringLiteral("?")));
        return list.join(QLatin1Char(','));
    }

    // A scenario in the manager's list with components named after it.
    Data_Scenario *scenario(const QString &name, int components)
    {
        auto *scenario = new Data_Scenario;
        scenario->m_Name = name;
        for (int i = 1; i <= components; ++i) {
            auto *node = new Data_Component_Node;
            scenario->addComponent(node);
            m_Names.insert(node->id().pointer(), name + QString::number(i));
        }
        // Appends to the list directly instead of calling addScenario(), which would switch to the
        // new scenario and log events.
        m_Manager->m_ListScenarios.append(scenario);
        return scenario;
    }

    QStringList scenarioNames() const
    {
        QStringList list;
        for (const Data_Scenario *scenario : m_Manager->listScenarios())
            list.append(scenario->name());
        return list;
    }

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        SelectionManager::reset();
        ComponentUpdateTracker::reset();
        // A new project for each test. The resets before it clear what an earlier test may have
        // left in the shared managers.
        m_Manager = ProgramManager::createEmptyProject()->scenarioManager();
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
        // Clears the autosave mark, so that "after autosave" in the log can only come from a save
        // made during the test.
        SaveLoadManager::reset();
        m_Events.clear();
        m_Names.clear();
        GuiManager::setRefreshObserver([this] {
            // A line holds the state number, then the unselected, removed and added components if
            // there are any, then the autosave mark. An empty part is left out, so expected
            // strings need this exact order.
            QString event = QStringLiteral("refresh %1").arg(ProgramManager::programState());
            // The tracker is read during the refresh itself, as its lists do not last: later
            // refreshes of the same operation show them empty.
            const QString removed = names(ComponentUpdateTracker::getRemovedComponents());
            const QString added = names(ComponentUpdateTracker::getAddedComponents());
            const QString unselected = names(ComponentUpdateTracker::getNewlyUnselectedComponents());
            if (!unselected.isEmpty())
                event += QStringLiteral(" unselected:") + unselected;
            if (!removed.isEmpty())
                event += QStringLiteral(" removed:") + removed;
            if (!added.isEmpty())
                event += QStringLiteral(" added:") + added;
            // The mark stays set once an autosave has run. The first line that carries it
            // therefore shows where in the sequence the save took place.
            if (SaveLoadManager::wasLastSaveAnAutosave())
                event += QStringLiteral(" after autosave");
            m_Events.append(event);
        });
        ResultsManager::setUpdateObserver([this] {
            m_Events.append(SaveLoadManager::wasLastSaveAnAutosave()
                                ? QStringLiteral("results after autosave")
                                : QStringLiteral("results"));
        });
    }

    void cleanup()
    {
        // The observers capture this object, so they are removed before the resets and before the
        // object can go away.
        GuiManager::setRefreshObserver({});
        ResultsManager::setUpdateObserver({});
        ProgramManager::reset();
        SelectionManager::reset();
        ComponentUpdateTracker::reset();
        m_Sandbox.reset();
    }

    void switchingReportsBothScenariosThenRunsTheClosingCalls()
    {
        Data_Scenario *a = scenario("A", 2);
        Data_Scenario *b = scenario("B", 3);
        m_Manager->m_CurrentScenario = a;
        // Selects the second component of A, so that the switch has something to unselect.
        SelectionManager::selectComponents_Group_Reset({a->listComponents().at(1)->id()});
        m_Events.clear();

        m_Manager->setCurrentScenario(b);
        QCOMPARE(m_Manager->currentScenario(), b);
        // Unselecting A2 causes a refresh of its own first. Then the results are updated, and only
        // then comes the autosave, since the results line lacks the mark and the last refresh has
        // it. That refresh reports all of A as removed and all of B as added.
        QCOMPARE(m_Events, QStringList({"refresh 2 unselected:A2", "results",
                                        "refresh 2 removed:A1,A2 added:B1,B2,B3 after autosave"}));
        QVERIFY(SelectionManager::currentSelection_All().isEmpty());

        // The current one again, with the project open: nothing at all.
        m_Events.clear();
        m_Manager->setCurrentScenario(b);
        QVERIFY(m_Events.isEmpty());
    }

    void sameScenarioOutsideStateTwoRunsAnyway()
    {
        Data_Scenario *a = scenario("A", 1);
        m_Manager->m_CurrentScenario = a;
        ProgramManager::setProgramState(ProgramState::NoProject);
        m_Events.clear();
        m_Manager->setCurrentScenario(a);
        // The shortcut for the current scenario applies only in state 2. In state 0 the full
        // switch runs and reports A1 as both removed and added.
        QCOMPARE(m_Events, QStringList({"results", "refresh 0 removed:A1 added:A1 after autosave"}));
    }

    void addingMakesTheNewScenarioCurrent()
    {
        Data_Scenario *a = scenario("A", 2);
        m_Manager->m_CurrentScenario = a;
        auto *added = new Data_Scenario;
        m_Manager->addScenario(added);
        QCOMPARE(m_Manager->listScenarios(), QList<Data_Scenario *>({a, added}));
        QCOMPARE(m_Manager->currentScenario(), added);
        // The old scenario's components are reported as removed. The new one has none, so the line
        // has no added part.
        QCOMPARE(m_Events, QStringList({"results", "refresh 2 removed:A1,A2 after autosave"}));
    }

    void removingAScenarioThatIsNotCurrent()
    {
        Data_Scenario *a = scenario("A", 1);
        Data_Scenario *b = scenario("B", 1);
        m_Manager->m_CurrentScenario = a;
        m_Manager->removeScenario(b);
        QCOMPARE(m_Manager->listScenarios(), QList<Data_Scenario *>({a}));
        QCOMPARE(m_Manager->currentScenario(), a);
        // Deleting the scenario passes through state 4 and back to 2, then the closing calls once.
        QCOMPARE(m_Events, QStringList({"refresh 4", "refresh 2", "results", "refresh 2 after autosave"}));

        m_Events.clear();
        // Not in the manager's list, so removing it must do nothing. It is destroyed after the
        // checks, and anything its destructor logs cannot disturb them.
        Data_Scenario stranger;
        m_Manager->removeScenario(&stranger);
        QCOMPARE(m_Manager->listScenarios(), QList<Data_Scenario *>({a}));
        QVERIFY(m_Events.isEmpty());
    }

    // The scenario before the removed one becomes current. For the first in the list it is the one
    // after it, and with none left the current scenario is null.
    void removingTheCurrentScenario_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("current");
        QTest::newRow("first of three") << 3 << 0 << "B";
        QTest::newRow("middle of three") << 3 << 1 << "A";
        QTest::newRow("third of three") << 3 << 2 << "B";
        QTest::newRow("only one") << 1 << 0 << QString();
    }

    void removingTheCurrentScenario()
    {
        QFETCH(int, count);
        QFETCH(int, removed);
        QFETCH(QString, current);
        const QStringList letters = {"A", "B", "C"};
        for (int i = 0; i < count; ++i)
            scenario(letters.at(i), 1);
        Data_Scenario *gone = m_Manager->listScenarios().at(removed);
        m_Manager->m_CurrentScenario = gone;

        m_Manager->removeScenario(gone);
        // Cuts the letters down to the scenarios really created. With a count of 1 nothing remains
        // after the removal.
        QStringList remaining = letters.mid(0, count);
        remaining.removeAt(removed);
        QCOMPARE(scenarioNames(), remaining);
        QCOMPARE(m_Manager->currentScenario() ? m_Manager->currentScenario()->name() : QString(), current);

        // The switch runs in full while the removed scenario is still listed, then the deletion,
        // then the closing calls.
        const QString gained = current.isEmpty() ? QString() : QStringLiteral(" added:") + current + "1";
        // Each scenario has one component, so its name is the letter followed by 1.
        const QString lost = letters.at(removed) + "1";
        // The autosave belongs to the switch, so all later lines carry the mark. With a single
        // scenario the switch goes to null and runs the same steps, just without an added part.
        QCOMPARE(m_Events, QStringList({"results", "refresh 2 removed:" + lost + gained + " after autosave",
                                        "refresh 4 after autosave", "refresh 2 after autosave",
                                        "results after autosave", "refresh 2 after autosave"}));
    }

    void moving_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("order");
        // Moving past either end leaves the order alone, and so does a scenario that is not
        // listed, for which index -1 stands.
        QTest::newRow("first up") << 0 << true << QStringList({"A", "B", "C"});
        QTest::newRow("second up") << 1 << true << QStringList({"B", "A", "C"});
        QTest::newRow("last up") << 2 << true << QStringList({"A", "C", "B"});
        QTest::newRow("first down") << 0 << false << QStringList({"B", "A", "C"});
        QTest::newRow("second down") << 1 << false << QStringList({"A", "C", "B"});
        QTest::newRow("last down") << 2 << false << QStringList({"A", "B", "C"});
        QTest::newRow("not listed up") << -1 << true << QStringList({"A", "B", "C"});
        QTest::newRow("not listed down") << -1 << false << QStringList({"A", "B", "C"});
    }

    void moving()
    {
        QFETCH(int, index);
        QFETCH(bool, up);
        QFETCH(QStringList, order);
        // Without components the refresh lines have no removed or added parts, so one expected log
        // fits all rows.
        for (const char *name : {"A", "B", "C"})
            scenario(name, 0);
        // B is current in each row. Some moves change its position, but the same object has to
        // stay current.
        Data_Scenario *current = m_Manager->listScenarios().at(1);
        m_Manager->m_CurrentScenario = current;
        Data_Scenario stranger;
        Data_Scenario *moved = index < 0 ? &stranger : m_Manager->listScenarios().at(index);

        if (up)
            m_Manager->moveScenarioUp(moved);
        else
            m_Manager->moveScenarioDown(moved);
        QCOMPARE(scenarioNames(), order);
        QCOMPARE(m_Manager->currentScenario(), current);
        const bool changed = order != QStringList({"A", "B", "C"});
        // A move that changes nothing must also log nothing: no results update and no refresh.
        QCOMPARE(m_Events, changed ? QStringList({"results", "refresh 2 after autosave"}) : QStringList());
    }

    void deletingAScenarioOutsideStateTwoKeepsTheState()
    {
        ProgramManager::setProgramState(ProgramState::ClosingProject);
        // Drops anything that setting the state may have logged.
        m_Events.clear();
        // In state 2 a deletion passes through state 4 and back to 2. Doing that in another state
        // would wrongly end in 2, so here there must be no refresh and no change of state.
        delete new Data_Scenario;
        QVERIFY(m_Events.isEmpty());
        QCOMPARE(ProgramManager::programState(), ProgramState::ClosingProject);
    }
};

MORNVALE_TEST(tst_Data_ScenarioManager);
#include "tst_Data_ScenarioManager.moc"
