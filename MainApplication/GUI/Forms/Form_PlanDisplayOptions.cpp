/*
 * Shows the plan's drawing settings and writes them back on Ok. Most are static values of the
 * project options, while issue highlighting belongs to the rules of the current layer. The
 * constructor turns stored values into percentages and checked buttons; Ok reverses this, storing
 * each group in turn and stopping at a scale it refuses. Only when everything has passed does it
 * autosave, rebuild the plan's components and refresh the window. The drawing codes go through two
 * parallel tables, one of pointers to the stored codes and one of their radio buttons.
 */
#include "Form_PlanDisplayOptions.h"

#include "CallTraceGuard.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/GuiManager.h"
#include "Plan/Component/Plan_Component_Label.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/ReadWrite_ProjectOptions.h"
#include "SaveLoad/SaveLoadManager.h"
#include "ui_Form_PlanDisplayOptions.h"

#include <array>

namespace {

// Returns pointers, so the constructor can read the codes and Ok can write them through the same
// table. The order must match the rows of codeButtons(), since both are indexed together.
std::array<quint16 *, 3> formPlanDisplayOptionsCodes()
{
    CALL_TRACE_GUARD();
    return {&Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle,
            &Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual,
            &Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle};
}

// A scale typed in percent, as the project file's reader would accept it once divided.
bool formPlanDisplayOptionsScale(const QString &text, double divisor, double *scale)
{
    CALL_TRACE_GUARD();
    double percent = 0.0;
    // The validity test runs on the divided value, the one that gets stored: a label scale of 150
    // is tested as 150 / 100 = 1.5, an icon scale of 150 as 150 / 20 = 7.5. On failure *scale is
    // left untouched.
    if (!FormFields::readFiniteNumber(text, &percent) || percent <= 0.0 ||
        !SaveLoadManager::ReadWrite::ProjectOptions::isValidPlanScale(percent / divisor))
        return false;
    *scale = percent / divisor;
    return true;
}

} // namespace

Form_PlanDisplayOptions::Form_PlanDisplayOptions(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_PlanDisplayOptions)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Plan Display Options"), true);
    ui->pushButton_Ok->setFocus();
    // An active project with a current layer is a precondition of this dialog, here and again in
    // Ok.
    ui->checkBox_HighlightIssues->setChecked(
        ProgramManager::activeProject()->currentLayer()->rules()->option_HighlightIssues());
    ui->checkBox_ShowLabels->setChecked(Data_ProjectOptions::plan_ShowLabels());
    // Six significant digits are shown, and Ok reads the text back even if it was not edited: a
    // stored 0.123456789 appears as 12.3457 and returns as 0.123457.
    ui->lineEdit_LabelTextScale->setText(
        QString::number(Data_ProjectOptions::plan_LabelTextScale() * 100.0, 'g', 6));
    // The factor 20 is the inverse of the divisor used in Ok, so a stored width of 5 is shown as
    // 100 percent.
    ui->lineEdit_IconScale->setText(QString::number(Data_ProjectOptions::plan_IconWidth() * 20.0, 'g', 6));
    const QList<QList<QRadioButton *>> buttons = codeButtons();
    const std::array<quint16 *, 3> codes = formPlanDisplayOptionsCodes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (*codes[i] < 3)
            buttons.at(qsizetype(i)).at(*codes[i])->setChecked(true);
}

Form_PlanDisplayOptions::~Form_PlanDisplayOptions()
{
    CALL_TRACE_GUARD();
    delete ui;
}

QList<QList<QRadioButton *>> Form_PlanDisplayOptions::codeButtons() const
{
    CALL_TRACE_GUARD();
    return {{ui->radioButton_Node_DrawBothInnerAndOuterWidths, ui->radioButton_Node_DrawJustInnerWidth,
             ui->radioButton_Node_DrawJustOuterWidth},
            {ui->radioButton_Conduit_DrawPerDesignSheet, ui->radioButton_Conduit_DrawSchematically,
             ui->radioButton_Conduit_DrawPerPhysicalDimensions},
            {ui->radioButton_Conduit_DrawBothInnerAndOuterWidths, ui->radioButton_Conduit_DrawJustInnerWidth,
             ui->radioButton_Conduit_DrawJustOuterWidth}};
}

void Form_PlanDisplayOptions::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    ProgramManager::activeProject()->currentLayer()->rules()->m_Option_HighlightIssues =
        ui->checkBox_HighlightIssues->isChecked();
    Data_ProjectOptions::s_Plan_ShowLabels = ui->checkBox_ShowLabels->isChecked();

    double labelScale = 0.0;
    if (!formPlanDisplayOptionsScale(ui->lineEdit_LabelTextScale->text(), 100.0, &labelScale)) {
        PopUpMessageManager::popup(QStringLiteral("Input Error"),
                                   QStringLiteral("Invalid label text scale (must be a positive number)"), 2,
                                   __FILE__, __LINE__);
        return;
    }
    // Every label on the plan is drawn at the new size at once; its place and leader follow in the
    // redraw below.
    if (Plan_Scene *scene = PlanManager::scene())
        for (QGraphicsItem *item : scene->items())
            if (auto *label = dynamic_cast<Plan_Component_Label *>(item))
                label->setTextScale(labelScale);
    Data_ProjectOptions::s_Plan_LabelTextScale = labelScale;

    double iconWidth = 0.0;
    if (!formPlanDisplayOptionsScale(ui->lineEdit_IconScale->text(), 20.0, &iconWidth)) {
        PopUpMessageManager::popup(QStringLiteral("Input Error"),
                                   QStringLiteral("Invalid icon scale (must be a positive number)"), 2,
                                   __FILE__, __LINE__);
        return;
    }
    Data_ProjectOptions::s_Plan_IconWidth = iconWidth;

    const QList<QList<QRadioButton *>> buttons = codeButtons();
    const std::array<quint16 *, 3> codes = formPlanDisplayOptionsCodes();
    // A group with no checked button keeps its stored code, because nothing is written for it.
    for (std::size_t i = 0; i < codes.size(); ++i)
        for (quint16 value = 0; value < 3; ++value)
            if (buttons.at(qsizetype(i)).at(value)->isChecked())
                *codes[i] = value;

    // Runs after the last assignment so that the save covers all the new settings.
    SaveLoadManager::autosave();
    PlanManager::refreshAllComponents();
    GuiManager::refresh();
    accept();
}

void Form_PlanDisplayOptions::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}
