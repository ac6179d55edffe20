#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class Data_Scenario;
class GuiFixture;

// Plays an action list on the real main window, offscreen: a new project drawn by the generator,
// then each action followed by the invariants, and at each "check" every scenario's history undone
// to the state the project was opened in (or generated) and redone to where it was, then the
// project saved through the File menu, opened again as the program opens a file, and compared field
// by field with what was saved (flow gauges left out, as the file leaves them out).
class MonkeyRun
{
public:
    // Empty when the run is sound; otherwise what went wrong, at the step given back. Each step is
    // announced on standard output first ("monkey step N: action"), so a crash shows where it
    // happened.
    static QString play(const QStringList &actions, qsizetype *failedStep = nullptr);

    // The kind of a fault, for telling faults apart: the text before its first ": ".
    static QString kind(const QString &fault);

private:
    explicit MonkeyRun(GuiFixture &fixture);
    QString check();
    QString saveAndReopen();
    QString undoAndRedoEverything();
    void rememberUnchangedScenarios();

    GuiFixture &m_Fixture;
    // What each scenario was while its history was empty.
    QHash<const Data_Scenario *, QStringList> m_Baselines;
};
