/*
 * Copies four project texts from the static project options into line edits, and back again on Ok.
 * Nothing is written before Ok, so Cancel leaves the options alone, and an Ok always succeeds
 * because no text is refused.
 */
#include "Form_ProjectInfo.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "GUI/Forms/FormFields.h"
#include "SaveLoad/SaveLoadManager.h"
#include "ui_Form_ProjectInfo.h"

namespace {

// An emptied field stores its default; blanks are kept as typed.
QString formProjectInfoTextOrDefault(const QString &text, const QString &fallback)
{
    CALL_TRACE_GUARD();
    return text.isEmpty() ? fallback : text;
}

} // namespace

Form_ProjectInfo::Form_ProjectInfo(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_ProjectInfo)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Project Info"), true);
    ui->lineEdit_CompanyName->setText(Data_ProjectOptions::companyName());
    ui->lineEdit_ProjectName->setText(Data_ProjectOptions::projectName());
    ui->lineEdit_ProjectFileID->setText(Data_ProjectOptions::projectFileID());
    ui->lineEdit_AppendixNameForSWMTables->setText(Data_ProjectOptions::appendixNameForSWMTables());
}

Form_ProjectInfo::~Form_ProjectInfo()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_ProjectInfo::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    const QString notAvailable = QStringLiteral("N/A");
    Data_ProjectOptions::s_CompanyName =
        formProjectInfoTextOrDefault(ui->lineEdit_CompanyName->text(), notAvailable);
    Data_ProjectOptions::s_ProjectName =
        formProjectInfoTextOrDefault(ui->lineEdit_ProjectName->text(), notAvailable);
    Data_ProjectOptions::s_ProjectFileID =
        formProjectInfoTextOrDefault(ui->lineEdit_ProjectFileID->text(), notAvailable);
    // The appendix name falls back to "A" where the other three use "N/A". A default is stored
    // like typed text, so the next time the dialog opens it appears in the field as an ordinary
    // entry.
    Data_ProjectOptions::s_AppendixNameForSWMTables =
        formProjectInfoTextOrDefault(ui->lineEdit_AppendixNameForSWMTables->text(), QStringLiteral("A"));
    // Autosaving comes after all four assignments; any text assigned later would miss this save.
    SaveLoadManager::autosave();
    accept();
}

void Form_ProjectInfo::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}
