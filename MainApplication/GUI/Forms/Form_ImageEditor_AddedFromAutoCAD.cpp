/*
 * Lets the user choose how an AutoCAD drawing becomes background tiles on the plan. One
 * constructor starts from a stored export object, the other from a drawing path, with
 * m_ExportObject null until applySettings first gets past its checks. Ok and Replot both end in
 * applySettings, which checks the fields in order, rounds them and compares them with the stored
 * settings. It then either plots the drawing or passes the opacity alone to the tiles, and
 * afterwards zooms, saves, refreshes and closes. The export object is written only after the
 * checks, so a refused entry or Cancel leaves it as it was.
 */
#include "Form_ImageEditor_AddedFromAutoCAD.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/FormDrawingUnits.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/GuiManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "ui_Form_ImageEditor_AddedFromAutoCAD.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPalette>

#include <cmath>

namespace {

// Shown with 20 significant digits: a whole number of any size reads back unchanged.
QString formAutoCadImageWholeText(double value)
{
    CALL_TRACE_GUARD();
    return QString::number(value, 'g', 20);
}

// Cut toward zero; adding +0.0 turns a cut -0.5 into 0 rather than "-0". Whole numbers beyond
// 32 bits stay doubles: the plot's tile grid refuses a pixel size it cannot hold.
double formAutoCadImageTruncated(double value)
{
    CALL_TRACE_GUARD();
    return std::trunc(value) + 0.0;
}

// Rounded up the way Round::floatUpToInt rounds (the whole part of value + 0.9999), without its
// 32-bit range.
double formAutoCadImageRoundedUp(double value)
{
    CALL_TRACE_GUARD();
    // For example, 12.3 gives trunc(13.2999) = 13 and 12 stays 12, but 12.00005 also gives 12,
    // because a fraction below 0.0001 is dropped. A value of -0.5 gives 0, which the size checks
    // in applySettings then refuse.
    return std::trunc(value + 0.9999) + 0.0;
}

// Read-only rather than disabled, so the text can still be selected and copied; the gray text
// tells the user that the field is not for typing.
void formAutoCadImageShowReadOnly(QLineEdit *edit)
{
    CALL_TRACE_GUARD();
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::darkGray, Qt::SolidPattern));
    edit->setPalette(palette);
}

// The caller passes its own __LINE__, so that the popup is tied to the check that failed and not
// to this helper.
void formAutoCadImageInvalidEntry(const QString &text, int line)
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Invalid entry"), text, PopUpMessageManager::Warning, __FILE__,
                               line);
}

} // namespace

// The order matters: setUpForm fills the units box before a unit is chosen in it, and
// refreshDrawingUnits writes the unit's default resolution, so the stored resolution has to be set
// after it or it would be lost.
Form_ImageEditor_AddedFromAutoCAD::Form_ImageEditor_AddedFromAutoCAD(
    Data_AutoCadImageExportObject *exportObject)
    : QDialog(CALL_TRACE_INIT(nullptr)), ui(new Ui_Form_ImageEditor_AddedFromAutoCAD),
      m_ExportObject(exportObject), m_Replot(false)
{
    setUpForm();
    setDrawingFilepath(m_ExportObject->m_AutoCadDrawingFilepath);
    ui->lineEdit_ImageID->setText(m_ExportObject->m_ImageID);
    ui->comboBox_DrawingUnits->setCurrentText(FormDrawingUnits::textFromCode(m_ExportObject->m_DrawingUnits));
    refreshDrawingUnits();
    ui->lineEdit_Resolution->setText(QString::number(m_ExportObject->m_Resolution, 'f', 2));
    ui->lineEdit_TopLeftCoordinateX->setText(formAutoCadImageWholeText(m_ExportObject->m_TopLeftCoordinateX));
    ui->lineEdit_TopLeftCoordinateY->setText(formAutoCadImageWholeText(m_ExportObject->m_TopLeftCoordinateY));
    ui->lineEdit_MinWidth->setText(formAutoCadImageWholeText(m_ExportObject->m_MinWidth));
    ui->lineEdit_MinHeight->setText(formAutoCadImageWholeText(m_ExportObject->m_MinHeight));
    ui->lineEdit_Opacity->setText(QString::number(m_ExportObject->m_Opacity, 'g', 6));
}

// For a new import. Replot is disabled because there is no earlier plot to repeat. The resolution
// stays at the default that refreshDrawingUnits enters for the project's unit, and the zero width
// and height do not pass applySettings, so the user has to enter a real size first.
Form_ImageEditor_AddedFromAutoCAD::Form_ImageEditor_AddedFromAutoCAD(const QString &autoCadDrawingFilepath)
    : QDialog(CALL_TRACE_INIT(nullptr)), ui(new Ui_Form_ImageEditor_AddedFromAutoCAD),
      m_ExportObject(nullptr), m_Replot(false)
{
    setUpForm();
    ui->pushButton_Replot->setEnabled(false);
    setDrawingFilepath(autoCadDrawingFilepath);
    ui->lineEdit_ImageID->setText(QStringLiteral("N/A"));
    ui->comboBox_DrawingUnits->setCurrentText(FormDrawingUnits::projectDefaultText());
    refreshDrawingUnits();
    ui->lineEdit_TopLeftCoordinateX->setText(QStringLiteral("0"));
    ui->lineEdit_TopLeftCoordinateY->setText(QStringLiteral("0"));
    ui->lineEdit_MinWidth->setText(QStringLiteral("0"));
    ui->lineEdit_MinHeight->setText(QStringLiteral("0"));
    ui->lineEdit_Opacity->setText(QStringLiteral("0.35"));
}

// Only the widget holder is deleted here. The export object is not the dialog's to free: a new one
// is handed to the project's image manager list in applySettings.
Form_ImageEditor_AddedFromAutoCAD::~Form_ImageEditor_AddedFromAutoCAD()
{
    CALL_TRACE_GUARD();
    delete ui;
}

// Shared by both constructors and called first in each, since they write into widgets that do not
// exist before setupUi.
void Form_ImageEditor_AddedFromAutoCAD::setUpForm()
{
    CALL_TRACE_GUARD();
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Edit AutoCAD Image Import"), true);
    ui->pushButton_Ok->setFocus();
    ui->label_NoteTitle->setStyleSheet(QStringLiteral("font-weight: bold"));

    // The note reads as part of the dialog, not as an input field.
    QTextEdit *note = ui->textEdit_Note;
    note->setPlainText(QStringLiteral(
        "The AutoCAD drawing coordinates and dimensions must be measured in model space, and the coordinate "
        "system cannot be rotated or otherwise altered. If importing the AutoCAD images does not work "
        "correctly, you can plot and import the image manually, then sync it to match the AutoCAD "
        "coordinates. See detailed instructions by clicking the \"Read Instructions\" button in the Image "
        "Manager."));
    note->setReadOnly(true);
    note->setTextInteractionFlags(Qt::NoTextInteraction);
    // Without focus, text interaction or scroll bars the note cannot be scrolled, so a longer text
    // needs a larger widget.
    note->setFocusPolicy(Qt::NoFocus);
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = note->palette();
    palette.setColor(QPalette::All, QPalette::Base, QColor(240, 240, 240));
    note->setPalette(palette);

    formAutoCadImageShowReadOnly(ui->lineEdit_AutoCadFile);
    formAutoCadImageShowReadOnly(ui->lineEdit_Filepath);
    formAutoCadImageShowReadOnly(ui->lineEdit_ImageID);
    ui->comboBox_DrawingUnits->addItems(FormDrawingUnits::boxTexts());
}

void Form_ImageEditor_AddedFromAutoCAD::setDrawingFilepath(const QString &filepath)
{
    CALL_TRACE_GUARD();
    ui->lineEdit_Filepath->setText(filepath);
    // Keeps what follows the last slash: "C:/plans/site.dwg" gives "site.dwg". Without a slash
    // lastIndexOf returns -1, so mid(0) keeps the whole text.
    ui->lineEdit_AutoCadFile->setText(filepath.mid(filepath.lastIndexOf(QLatin1Char('/')) + 1));
}

// Overwrites whatever resolution was entered, because that number counts pixels per unit and loses
// its meaning when the unit changes. The coordinates and sizes are not converted; their numbers
// stay and are read in the new unit.
void Form_ImageEditor_AddedFromAutoCAD::refreshDrawingUnits()
{
    CALL_TRACE_GUARD();
    const QString unit = ui->comboBox_DrawingUnits->currentText();
    ui->label_Resolution->setText(QStringLiteral("Resolution (pixels/") + unit + QStringLiteral("):"));
    ui->label_MinWidth->setText(QStringLiteral("Min. Width (") + unit + QStringLiteral("):"));
    ui->label_MinHeight->setText(QStringLiteral("Min. Height (") + unit + QStringLiteral("):"));
    ui->lineEdit_Resolution->setText(FormDrawingUnits::defaultResolution(unit));
}

void Form_ImageEditor_AddedFromAutoCAD::on_pushButton_ChangeAutoCadFile_clicked()
{
    CALL_TRACE_GUARD();
    const QString filepath = DialogSeam::getOpenFileName(this, QStringLiteral("Select AutoCAD Drawing"),
                                                         QString(), QStringLiteral("AutoCAD File (*.dwg)"));
    // An empty path means the file dialog was cancelled, and the current drawing is kept. A chosen
    // path only reaches the fields here; the export object receives it in applySettings.
    if (!filepath.isEmpty())
        setDrawingFilepath(filepath);
}

void Form_ImageEditor_AddedFromAutoCAD::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    applySettings();
}

void Form_ImageEditor_AddedFromAutoCAD::on_pushButton_Replot_clicked()
{
    CALL_TRACE_GUARD();
    m_Replot = true;
    applySettings();
    // Cleared again because a failed check leaves the dialog open, and a later Ok would otherwise
    // plot even if nothing had changed.
    m_Replot = false;
}

void Form_ImageEditor_AddedFromAutoCAD::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}

// The activated signal comes from the user's choice only, not from setCurrentText, which is why
// the constructors call refreshDrawingUnits themselves.
void Form_ImageEditor_AddedFromAutoCAD::on_comboBox_DrawingUnits_activated(int)
{
    CALL_TRACE_GUARD();
    refreshDrawingUnits();
}

// Each failed check shows a popup and returns with the dialog still open and the export object
// unchanged. The drawing must exist even when only the opacity is to change, since its check comes
// before the choice between plotting and applying opacity.
void Form_ImageEditor_AddedFromAutoCAD::applySettings()
{
    CALL_TRACE_GUARD();
    const QString drawingPath = ui->lineEdit_Filepath->text();
    if (!QFileInfo(drawingPath).isFile()) {
        formAutoCadImageInvalidEntry(QStringLiteral("AutoCAD file cannot be found."), __LINE__);
        return;
    }
    const quint16 drawingUnits = FormDrawingUnits::codeFromText(ui->comboBox_DrawingUnits->currentText());
    double resolution = 0.0;
    if (!FormFields::readFiniteNumber(ui->lineEdit_Resolution->text(), &resolution) || !(resolution > 0.0)) {
        formAutoCadImageInvalidEntry(QStringLiteral("Resolution is not valid."), __LINE__);
        return;
    }
    double topLeftX = 0.0;
    double topLeftY = 0.0;
    if (!FormFields::readFiniteNumber(ui->lineEdit_TopLeftCoordinateX->text(), &topLeftX) ||
        !FormFields::readFiniteNumber(ui->lineEdit_TopLeftCoordinateY->text(), &topLeftY)) {
        formAutoCadImageInvalidEntry(QStringLiteral("Top-left coordinate is not valid."), __LINE__);
        return;
    }
    // The size is tested after rounding up, as that is the value to be stored: 0.3 becomes 1 and
    // passes, while 0.00005 becomes 0 and is refused.
    double minWidth = 0.0;
    if (!FormFields::readFiniteNumber(ui->lineEdit_MinWidth->text(), &minWidth) ||
        !(formAutoCadImageRoundedUp(minWidth) > 0.0)) {
        formAutoCadImageInvalidEntry(QStringLiteral("Min width must be greater than 0."), __LINE__);
        return;
    }
    double minHeight = 0.0;
    if (!FormFields::readFiniteNumber(ui->lineEdit_MinHeight->text(), &minHeight) ||
        !(formAutoCadImageRoundedUp(minHeight) > 0.0)) {
        formAutoCadImageInvalidEntry(QStringLiteral("Min height must be greater than 0."), __LINE__);
        return;
    }
    // Opacity never stops the operation: text that is not a number counts as fully opaque, and a
    // number outside 0 to 1 is moved to the nearer limit, so 1.5 becomes 1.
    double opacity = 1.0;
    if (FormFields::readFiniteNumber(ui->lineEdit_Opacity->text(), &opacity))
        opacity = qBound(0.0, opacity, 1.0);
    else
        opacity = 1.0;

    // Rounding comes before the comparison with the stored settings, which were rounded the same
    // way. With a stored left edge of 12, typing 12.7 gives 12 again and does not cause a new
    // plot.
    topLeftX = formAutoCadImageTruncated(topLeftX);
    topLeftY = formAutoCadImageTruncated(topLeftY);
    minWidth = formAutoCadImageRoundedUp(minWidth);
    minHeight = formAutoCadImageRoundedUp(minHeight);
    ui->lineEdit_TopLeftCoordinateX->setText(formAutoCadImageWholeText(topLeftX));
    ui->lineEdit_TopLeftCoordinateY->setText(formAutoCadImageWholeText(topLeftY));
    ui->lineEdit_MinWidth->setText(formAutoCadImageWholeText(minWidth));
    ui->lineEdit_MinHeight->setText(formAutoCadImageWholeText(minHeight));

    bool plot = true;
    if (!m_ExportObject) {
        // The object joins the project before the plot runs, so a failed plot leaves a record the
        // image manager can remove.
        m_ExportObject = new Data_AutoCadImageExportObject;
        m_ExportObject->generateImageID();
        ui->lineEdit_ImageID->setText(m_ExportObject->m_ImageID);
        ProgramManager::activeProject()->imageManager()->m_ListAutoCadImageExportObjects.append(
            m_ExportObject);
    } else {
        // Any difference in these settings makes the existing tiles out of date. Opacity is left
        // out on purpose, as it can be set on the tiles directly. The numbers are compared
        // exactly, without a tolerance.
        const Data_AutoCadImageExportObject *stored = m_ExportObject;
        plot = m_Replot || stored->m_AutoCadDrawingFilepath != drawingPath ||
               stored->m_DrawingUnits != drawingUnits || stored->m_Resolution != resolution ||
               stored->m_TopLeftCoordinateX != topLeftX || stored->m_TopLeftCoordinateY != topLeftY ||
               stored->m_MinWidth != minWidth || stored->m_MinHeight != minHeight;
    }

    if (plot) {
        // The export call takes no arguments, so the object must hold all the new settings before
        // it runs.
        m_ExportObject->m_AutoCadDrawingFilepath = drawingPath;
        m_ExportObject->m_DrawingUnits = drawingUnits;
        m_ExportObject->m_Resolution = resolution;
        m_ExportObject->m_TopLeftCoordinateX = topLeftX;
        m_ExportObject->m_TopLeftCoordinateY = topLeftY;
        m_ExportObject->m_MinWidth = minWidth;
        m_ExportObject->m_MinHeight = minHeight;
        m_ExportObject->m_Opacity = opacity;
        m_ExportObject->exportImagesFromAutoCad();
    } else {
        applyOpacity(opacity);
    }

    // The plotted area, where the plot placed its tiles.
    const double unitLength =
        Data_AutoCadImageExportObject::drawingUnitLengthInMetres(m_ExportObject->m_DrawingUnits);
    // The corner is the top left and y grows upward, so the lower edge is top minus height. With
    // left 100, top 500, width 200, height 50 and a unit length of 0.001, the view shows x from
    // 0.1 to 0.3 and y from 0.45 to 0.5.
    const double left = m_ExportObject->m_TopLeftCoordinateX;
    const double top = m_ExportObject->m_TopLeftCoordinateY;
    if (Plan_View *view = PlanManager::currentView())
        view->zoomToRect(left * unitLength, (left + m_ExportObject->m_MinWidth) * unitLength,
                         (top - m_ExportObject->m_MinHeight) * unitLength, top * unitLength);
    SaveLoadManager::autosave();
    GuiManager::refresh();
    accept();
}

// Needs a non-null m_ExportObject, which its caller ensures: a new import always takes the
// plotting branch. The value is stored in the object as well as in the tiles, so that both agree
// when the dialog is next opened.
void Form_ImageEditor_AddedFromAutoCAD::applyOpacity(double opacity)
{
    CALL_TRACE_GUARD();
    m_ExportObject->m_Opacity = opacity;
    const QList<Data_Component_Image *> images =
        ProgramManager::activeProject()->imageManager()->listImagesOfAutoCadImageExportObject(m_ExportObject);
    for (Data_Component_Image *image : images) {
        // Each tile is reported by its id after its change, before applySettings saves and
        // refreshes the program.
        image->setOpacity(opacity);
        ComponentUpdateTracker::componentUpdated(image->id());
    }
}
