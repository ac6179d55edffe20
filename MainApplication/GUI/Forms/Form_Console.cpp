/*
 * Answers each line entered in the console with a pop-up: the exact word test gets one message,
 * any other text, an empty line included, gets "Invalid command", and the field is cleared either
 * way.
 */
#include "Form_Console.h"

#include "CallTraceGuard.h"
#include "PopUpMessageManager.h"
#include "ui_Form_Console.h"

#include <QIcon>

Form_Console::Form_Console(QWidget *parent) : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_Console)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Console"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
}

Form_Console::~Form_Console()
{
    CALL_TRACE_GUARD();
    // Frees only the Ui struct; the widgets it points to are children of the dialog and go with
    // it.
    delete ui;
}

void Form_Console::on_lineEdit_returnPressed()
{
    CALL_TRACE_GUARD();
    // The command exactly as typed: blanks and letter case count.
    const QString command = ui->lineEdit->text();
    if (command == QStringLiteral("test"))
        PopUpMessageManager::popup(QStringLiteral("Console"), QStringLiteral("Test meesage"), 1, __FILE__,
                                   __LINE__);
    else
        PopUpMessageManager::popup(QStringLiteral("Console"), QStringLiteral("Invalid command"), 3, __FILE__,
                                   __LINE__);
    ui->lineEdit->clear();
}
