/*
 * Shows how the selected conduit label is placed and turns a choice in its one combo into
 * commands. Refreshing reads the label into the combo, while activating an entry writes the choice
 * through CommandManager. Both directions rely on the order of the combo's entries: index 0 is
 * automatic and index 1 is manual.
 */
#include "PropertiesPanel_ConduitLabel.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/PlanManager.h"
#include "PropertiesPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

PropertiesPanel_ConduitLabel::PropertiesPanel_ConduitLabel(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::ConduitLabel), parent),
      m_ComboBox_PositionType(new QComboBox(this))
{
    setObjectName(QStringLiteral("PropertiesPanel_ConduitLabel"));
    m_ComboBox_PositionType->setObjectName(QStringLiteral("comboBox_PositionType"));
    m_ComboBox_PositionType->addItems({QStringLiteral("Automatic"), QStringLiteral("Manual")});
    setFixedWidthOf(m_ComboBox_PositionType, PropertiesPanel::widthEntryWithoutLockButton());
    // Shown while no entry is current: several labels are selected.
    m_ComboBox_PositionType->setPlaceholderText(QStringLiteral("Varies"));
    m_FormLayout->addRow(newLabel(QStringLiteral("Position:"), true), m_ComboBox_PositionType);

    // The activated signal comes from a user's choice and not from setCurrentIndex, so refresh can
    // set the combo without sending a command back.
    connect(m_ComboBox_PositionType, &QComboBox::activated, this,
            &PropertiesPanel_ConduitLabel::comboBox_PositionType_Activated);
}

void PropertiesPanel_ConduitLabel::refresh()
{
    CALL_TRACE_GUARD();
    reloadSelection();
    if (m_ListComponentIDs.isEmpty())
        return;
    // Never the placement of one label of several.
    if (m_ListComponentIDs.size() > 1) {
        m_ComboBox_PositionType->setCurrentIndex(-1);
        return;
    }
    // When the current scenario has no label under this ID, the combo keeps the entry it had.
    Maybe<Data_Component_ConduitLabel *> label = DataGetter::Component::conduitLabel(firstID(), currentScenario());
    if (!label.hasValue())
        return;
    m_ComboBox_PositionType->setCurrentIndex(
        label.value()->positionType() == ConduitLabelPositionTypes::Manual ? 1 : 0);
}

void PropertiesPanel_ConduitLabel::comboBox_PositionType_Activated(int index)
{
    CALL_TRACE_GUARD();
    const ComponentID id = firstID();
    if (index != 1) {
        CommandManager::Data::ConduitLabel::positionType(id, ConduitLabelPositionTypes::Automatic);
        return;
    }
    // The label stays where it is drawn: its drawn centre becomes the manual one.
    if (const auto *item = dynamic_cast<Plan_Component_ConduitLabel *>(PlanManager::getPlanComponent(id)))
        CommandManager::Data::ConduitLabel::relativePosition(id, item->mapToScene(item->boundingRect().center()));
    // Sent after the position, so the drawn centre is already stored when the label turns manual.
    // In the opposite order the label would be manual for a moment with its earlier centre.
    // Without a plan item for the ID, the type alone changes.
    CommandManager::Data::ConduitLabel::positionType(id, ConduitLabelPositionTypes::Manual);
}
