#include "Form_Units.h"

#include "CallTraceGuard.h"
#include "ConfigManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "FileLocationManager.h"
#include "GUI/Forms/FormFields.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "ui_Form_Units.h"

#include <QDebug>
#include <QDir>

// The land-area list puts the larger unit first in both systems, so its index is not the code:
// every reading and writing of the two unit lists goes through these tables.
namespace {

constexpr FlowUnits s_FormUnitsFlowCodes[2][2] = {
    {FlowUnitCodes::LitresPerSecond, FlowUnitCodes::CubicMetresPerSecond},
    {FlowUnitCodes::CubicFeetPerSecond, FlowUnitCodes::GallonsPerMinute}};
constexpr LandSurfaceAreaUnits s_FormUnitsLandAreaCodes[2][2] = {
    {LandSurfaceAreaUnitCodes::Hectares, LandSurfaceAreaUnitCodes::SquareMetres},
    {LandSurfaceAreaUnitCodes::Acres, LandSurfaceAreaUnitCodes::SquareFeet}};

// A rainfall record's A is kept in the project's intensity unit (mm/hr or in/hr) and the
// intensity i = A / (t + B)^C scales with it: the same rain in the other unit system is A scaled
// by 25.4. Says so in the log, one line.
void formUnitsConvertRainfall(UnitSystem from, UnitSystem to)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (from == to || !project)
        return;
    const QList<Data_Storm_IDFRecord *> records = project->stormManager()->listRecords_IDF();
    if (records.isEmpty())
        return;
    const bool toImperial = to == UnitSystems::Imperial;
    for (Data_Storm_IDFRecord *record : records)
        record->m_A = toImperial ? record->m_A / 25.4 : record->m_A * 25.4;
    qInfo().noquote() << QStringLiteral(
                             "Units: the coefficient A of %1 rainfall record(s) converted from %2 to %3; "
                             "the design storms are unchanged.")
                             .arg(records.size())
                             .arg(toImperial ? QStringLiteral("mm/hr") : QStringLiteral("in/hr"),
                                  toImperial ? QStringLiteral("in/hr") : QStringLiteral("mm/hr"));
}

} // namespace

Form_Units::Form_Units(bool setAsDefaultLocked, QWidget *parent)
    : QDialog(CALL_TRACE_INIT(parent)), ui(new Ui_Form_Units)
{
    ui->setupUi(this);
    FormFields::setUpDialog(this, QStringLiteral("Unit Selection"), true);
    ui->pushButton_Cancel->setFocus();

    const bool defaultsValid = UnitsManager::checkIfDefaultUnitsAreValid();
    ui->comboBox_UnitSystem->addItems({QStringLiteral("SI (Metric)"), QStringLiteral("US Customary")});

    if (ProgramManager::programState() == ProgramState::ProjectOpen) {
        selectUnits(Data_ProjectOptions::projectUnits_System(), Data_ProjectOptions::projectUnits_Flow(),
                    Data_ProjectOptions::projectUnits_LandSurfaceArea());
    } else {
        Maybe<UnitSystem> system = ConfigManager::getParam_DefaultUnitSystem();
        Maybe<FlowUnits> flow = ConfigManager::getParam_DefaultFlowUnits();
        Maybe<LandSurfaceAreaUnits> landArea = ConfigManager::getParam_DefaultLandSurfaceAreaUnits();
        // The check above completes the defaults; should the file still not give them (it cannot be
        // written), the lists stay on the metric system's units, and OK reports that the choice
        // could not be kept as the defaults.
        if (system.hasValue() && flow.hasValue() && landArea.hasValue())
            selectUnits(system.value(), flow.value(), landArea.value());
        else
            refreshWithNewUnitSystem(UnitSystems::Metric);
    }

    if (setAsDefaultLocked || !defaultsValid) {
        ui->checkBox_SetAsDefault->setChecked(true);
        ui->checkBox_SetAsDefault->setEnabled(false);
    }
}

Form_Units::~Form_Units()
{
    CALL_TRACE_GUARD();
    delete ui;
}

void Form_Units::refreshWithNewUnitSystem(UnitSystem system)
{
    CALL_TRACE_GUARD();
    ui->comboBox_Flow->clear();
    ui->comboBox_LandArea->clear();
    if (system == UnitSystems::Metric) {
        ui->comboBox_Flow->addItems({QStringLiteral("L/s"), QStringLiteral("cms")});
        ui->comboBox_LandArea->addItems({QStringLiteral("ha"), QStringLiteral("m\u00b2")});
    } else {
        ui->comboBox_Flow->addItems({QStringLiteral("cfs"), QStringLiteral("gpm")});
        ui->comboBox_LandArea->addItems({QStringLiteral("acre"), QStringLiteral("ft\u00b2")});
    }
}

void Form_Units::selectUnits(UnitSystem system, FlowUnits flow, LandSurfaceAreaUnits landArea)
{
    CALL_TRACE_GUARD();
    ui->comboBox_UnitSystem->setCurrentIndex(system == UnitSystems::Imperial ? 1 : 0);
    refreshWithNewUnitSystem(system == UnitSystems::Imperial ? UnitSystems::Imperial : UnitSystems::Metric);
    const bool flowSecond =
        flow == FlowUnitCodes::CubicMetresPerSecond || flow == FlowUnitCodes::GallonsPerMinute;
    ui->comboBox_Flow->setCurrentIndex(flowSecond ? 1 : 0);
    const bool landAreaSecond = landArea == LandSurfaceAreaUnitCodes::SquareMetres ||
                                landArea == LandSurfaceAreaUnitCodes::SquareFeet;
    ui->comboBox_LandArea->setCurrentIndex(landAreaSecond ? 1 : 0);
}

FlowUnits Form_Units::selectedFlowUnits() const
{
    CALL_TRACE_GUARD();
    const int system = ui->comboBox_UnitSystem->currentIndex() == 1 ? 1 : 0;
    return s_FormUnitsFlowCodes[system][ui->comboBox_Flow->currentIndex() == 1 ? 1 : 0];
}

LandSurfaceAreaUnits Form_Units::selectedLandAreaUnits() const
{
    CALL_TRACE_GUARD();
    const int system = ui->comboBox_UnitSystem->currentIndex() == 1 ? 1 : 0;
    return s_FormUnitsLandAreaCodes[system][ui->comboBox_LandArea->currentIndex() == 1 ? 1 : 0];
}

void Form_Units::on_comboBox_UnitSystem_activated(int index)
{
    CALL_TRACE_GUARD();
    refreshWithNewUnitSystem(index != 0 ? UnitSystems::Imperial : UnitSystems::Metric);
}

void Form_Units::on_pushButton_Ok_clicked()
{
    CALL_TRACE_GUARD();
    const UnitSystem system =
        ui->comboBox_UnitSystem->currentIndex() == 1 ? UnitSystems::Imperial : UnitSystems::Metric;
    if (ui->checkBox_SetAsDefault->isChecked()) {
        bool kept = ConfigManager::setParam_DefaultUnitSystem(system);
        kept = ConfigManager::setParam_DefaultFlowUnits(selectedFlowUnits()) && kept;
        kept = ConfigManager::setParam_DefaultLandSurfaceAreaUnits(selectedLandAreaUnits()) && kept;
        if (!kept)
            PopUpMessageManager::popup(
                QStringLiteral("Unit Selection"),
                QStringLiteral("The units could not be kept as the defaults for new projects: the "
                               "configuration file could not be written.\n\n") +
                    QDir::toNativeSeparators(FileLocationManager::configFilepath()),
                PopUpMessageManager::Warning, __FILE__, __LINE__);
    }
    const bool projectOpen = ProgramManager::programState() == ProgramState::ProjectOpen;
    if (projectOpen)
        formUnitsConvertRainfall(Data_ProjectOptions::projectUnits_System(), system);
    // Without a project these are the units of the one about to be made, which takes them even
    // when the configuration could not keep them.
    Data_ProjectOptions::s_ProjectUnits_System = system;
    Data_ProjectOptions::s_ProjectUnits_Flow = selectedFlowUnits();
    Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = selectedLandAreaUnits();
    if (projectOpen)
        FormFields::redesignProject();
    accept();
}

void Form_Units::on_pushButton_Cancel_clicked()
{
    CALL_TRACE_GUARD();
    reject();
}
