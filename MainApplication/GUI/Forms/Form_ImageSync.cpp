/*
 * Turns two corner points typed by the user into a picture's position, scale and rotation. Ok
 * reads the four coordinates, converts them to metres, checks their range, and compares the line
 * between them with the picture's pixel diagonal. The caller's variables are written only after
 * all checks have passed; a failed check shows a message and leaves the dialog open.
 */
#include "Form_ImageSync.h"

#include "CallTraceGuard.h"
#include "GUI/Forms/FormDrawingUnits.h"
#include "GUI/Forms/FormFields.h"
#include "PopUpMessageManager.h"
#include "SaveLoad/NumberDomains.h"
#include "ui_Form_ImageSync.h"

#include <QImageReader>
#include <QLineF>

namespace {

// The picture's size in pixels without decoding it where the format allows; empty when the file
// cannot be read as a picture.
QSize formImageSyncPictureSize(const QString &filepath)
{
    CALL_TRACE_GUARD();
    QImageReader reader(filepath);
    // Not all formats give their size from the header; the size is then invalid and the picture is
    // decoded. A failed read yields a null image, whose size is empty.
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    return reader.read().size();
}

} // namespace

// The pointers are kept until Ok, so their targets must outlive the dialog. Cancel writes nothing,
// so the caller has to set the success flag to false beforehand.
Form_ImageSync::Form_ImageSync(const QString &imageFilepath, double *newX, double *newY, double *newScale,
                               double *newRotation, bool *success)
    : QDialog(CALL_TRACE_INIT(nullptr)), ui(new Ui_Form_ImageSync), m_ImageFilepath(imageFilepath),
      m_NewX(newX), m_NewY(newY), m_NewScale(newScale), m_NewRotation(newRotation), m_Success(success)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Sync Image Position"), true);
    ui->comboBox_SourceUnits->addItems(FormDrawingUnits::boxTexts());
    ui->comboBox_SourceUnits->setCurrentText(FormDrawingUnits::projectDefaultText());
    ui->pushButton_Ok->setFocus();
}

Form_ImageSync::~Form_ImageSync()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_ImageSync::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    // All four are read, whichever fails.
    bool valid = FormFields::readFieldNumber(ui->lineEdit_BotLeftX->text(), "Form_ImageSync", "lineEdit_BotLeftX", &x1);
    // The call stands before "&& valid" because the operator would otherwise skip it after an
    // earlier failure.
    valid = FormFields::readFieldNumber(ui->lineEdit_BotLeftY->text(), "Form_ImageSync", "lineEdit_BotLeftY", &y1) && valid;
    valid = FormFields::readFieldNumber(ui->lineEdit_TopRightX->text(), "Form_ImageSync", "lineEdit_TopRightX", &x2) && valid;
    valid = FormFields::readFieldNumber(ui->lineEdit_TopRightY->text(), "Form_ImageSync", "lineEdit_TopRightY", &y2) && valid;
    if (!valid) {
        PopUpMessageManager::popup(QStringLiteral("Invalid entry"),
                                   QStringLiteral("One or more positions provided is not a valid number."),
                                   PopUpMessageManager::Warning, __FILE__, __LINE__);
        return;
    }
    const double metres = FormDrawingUnits::metresPerUnit(ui->comboBox_SourceUnits->currentText());
    x1 *= metres;
    y1 *= metres;
    x2 *= metres;
    y2 *= metres;
    // Checked after the conversion, so the limits apply to metres whichever unit was chosen.
    if (!SaveLoadManager::NumberDomains::acceptsPlanPosition(x1, y1) ||
        !SaveLoadManager::NumberDomains::acceptsPlanPosition(x2, y2)) {
        PopUpMessageManager::popup(QStringLiteral("Invalid entry"),
                                   QStringLiteral("One or more positions provided is not a valid number."),
                                   PopUpMessageManager::Warning, __FILE__, __LINE__);
        return;
    }

    // The scale divides by the pixel diagonal: a picture without one cannot be placed.
    const QSize pixels = formImageSyncPictureSize(m_ImageFilepath);
    if (pixels.isEmpty()) {
        PopUpMessageManager::popup(QStringLiteral("Invalid entry"),
                                   QStringLiteral("The image file cannot be read, or it has no pixels:\n\n") +
                                       m_ImageFilepath,
                                   PopUpMessageManager::Warning, __FILE__, __LINE__);
        return;
    }

    // The pixel diagonal runs from the picture's bottom-left to its top-right corner on the plan,
    // the plan showing the picture flipped onto its upward y axis.
    const QLineF plan(x1, y1, x2, y2);
    const QLineF diagonal(0.0, 0.0, pixels.width(), pixels.height());
    *m_NewX = x1;
    *m_NewY = y1;
    *m_NewScale = plan.length() / diagonal.length();
    *m_NewRotation = diagonal.angle() - plan.angle();
    *m_Success = true;
    accept();
}

void Form_ImageSync::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}
