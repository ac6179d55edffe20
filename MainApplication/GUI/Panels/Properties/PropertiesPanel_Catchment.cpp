/*
 * Shows the stored values of one catchment in form rows and turns what the user enters into
 * commands on its ID. Data reaches the screen through refresh(), which looks the catchment up
 * again, hides the panel if there is not exactly one, settles which fields accept typing and then
 * writes values and colours. The slots run the other way: they read a field, check it and hand an
 * accepted value to CommandManager. The three number slots end in refresh(), so a field falls back
 * to the stored value when its entry was refused.
 */
#include "PropertiesPanel_Catchment.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Data_LayerRules.h"
#include "DataGetter.h"
#include "GUI/Forms/Form_CatchmentLandUseEditor.h"
#include "PropertiesPanel.h"
#include "QLineEditWithUnits.h"
#include "Results/ResultsManager.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

// Creates the widgets, stacks the rows in addRow order and connects the signals last, so none of
// the set-up steps can run a slot.
PropertiesPanel_Catchment::PropertiesPanel_Catchment(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::Catchment), parent),
      m_LineEdit_Name(new QLineEdit(this)),
      m_LineEdit_Area(newField(QStringLiteral("lineEdit_Area"), UnitRoles::LandArea)),
      m_LineEdit_RunoffCoef(newField(QStringLiteral("lineEdit_RunoffCoef"), UnitRoles::Coefficient3Decimals)),
      m_LineEdit_TimeOfConc(newField(QStringLiteral("lineEdit_TimeOfConc"), UnitRoles::Time)),
      m_LineEdit_Outlet(new QLineEdit(this)),
      m_LineEdit_PeakFlow(newField(QStringLiteral("lineEdit_PeakFlow"), UnitRoles::Flow)),
      m_CheckBox_LandUseToggle(new QCheckBox(QStringLiteral("Set Area/Runoff Coef. Manually"), this)),
      m_PushButton_Table(new QPushButton(QStringLiteral("Edit Land Use Table"), this))
{
    setObjectName(QStringLiteral("PropertiesPanel_Catchment"));
    m_LineEdit_Name->setObjectName(QStringLiteral("lineEdit_Name"));
    m_LineEdit_Outlet->setObjectName(QStringLiteral("lineEdit_Outlet"));
    // These two are plain line edits that do not come from newField(), so they get their names and
    // width here.
    for (QLineEdit *field : {m_LineEdit_Name, m_LineEdit_Outlet})
        setFixedWidthOf(field, PropertiesPanel::widthEntryWithoutLockButton());
    m_CheckBox_LandUseToggle->setObjectName(QStringLiteral("checkBox_LandUseToggle"));
    m_PushButton_Table->setObjectName(QStringLiteral("pushButton_Table"));
    // Outlet and peak flow are read from the data and the results; no slot listens to them.
    makeShownOnly(m_LineEdit_Outlet);
    makeShownOnly(m_LineEdit_PeakFlow);

    m_FormLayout->addRow(newLabel(QStringLiteral("Name:"), true), m_LineEdit_Name);
    m_FormLayout->addRow(newLabel(QStringLiteral("Area:"), false), m_LineEdit_Area);
    m_FormLayout->addRow(newLabel(QStringLiteral("Runoff Coef.:"), false), m_LineEdit_RunoffCoef);
    m_FormLayout->addRow(newLabel(QStringLiteral("Time of Conc.:"), false), m_LineEdit_TimeOfConc);
    m_FormLayout->addRow(newLabel(QStringLiteral("Outlet:"), false), m_LineEdit_Outlet);
    m_FormLayout->addRow(newLabel(QStringLiteral("Peak Flow:"), false), m_LineEdit_PeakFlow);
    // Below the rows, across the whole width.
    m_FormLayout->addRow(m_CheckBox_LandUseToggle);
    m_FormLayout->addRow(m_PushButton_Table);

    using Panel = PropertiesPanel_Catchment;
    connect(m_LineEdit_Name, &QLineEdit::editingFinished, this, &Panel::lineEdit_Name_EditingFinished);
    connect(m_LineEdit_Area, &QLineEdit::editingFinished, this, &Panel::lineEdit_Area_EditingFinished);
    connect(m_LineEdit_RunoffCoef, &QLineEdit::editingFinished, this,
            &Panel::lineEdit_RunoffCoef_EditingFinished);
    connect(m_LineEdit_TimeOfConc, &QLineEdit::editingFinished, this,
            &Panel::lineEdit_TimeOfConc_EditingFinished);
    // toggled also fires when code changes the box, which is why refresh() blocks the signal
    // around setChecked.
    connect(m_CheckBox_LandUseToggle, &QCheckBox::toggled, this, &Panel::checkBox_LandUseToggle_Toggled);
    connect(m_PushButton_Table, &QPushButton::clicked, this, &Panel::pushButton_Table_Clicked);
}

// Runs inside the constructor's initializer list. The base class is complete by then, so the field
// can take this panel as its parent, but members declared later are not set yet and must not be
// used here.
QLineEditWithUnits *PropertiesPanel_Catchment::newField(const QString &objectName, UnitRole role)
{
    CALL_TRACE_GUARD();
    auto *field = new QLineEditWithUnits(role, RoundingModes::Nearest, true, false, this);
    field->setObjectName(objectName);
    setFixedWidthOf(field, PropertiesPanel::widthEntryWithoutLockButton());
    return field;
}

Data_Component_Catchment *PropertiesPanel_Catchment::catchment() const
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> found = DataGetter::Component::catchment(firstID(), currentScenario());
    return found.hasValue() ? found.value() : nullptr;
}

void PropertiesPanel_Catchment::refresh()
{
    CALL_TRACE_GUARD();
    // Comes before the ID list is read. With nothing selected the fields keep what they showed.
    reloadSelection();
    if (m_ListComponentIDs.isEmpty())
        return;
    // Both fields start out closed; only a single catchment in manual mode opens them again
    // further down.
    setEditable(m_LineEdit_Area, false);
    setEditable(m_LineEdit_RunoffCoef, false);
    // A multiple selection shows no catchment fields; neither does a catchment no longer there.
    const Data_Component_Catchment *catchment = m_ListComponentIDs.size() == 1 ? this->catchment() : nullptr;
    if (!catchment) {
        hide();
        return;
    }

    setEditable(m_LineEdit_Name, true);
    m_LineEdit_Name->setText(catchment->name());
    const bool manual = catchment->flag_AreaAndRunoffCoefSetManually();
    {
        // Showing the stored mode is no edit.
        const QSignalBlocker blocker(m_CheckBox_LandUseToggle);
        m_CheckBox_LandUseToggle->setChecked(manual);
    }
    // Exactly one way of setting area and coefficient is open: manual mode frees the two fields
    // and disables the table button, the other mode does the reverse.
    setEditable(m_LineEdit_Area, manual);
    setEditable(m_LineEdit_RunoffCoef, manual);
    m_PushButton_Table->setEnabled(!manual);

    const QPalette issue = issuePalette();
    m_LineEdit_Area->setValue(catchment->area());
    // The comparison includes the limit itself. The colour is applied after setEditable and
    // setValue, so neither can paint over it.
    if (catchment->area() <= Data_LayerRules::catchment_InvalidArea())
        m_LineEdit_Area->setPalette(issue);
    m_LineEdit_RunoffCoef->setValue(catchment->runoffCoef_Raw());
    if (!Data_LayerRules::catchment_CheckIfOk_RunoffCoef(catchment->runoffCoef_Raw()))
        m_LineEdit_RunoffCoef->setPalette(issue);
    m_LineEdit_TimeOfConc->setValue(catchment->timeOfConcentration());
    // This field does not pass through setEditable here, so the default palette is set explicitly;
    // otherwise the red of a previously shown catchment would stay.
    m_LineEdit_TimeOfConc->setPalette(
        catchment->timeOfConcentration() <= Data_LayerRules::catchment_InvalidTimeOfConc() ? issue
                                                                                           : QPalette());

    const Data_Component *outlet = catchment->outlet();
    m_LineEdit_Outlet->setText(outlet ? outlet->name() : QStringLiteral("No outlet"));
    m_LineEdit_PeakFlow->setValue(ResultsManager::getResult_Rational_CatchmentPeakFlow(catchment));
}

void PropertiesPanel_Catchment::lineEdit_Name_EditingFinished()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Component::name(firstID(), m_LineEdit_Name->text());
}

// Sends the area only if the text gives a value, the value is not negative, the catchment still
// exists and the field differs from what it shows for the stored area. Zero passes the range
// check.
void PropertiesPanel_Catchment::lineEdit_Area_EditingFinished()
{
    CALL_TRACE_GUARD();
    Maybe<double> area = m_LineEdit_Area->value();
    const Data_Component_Catchment *catchment = this->catchment();
    // Leaving the field as it shows the area keeps the area's own decimals.
    if (area.hasValue() && area.value() >= 0.0 && catchment && !m_LineEdit_Area->showsAsIs(catchment->area()))
        CommandManager::Data::Catchment::area(firstID(), area.value());
    // A rejected entry is replaced by the stored value.
    refresh();
}

void PropertiesPanel_Catchment::lineEdit_RunoffCoef_EditingFinished()
{
    CALL_TRACE_GUARD();
    Maybe<double> runoffCoef = m_LineEdit_RunoffCoef->value();
    // The same rule colours the stored coefficient in refresh(), so a coefficient typed here is
    // never stored and then shown as an issue by that rule.
    if (runoffCoef.hasValue() && Data_LayerRules::catchment_CheckIfOk_RunoffCoef(runoffCoef.value()))
        CommandManager::Data::Catchment::runoffCoef(firstID(), runoffCoef.value());
    refresh();
}

void PropertiesPanel_Catchment::lineEdit_TimeOfConc_EditingFinished()
{
    CALL_TRACE_GUARD();
    Maybe<double> timeOfConc = m_LineEdit_TimeOfConc->value();
    // Zero is refused here, unlike in the area field.
    if (timeOfConc.hasValue() && timeOfConc.value() > 0.0)
        CommandManager::Data::Catchment::timeOfConc(firstID(), timeOfConc.value());
    refresh();
}

// Reached by user clicks only, as refresh() blocks the signal when it sets the box to the stored
// mode.
void PropertiesPanel_Catchment::checkBox_LandUseToggle_Toggled(bool checked)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Catchment::flagAreaAndRunoffCoefSetManually(firstID(), checked);
}

// The button is enabled only while the catchment is not in manual mode; the editor works on the
// catchment's ID, not on values held by this panel.
void PropertiesPanel_Catchment::pushButton_Table_Clicked()
{
    CALL_TRACE_GUARD();
    Form_CatchmentLandUseEditor::editCatchment(firstID(), this);
}
