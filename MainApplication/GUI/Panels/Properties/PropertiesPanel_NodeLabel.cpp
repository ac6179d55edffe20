/*
 * Edits how a node label is placed on the plan, through one combo for automatic or manual
 * placement and one for the direction. The two depend on each other: manual placement shows "-" as
 * its direction, and choosing a direction brings a manual label back to automatic. refresh() maps
 * the stored state to combo rows, and the two slots map rows back to commands, so the order of the
 * entries is part of the logic.
 */
#include "PropertiesPanel_NodeLabel.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/PlanManager.h"
#include "PropertiesPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

PropertiesPanel_NodeLabel::PropertiesPanel_NodeLabel(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::NodeLabel), parent),
      m_ComboBox_PositionType(new QComboBox(this)), m_ComboBox_AutomaticPositionAlignment(new QComboBox(this))
{
    setObjectName(QStringLiteral("PropertiesPanel_NodeLabel"));
    m_ComboBox_PositionType->setObjectName(QStringLiteral("comboBox_PositionType"));
    m_ComboBox_PositionType->addItems({QStringLiteral("Automatic"), QStringLiteral("Manual")});
    m_ComboBox_AutomaticPositionAlignment->setObjectName(QStringLiteral("comboBox_AutomaticPositionAlignment"));
    // "-" takes row 0, so each direction sits one row above its enum value. refresh() adds 1 and
    // the slot subtracts 1; a new entry must keep both in step.
    m_ComboBox_AutomaticPositionAlignment->addItems(
        {QStringLiteral("-"), QStringLiteral("Top-Left"), QStringLiteral("Top"), QStringLiteral("Top-Right"),
         QStringLiteral("Right"), QStringLiteral("Bottom-Right"), QStringLiteral("Bottom"),
         QStringLiteral("Bottom-Left"), QStringLiteral("Left")});
    for (QComboBox *combo : {m_ComboBox_PositionType, m_ComboBox_AutomaticPositionAlignment}) {
        setFixedWidthOf(combo, PropertiesPanel::widthEntryWithoutLockButton());
        // Shown while no entry is current: several labels are selected.
        combo->setPlaceholderText(QStringLiteral("Varies"));
    }
    m_FormLayout->addRow(newLabel(QStringLiteral("Position:"), true), m_ComboBox_PositionType);
    m_FormLayout->addRow(newLabel(QStringLiteral("Alignment:"), true), m_ComboBox_AutomaticPositionAlignment);

    connect(m_ComboBox_PositionType, &QComboBox::activated, this,
            &PropertiesPanel_NodeLabel::comboBox_PositionType_Activated);
    connect(m_ComboBox_AutomaticPositionAlignment, &QComboBox::activated, this,
            &PropertiesPanel_NodeLabel::comboBox_AutomaticPositionAlignment_Activated);
}

void PropertiesPanel_NodeLabel::refresh()
{
    CALL_TRACE_GUARD();
    reloadSelection();
    if (m_ListComponentIDs.isEmpty())
        return;
    // Never the placement of one label of several.
    if (m_ListComponentIDs.size() > 1) {
        // Row -1 means no current entry, which lets the placeholder text appear. No activated
        // signal follows, so nothing is written to the labels.
        m_ComboBox_PositionType->setCurrentIndex(-1);
        m_ComboBox_AutomaticPositionAlignment->setCurrentIndex(-1);
        return;
    }
    Maybe<Data_Component_NodeLabel *> label = DataGetter::Component::nodeLabel(firstID(), currentScenario());
    if (!label.hasValue())
        return;
    const bool manual = label.value()->positionType() == NodeLabelPositionTypes::Manual;
    m_ComboBox_PositionType->setCurrentIndex(manual ? 1 : 0);
    // Alignment value 0 selects row 1, "Top-Left", and value 7 selects row 8, "Left".
    m_ComboBox_AutomaticPositionAlignment->setCurrentIndex(
        manual ? 0 : int(label.value()->automaticPositionAlignment()) + 1);
}

void PropertiesPanel_NodeLabel::comboBox_PositionType_Activated(int index)
{
    CALL_TRACE_GUARD();
    const ComponentID id = firstID();
    // Row 1 is "Manual"; any other row means automatic placement.
    if (index != 1) {
        CommandManager::Data::NodeLabel::positionType(id, NodeLabelPositionTypes::Automatic);
        return;
    }
    // The label stays where it is drawn: its drawn centre becomes the manual one.
    if (const auto *item = dynamic_cast<Plan_Component_NodeLabel *>(PlanManager::getPlanComponent(id)))
        CommandManager::Data::NodeLabel::relativePosition(id, item->mapToScene(item->boundingRect().center()));
    CommandManager::Data::NodeLabel::positionType(id, NodeLabelPositionTypes::Manual);
}

void PropertiesPanel_NodeLabel::comboBox_AutomaticPositionAlignment_Activated(int index)
{
    CALL_TRACE_GUARD();
    // "-" is not a direction. Choosing it changes no data, and refresh() sets the combo back to
    // the row that fits the label.
    if (index < 1) {
        refresh();
        return;
    }
    const ComponentID id = firstID();
    Maybe<Data_Component_NodeLabel *> label = DataGetter::Component::nodeLabel(id, currentScenario());
    if (!label.hasValue())
        return;
    // A manual label first returns to automatic placement: one choice, one undo step.
    const bool manual = label.value()->positionType() == NodeLabelPositionTypes::Manual;
    if (manual)
        CommandManager::startCommandSeries(QStringLiteral("Node label alignment"));
    CommandManager::Data::NodeLabel::automaticPositionAlignment(id, NodeLabelAutomaticPositionAlignment(index - 1));
    // The same flag guards start and end, so a series that was opened is closed again and an
    // automatic label, which needs one command only, opens none.
    if (manual)
        CommandManager::endCommandSeries();
}
