#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

class DialogScript;

// The random user's repertoire. An action is one line of text, drawn by weight from a seed without
// looking at the window, and resolved against the window only when it is performed: items and
// fields are picked by a number taken modulo what is there at that moment, points are fractions
// of the plan's viewport. So any part of a run, cut anywhere, still replays.
class MonkeyActions
{
public:
    // The line "check": the caller's save, reopen and undo checks.
    static QString check();

    // Draws one action.
    static QString draw(QRandomGenerator &random);
    // A run of the length, with a check after every `checkEvery` actions.
    static QStringList run(quint32 seed, int actions, int checkEvery);

    // Performs the action on the window, every form it opens answered through the script and every
    // file dialog cancelled. False for a line that is not an action.
    static bool perform(const QString &action, DialogScript &dialogs);
    // Whether the action may change project data outside the undo history by design (the forms
    // that change project-wide data clear the histories).
    static bool mayChangeOutsideHistory(const QString &action);
};
