/*
 * Edits one background image: its file, position, rotation, scale and opacity. The dialog opens
 * either on an existing image or on a file path, in which case m_Image stays null until
 * processUpates adds the image to the project. Ok, Refresh and a completed sync all go through
 * processUpates, which reads the widgets and writes the image, so the fields are the single source
 * of what is applied. Refresh leaves the dialog open, and what it has applied remains if Cancel
 * follows.
 */
#include "Form_ImageEditor_AddedManually.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/Form_ImageSync.h"
#include "GUI/GuiManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "ui_Form_ImageEditor_AddedManually.h"

#include <QPalette>

namespace {

QString formManualImageNumberText(double value)
{
    CALL_TRACE_GUARD();
    return QString::number(value, 'g', 6);
}

} // namespace

Form_ImageEditor_AddedManually::Form_ImageEditor_AddedManually(Data_Component_Image *image)
    : QDialog(CALL_TRACE_INIT(nullptr)), ui(new Ui_Form_ImageEditor_AddedManually), m_Image(image)
{
    setUpForm();
    refreshProperties();
}

// These starting values match the ones processUpates gives a new image, so a field that does not
// parse falls back to what was first shown. Change both places together.
Form_ImageEditor_AddedManually::Form_ImageEditor_AddedManually(const QString &imageFilepath)
    : QDialog(CALL_TRACE_INIT(nullptr)), ui(new Ui_Form_ImageEditor_AddedManually), m_Image(nullptr)
{
    setUpForm();
    setFilepath(imageFilepath);
    ui->lineEdit_PositionX->setText(QStringLiteral("0"));
    ui->lineEdit_PositionY->setText(QStringLiteral("0"));
    ui->lineEdit_Rotation->setText(QStringLiteral("0"));
    ui->lineEdit_Scale->setText(QStringLiteral("1"));
    ui->lineEdit_Opacity->setText(QStringLiteral("0.2"));
}

// The image is not deleted here; once added, it belongs to the project's data and outlives the
// dialog.
Form_ImageEditor_AddedManually::~Form_ImageEditor_AddedManually()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_ImageEditor_AddedManually::setUpForm()
{
    CALL_TRACE_GUARD();
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Edit image"), true);
    ui->pushButton_Ok->setFocus();
    for (QLineEdit *edit : {ui->lineEdit_Name, ui->lineEdit_Filepath}) {
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::darkGray, Qt::SolidPattern));
        edit->setPalette(palette);
    }
}

// The name field shows the file's name, also for a file chosen but not yet applied.
void Form_ImageEditor_AddedManually::setFilepath(const QString &filepath)
{
    CALL_TRACE_GUARD();
    // The part after the last slash; with no slash, lastIndexOf gives -1 and the whole text is
    // kept.
    ui->lineEdit_Name->setText(filepath.mid(filepath.lastIndexOf(QLatin1Char('/')) + 1));
    // Moving the cursor to the start makes a text longer than its field show its beginning instead
    // of its end.
    ui->lineEdit_Name->setCursorPosition(0);
    ui->lineEdit_Filepath->setText(filepath);
    ui->lineEdit_Filepath->setCursorPosition(0);
}

// Reads m_Image without a null check, so it may only be called when the dialog was opened on an
// existing image.
void Form_ImageEditor_AddedManually::refreshProperties()
{
    CALL_TRACE_GUARD();
    setFilepath(m_Image->filepath());
    ui->lineEdit_PositionX->setText(formManualImageNumberText(m_Image->position().x()));
    ui->lineEdit_PositionY->setText(formManualImageNumberText(m_Image->position().y()));
    ui->lineEdit_Rotation->setText(formManualImageNumberText(m_Image->rotation()));
    ui->lineEdit_Scale->setText(formManualImageNumberText(m_Image->scale()));
    ui->lineEdit_Opacity->setText(QString::number(m_Image->opacity(), 'f', 2));
}

// Unlike a form that refuses bad input, this applies each field that parses and leaves the image's
// current value for the others. With a rotation of "abc" and a scale of 2, only the scale changes.
void Form_ImageEditor_AddedManually::processUpates()
{
    CALL_TRACE_GUARD();
    const QString filepath = ui->lineEdit_Filepath->text();
    // Adding sets m_Image, so a later Refresh or Ok in the same dialog updates this image instead
    // of adding a second one.
    if (!m_Image) {
        m_Image = ProgramManager::activeProject()->imageManager()->addImageToProject(
            filepath, ImageAddedMethodCodes::AddedManually);
        // The editor's own starting values, kept where a field does not parse.
        m_Image->setRotation(0.0);
        m_Image->setScale(1.0);
        m_Image->setOpacity(0.2);
    } else {
        m_Image->setFilepath(filepath);
        ComponentUpdateTracker::componentUpdated(m_Image->id());
    }

    // The position is set only when both coordinates parse, so the image never moves along one
    // axis alone because of a typing error in the other.
    double x = 0.0;
    double y = 0.0;
    if (FormFields::readFieldNumber(ui->lineEdit_PositionX->text(), "Form_ImageEditor_AddedManually",
                                    "lineEdit_PositionX", &x) &&
        FormFields::readFieldNumber(ui->lineEdit_PositionY->text(), "Form_ImageEditor_AddedManually",
                                    "lineEdit_PositionY", &y))
        m_Image->setPosition(QPointF(x, y));
    // One variable serves all three fields, which works because it is used only right after a
    // successful read.
    double value = 0.0;
    if (FormFields::readFiniteNumber(ui->lineEdit_Rotation->text(), &value))
        m_Image->setRotation(value);
    if (FormFields::readFiniteNumber(ui->lineEdit_Scale->text(), &value))
        m_Image->setScale(value);
    if (FormFields::readFiniteNumber(ui->lineEdit_Opacity->text(), &value))
        m_Image->setOpacity(value);

    SaveLoadManager::autosave();
    GuiManager::refresh();
    // After the refresh, so that a new image has its plan item and counts in the extents.
    if (Plan_View *view = PlanManager::currentView())
        view->zoomToPlanExtents();
}

// The sync dialog writes its results through pointers to these locals, which stay valid because
// runModal returns only when that dialog is done. It works on the file shown in the field, even
// one not yet applied.
void Form_ImageEditor_AddedManually::on_pushButton_SyncImage_clicked()
{
    CALL_TRACE_GUARD();
    double x = 0.0;
    double y = 0.0;
    double scale = 0.0;
    double rotation = 0.0;
    bool synced = false;
    DialogSeam::runModal(
        new Form_ImageSync(ui->lineEdit_Filepath->text(), &x, &y, &scale, &rotation, &synced));
    // Without a completed sync the fields and the image stay as they were.
    if (!synced)
        return;
    // The results go into the fields first because processUpates reads from there. The opacity is
    // not part of the sync and is taken from its own field.
    ui->lineEdit_PositionX->setText(formManualImageNumberText(x));
    ui->lineEdit_PositionY->setText(formManualImageNumberText(y));
    ui->lineEdit_Rotation->setText(formManualImageNumberText(rotation));
    ui->lineEdit_Scale->setText(formManualImageNumberText(scale));
    processUpates();
    accept();
}

void Form_ImageEditor_AddedManually::on_pushButton_ChangeImage_clicked()
{
    CALL_TRACE_GUARD();
    const QString filepath =
        DialogSeam::getOpenFileName(this, QStringLiteral("Open Image"), ui->lineEdit_Filepath->text(),
                                    QStringLiteral("Image Files (*.png *.jpg *.bmp)"));
    // Cancelling the file dialog gives an empty path and keeps the current file. A new choice
    // changes only the two text fields until processUpates applies it.
    if (!filepath.isEmpty())
        setFilepath(filepath);
}

void Form_ImageEditor_AddedManually::on_pushButton_RefreshImage_clicked()
{
    CALL_TRACE_GUARD();
    processUpates();
}

void Form_ImageEditor_AddedManually::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    processUpates();
    accept();
}

void Form_ImageEditor_AddedManually::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}
