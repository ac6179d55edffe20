/*
 * Builds a read-only dialog out of three texts from Form_TextViewer: the version and release date
 * go into labels, and the history goes into a fixed-pitch text box, after which only closing is
 * left to do.
 */
#include "Form_VersionInformation.h"

#include "CallTraceGuard.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/Form_TextViewer.h"
#include "ui_Form_VersionInformation.h"

#include <QFont>

Form_VersionInformation::Form_VersionInformation(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_VersionInformation)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Version Information"), false);
    ui->textEdit->setReadOnly(true);
    // Works on a copy of the widget's font, so size and weight stay as they were; nothing changes
    // on screen until setFont hands it back.
    QFont font = ui->textEdit->font();
    font.setFamily(QStringLiteral("Consolas"));
    // Where Consolas is missing, another fixed-pitch font keeps the columns of the history.
    font.setStyleHint(QFont::Monospace);
    ui->textEdit->setFont(font);
    ui->label_CurrentVersion->setText(Form_TextViewer::versionText());
    ui->label_ReleaseDate->setText(Form_TextViewer::releaseDateText());
    Form_TextViewer::loadResourceText(ui->textEdit, QStringLiteral(":/GUI/UpdateHistory.txt"));
}

Form_VersionInformation::~Form_VersionInformation()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_VersionInformation::on_pushButton_Close_clicked()
{
    CALL_TRACE_GUARD();
    close();
}
