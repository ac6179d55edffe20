/*
 * Shows one flow input with an editable name and flow and the name of its outlet, which can only
 * be read. The refresh copies the stored values into the fields, and the two slots send edits back
 * through the command manager under the first selected ID. The flow slot also reads the stored
 * value back into its field, so the text there follows the data and not what was typed.
 */
#include "PropertiesPanel_FlowInput.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "DataGetter.h"
#include "PropertiesPanel.h"
#include "QLineEditWithUnits.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

PropertiesPanel_FlowInput::PropertiesPanel_FlowInput(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::FlowInput), parent),
      m_LineEdit_Name(new QLineEdit(this)),
      m_LineEdit_Flow(new QLineEditWithUnits(UnitRoles::Flow, RoundingModes::Nearest, true, false, this)),
      m_LineEdit_Outlet(new QLineEdit(this))
{
    setObjectName(QStringLiteral("PropertiesPanel_FlowInput"));
    m_LineEdit_Name->setObjectName(QStringLiteral("lineEdit_Name"));
    m_LineEdit_Flow->setObjectName(QStringLiteral("lineEdit_Flow"));
    m_LineEdit_Outlet->setObjectName(QStringLiteral("lineEdit_Outlet"));
    // The cast gives the braced list a single element type. With a mix of QLineEdit and
    // QLineEditWithUnits pointers the loop's list type could not be deduced and this would not
    // compile.
    for (QLineEdit *field : {m_LineEdit_Name, static_cast<QLineEdit *>(m_LineEdit_Flow), m_LineEdit_Outlet})
        setFixedWidthOf(field, PropertiesPanel::widthEntryWithoutLockButton());
    makeShownOnly(m_LineEdit_Outlet);
    m_FormLayout->addRow(newLabel(QStringLiteral("Name:"), true), m_LineEdit_Name);
    m_FormLayout->addRow(newLabel(QStringLiteral("Flow:"), false), m_LineEdit_Flow);
    m_FormLayout->addRow(newLabel(QStringLiteral("Outlet:"), false), m_LineEdit_Outlet);
    connect(m_LineEdit_Name, &QLineEdit::editingFinished, this,
            &PropertiesPanel_FlowInput::lineEdit_Name_EditingFinished);
    connect(m_LineEdit_Flow, &QLineEdit::editingFinished, this,
            &PropertiesPanel_FlowInput::lineEdit_Flow_EditingFinished);
}

void PropertiesPanel_FlowInput::refresh()
{
    CALL_TRACE_GUARD();
    reloadSelection();
    // Exactly one input must be selected. None or several hide the panel, so the slots work on the
    // same input that the fields show.
    if (m_ListComponentIDs.size() != 1) {
        hide();
        return;
    }
    Maybe<Data_Component_FlowInput *> input = DataGetter::Component::flowInput(firstID(), currentScenario());
    if (!input.hasValue()) {
        hide();
        return;
    }
    m_LineEdit_Name->setText(input.value()->name());
    m_LineEdit_Flow->setValue(input.value()->flow());
    const Data_Component *outlet = input.value()->outlet();
    // An input may have no outlet, and the null pointer is then shown as a fixed text instead of
    // being followed for a name.
    m_LineEdit_Outlet->setText(outlet ? outlet->name() : QStringLiteral("No outlet"));
}

void PropertiesPanel_FlowInput::lineEdit_Name_EditingFinished()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Component::name(firstID(), m_LineEdit_Name->text());
}

void PropertiesPanel_FlowInput::lineEdit_Flow_EditingFinished()
{
    CALL_TRACE_GUARD();
    // The field yields no value when its text cannot be used as one, and such an entry is skipped
    // like a negative flow. Zero is accepted.
    Maybe<double> flow = m_LineEdit_Flow->value();
    if (flow.hasValue() && flow.value() >= 0.0)
        CommandManager::Data::FlowInput::flow(firstID(), flow.value());
    // A rejected entry is replaced at once by the stored flow.
    Maybe<Data_Component_FlowInput *> input = DataGetter::Component::flowInput(firstID(), currentScenario());
    // The input is looked up after the command, so this shows what is stored now. With 2 stored,
    // typing -1 sends no command and the field goes back to 2.
    if (input.hasValue())
        m_LineEdit_Flow->setValue(input.value()->flow());
}
