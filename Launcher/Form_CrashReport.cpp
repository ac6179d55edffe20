/*
 * Renders the trace block as text in a modal dialog and turns its two buttons into the dialog's
 * result. The block is read once, while the dialog is built, so the launcher can reset it after
 * the dialog closes.
 */
#include "Form_CrashReport.h"

#include "CallTraceStack.h"
#include "MakerAddresses.h"
#include "ui_Form_CrashReport.h"

#include <QFont>
#include <QIcon>

Form_CrashReport::Form_CrashReport(const CallTraceBlock *block, QWidget *parent)
    : QDialog(parent), ui(new Ui_Form_CrashReport)
{
    ui->setupUi(this);
    setModal(true);
    setWindowTitle(QStringLiteral("Mornvale Crash Report"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
    // Set before the dialog is shown, because changing the flags of a visible window hides it.
    setWindowFlags(Qt::WindowStaysOnTopHint);
    ui->label->setText(
        QStringLiteral("Mornvale has encountered a fatal error that it could not recover from.\n\n"
                       "Fixing these errors is our top priority. Please help us identify and resolve them by "
                       "sending the following crash report to \"") +
        MakerAddresses::supportEmail() +
        QStringLiteral("\", along with a description of how you encountered the error/crash. We will work to "
                       "resolve it as soon as possible.\n\nThank you!\n"));
    ui->textEdit->setReadOnly(true);
    QFont font(QStringLiteral("Consolas"));
    // Where Consolas is missing, another fixed-pitch font keeps the lines aligned.
    font.setStyleHint(QFont::Monospace);
    ui->textEdit->setFont(font);
    ui->textEdit->setPlainText(CallTraceStack::toText(block));
    ui->pushButton_Restart->setFocus();
}

Form_CrashReport::~Form_CrashReport()
{
    delete ui;
}

void Form_CrashReport::on_pushButton_Restart_clicked()
{
    // On this result the launcher clears its argument and the block's depth, so the program starts
    // again without the project path it was first given.
    accept();
}

void Form_CrashReport::on_pushButton_Close_clicked()
{
    // The launcher leaves its restart loop on this result.
    reject();
}
