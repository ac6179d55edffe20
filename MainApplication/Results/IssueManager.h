#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>

class Data_Component;
class Data_Scenario;

// Checks every scenario of the open project against the limits of the current layer's rules, the
// catalogs and the rational results, and keeps the report: the components with issues (each once,
// in the order of their first issue) and one line "name: issue" per issue. Rebuilt at the end of
// every results update; after an edit, the components of parts the edit left alone keep the issues
// found for them the last time (ResultsManagerParts).
namespace IssueManager {

void updateAllIssues();
void checkForIssues(Data_Scenario *scenario);
void addIssue(Data_Component *component, const QString &issue);
QString issuesText();
QList<Data_Component *> listComponentsWithIssues();

// The whole report, as the results keep it for an undo that returns to it.
struct Report
{
    QString text;
    QList<Data_Component *> components;
    QSet<const Data_Component *> componentSet;
};
Report report();
void restoreReport(const Report &report);

// The error-check flag: while it is not 0 the results and the design keep what they have. Nothing
// raises it yet; the end of every command series, undo and redo clear it.
quint16 checkForErrors();
void resetCheckForErrors();

// Empties the report and clears the flag.
void reset();

// Called by every resetCheckForErrors; tests use it to see when the checks are reset. An empty
// function removes it.
void setResetObserver(const std::function<void()> &observer);

} // namespace IssueManager
