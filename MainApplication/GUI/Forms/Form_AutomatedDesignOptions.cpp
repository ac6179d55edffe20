/*
 * Loads the current layer's design rules and the project-wide length and slope options into a
 * dialog, and writes them back on Apply. The rules belong to the layer, while the other options
 * are static members of Data_ProjectOptions. Velocity is shown in the user's unit and the
 * tolerances in percent, but they are stored in the internal unit and as fractions, so each
 * conversion in the constructor has its inverse in Apply. A refused number shows a message and
 * leaves the dialog open; the redesign is reached only when every number has passed.
 */
#include "Form_AutomatedDesignOptions.h"

#include "CallTraceGuard.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "GUI/Forms/FormFields.h"
#include "General/Rounding.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "ui_Form_AutomatedDesignOptions.h"

namespace {

// Needs an active project with a current layer, as neither is tested. The constructor and Apply
// each look the rules up afresh.
Data_LayerRules *formAutomatedDesignOptionsRules()
{
    CALL_TRACE_GUARD();
    return ProgramManager::activeProject()->currentLayer()->rules();
}

// A slope rounding tolerance typed in percent, 0 to 0.05 %, as the stored fraction.
bool formAutomatedDesignOptionsTolerance(const QString &text, double *fraction)
{
    CALL_TRACE_GUARD();
    double percent = 0.0;
    // A typed 0.03 is stored as 0.0003 and the limit 0.05 as 0.0005; 0.06 is refused. On a refusal
    // the caller's fraction is left untouched.
    if (!FormFields::readFiniteNumber(text, &percent) || percent < 0.0 || percent > 0.05)
        return false;
    *fraction = Round::floatNearest(percent / 100.0, 4);
    return true;
}

void formAutomatedDesignOptionsRefuse(const char *text)
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Input Error"), QString::fromLatin1(text), 3, __FILE__,
                               __LINE__);
}

} // namespace

Form_AutomatedDesignOptions::Form_AutomatedDesignOptions(QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_AutomatedDesignOptions)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Automated Design Options"), false);
    const Data_LayerRules *rules = formAutomatedDesignOptionsRules();
    ui->checkBox_EnableAutomatedDesign->setChecked(rules->option_AutomateDesign());
    ui->label_PipeMaxVelocity->setText(
        QStringLiteral("Max. pipe velocity (%1):").arg(UnitsManager::unitString(UnitRoles::Velocity)));
    // The order of the entries carries meaning: index 0 is stored as 0 and index 1 as 1, so a
    // reordering here would need the same change in Apply.
    ui->comboBox_HowToCalculatePipeLengths->addItems(
        {QStringLiteral("Nominal (Node center to center)"),
         QStringLiteral("Actual (Node inner wall to inner wall)")});
    // A stored value other than 0 shows as the actual length.
    ui->comboBox_HowToCalculatePipeLengths->setCurrentIndex(
        Data_ProjectOptions::howToCalculateConduitLengthAndSlope() == 0 ? 0 : 1);
    ui->lineEdit_PipeMaxFlowRatio->setText(QString::number(rules->conduit_FlowRatioMax(), 'f', 2));
    ui->lineEdit_PipeMaxVelocity->setText(QString::number(
        UnitsManager::convertUnitsFromInternalToUser(rules->conduit_VelocityMax(), UnitRoles::Velocity), 'f',
        int(UnitsManager::unitPrecision(UnitRoles::Velocity))));
    // Fraction to percent, the inverse of the division in formAutomatedDesignOptionsTolerance:
    // 0.0003 shows as 0.03.
    ui->lineEdit_SlopeRoundingToleranceLowerBound->setText(
        QString::number(Data_ProjectOptions::slopeRoundingTolerance_LowerBound() * 100.0, 'f', 2));
    ui->lineEdit_SlopeRoundingToleranceUpperBound->setText(
        QString::number(Data_ProjectOptions::slopeRoundingTolerance_UpperBound() * 100.0, 'f', 2));
    ui->checkBox_BC_LateralPipes->setChecked(
        rules->option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign());
    ui->checkBox_BC_LockedTops->setChecked(
        rules->option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops());
}

Form_AutomatedDesignOptions::~Form_AutomatedDesignOptions()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_AutomatedDesignOptions::on_pushButton_Apply_clicked()
{
    CALL_TRACE_GUARD();
    Data_LayerRules *rules = formAutomatedDesignOptionsRules();
    // The check boxes and the length choice cannot hold an invalid entry, so they are stored
    // before the first number is checked.
    rules->m_Option_AutomateDesign = ui->checkBox_EnableAutomatedDesign->isChecked();
    rules->m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign =
        ui->checkBox_BC_LateralPipes->isChecked();
    rules->m_Option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops =
        ui->checkBox_BC_LockedTops->isChecked();
    Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope =
        ui->comboBox_HowToCalculatePipeLengths->currentIndex() == 1 ? 1 : 0;

    double ratio = 0.0;
    // A ratio, not a percentage: 0.85 and 1 pass, 0 and 85 are refused.
    if (!FormFields::readFiniteNumber(ui->lineEdit_PipeMaxFlowRatio->text(), &ratio) || ratio <= 0.0 ||
        ratio > 1.0) {
        formAutomatedDesignOptionsRefuse("Invalid max. pipe actual/full flow (must be between 0 and 1).");
        return;
    }
    rules->m_Conduit_FlowRatioMax = ratio;

    double velocity = 0.0;
    // Tested in the user's unit, where it only has to be above zero; the conversion follows once
    // the number has passed.
    if (!FormFields::readFiniteNumber(ui->lineEdit_PipeMaxVelocity->text(), &velocity) || velocity <= 0.0) {
        formAutomatedDesignOptionsRefuse("Invalid max. pipe flow velocity.");
        return;
    }
    rules->m_Conduit_VelocityMax =
        UnitsManager::convertUnitsFromUserToInternal(velocity, UnitRoles::Velocity);

    double lower = 0.0;
    // Read into a local, so that a refused text never reaches the project option.
    if (!formAutomatedDesignOptionsTolerance(ui->lineEdit_SlopeRoundingToleranceLowerBound->text(), &lower)) {
        formAutomatedDesignOptionsRefuse(
            "The lower bound slope rounding tolerance must be between 0.00-0.05%");
        return;
    }
    Data_ProjectOptions::s_SlopeRoundingTolerance_LowerBound = lower;

    double upper = 0.0;
    if (!formAutomatedDesignOptionsTolerance(ui->lineEdit_SlopeRoundingToleranceUpperBound->text(), &upper)) {
        formAutomatedDesignOptionsRefuse(
            "The upper bound slope rounding tolerance must be between 0.00-0.05%");
        return;
    }
    Data_ProjectOptions::s_SlopeRoundingTolerance_UpperBound = upper;

    // Must come after the last store, because the design is re-run from the values just written.
    FormFields::redesignProject();
    accept();
}

void Form_AutomatedDesignOptions::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}
