/*
 * Gives the forms common ways to read typed numbers, mark fields and carry a finished change
 * through the project. Decimal texts end in NumberDomains::read: readFiniteNumber uses a fixed
 * domain, while readFieldNumber goes through readStoredNumber, which finds the domain by window
 * and field name. Whole numbers are parsed by Qt instead. The readers report failure through their
 * result and leave the message to the caller.
 */
#include "FormFields.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "GUI/GuiManager.h"
#include "Plan/PlanManager.h"
#include "PopUpMessageManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "Results/ResultsManager.h"
#include "Results/ResultsManagerParts.h"
#include "SaveLoad/NumberDomains.h"
#include "SaveLoad/SaveLoadManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QDialog>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPalette>
#include <QTableWidgetItem>

#include <cmath>

namespace {

const QColor s_FormFieldsErrorColour(255, 150, 150);

} // namespace

void FormFields::setUpDialog(QDialog *dialog, const QString &title, bool fixSize)
{
    CALL_TRACE_GUARD();
    dialog->setModal(true);
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
    // This fixes the size the dialog has now, so the form must be laid out before the call.
    if (fixSize)
        dialog->setFixedSize(dialog->size());
}

bool FormFields::readFiniteNumber(const QString &text, double *value)
{
    CALL_TRACE_GUARD();
    using SaveLoadManager::NumberDomains;
    return NumberDomains::read(text, NumberDomains::Domain::AnyFinite, value) == NumberDomains::Refusal::None;
}

bool FormFields::readFieldNumber(const QString &text, const char *window, const char *field, double *value)
{
    CALL_TRACE_GUARD();
    return readStoredNumber(text, window, field, -1, -1, value);
}

bool FormFields::readStoredNumber(const QString &text, const char *window, const char *field, int decimals,
                                  int role, double *value)
{
    CALL_TRACE_GUARD();
    using SaveLoadManager::NumberDomains;
    // The two names are a lookup key and must match a row of the field table. Without one, an
    // error is logged and the text is still read, in the Finite domain.
    const NumberDomains::FieldRow *row =
        NumberDomains::field(QLatin1String(window), QLatin1String(field));
    if (!row)
        qDebug().noquote() << QStringLiteral("ERROR: a typed field without a domain:") << window << field;
    const NumberDomains::Domain domain = row ? row->domain : NumberDomains::Domain::Finite;
    return NumberDomains::read(text, domain, value, decimals, role) == NumberDomains::Refusal::None;
}

bool FormFields::readInt32(const QString &text, qint32 *value)
{
    CALL_TRACE_GUARD();
    bool ok = false;
    // Surrounding spaces are accepted, so " 42 " gives 42. An empty text, "12.5" or 2147483648,
    // one above the largest value, fails and leaves the caller's value untouched.
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    *value = number;
    return true;
}

void FormFields::onCheckStateChanged(QCheckBox *checkBox, QObject *context,
                                     const std::function<void(int)> &slot)
{
    CALL_TRACE_GUARD();
    QObject::connect(checkBox, &QCheckBox::stateChanged, context, slot);
}

void FormFields::reportInputError(const QString &message, int row)
{
    CALL_TRACE_GUARD();
    QString text = message;
    if (row >= 0)
        text += QStringLiteral(" (row ") + QString::number(row + 1) + QStringLiteral(")");
    PopUpMessageManager::popup(QStringLiteral("Input Error"), text, PopUpMessageManager::Warning, __FILE__,
                               __LINE__);
}

void FormFields::redesignProject()
{
    CALL_TRACE_GUARD();
    // The results kept from the last update know nothing of the change: the design's own step
    // must not take any of them as standing.
    ResultsManagerParts::forget();
    AutomatedDesignCalculations::updateDesign();
    CommandManager::clearCommands();
    // The design's step updates the results only when the design runs.
    ResultsManager::updateResults();
    SaveLoadManager::autosave();
    GuiManager::refresh();
    PlanManager::refreshAllComponents();
}

void FormFields::makeNameOnly(QLineEdit *edit)
{
    CALL_TRACE_GUARD();
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::darkGray);
    edit->setPalette(palette);
}

void FormFields::fillList(QListWidget *list, const QStringList &names, int current)
{
    CALL_TRACE_GUARD();
    list->clear();
    // The names go in before the selection, since a row must exist to be selected. Selecting it
    // can emit currentRowChanged, so slots connected to the list may run before this returns.
    list->addItems(names);
    if (current >= 0)
        list->setCurrentRow(current);
}

void FormFields::highlightLineEdit(QLineEdit *edit, bool valid)
{
    CALL_TRACE_GUARD();
    if (valid) {
        // The whole palette goes back to the application's, which also drops other colours set on
        // the field, such as the grey text of makeNameOnly.
        edit->setPalette(QApplication::palette(edit));
        return;
    }
    QPalette palette = edit->palette();
    // Colouring all the groups keeps the mark visible while the window is inactive, for instance
    // behind a message box.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setColor(QPalette::ColorGroup(group), QPalette::Base, s_FormFieldsErrorColour);
    edit->setPalette(palette);
}

// An empty brush removes the item's own background, so the table's normal one shows again. A
// changed background makes the table emit itemChanged, just as a changed text does, so a handler
// of that signal must expect to be entered again.
void FormFields::highlightTableItem(QTableWidgetItem *item, bool valid)
{
    CALL_TRACE_GUARD();
    if (valid)
        item->setBackground(QBrush());
    else
        item->setBackground(QBrush(s_FormFieldsErrorColour, Qt::SolidPattern));
}
