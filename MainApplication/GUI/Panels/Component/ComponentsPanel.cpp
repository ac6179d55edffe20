#include "ComponentsPanel.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Plan/Plan_Scene.h"
#include "ProgramManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

ComponentsPanel::ComponentsPanel(QWidget *parent)
    : QWidget(CALL_TRACE_INIT(parent)), m_Layout(new QVBoxLayout(this)), m_UndoRedoLayout(new QHBoxLayout()),
      m_CustomNodeTypeLayout(new QVBoxLayout()), m_UndoButton(new QPushButton(QStringLiteral("Undo"), this)),
      m_RedoButton(new QPushButton(QStringLiteral("Redo"), this)),
      m_NodesLabel(new QLabel(QStringLiteral("Nodes:"), this))
{
    CALL_TRACE_GUARD();
    setObjectName(QStringLiteral("ComponentsPanel"));
    setMinimumWidth(160);
    m_Layout->setAlignment(Qt::AlignTop);
    m_UndoButton->setToolTip(QStringLiteral("Hotkey: Ctrl+Z"));
    m_RedoButton->setToolTip(QStringLiteral("Hotkey: Ctrl+Y"));
    m_UndoButton->setMaximumWidth(50);
    m_RedoButton->setMaximumWidth(50);
    m_UndoRedoLayout->addWidget(m_UndoButton);
    m_UndoRedoLayout->addWidget(m_RedoButton);
    m_Layout->addLayout(m_UndoRedoLayout);
    m_NodesLabel->setStyleSheet(QStringLiteral("font-weight: bold"));
    m_Layout->addWidget(m_NodesLabel);
    m_Layout->addLayout(m_CustomNodeTypeLayout);
    connect(m_UndoButton, &QPushButton::clicked, this, &ComponentsPanel::pushButton_Undo_Clicked);
    connect(m_RedoButton, &QPushButton::clicked, this, &ComponentsPanel::pushButton_Redo_Clicked);
}

void ComponentsPanel::pushButton_Undo_Clicked()
{
    CALL_TRACE_GUARD();
    // A grip or drawing tool held on the plan may lose its item to the step.
    Plan_Scene::returnToDefaultState();
    CommandManager::undoCommand();
}

void ComponentsPanel::pushButton_Redo_Clicked()
{
    CALL_TRACE_GUARD();
    // A grip or drawing tool held on the plan may lose its item to the step.
    Plan_Scene::returnToDefaultState();
    CommandManager::redoCommand();
}

void ComponentsPanel::refresh()
{
    CALL_TRACE_GUARD();
    m_UndoButton->setEnabled(CommandManager::canUndo());
    m_RedoButton->setEnabled(CommandManager::canRedo());
    update();
}

void ComponentsPanel::refreshCustomNodeTypeButtons()
{
    CALL_TRACE_GUARD();
    for (QPushButton *button : std::as_const(m_CustomNodeTypeButtons)) {
        m_CustomNodeTypeLayout->removeWidget(button);
        button->disconnect();
        delete button;
    }
    m_CustomNodeTypeButtons.clear();
    if (ProgramManager::programState() == ProgramState::ProjectOpen && ProgramManager::activeProject()) {
        for (const Data_CustomNodeType &type :
             ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes) {
            auto *button = new QPushButton(type.shortName(), this);
            m_CustomNodeTypeLayout->addWidget(button);
            m_CustomNodeTypeButtons.append(button);
        }
    }
    // The layout places the new buttons at the next resize.
    resize(width() - 1, height());
    update();
}

QList<QPushButton *> ComponentsPanel::customNodeTypeButtons() const
{
    CALL_TRACE_GUARD();
    return m_CustomNodeTypeButtons;
}

QPushButton *ComponentsPanel::undoButton() const
{
    CALL_TRACE_GUARD();
    return m_UndoButton;
}

QPushButton *ComponentsPanel::redoButton() const
{
    CALL_TRACE_GUARD();
    return m_RedoButton;
}

void ComponentsPanel::paintEvent(QPaintEvent *event)
{
    CALL_TRACE_GUARD();
    QWidget::paintEvent(event);
    if (ProgramManager::programState() != ProgramState::ProjectOpen || !ProgramManager::activeProject())
        return;
    QPainter painter(this);
    painter.setPen(QColor(100, 100, 100));
    QFont letters = painter.font();
    letters.setPixelSize(9);
    painter.setFont(letters);
    const QList<Data_CustomNodeType> &types = ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes;
    for (qsizetype i = 0; i < m_CustomNodeTypeButtons.size() && i < types.size(); ++i)
        if (!types.at(i).hotkey().isEmpty())
            painter.drawText(QPointF(0.0, m_CustomNodeTypeButtons.at(i)->geometry().top() + 16), types.at(i).hotkey());
}
