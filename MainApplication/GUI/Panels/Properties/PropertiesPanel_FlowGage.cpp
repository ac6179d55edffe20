/*
 * Builds a form of four text fields for flow gauges and fills it from the current selection. The
 * refresh reloads the selected IDs first, then either marks the fields as varying or looks the one
 * gauge up in the current scenario and shows its name and peak flows. Only the name travels the
 * other way: finishing an edit sends the text to the command manager under the first selected ID.
 */
#include "PropertiesPanel_FlowGage.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "DataGetter.h"
#include "PropertiesPanel.h"
#include "Results/ResultsManager.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

// The fields are created with the panel as parent, so Qt deletes them together with it and no
// destructor is needed.
PropertiesPanel_FlowGage::PropertiesPanel_FlowGage(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::FlowGage), parent),
      m_LineEdit_Name(new QLineEdit(this)), m_LineEdit_DesignSheet(new QLineEdit(this)),
      m_LineEdit_Unmitigated(new QLineEdit(this)), m_LineEdit_Mitigated(new QLineEdit(this))
{
    setObjectName(QStringLiteral("PropertiesPanel_FlowGage"));
    m_LineEdit_Name->setObjectName(QStringLiteral("lineEdit_Name"));
    m_LineEdit_DesignSheet->setObjectName(QStringLiteral("lineEdit_DesignSheet"));
    m_LineEdit_Unmitigated->setObjectName(QStringLiteral("lineEdit_Unmitigated"));
    m_LineEdit_Mitigated->setObjectName(QStringLiteral("lineEdit_Mitigated"));
    for (QLineEdit *field :
         {m_LineEdit_Name, m_LineEdit_DesignSheet, m_LineEdit_Unmitigated, m_LineEdit_Mitigated})
        setFixedWidthOf(field, PropertiesPanel::widthEntryWithoutLockButton());
    for (QLineEdit *field : {m_LineEdit_DesignSheet, m_LineEdit_Unmitigated, m_LineEdit_Mitigated})
        makeShownOnly(field);
    m_FormLayout->addRow(newLabel(QStringLiteral("Name:"), true), m_LineEdit_Name);
    m_FormLayout->addRow(newLabel(QStringLiteral("Peak Flows:"), true));
    m_FormLayout->addRow(newLabel(QStringLiteral("Design Sheet:"), true), m_LineEdit_DesignSheet);
    m_FormLayout->addRow(newLabel(QStringLiteral("Unmitigated:"), true), m_LineEdit_Unmitigated);
    m_FormLayout->addRow(newLabel(QStringLiteral("Mitigated:"), true), m_LineEdit_Mitigated);
    connect(m_LineEdit_Name, &QLineEdit::editingFinished, this,
            &PropertiesPanel_FlowGage::lineEdit_Name_EditingFinished);
}

void PropertiesPanel_FlowGage::refresh()
{
    // The selection must be reloaded before anything else, since both the count checks and the ID
    // used for the lookup depend on it. An empty selection returns early and leaves the field
    // texts as they were.
    CALL_TRACE_GUARD();
    reloadSelection();
    if (m_ListComponentIDs.isEmpty())
        return;
    if (m_ListComponentIDs.size() > 1) {
        for (QLineEdit *field :
             {m_LineEdit_Name, m_LineEdit_DesignSheet, m_LineEdit_Unmitigated, m_LineEdit_Mitigated})
            showVaries(field);
        return;
    }
    Data_Scenario *scenario = currentScenario();
    Maybe<Data_Component_FlowGage *> gage = DataGetter::Component::flowGage(firstID(), scenario);
    // An ID that has no gauge in the current scenario hides the panel, so the fields never show
    // another gauge's values as if they were its own.
    if (!gage.hasValue()) {
        hide();
        return;
    }
    // Editing is switched on again for a single gauge, because the name slot ignores a read-only
    // field.
    m_LineEdit_Name->setReadOnly(false);
    m_LineEdit_Name->setPalette(QPalette());
    m_LineEdit_Name->setText(gage.value()->name());
    // The gauges are compared in m3/s everywhere, as the flow gauges window lists them.
    m_LineEdit_DesignSheet->setText(QString::number(
        ResultsManager::getResult_Rational_DesignSheetPeakFlowToFlowGage(gage.value()), 'f', 3));
    // Three fixed decimals are shown, so 0.12345 reads 0.123 and 1.5 reads 1.500.
    m_LineEdit_Unmitigated->setText(QString::number(
        ResultsManager::getResult_Rational_UnmitigatedPeakFlowToFlowGage(scenario, gage.value()), 'f', 3));
    // No mitigated flow at a gauge is computed.
    m_LineEdit_Mitigated->clear();
}

void PropertiesPanel_FlowGage::lineEdit_Name_EditingFinished()
{
    CALL_TRACE_GUARD();
    // A read-only field can still finish editing by losing focus. Without this check the
    // placeholder shown for several gauges could be stored as the name of the first one.
    if (m_LineEdit_Name->isReadOnly())
        return;
    CommandManager::Data::Component::name(firstID(), m_LineEdit_Name->text());
}
