#include "ComponentsPanel.h"

#include "CallTraceGuard.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "ProgramManager.h"

#include <QPushButton>
#include <QVBoxLayout>

ComponentsPanel::ComponentsPanel(QWidget *parent)
    : QWidget(CALL_TRACE_INIT(parent)), m_Layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ComponentsPanel"));
    setMinimumWidth(160);
    m_Layout->addStretch(1);
}

void ComponentsPanel::refreshCustomNodeTypeButtons()
{
    CALL_TRACE_GUARD();
    for (QPushButton *button : std::as_const(m_CustomNodeTypeButtons))
        delete button;
    m_CustomNodeTypeButtons.clear();
    if (ProgramManager::programState() != ProgramState::ProjectOpen || !ProgramManager::activeProject())
        return;
    for (const Data_CustomNodeType &type :
         ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes) {
        auto *button = new QPushButton(type.shortName(), this);
        m_Layout->insertWidget(m_CustomNodeTypeButtons.size(), button);
        m_CustomNodeTypeButtons.append(button);
    }
}

QList<QPushButton *> ComponentsPanel::customNodeTypeButtons() const
{
    CALL_TRACE_GUARD();
    return m_CustomNodeTypeButtons;
}
