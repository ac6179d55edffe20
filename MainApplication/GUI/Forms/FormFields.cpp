#include "FormFields.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "GUI/GuiManager.h"
#include "Plan/PlanManager.h"
#include "PopUpMessageManager.h"
#include "Results/AutomatedDesignCalculations.h"
#include "SaveLoad/SaveLoadManager.h"

#include <QApplication>
#include <QCheckBox>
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
    if (fixSize)
        dialog->setFixedSize(dialog->size());
}

bool FormFields::readFiniteNumber(const QString &text, double *value)
{
    CALL_TRACE_GUARD();
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

bool FormFields::readInt32(const QString &text, qint32 *value)
{
    CALL_TRACE_GUARD();
    bool ok = false;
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
    CommandManager::clearCommands();
    AutomatedDesignCalculations::updateDesign();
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
    list->addItems(names);
    if (current >= 0)
        list->setCurrentRow(current);
}

void FormFields::highlightLineEdit(QLineEdit *edit, bool valid)
{
    CALL_TRACE_GUARD();
    if (valid) {
        edit->setPalette(QApplication::palette(edit));
        return;
    }
    QPalette palette = edit->palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setColor(QPalette::ColorGroup(group), QPalette::Base, s_FormFieldsErrorColour);
    edit->setPalette(palette);
}

void FormFields::highlightTableItem(QTableWidgetItem *item, bool valid)
{
    CALL_TRACE_GUARD();
    if (valid)
        item->setBackground(QBrush());
    else
        item->setBackground(QBrush(s_FormFieldsErrorColour, Qt::SolidPattern));
}
