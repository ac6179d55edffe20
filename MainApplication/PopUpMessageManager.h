#pragma once

#include <QList>
#include <QString>

#include <functional>

// Every message box and question of the program goes through here. A replaceable handler lets
// tests and headless runs record messages and script answers without a modal box.
namespace PopUpMessageManager {

enum PopUpLevel : int
{
    Information = 1,
    Warning = 2,
    Critical = 3,
};

void popup(const QString &title, const QString &text, int level, const char *sourceFile, int sourceLine);
int question(const QString &title, const QString &text, const QList<QString> &buttonTexts, int defaultIndex,
             int rejectIndex);

struct Handler
{
    std::function<void(const QString &title, const QString &text, int level)> popup;
    // Receives validated arguments; returns the chosen button's index.
    std::function<int(const QString &title, const QString &text, const QList<QString> &buttonTexts,
                      int defaultIndex, int rejectIndex)>
        question;
};

// Replaces the modal boxes; an empty handler restores them.
void setHandler(const Handler &handler);

} // namespace PopUpMessageManager
