#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class Data_Project;
class Data_Scenario;
class QUndoStack;

// What must hold after every action of the random user, each check giving a text that names the
// fault (empty when it holds): the plan's transient items (grips, previews, ghosts, the rotation
// guide line, the drawing tool's start node) belong to components that are there, and a ghost stays
// only while its owner, or the item its link follows, is dragged; the plan's items
// and the current scenario's components match one to one; no scenario refers to a component out
// of it; every stored number is finite; no command series is left open; and an action that made no
// undo step changed no data.
class MonkeyInvariants
{
public:
    // Call before each action; `outsideHistoryAllowed` for actions whose forms may change data
    // without a step.
    void before(bool outsideHistoryAllowed);
    QString after();

    // The text of every component field and project-level number, for the finiteness check.
    static QStringList storedNumbers(Data_Project *project);
    static QString planItems();
    static QString transientItems();
    static QString references(Data_Project *project);
    static QString finiteNumbers(Data_Project *project);

private:
    bool m_OutsideHistoryAllowed = false;
    const Data_Scenario *m_Scenario = nullptr;
    int m_Index = -1;
    int m_Count = -1;
    QStringList m_State;
};
