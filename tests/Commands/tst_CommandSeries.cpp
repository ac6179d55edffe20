// Command series, undo steps, the end-of-series chain, undo and redo with their own chain, and
// clearing the histories.
#include "Commands/CommandManager.h"
#include "Commands/Node/Command_Node_Create.h"
#include "Commands/Node/Command_Node_Invert.h"
#include "CommandsFixture.h"
#include "DataGetter.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <memory>

// Each slot works on a fixture of its own. Steps are judged by the undo stack and the node's
// values, the chain by the order of entries in the fixture's log.
class tst_CommandSeries : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;

    // Sets the node's invert through its own command, outside any operation.
    static void pushInvert(Data_Component_Node *node, double invert)
    {
        // Unlike CommandManager::Data::Node::invert, this adds no implicit lock, so each call
        // inside a series counts as exactly one child.
        CommandManager::pushCommand(new Command_Node_Invert(node, invert));
    }

    // The log from the first issue reset on (undo and redo clear the selection first, and that
    // refreshes on its own).
    QStringList logFromIssues() const
    {
        // Without an "issues" entry indexOf gives -1 and mid returns the whole log, so the
        // comparison fails and shows what did run.
        return f->log.mid(f->log.indexOf(QStringLiteral("issues")));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<CommandsFixture>();
    }

    void cleanup()
    {
        // The fixture has to go here and not at the next init(): there the new one would be built
        // first, and the old one's destructor would then remove the new hooks.
        f.reset();
    }

    void nestedSeriesMakeOneStepAndRunTheChainOnce()
    {
        Data_Component_Node *node = f->node();
        CommandManager::startCommandSeries(QStringLiteral("Outer"));
        pushInvert(node, 1.0);
        CommandManager::startCommandSeries(QStringLiteral("Middle"));
        pushInvert(node, 2.0);
        CommandManager::startCommandSeries(QStringLiteral("Inner"));
        pushInvert(node, 3.0);
        // The refresh waits for the outermost end.
        GuiManager::refresh();
        // These two ends take the depth from 3 to 1. The series is still in progress, and the
        // empty log shows that neither the chain nor the refresh asked for above has run.
        CommandManager::endCommandSeries();
        CommandManager::endCommandSeries();
        QVERIFY(CommandManager::isCommandSeriesInProgress());
        QVERIFY(f->log.isEmpty());
        CommandManager::endCommandSeries();

        QVERIFY(!CommandManager::isCommandSeriesInProgress());
        // The inner titles are dropped: the three pushes become children of the one step named by
        // the outermost series.
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(f->stack()->text(0), QStringLiteral("Outer"));
        QCOMPARE(f->stack()->command(0)->childCount(), 3);
        // The refresh asked for inside the series and the one ending the chain come out as a
        // single entry.
        QCOMPARE(f->log, QStringList({"issues", "design", "autosave", "results", "refresh"}));
        QCOMPARE(node->invert(), 3.0);

        // A step undoes its children in reverse, so the invert goes from 3.0 over 2.0 and 1.0 back
        // to 0.0.
        CommandManager::undoCommand();
        QCOMPARE(node->invert(), 0.0);
    }

    void chainRunsWithTheStepStillOpenUntilTheDesignHasRun()
    {
        Data_Component_Node *node = f->node();
        QList<int> indexSeen;
        QList<bool> inProgressSeen;
        f->design = [&] {
            // QUndoStack raises its index when the outermost macro ends, so 0 here means the step
            // is still open and what the design pushes can join it.
            indexSeen.append(f->stack()->index());
            // The depth is back at 0 while the chain runs: the design's own series do nothing.
            inProgressSeen.append(CommandManager::isCommandSeriesInProgress());
        };
        // Takes the place of the fixture's hook, so "results" is not logged in this slot. It
        // refers to a local variable, which is fine because the fixture's destructor unhooks it
        // before resetting the managers.
        ResultsManager::setUpdateObserver([&] { indexSeen.append(f->stack()->index()); });
        CommandManager::startCommandSeries(QStringLiteral("Edit"));
        pushInvert(node, 1.0);
        CommandManager::endCommandSeries();
        // The step is ended after the design and before the results.
        QCOMPARE(indexSeen, QList<int>({0, 1}));
        QCOMPARE(inProgressSeen, QList<bool>({false}));
    }

    void designEditsJoinTheUsersStep()
    {
        Data_Component_Node *user = f->node();
        Data_Component_Node *designed = f->node();
        f->design = [&] {
            // The design's own series and operations only push into the open step.
            CommandManager::startCommandSeries(QStringLiteral("Automated design"));
            // Runs in the middle of the chain set off by the user's edit below, before that step
            // is closed.
            CommandManager::Data::Node::top(designed->id(), 101.5);
            CommandManager::endCommandSeries();
        };
        CommandManager::Data::Node::invert(user->id(), 98.0);

        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(f->stack()->text(0), QStringLiteral("Node invert"));
        // Invert, its implicit lock, and the design's top without a lock.
        QCOMPARE(f->stack()->command(0)->childCount(), 3);
        QCOMPARE(designed->top(), 101.5);
        QVERIFY(!designed->flag_TopLocked());
        // The design's own series ended without starting a second chain, which would have called
        // the design again.
        QCOMPARE(f->log.count(QStringLiteral("design")), 1);

        // With the hook emptied, the value 101.5 can come back on redo from the stored step alone.
        f->design = nullptr;
        CommandManager::undoCommand();
        QCOMPARE(user->invert(), 0.0);
        QVERIFY(!user->flag_InvertLocked());
        QCOMPARE(designed->top(), 0.0);
        CommandManager::redoCommand();
        QCOMPARE(user->invert(), 98.0);
        QVERIFY(user->flag_InvertLocked());
        QCOMPARE(designed->top(), 101.5);
    }

    void chainWithoutDesignWhenAutomaticUpdatingIsOff()
    {
        Data_Component_Node *node = f->node();
        // Takes just the design out of the chain. The other parts keep their order, and switching
        // it on again brings the design back in the same place.
        CommandManager::disableAutomaticDesignUpdating();
        CommandManager::Data::Node::invert(node->id(), 98.0);
        QCOMPARE(f->log, QStringList({"issues", "autosave", "results", "refresh"}));

        f->clearLog();
        CommandManager::enableAutomaticDesignUpdating();
        CommandManager::Data::Node::invert(node->id(), 97.0);
        QCOMPARE(f->log, QStringList({"issues", "design", "autosave", "results", "refresh"}));
    }

    void extraEndIsLoggedAndChangesNothing()
    {
        Data_Component_Node *node = f->node();
        // Has to be announced before the call. The test fails if the message does not come or its
        // text differs.
        QTest::ignoreMessage(QtDebugMsg,
                             "CRITICAL: EXTRA END SERIES COMMAND ENCOUNTERED. SET BREAKPOINT HERE "
                             "AND RUN IN DEBUG TO FIND IT.");
        CommandManager::endCommandSeries();
        QVERIFY(f->log.isEmpty());
        QVERIFY(!CommandManager::isCommandSeriesInProgress());

        // Shows that the extra end did not push the depth below 0: this series still opens at the
        // outermost level, makes one step and runs the chain once.
        CommandManager::startCommandSeries(QStringLiteral("Edit"));
        pushInvert(node, 1.0);
        CommandManager::endCommandSeries();
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(f->log, QStringList({"issues", "design", "autosave", "results", "refresh"}));
    }

    void undoAndRedoRunTheirOwnChain()
    {
        Data_Component_Node *node = f->node();
        CommandManager::Data::Node::invert(node->id(), 98.0);

        f->clearLog();
        CommandManager::undoCommand();
        // The order differs from the chain after an edit: the results come before the autosave.
        // There is no "design" entry, so the values brought back are not designed anew.
        QCOMPARE(logFromIssues(), QStringList({"issues", "results", "autosave", "refresh"}));
        QCOMPARE(node->invert(), 0.0);

        f->clearLog();
        CommandManager::redoCommand();
        QCOMPARE(logFromIssues(), QStringList({"issues", "results", "autosave", "refresh"}));
        QCOMPARE(node->invert(), 98.0);
        QVERIFY(f->popUps.messages.isEmpty());
    }

    void nothingToUndoOrRedo()
    {
        f->clearLog();
        CommandManager::undoCommand();
        QCOMPARE(f->popUps.messages.size(), 1);
        QCOMPARE(f->popUps.messages.at(0).title, QStringLiteral("Undo"));
        QCOMPARE(f->popUps.messages.at(0).text, QStringLiteral("No commands to undo"));
        QCOMPARE(f->popUps.messages.at(0).level, 1);
        // The issue reset has happened; nothing after it.
        QCOMPARE(logFromIssues(), QStringList({"issues"}));

        // A new step after an undo drops the undone one.
        Data_Component_Node *node = f->node();
        // The undo leaves 98.0 waiting for redo, and pushing 97.0 deletes it. The redo further
        // down finds nothing, shows its message and leaves 97.0 in place.
        CommandManager::Data::Node::invert(node->id(), 98.0);
        CommandManager::undoCommand();
        CommandManager::Data::Node::invert(node->id(), 97.0);
        f->clearLog();
        f->popUps.messages.clear();
        CommandManager::redoCommand();
        QCOMPARE(f->popUps.messages.size(), 1);
        QCOMPARE(f->popUps.messages.at(0).title, QStringLiteral("Redo"));
        QCOMPARE(f->popUps.messages.at(0).text, QStringLiteral("No commands to redo"));
        QCOMPARE(logFromIssues(), QStringList({"issues"}));
        QCOMPARE(node->invert(), 97.0);
    }

    void emptySeriesIsOneStepAndDropsTheRedoHistory()
    {
        Data_Component_Node *node = f->node();
        CommandManager::Data::Node::invert(node->id(), 98.0);
        CommandManager::undoCommand();
        // Makes sure there is a redo step to lose before the empty series starts.
        QVERIFY(CommandManager::canRedo());

        f->clearLog();
        CommandManager::startCommandSeries(QStringLiteral("Nothing"));
        CommandManager::endCommandSeries();
        QCOMPARE(f->log, QStringList({"issues", "design", "autosave", "results", "refresh"}));
        // Opening the series removes the undone invert step, so the count is 1 and not 2. The
        // chain runs in full although nothing was pushed.
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(f->stack()->text(0), QStringLiteral("Nothing"));
        QVERIFY(!CommandManager::canRedo());
        QVERIFY(CommandManager::canUndo());
        // Undoing the empty step changes nothing: the invert is still the 0.0 that the earlier
        // undo left.
        CommandManager::undoCommand();
        QCOMPARE(node->invert(), 0.0);
    }

    void scenariosKeepSeparateHistories()
    {
        Data_Component_Node *inFirst = f->node();
        CommandManager::Data::Node::invert(inFirst->id(), 98.0);
        // Operations use the stack of the current scenario, so moving this pointer is all it takes
        // to switch histories.
        f->project->scenarioManager()->m_CurrentScenario = f->second;
        QVERIFY(!CommandManager::canUndo());
        Data_Component_Node *inSecond = f->node();
        CommandManager::Data::Node::invert(inSecond->id(), 50.0);
        CommandManager::undoCommand();
        QCOMPARE(inSecond->invert(), 0.0);
        QCOMPARE(inFirst->invert(), 98.0);
        // Brings 50.0 back, so that both scenarios hold an applied step when the histories are
        // cleared.
        CommandManager::redoCommand();

        f->project->scenarioManager()->m_CurrentScenario = f->first;
        // Both stacks are read directly, since the fixture's stack() sees just the current
        // scenario.
        QCOMPARE(f->first->m_UndoStack->count(), 1);
        QCOMPARE(f->second->m_UndoStack->count(), 1);
        // Empties the stack of the second scenario too, although the first is current. The values
        // 98.0 and 50.0 stay.
        CommandManager::clearCommands();
        QCOMPARE(f->first->m_UndoStack->count(), 0);
        QCOMPARE(f->second->m_UndoStack->count(), 0);
        QCOMPARE(inFirst->invert(), 98.0);
        QCOMPARE(inSecond->invert(), 50.0);
    }

    void clearingKeepsTheStateAndAppliedCreations()
    {
        QList<quint32> states;
        // Notes the program state at each refresh, which shows the state that passes by while the
        // histories are cleared.
        GuiManager::setRefreshObserver([&] { states.append(ProgramManager::programState()); });
        // Built by hand and not with f->node(), because here the create command has to put them
        // into the scenario.
        auto *node = new Data_Component_Node;
        auto *label = new Data_Component_NodeLabel;
        CommandManager::startCommandSeries(QStringLiteral("New node"));
        CommandManager::pushCommand(new Command_Node_Create(node, label));
        CommandManager::endCommandSeries();

        // Drops the refresh made by the creation itself.
        states.clear();
        CommandManager::clearCommands();
        // One refresh comes while the state is ClearingUndo and one after it has gone back to
        // ProjectOpen.
        QCOMPARE(states, QList<quint32>({ProgramState::ClearingUndo, ProgramState::ProjectOpen}));
        QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
        // Clearing destroys the create command, but a node that is in the scenario must outlive
        // it. Reading node->id() depends on that as well.
        QVERIFY(DataGetter::Component::node(node->id(), f->first).hasValue());
        QVERIFY(DataGetter::Component::nodeLabel(label->id(), f->first).hasValue());
        QVERIFY(!CommandManager::canUndo());
    }

    void switchesKeepTheirValueUntilChanged()
    {
        // Both switches start on, whatever the slots before this one did, since the fixture resets
        // the command manager.
        QVERIFY(CommandManager::isImplicitLockingEnabled());
        QVERIFY(CommandManager::isAutomaticDesignUpdatingEnabled());
        CommandManager::disableImplicitLocking();
        CommandManager::disableAutomaticDesignUpdating();
        // A project closing and another opening leave them alone.
        ProgramManager::closeProject();
        QVERIFY(!CommandManager::isImplicitLockingEnabled());
        QVERIFY(!CommandManager::isAutomaticDesignUpdatingEnabled());
        CommandManager::enableImplicitLocking();
        CommandManager::enableAutomaticDesignUpdating();
        QVERIFY(CommandManager::isImplicitLockingEnabled());
        QVERIFY(CommandManager::isAutomaticDesignUpdatingEnabled());
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is declared in a .cpp file.
MORNVALE_TEST(tst_CommandSeries);
#include "tst_CommandSeries.moc"
