/*
 * Lists a project's background images and shows or hides each one per scenario.
 * refreshImageNameList copies the project's images and drawings into two held lists whose indexes
 * match the rows of the two list widgets, so a row number leads straight to a pointer. A click
 * records which list is active, and the scenario boxes, Edit and Remove find their image through
 * that flag and the list's current row. Adding and removing end with a rebuild, because the held
 * pointers are only as current as the last one. Changes go directly to the image manager, and box
 * toggles and removals are followed by an autosave and a GUI refresh.
 */
#include "Form_ImageManager.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "FileLocationManager.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/Form_ImageEditor_AddedFromAutoCAD.h"
#include "GUI/Forms/Form_ImageEditor_AddedManually.h"
#include "GUI/GuiManager.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "SaveLoad/SaveLoadManager.h"
#include "ui_Form_ImageManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QListWidgetItem>
#include <QSet>
#include <QSignalBlocker>
#include <QUrl>

const QString Form_ImageManager::k_ImportGuideFileName = QStringLiteral("Mornvale Image Import Guide.pdf");

namespace {

// Looked up at each use instead of being stored, so it follows the active project. An active
// project is a precondition: the pointer is followed directly.
Data_ImageManager *formImageManagerImages()
{
    CALL_TRACE_GUARD();
    return ProgramManager::activeProject()->imageManager();
}

void formImageManagerNothingSelected()
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Mornvale"), QStringLiteral("No image selected."),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
}

// The row of the list when it holds an entry there, else -1.
int formImageManagerRowInRange(int row, qsizetype count)
{
    CALL_TRACE_GUARD();
    return row >= 0 && row < count ? row : -1;
}

} // namespace

// The lists are filled before the connections below are made, so the first fill triggers none of
// them. setupUi connects the slots named on_, object and signal by their names, so renaming a
// widget or such a slot cuts the link without a compile error.
Form_ImageManager::Form_ImageManager(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_ImageManager)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Image Manager"), true);
    ui->pushButton_Close->setFocus();
    refreshImageNameList();
    // The refresh may have just made row 0 of the manual list current and filled the boxes. These
    // calls take that back, so the dialog opens with nothing selected. The current row itself
    // stays, because clearSelection does not touch it; the empty scenario list is what tells
    // rowForEditOrRemove that no image is chosen.
    ui->listWidget_ScenarioList->clear();
    ui->listWidget_ImageNames_LoadedFromAutoCAD->clearSelection();
    ui->listWidget_ImageNames_LoadedManually->clearSelection();
    // These connections also cover moves with the arrow keys. With the mouse the row changes at
    // the press, before itemClicked sets m_ActiveList, so the boxes may first be filled for the
    // previously active list and are filled again by the itemClicked slot.
    connect(ui->listWidget_ImageNames_LoadedFromAutoCAD, &QListWidget::currentRowChanged, this,
            &Form_ImageManager::refreshIncludedInScenarioList);
    connect(ui->listWidget_ImageNames_LoadedManually, &QListWidget::currentRowChanged, this,
            &Form_ImageManager::refreshIncludedInScenarioList);
    // The first click of the double click has already set m_ActiveList, so Edit acts on the list
    // that was double-clicked.
    connect(ui->listWidget_ImageNames_LoadedFromAutoCAD, &QListWidget::itemDoubleClicked, this,
            &Form_ImageManager::on_pushButton_Edit_clicked);
    connect(ui->listWidget_ImageNames_LoadedManually, &QListWidget::itemDoubleClicked, this,
            &Form_ImageManager::on_pushButton_Edit_clicked);
    // A box ticked by the mouse or the space bar: the data follows what the box shows.
    connect(ui->listWidget_ScenarioList, &QListWidget::itemChanged, this,
            &Form_ImageManager::checkForScenarioDisplayToggle);
}

Form_ImageManager::~Form_ImageManager()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_ImageManager::refreshImageNameList()
{
    CALL_TRACE_GUARD();
    // The held lists go first: clearing a widget changes its current row, and the scenario list
    // that follows must not read an image that the project no longer holds.
    m_ListImages.clear();
    m_ListAutoCadImageExportObjects.clear();
    ui->listWidget_ImageNames_LoadedManually->clear();
    ui->listWidget_ImageNames_LoadedFromAutoCAD->clear();
    const Data_ImageManager *images = formImageManagerImages();
    for (Data_Component_Image *image : images->listImages()) {
        // Other images are left out, because a plotted drawing is represented by its single entry
        // in the AutoCAD list.
        if (image->imageAddedMethod() != ImageAddedMethodCodes::AddedManually)
            continue;
        m_ListImages.append(image);
        ui->listWidget_ImageNames_LoadedManually->addItem(image->filename());
    }
    // While the AutoCAD list is the active one, the manual list's row is current without being
    // selected: only one list shows the image that the check boxes are about.
    const QItemSelectionModel::SelectionFlags manualSelection = m_ActiveList == ActiveList::AutoCad
                                                                    ? QItemSelectionModel::NoUpdate
                                                                    : QItemSelectionModel::ClearAndSelect;
    // With three images held, adding a fourth remembers row 3, which is the new last row. If the
    // editor was cancelled there are still three rows, 3 lies beyond them, and row 0 is taken.
    if (!m_ListImages.isEmpty())
        ui->listWidget_ImageNames_LoadedManually->setCurrentRow(
            m_RememberedRow < m_ListImages.size() ? m_RememberedRow : 0, manualSelection);
    for (Data_AutoCadImageExportObject *exportObject : images->listAutoCadImageExportObjects()) {
        m_ListAutoCadImageExportObjects.append(exportObject);
        ui->listWidget_ImageNames_LoadedFromAutoCAD->addItem(exportObject->autoCadDrawingFilename());
    }
    // Here a row beyond the end falls back to the last entry instead of the first: with two
    // drawings and a remembered row of 2, row 1 becomes current. The row is set only while this
    // list is active, so that a refresh does not highlight a drawing beside the selected manual
    // image.
    if (m_ActiveList == ActiveList::AutoCad && !m_ListAutoCadImageExportObjects.isEmpty() &&
        m_RememberedRow_AutoCad >= 0)
        ui->listWidget_ImageNames_LoadedFromAutoCAD->setCurrentRow(
            qMin<qsizetype>(m_RememberedRow_AutoCad, m_ListAutoCadImageExportObjects.size() - 1));
    // The row signals cannot be relied on for this: in the constructor they are not connected yet,
    // and with empty lists no row is set.
    refreshIncludedInScenarioList();
}

// Box i is built from scenario i of listScenarios, and checkForScenarioDisplayToggle counts on
// that order when it reads the boxes back. While no list has been clicked, the manual list's
// current row is used.
void Form_ImageManager::refreshIncludedInScenarioList()
{
    CALL_TRACE_GUARD();
    // Filling the boxes is not a user's toggle.
    const QSignalBlocker blocker(ui->listWidget_ScenarioList);
    ui->listWidget_ScenarioList->clear();
    const Data_Component_Image *shown = nullptr;
    if (m_ActiveList == ActiveList::AutoCad) {
        Maybe<Data_AutoCadImageExportObject *> exportObject = getCurrentlySelectedAutoCadImageExportObject();
        if (!exportObject.hasValue())
            return;
        // The first tile image stands for the drawing: its tiles are included together.
        const QList<QString> &tiles = exportObject.value()->m_ListImageFilepaths;
        // A set keeps the lookup cheap, as the loop may test each image of the project against a
        // drawing's many tiles.
        const QSet<QString> tilePaths(tiles.cbegin(), tiles.cend());
        for (const Data_Component_Image *image : formImageManagerImages()->listImages())
            if (tilePaths.contains(image->filepath())) {
                shown = image;
                break;
            }
    } else {
        Maybe<Data_Component_Image *> image = getCurrentlySelectedImage();
        if (!image.hasValue())
            return;
        shown = image.value();
    }
    for (const Data_Scenario *scenario :
         ProgramManager::activeProject()->scenarioManager()->listScenarios()) {
        auto *item = new QListWidgetItem(scenario->name(), ui->listWidget_ScenarioList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // For a drawing none of whose tiles is in the project, shown is still null and the boxes
        // appear unticked.
        item->setCheckState(shown && scenario->containsComponent(shown) ? Qt::Checked : Qt::Unchecked);
    }
}

// Applies all the boxes, not just the one that changed, so adding and removing are also requested
// for scenarios that already agree with their box. For a drawing the box shows the state of its
// first tile only, but applying it treats all the tiles alike, which brings stray ones back into
// line.
void Form_ImageManager::checkForScenarioDisplayToggle()
{
    CALL_TRACE_GUARD();
    Data_ImageManager *images = formImageManagerImages();
    QList<Data_Component_Image *> concerned;
    if (m_ActiveList == ActiveList::AutoCad) {
        Maybe<Data_AutoCadImageExportObject *> exportObject = getCurrentlySelectedAutoCadImageExportObject();
        if (!exportObject.hasValue())
            return;
        concerned = images->listImagesOfAutoCadImageExportObject(exportObject.value());
    } else {
        Maybe<Data_Component_Image *> image = getCurrentlySelectedImage();
        if (!image.hasValue())
            return;
        concerned.append(image.value());
    }
    // A drawing may have no tile images in the project; there is then nothing to change or save.
    if (concerned.isEmpty())
        return;
    const QList<Data_Scenario *> scenarios =
        ProgramManager::activeProject()->scenarioManager()->listScenarios();
    for (int i = 0; i < scenarios.size(); ++i) {
        const QListWidgetItem *item = ui->listWidget_ScenarioList->item(i);
        if (!item)
            break;
        if (item->checkState() == Qt::Checked)
            for (Data_Component_Image *image : std::as_const(concerned))
                Data_ImageManager::addImageToScenario(scenarios.at(i), image);
        else if (item->checkState() == Qt::Unchecked)
            for (Data_Component_Image *image : std::as_const(concerned))
                Data_ImageManager::removeImageFromScenario(scenarios.at(i), image);
    }
    // Done once, after the last scenario, and not per box or tile.
    SaveLoadManager::autosave();
    GuiManager::refresh();
}

// Reads the current row and not the selection, so it still returns an image after clearSelection.
// That is why the methods here look at m_ActiveList before they call it.
Maybe<Data_Component_Image *> Form_ImageManager::getCurrentlySelectedImage() const
{
    CALL_TRACE_GUARD();
    const int row = formImageManagerRowInRange(ui->listWidget_ImageNames_LoadedManually->currentRow(),
                                               m_ListImages.size());
    if (row < 0)
        return Maybe<Data_Component_Image *>();
    return m_ListImages.at(row);
}

// The widget's row is -1 until a drawing becomes current, which gives an empty result.
Maybe<Data_AutoCadImageExportObject *> Form_ImageManager::getCurrentlySelectedAutoCadImageExportObject() const
{
    CALL_TRACE_GUARD();
    const int row = formImageManagerRowInRange(ui->listWidget_ImageNames_LoadedFromAutoCAD->currentRow(),
                                               m_ListAutoCadImageExportObjects.size());
    if (row < 0)
        return Maybe<Data_AutoCadImageExportObject *>();
    return m_ListAutoCadImageExportObjects.at(row);
}

// *manual is written only after the check for a selected image. On the early -1 it keeps the
// caller's value, so callers test the row before they use it.
int Form_ImageManager::rowForEditOrRemove(bool *manual) const
{
    CALL_TRACE_GUARD();
    // No scenario boxes: no image is selected.
    if (ui->listWidget_ScenarioList->count() == 0) {
        formImageManagerNothingSelected();
        return -1;
    }
    *manual = m_ActiveList == ActiveList::Manual;
    if (*manual)
        return formImageManagerRowInRange(ui->listWidget_ImageNames_LoadedManually->currentRow(),
                                          m_ListImages.size());
    return formImageManagerRowInRange(ui->listWidget_ImageNames_LoadedFromAutoCAD->currentRow(),
                                      m_ListAutoCadImageExportObjects.size());
}

void Form_ImageManager::on_pushButton_AddImageFromAutoCAD_clicked()
{
    CALL_TRACE_GUARD();
    // The tiles are written into a folder beside the project file.
    const QString projectPath = ProgramManager::activeProjectFilePath();
    if (projectPath.isEmpty()) {
        PopUpMessageManager::popup(
            QStringLiteral("Mornvale"),
            QStringLiteral("You must save the current project before adding an image from AutoCAD."),
            PopUpMessageManager::Warning, __FILE__, __LINE__);
        return;
    }
    const QString drawingPath =
        DialogSeam::getOpenFileName(nullptr, QStringLiteral("Select AutoCAD Drawing"), projectPath,
                                    QStringLiteral("AutoCAD File (*.dwg)"));
    if (drawingPath.isEmpty())
        return;
    DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(drawingPath));
    // The held list still has its size from before the editor ran, which is the row a new drawing
    // takes at the end. With two drawings it is 2; after a cancelled editor the refresh brings it
    // back to 1.
    m_RememberedRow_AutoCad = int(m_ListAutoCadImageExportObjects.size());
    refreshImageNameList();
}

void Form_ImageManager::on_pushButton_AddImageManually_clicked()
{
    CALL_TRACE_GUARD();
    const QString imagePath = DialogSeam::getOpenFileName(nullptr, QStringLiteral("Open Image"), QString(),
                                                          QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
    if (imagePath.isEmpty())
        return;
    DialogSeam::runModal(new Form_ImageEditor_AddedManually(imagePath));
    // The row that a new image takes.
    m_RememberedRow = int(m_ListImages.size());
    refreshImageNameList();
}

void Form_ImageManager::on_pushButton_Edit_clicked()
{
    CALL_TRACE_GUARD();
    bool manual = false;
    const int row = rowForEditOrRemove(&manual);
    if (row < 0)
        return;
    if (manual) {
        DialogSeam::runModal(new Form_ImageEditor_AddedManually(m_ListImages.at(row)));
        m_RememberedRow = row;
    } else {
        DialogSeam::runModal(new Form_ImageEditor_AddedFromAutoCAD(m_ListAutoCadImageExportObjects.at(row)));
        m_RememberedRow_AutoCad = row;
    }
    // A plot replaces a drawing's tile images with new ones, shown in the current scenario only:
    // the boxes must not go on showing the old tiles' scenarios.
    refreshIncludedInScenarioList();
}

void Form_ImageManager::on_pushButton_Remove_clicked()
{
    CALL_TRACE_GUARD();
    bool manual = false;
    const int row = rowForEditOrRemove(&manual);
    if (row < 0)
        return;
    Data_ImageManager *images = formImageManagerImages();
    const QList<QString> buttons = {QStringLiteral("Remove"), QStringLiteral("Cancel")};
    if (manual) {
        Data_Component_Image *image = m_ListImages.at(row);
        // Answer 0 is the first button, "Remove".
        if (PopUpMessageManager::question(
                QStringLiteral("Mornvale"),
                QStringLiteral("Are you sure you want to remove the following image?\n\n") +
                    image->filename(),
                buttons, 0, 1) == 0)
            images->removeImageFromProject(image);
        // The next current row is the one above: removing row 3 leads to row 2, while row 0 stays
        // 0 and so passes to the entry that moves up.
        m_RememberedRow = qMax(row - 1, 0);
    } else {
        Data_AutoCadImageExportObject *exportObject = m_ListAutoCadImageExportObjects.at(row);
        if (PopUpMessageManager::question(
                QStringLiteral("Mornvale"),
                QStringLiteral(
                    "Are you sure you want to remove the image from the following AutoCAD file?\n\n") +
                    exportObject->autoCadDrawingFilename(),
                buttons, 0, 1) == 0)
            images->removeAutoCadImageExportObject(exportObject);
        m_RememberedRow_AutoCad = qMax(row - 1, 0);
    }
    SaveLoadManager::autosave();
    // Has to follow the removal, because until then the held lists still contain the removed
    // entry's pointer, which the scenario boxes and Edit would use.
    refreshImageNameList();
    GuiManager::refresh();
}

void Form_ImageManager::on_pushButton_Close_clicked()
{
    CALL_TRACE_GUARD();
    close();
}

void Form_ImageManager::on_pushButton_ReadInstructions_clicked()
{
    CALL_TRACE_GUARD();
    // The guides folder lies in the user's data folder; each step may still fail (a full disk), and
    // the guide then simply does not open.
    const QString folder = FileLocationManager::userGuidesDirectory();
    QDir().mkpath(folder);
    const QString guidePath = folder + QLatin1Char('/') + k_ImportGuideFileName;
    // The guide is copied out of the resources only when it is absent; a file already in the
    // folder is opened as it is.
    if (!QFileInfo::exists(guidePath)) {
        QFile resource(QStringLiteral(":/") + k_ImportGuideFileName);
        if (!resource.open(QIODevice::ReadOnly))
            return;
        const QByteArray guide = resource.readAll();
        // The callback reports success only when every byte was accepted, so a short write counts
        // as a failure. The result is not looked at here, since the test below decides whether
        // there is a file to open.
        AtomicFileWriter::write(guidePath,
                                [&guide](QIODevice *device) { return device->write(guide) == guide.size(); });
    }
    if (QFileInfo(guidePath).isFile())
        DialogSeam::openUrl(QUrl::fromLocalFile(guidePath));
}

// m_ActiveList is set before the boxes are filled, because filling reads it. Clearing the other
// list's selection leaves its current row in place, so only this flag tells which list counts.
void Form_ImageManager::on_listWidget_ImageNames_LoadedFromAutoCAD_itemClicked(QListWidgetItem *)
{
    CALL_TRACE_GUARD();
    m_ActiveList = ActiveList::AutoCad;
    ui->listWidget_ImageNames_LoadedManually->clearSelection();
    refreshIncludedInScenarioList();
}

// Also needed for a click on the row that is already current, where currentRowChanged stays
// silent: after opening, row 0 is in that state.
void Form_ImageManager::on_listWidget_ImageNames_LoadedManually_itemClicked(QListWidgetItem *)
{
    CALL_TRACE_GUARD();
    m_ActiveList = ActiveList::Manual;
    ui->listWidget_ImageNames_LoadedFromAutoCAD->clearSelection();
    refreshIncludedInScenarioList();
}
