/*
 * Shows messages and questions either through an installed handler or, failing that, in a modal
 * QMessageBox built on the spot. One handler object is shared by the whole program; setHandler
 * replaces it, and both entry points look it up on each call.
 */
#include "PopUpMessageManager.h"

#include "CallTraceGuard.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Created on first use, so setHandler works even when called while other statics are still being
// initialised.
PopUpMessageManager::Handler &handler()
{
    static PopUpMessageManager::Handler h;
    return h;
}

void prepareBox(QMessageBox &box, const QString &title, const QString &text)
{
    box.setWindowTitle(title);
    box.setText(text);
    box.setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
}

} // namespace

void PopUpMessageManager::setHandler(const Handler &h)
{
    CALL_TRACE_GUARD();
    handler() = h;
}

void PopUpMessageManager::popup(const QString &title, const QString &text, int level, const char *, int)
{
    CALL_TRACE_GUARD();
    // The two callbacks are tested separately: a handler that sets only popup still leaves
    // questions to the modal box.
    if (handler().popup) {
        handler().popup(title, text, level);
        return;
    }
    QMessageBox box;
    prepareBox(box, title, text);
    // Any other level shows the box without an icon.
    switch (level) {
    case Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    box.setWindowFlags(Qt::WindowStaysOnTopHint);
    box.exec();
}

int PopUpMessageManager::question(const QString &title, const QString &text,
                                  const QList<QString> &buttonTexts, int defaultIndex, int rejectIndex)
{
    CALL_TRACE_GUARD();
    const int count = int(buttonTexts.size());
    // Bad indices end here, before the handler or a box is reached. With two buttons and a
    // defaultIndex of 2 the result is 0, which callers cannot tell from a click on the first
    // button.
    if (defaultIndex < 0 || rejectIndex < 0 || count == 0 || defaultIndex >= count || rejectIndex >= count)
        return 0;
    if (handler().question)
        return handler().question(title, text, buttonTexts, defaultIndex, rejectIndex);

    QMessageBox box;
    prepareBox(box, title, text);
    box.setIcon(QMessageBox::Question);
    box.setWindowFlags(Qt::WindowStaysOnTopHint);
    QList<QPushButton *> buttons;
    for (int i = 0; i < count; ++i)
        buttons.append(box.addButton(buttonTexts.at(i),
                                     i == rejectIndex ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    box.setDefaultButton(buttons.at(defaultIndex));
    box.setEscapeButton(buttons.at(rejectIndex));
    box.exec();
    // Closing the window counts as the reject button.
    const qsizetype chosen = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return chosen < 0 ? rejectIndex : int(chosen);
}
