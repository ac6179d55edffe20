/*
 * Shows a text resource in a read-only box, loaded once when the dialog is constructed.
 */
#include "Form_LicenseNotices.h"

#include "CallTraceGuard.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/Form_TextViewer.h"
#include "ui_Form_LicenseNotices.h"

Form_LicenseNotices::Form_LicenseNotices(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_LicenseNotices)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("License Notices"), false);
    ui->textEdit->setReadOnly(true);
    Form_TextViewer::loadResourceText(ui->textEdit, QStringLiteral(":/GUI/LicenseNotices.txt"));
}

Form_LicenseNotices::~Form_LicenseNotices()
{
    CALL_TRACE_GUARD();
    // The ui object is not a QObject, so Qt's parent ownership does not free it.
    delete ui;
}

void Form_LicenseNotices::on_pushButton_Close_clicked()
{
    CALL_TRACE_GUARD();
    close();
}
