/*
 * Shows a bundled text resource in a read-only dialog: the constructor builds the widgets, titles
 * the window and loads the text, and the one button closes it.
 */
#include "Form_TermsAndConditions.h"

#include "CallTraceGuard.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/Form_TextViewer.h"
#include "ui_Form_TermsAndConditions.h"

Form_TermsAndConditions::Form_TermsAndConditions(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_TermsAndConditions)
{
    // Creates textEdit, so it precedes every use of it, and connects the Close slot by its name.
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Terms and Conditions"), false);
    ui->textEdit->setReadOnly(true);
    Form_TextViewer::loadResourceText(ui->textEdit, QStringLiteral(":/GUI/TermsAndConditions.txt"));
}

Form_TermsAndConditions::~Form_TermsAndConditions()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_TermsAndConditions::on_pushButton_Close_clicked()
{
    CALL_TRACE_GUARD();
    close();
}
