/*
 * Lists the active project's layers by full name and makes the chosen one current. The layer
 * manager is looked up again on each use, so without a project the list stays empty, and choosing
 * or adding does nothing. The row number is the only link between the widget and the layers:
 * refresh() fills rows in the order of listLayers(), and getLayerFromList() uses the selected row
 * as an index into that same list. Code here that changes the layers or the current one therefore
 * ends with refresh().
 */
#include "Form_LayerManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "GUI/Forms/FormFields.h"
#include "ProgramManager.h"
#include "SelectionManager.h"
#include "ui_Form_LayerManager.h"

#include <QDebug>

namespace {

Data_LayerManager *formLayerManagerLayers()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->layerManager() : nullptr;
}

} // namespace

Form_LayerManager::Form_LayerManager(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_LayerManager)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Layer Manager"), true);
    FormFields::makeNameOnly(ui->lineEdit_CurrentLayer);
    refresh();
}

Form_LayerManager::~Form_LayerManager()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_LayerManager::refresh()
{
    CALL_TRACE_GUARD();
    ui->listWidget_LayerNames->clear();
    const Data_LayerManager *layers = formLayerManagerLayers();
    if (!layers)
        return;
    const Data_Layer *current = layers->currentLayer();
    ui->lineEdit_CurrentLayer->setText(current ? current->nameFull() : QString());
    const QList<Data_Layer *> list = layers->listLayers();
    QStringList names;
    for (const Data_Layer *layer : list)
        names << layer->nameFull();
    // The current layer's position in the list doubles as its row; indexOf gives -1 when there is
    // no current layer.
    FormFields::fillList(ui->listWidget_LayerNames, names, int(list.indexOf(current)));
}

Data_Layer *Form_LayerManager::getLayerFromList() const
{
    CALL_TRACE_GUARD();
    const Data_LayerManager *layers = formLayerManagerLayers();
    if (!layers)
        return nullptr;
    const QList<Data_Layer *> list = layers->listLayers();
    const int row = ui->listWidget_LayerNames->currentRow();
    // Qt reports row -1 when nothing is selected, and the upper bound covers a list that has
    // become shorter than the widget since the last refresh().
    return row >= 0 && row < list.size() ? list[row] : nullptr;
}

void Form_LayerManager::selectLayer()
{
    CALL_TRACE_GUARD();
    Data_Layer *layer = getLayerFromList();
    if (!layer)
        return;
    SelectionManager::clearSelection();
    // The manager needs no null test here, because getLayerFromList() returns a layer only after
    // finding one.
    formLayerManagerLayers()->setCurrentLayer(layer);
    refresh();
}

void Form_LayerManager::on_pushButton_Select_clicked()
{
    CALL_TRACE_GUARD();
    selectLayer();
}

void Form_LayerManager::on_listWidget_LayerNames_itemDoubleClicked(QListWidgetItem *)
{
    CALL_TRACE_GUARD();
    selectLayer();
}

void Form_LayerManager::on_pushButton_Add_clicked()
{
    CALL_TRACE_GUARD();
    Data_LayerManager *layers = formLayerManagerLayers();
    if (!layers)
        return;
    SelectionManager::clearSelection();
    layers->addLayer(new Data_Layer);
    refresh();
}

void Form_LayerManager::on_pushButton_Edit_clicked()
{
    CALL_TRACE_GUARD();
    qDebug() << "TO DO: open layer edit form";
}

void Form_LayerManager::on_pushButton_Delete_clicked()
{
    CALL_TRACE_GUARD();
    qDebug() << "TO DO: delete layer";
}

void Form_LayerManager::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    close();
}

void Form_LayerManager::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    close();
}
