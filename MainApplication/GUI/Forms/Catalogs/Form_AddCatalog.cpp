/*
 * Offers a new node or pipe catalog to the active project and leaves the editing to another form.
 * The project's unit system picks the metric or imperial defaults. The same catalog pointer goes
 * first into the project's list and then to the editor, which runs modally, so this dialog closes
 * only once the editor has ended.
 */
#include "Form_AddCatalog.h"

#include "CallTraceGuard.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "DefaultCatalogs.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Conduit_Pipe.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Node_ManholeAndCatchbasin.h"
#include "GUI/Forms/FormFields.h"
#include "ProgramManager.h"
#include "UnitsManager.h"
#include "ui_Form_AddCatalog.h"

Form_AddCatalog::Form_AddCatalog(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(std::make_unique<Ui::Form_AddCatalog>())
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Add Catalog"), true);
    ui->pushButton_Cancel->setFocus();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
Form_AddCatalog::~Form_AddCatalog() = default;

void Form_AddCatalog::on_pushButton_NewNode_clicked()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    // With no active project nothing is created and the dialog stays open.
    if (!project)
        return;
    Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        Data_ProjectOptions::projectUnits_System() == UnitSystems::Metric
            ? DefaultCatalogs::Metric::getNewCatalog_Node()
            : DefaultCatalogs::Imperial::getNewCatalog_Node();
    project->catalogManager()->m_ListCatalogs_Node_ManholeAndCatchbasin.append(catalog);
    // runModal blocks until the editor closes and then deletes it, so the form is created with new
    // and is not kept here.
    DialogSeam::runModal(new Form_Catalog_Node_ManholeAndCatchbasin(catalog));
    close();
}

void Form_AddCatalog::on_pushButton_NewPipe_clicked()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return;
    Data_Catalog_Conduit_Pipe *catalog = Data_ProjectOptions::projectUnits_System() == UnitSystems::Metric
                                             ? DefaultCatalogs::Metric::getNewCatalog_Pipe()
                                             : DefaultCatalogs::Imperial::getNewCatalog_Pipe();
    project->catalogManager()->m_ListCatalogs_Conduit_Pipe.append(catalog);
    DialogSeam::runModal(new Form_Catalog_Conduit_Pipe(catalog));
    close();
}

void Form_AddCatalog::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    close();
}
