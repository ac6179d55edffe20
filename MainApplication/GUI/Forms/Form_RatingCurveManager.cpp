/*
 * Lists the project's rating curves by name and carries out the edits, additions, deletions,
 * imports and exports asked for on them. The list widget holds only names, so a row number is what
 * ties an entry to its curve; that is why the handlers that change the curves end by refilling the
 * list. Changes go straight into the project's own curve list and not through undoable commands.
 * New curves, made in the editor or read from a file, stay outside that list until they are known
 * to be wanted, and are deleted here if they are not.
 */
#include "Form_RatingCurveManager.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/Forms/Form_RatingCurveEditor.h"
#include "GUI/GuiManager.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "ui_Form_RatingCurveManager.h"

namespace {

// Shared by export and import, so a file written by one is offered by the other.
const QString s_FormRatingCurveManagerFilter = QStringLiteral("Rating Curve (*.mv_ratingcurve)");

// Hands out the project's own list by reference, not a copy: append() and removeOne() on the
// result change the project at once. A project must be active, as the pointer is used unchecked.
QList<Data_RatingCurve *> &formRatingCurveManagerCurves()
{
    CALL_TRACE_GUARD();
    return ProgramManager::activeProject()->ratingCurveManager()->m_ListRatingCurves;
}

} // namespace

Form_RatingCurveManager::Form_RatingCurveManager(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_RatingCurveManager)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Rating Curve Manager"), true);
    refresh();
}

Form_RatingCurveManager::~Form_RatingCurveManager()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_RatingCurveManager::refresh()
{
    CALL_TRACE_GUARD();
    ui->listWidget_RatingCurveNames->clear();
    // Without std::as_const the loop would run on a non-const QList and could detach it, copying
    // the whole list just to read names.
    for (const Data_RatingCurve *curve : std::as_const(formRatingCurveManagerCurves()))
        ui->listWidget_RatingCurveNames->addItem(curve->name());
}

// Turns the current row into a curve by position. This holds because refresh() adds one entry per
// curve in list order, so code that changes the curve list must refill the widget before a row is
// read again.
Data_RatingCurve *Form_RatingCurveManager::getCurrentlySelectedRatingCurve() const
{
    CALL_TRACE_GUARD();
    // The list makes its first row current when it takes the focus, without selecting it: only a
    // curve the user picked is edited, exported or deleted.
    const QListWidgetItem *item = ui->listWidget_RatingCurveNames->currentItem();
    const int row = ui->listWidget_RatingCurveNames->currentRow();
    const QList<Data_RatingCurve *> &curves = formRatingCurveManagerCurves();
    // With three curves, rows 0 to 2 are accepted; -1, which Qt gives when no row is current, and
    // 3 both yield null.
    if (!item || !item->isSelected() || row < 0 || row >= curves.size())
        return nullptr;
    return curves.at(row);
}

void Form_RatingCurveManager::editRatingCurve(Data_RatingCurve *curve)
{
    CALL_TRACE_GUARD();
    if (!curve)
        return;
    DialogSeam::runModal(new Form_RatingCurveEditor(curve));
    // Devices read their curve directly: the whole project is brought up to date, and no undo step
    // may restore a result computed with the curve as it was.
    FormFields::redesignProject();
}

// The curve belongs to this method while the editor runs. Once it is appended the project holds
// it, and the returned pointer refers to that same object, so the caller must not delete it.
Maybe<Data_RatingCurve *> Form_RatingCurveManager::addRatingCurve()
{
    CALL_TRACE_GUARD();
    auto *curve = new Data_RatingCurve();
    curve->m_Name = QStringLiteral("New Rating Curve");
    // Anything but Accepted counts as a cancel, the close box included. Nothing else has seen the
    // curve yet, so deleting it is enough to undo the attempt.
    if (DialogSeam::runModal(new Form_RatingCurveEditor(curve)) != QDialog::Accepted) {
        delete curve;
        return Maybe<Data_RatingCurve *>();
    }
    // No redesign is run here, unlike after an edit: no device can refer to a curve that has just
    // been made, so no result depends on it.
    formRatingCurveManagerCurves().append(curve);
    SaveLoadManager::autosave();
    return curve;
}

void Form_RatingCurveManager::editSelectedRatingCurve()
{
    CALL_TRACE_GUARD();
    editRatingCurve(getCurrentlySelectedRatingCurve());
    // The name may have been edited. Refilling also drops the selection, so the user has to pick a
    // curve again before the next operation.
    refresh();
}

void Form_RatingCurveManager::on_pushButton_Edit_clicked()
{
    CALL_TRACE_GUARD();
    editSelectedRatingCurve();
}

void Form_RatingCurveManager::on_listWidget_RatingCurveNames_itemDoubleClicked(QListWidgetItem *)
{
    CALL_TRACE_GUARD();
    editSelectedRatingCurve();
}

void Form_RatingCurveManager::on_pushButton_Add_clicked()
{
    CALL_TRACE_GUARD();
    addRatingCurve();
    refresh();
}

// Refuses while a device still points to the curve, since deleting it would leave that device with
// a dangling pointer. Otherwise the order matters: out of the list, then out of reach of the undo
// histories, and only then deleted.
void Form_RatingCurveManager::on_pushButton_Delete_clicked()
{
    CALL_TRACE_GUARD();
    Data_RatingCurve *curve = getCurrentlySelectedRatingCurve();
    if (!curve)
        return;
    QString users;
    // Curves belong to the project and not to one scenario, so the devices of every scenario are
    // searched, not just those of the current one.
    for (const Data_Scenario *scenario : ProgramManager::activeProject()->scenarioManager()->listScenarios())
        for (const Data_Component_ControlDevice *device : scenario->listControlDevices())
            if (device->ratingCurve() == curve)
                users += QLatin1Char('\n') + scenario->name() + QStringLiteral(": ") + device->name();
    // Each user adds a line of its own to the message, such as "Base: Weir 1" for device "Weir 1"
    // in scenario "Base". An empty string therefore means that no device uses the curve.
    if (!users.isEmpty()) {
        PopUpMessageManager::popup(
            QStringLiteral("Error"),
            QStringLiteral("Unable to delete this Rating Curve because it is being used by the following "
                           "Control Devices:\n") +
                users,
            PopUpMessageManager::Warning, __FILE__, __LINE__);
        return;
    }
    formRatingCurveManagerCurves().removeOne(curve);
    // Undoing a step that set or cleared a device's curve, or that deleted a device using it, would
    // bring back a curve that the project no longer holds (and its file could not store). With the
    // histories gone nothing refers to the curve any more.
    CommandManager::clearCommands();
    delete curve;
    SaveLoadManager::autosave();
    GuiManager::refresh();
    refresh();
}

void Form_RatingCurveManager::on_pushButton_Export_clicked()
{
    CALL_TRACE_GUARD();
    Data_RatingCurve *curve = getCurrentlySelectedRatingCurve();
    if (!curve)
        return;
    const QString path = DialogSeam::askForSavePath(nullptr, QStringLiteral("Save Rating Curve"),
                                                    s_FormRatingCurveManagerFilter, curve->name());
    // An empty path ends the export with no message; a message appears only once a save has been
    // tried.
    if (path.isEmpty())
        return;
    if (SaveLoadManager::saveFile_RatingCurve(path, curve))
        PopUpMessageManager::popup(QStringLiteral("Save File"), QStringLiteral("Rating Curve saved successfully."),
                                   PopUpMessageManager::Information, __FILE__, __LINE__);
    else
        PopUpMessageManager::popup(QStringLiteral("Save File"),
                                   QStringLiteral("ERROR: The Rating Curve could not be saved."),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
}

void Form_RatingCurveManager::on_pushButton_Import_clicked()
{
    CALL_TRACE_GUARD();
    // The folder that the export proposes: the project's own, else the home folder.
    const QString path =
        DialogSeam::getOpenFileName(nullptr, QStringLiteral("Load Rating Curve"),
                                    DialogSeam::proposedSavePath(s_FormRatingCurveManagerFilter, QString()),
                                    s_FormRatingCurveManagerFilter);
    if (path.isEmpty())
        return;
    // The file is read into a curve that is not yet in the project, so a failed load leaves the
    // project's list as it was and only this object has to be deleted. As with a new curve, no
    // device can use it yet, so only an autosave follows.
    auto *curve = new Data_RatingCurve();
    if (SaveLoadManager::loadFile_RatingCurve(path, curve)) {
        formRatingCurveManagerCurves().append(curve);
        SaveLoadManager::autosave();
    } else {
        delete curve;
    }
    refresh();
}

void Form_RatingCurveManager::on_pushButton_Close_clicked()
{
    CALL_TRACE_GUARD();
    close();
}
