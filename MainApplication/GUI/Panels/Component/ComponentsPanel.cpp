/*
 * Builds the column of buttons that start the drawing tools on the plan, and keeps it in step with
 * the program. A click hands over to Plan_ComponentPreviewManager, which owns the tool's state;
 * the panel keeps no tool state of its own and finds the button to highlight by asking which
 * preview item is visible. The fixed buttons are made once in the constructor, while the custom
 * node type buttons are deleted and rebuilt from the open project's catalog. Their position in the
 * list is the node type's index, which clicks, highlighting and hotkey painting rely on. An event
 * filter on the buttons repaints the hotkey letters when the layout moves them.
 */
#include "ComponentsPanel.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "GUI/GuiManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"
#include "SelectionManager.h"

#include <QDebug>
#include <QEvent>
#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// The labels and tool buttons that start as null are made in the body by addGroupLabel() and
// addToolButton(). Both append to m_Layout, so the order of the calls is the order from top to
// bottom in the panel.
ComponentsPanel::ComponentsPanel(QWidget *parent)
    : QWidget(CALL_TRACE_INIT(parent)), m_Layout(new QVBoxLayout(this)), m_UndoRedoLayout(new QHBoxLayout()),
      m_CustomNodeTypeLayout(new QVBoxLayout()), m_UndoButton(new QPushButton(QStringLiteral("Undo"), this)),
      m_RedoButton(new QPushButton(QStringLiteral("Redo"), this)),
      m_NodesLabel(new QLabel(QStringLiteral("Nodes:"), this)), m_FlowLinksLabel(nullptr),
      m_PipeButton(nullptr), m_LinkButton(nullptr), m_FlowInputsLabel(nullptr),
      m_StormCatchmentButton(nullptr), m_ConstantFlowButton(nullptr), m_QuantityControlLabel(nullptr),
      m_ControlDeviceButton(nullptr), m_StorageButton(nullptr)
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
    // Still empty here: it holds the place between the "Nodes:" heading and "Flow Links:", so that
    // refreshCustomNodeTypeButtons() can add and remove buttons later without disturbing the rest
    // of the column.
    m_Layout->addLayout(m_CustomNodeTypeLayout);
    m_FlowLinksLabel = addGroupLabel(QStringLiteral("Flow Links:"));
    m_PipeButton =
        addToolButton(QStringLiteral("pushButton_Conduit_Pipe"), QStringLiteral("Pipe"), QStringLiteral("P"));
    m_LinkButton =
        addToolButton(QStringLiteral("pushButton_Conduit_Link"), QStringLiteral("Link"), QStringLiteral("L"));
    m_FlowInputsLabel = addGroupLabel(QStringLiteral("Flow Inputs:"));
    m_StormCatchmentButton = addToolButton(QStringLiteral("pushButton_FlowInput_StormCatchment"),
                                           QStringLiteral("Storm Catchment"), QStringLiteral("R"));
    m_ConstantFlowButton = addToolButton(QStringLiteral("pushButton_FlowInput_FlowInput"),
                                         QStringLiteral("Constant Flow"), QStringLiteral("F"));
    m_QuantityControlLabel = addGroupLabel(QStringLiteral("Quantity Control:"));
    m_ControlDeviceButton = addToolButton(QStringLiteral("pushButton_ControlDevice"),
                                          QStringLiteral("Control Device"), QStringLiteral("O"));
    m_StorageButton = addToolButton(QStringLiteral("pushButton_StorageArea"), QStringLiteral("Storage"),
                                    QStringLiteral("S"));
    // The tool buttons share one width: 110 pixels, or what the longest text needs in the font at hand.
    int toolWidth = 110;
    // Two passes are needed because the common width is known only after the last button is
    // measured. If the widest hint is 124, all get 124; if it is 96, the 110 stands.
    for (const QPair<QPushButton *, QString> &tool : std::as_const(m_ToolButtons))
        toolWidth = std::max(toolWidth, tool.first->sizeHint().width());
    // The limit keeps the buttons from filling the panel, which leaves room at the left for the
    // letters. At the minimum panel width of 160, a button of 110 leaves 50 pixels beside it.
    for (const QPair<QPushButton *, QString> &tool : std::as_const(m_ToolButtons))
        tool.first->setMaximumWidth(toolWidth);
    connect(m_UndoButton, &QPushButton::clicked, this, &ComponentsPanel::pushButton_Undo_Clicked);
    connect(m_RedoButton, &QPushButton::clicked, this, &ComponentsPanel::pushButton_Redo_Clicked);
    connect(m_PipeButton, &QPushButton::clicked, this, &ComponentsPanel::pushButton_Conduit_Pipe_Clicked);
    connect(m_LinkButton, &QPushButton::clicked, this, &ComponentsPanel::pushButton_Conduit_Link_Clicked);
    connect(m_StormCatchmentButton, &QPushButton::clicked, this,
            &ComponentsPanel::pushButton_FlowInput_StormCatchment_Clicked);
    connect(m_ConstantFlowButton, &QPushButton::clicked, this,
            &ComponentsPanel::pushButton_FlowInput_FlowInput_Clicked);
    connect(m_ControlDeviceButton, &QPushButton::clicked, this,
            &ComponentsPanel::pushButton_ControlDevice_Clicked);
    connect(m_StorageButton, &QPushButton::clicked, this, &ComponentsPanel::pushButton_StorageArea_Clicked);
}

// Appends a bold heading below whatever m_Layout already holds. The label is a child of the panel,
// which deletes it.
QLabel *ComponentsPanel::addGroupLabel(const QString &text)
{
    CALL_TRACE_GUARD();
    auto *label = new QLabel(text, this);
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    m_Layout->addWidget(label);
    return label;
}

// Makes a button and records it with its letter in m_ToolButtons, the list from which the common
// width is taken and the letters are painted. The hotkey is only shown here, in the tooltip and
// the margin; no key is bound to the button. "Pipe" with "P" gives a tooltip of two lines, "Add
// Pipe" and "Hotkey: P".
QPushButton *ComponentsPanel::addToolButton(const QString &objectName, const QString &text,
                                            const QString &hotkey)
{
    CALL_TRACE_GUARD();
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setToolTip(QStringLiteral("Add %1\nHotkey: %2").arg(text, hotkey));
    m_Layout->addWidget(button);
    m_ToolButtons.append({button, hotkey});
    // Without the filter the panel would not hear of the button being moved, and its letter could
    // stay painted at the old place.
    button->installEventFilter(this);
    return button;
}

// The click leaves the keyboard focus on the button, so each tool slot ends with this call.
// Without a current view, nothing happens.
void ComponentsPanel::focusPlan()
{
    CALL_TRACE_GUARD();
    if (Plan_View *view = PlanManager::currentView())
        view->setFocus(Qt::OtherFocusReason);
}

// The fixed tool slots share one order: the selection is cleared, the preview of the new item is
// started, and the focus goes to the plan last.
void ComponentsPanel::pushButton_Conduit_Pipe_Clicked()
{
    CALL_TRACE_GUARD();
    SelectionManager::clearSelection();
    Plan_ComponentPreviewManager::previewNew_Conduit();
    focusPlan();
}

void ComponentsPanel::pushButton_Conduit_Link_Clicked()
{
    CALL_TRACE_GUARD();
    SelectionManager::clearSelection();
    Plan_ComponentPreviewManager::previewNew_FlowLink();
    focusPlan();
}

void ComponentsPanel::pushButton_FlowInput_StormCatchment_Clicked()
{
    CALL_TRACE_GUARD();
    SelectionManager::clearSelection();
    Plan_ComponentPreviewManager::previewNew_Catchment();
    focusPlan();
}

void ComponentsPanel::pushButton_FlowInput_FlowInput_Clicked()
{
    CALL_TRACE_GUARD();
    SelectionManager::clearSelection();
    Plan_ComponentPreviewManager::previewNew_FlowInput();
    focusPlan();
}

void ComponentsPanel::pushButton_ControlDevice_Clicked()
{
    CALL_TRACE_GUARD();
    SelectionManager::clearSelection();
    Plan_ComponentPreviewManager::previewNew_ControlDevice();
    focusPlan();
}

void ComponentsPanel::pushButton_StorageArea_Clicked()
{
    CALL_TRACE_GUARD();
    SelectionManager::clearSelection();
    Plan_ComponentPreviewManager::previewNew_StorageArea();
    focusPlan();
}

// One slot serves all custom node type buttons and tells them apart by sender(), so it works only
// when called through a button's signal. A direct call finds no button, gets index -1 and returns.
void ComponentsPanel::pushButton_CustomNodeType_Clicked()
{
    CALL_TRACE_GUARD();
    const qsizetype index = m_CustomNodeTypeButtons.indexOf(qobject_cast<QPushButton *>(sender()));
    if (index < 0)
        return;
    qDebug().noquote() << "Clicked button:" << m_CustomNodeTypeButtons.at(index)->text();
    // The button's position is passed as the node type's index. This holds because
    // refreshCustomNodeTypeButtons() adds the buttons in catalog order: the third button starts
    // type 2.
    Plan_ComponentPreviewManager::previewNew_Node(int(index));
    focusPlan();
}

// Derives the tool in use from the visible preview items, tested in a fixed order in which the
// first match wins. Returns null when none of them is shown, which highlightActivePreviewButton()
// takes as no tool in use.
QPushButton *ComponentsPanel::activePreviewButton() const
{
    CALL_TRACE_GUARD();
    using namespace Plan_ComponentPreviewManager;
    // A preview item may not exist yet, so a null shape counts as not shown.
    const auto shown = [](PreviewItem item) {
        const QGraphicsItem *shape = previewItem(item);
        return shape && shape->isVisible();
    };
    if (shown(NodePreview)) {
        // The index comes from the preview manager and can be outside the present buttons, for
        // instance while they are being rebuilt; then no button is highlighted.
        const int index = previewCustomNodeTypeIndex();
        return index >= 0 && index < m_CustomNodeTypeButtons.size() ? m_CustomNodeTypeButtons.at(index)
                                                                    : nullptr;
    }
    if (shown(CatchmentPreview))
        return m_StormCatchmentButton;
    if (shown(FlowInputPreview))
        return m_ConstantFlowButton;
    if (shown(StorageAreaPreview))
        return m_StorageButton;
    if (shown(ControlDevicePreview))
        return m_ControlDeviceButton;
    if (shown(FlowLinkPreview))
        return m_LinkButton;
    // The cross alone does not tell the tool, so the awaited step decides: waiting for a conduit's
    // start means Pipe, and any other step is taken as Link.
    if (shown(Cross))
        return waitingFor() == ConduitStart ? m_PipeButton : m_LinkButton;
    return nullptr;
}

void ComponentsPanel::highlightActivePreviewButton()
{
    CALL_TRACE_GUARD();
    QPushButton *active = activePreviewButton();
    // The drawing tools call this on every mouse move: repaint only when the tool changes.
    if (active == m_HighlightedButton)
        return;
    // An empty palette drops the button's own colours, so it takes the inherited ones again. This
    // must come before m_HighlightedButton is overwritten, or the old button would stay blue.
    if (m_HighlightedButton)
        m_HighlightedButton->setPalette(QPalette());
    m_HighlightedButton = active;
    if (!active)
        return;
    QPalette palette = active->palette();
    palette.setColor(QPalette::All, QPalette::Button, QColor(102, 178, 255));
    active->setPalette(palette);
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

// Updates the state of the existing buttons only. After a change of project or catalog the custom
// node type buttons need refreshCustomNodeTypeButtons() as well. The closing update() matters
// because the hotkey letters depend on the program state.
void ComponentsPanel::refresh()
{
    CALL_TRACE_GUARD();
    m_UndoButton->setEnabled(CommandManager::canUndo());
    m_RedoButton->setEnabled(CommandManager::canRedo());
    highlightActivePreviewButton();
    update();
}

// Replaces all custom node type buttons instead of comparing them with the catalog. Pointers got
// earlier from customNodeTypeButtons() are invalid afterwards.
void ComponentsPanel::refreshCustomNodeTypeButtons()
{
    CALL_TRACE_GUARD();
    // Must happen before the deletion. Otherwise highlightActivePreviewButton() would reset the
    // palette of a deleted button, or, if a new button got the same address, take it for already
    // highlighted and leave it plain.
    if (m_CustomNodeTypeButtons.contains(m_HighlightedButton))
        m_HighlightedButton = nullptr;
    for (QPushButton *button : std::as_const(m_CustomNodeTypeButtons)) {
        m_CustomNodeTypeLayout->removeWidget(button);
        button->disconnect();
        delete button;
    }
    m_CustomNodeTypeButtons.clear();
    // Without an open project the list stays empty, so closing a project removes its buttons.
    if (ProgramManager::programState() == ProgramState::ProjectOpen && ProgramManager::activeProject()) {
        for (const Data_CustomNodeType &type :
             ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes) {
            auto *button = new QPushButton(type.shortName(), this);
            m_CustomNodeTypeLayout->addWidget(button);
            m_CustomNodeTypeButtons.append(button);
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, &ComponentsPanel::pushButton_CustomNodeType_Clicked);
        }
    }
    // The tool in use may belong to one of the new buttons, which start without a highlight.
    highlightActivePreviewButton();
    // Placed now, so the letters are painted beside the buttons' new places.
    m_Layout->activate();
    update();
}

// Only watches: the event is passed on through the base class, so the button still handles it as
// usual.
bool ComponentsPanel::eventFilter(QObject *watched, QEvent *event)
{
    CALL_TRACE_GUARD();
    // A button that moves takes its hotkey letter along: the margin is painted again.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        update();
    return QWidget::eventFilter(watched, event);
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

// Paints the hotkey letters straight onto the panel, beside the buttons rather than in labels of
// their own. With no open project no letters are drawn, not even those of the fixed tools.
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
    const QList<Data_CustomNodeType> &types =
        ProgramManager::activeProject()->catalogManager()->m_ListCustomNodeTypes;
    // Both lists bound the loop, because the catalog can change before the buttons are rebuilt and
    // a paint may come in between. The buttons are children of the panel, so their geometry is
    // already in its coordinates; a button whose top is at 40 gets its letter's baseline at 56.
    // Types without a hotkey are skipped.
    for (qsizetype i = 0; i < m_CustomNodeTypeButtons.size() && i < types.size(); ++i)
        if (!types.at(i).hotkey().isEmpty())
            painter.drawText(QPointF(0.0, m_CustomNodeTypeButtons.at(i)->geometry().top() + 16),
                             types.at(i).hotkey());
    for (const QPair<QPushButton *, QString> &tool : std::as_const(m_ToolButtons))
        painter.drawText(QPointF(0.0, tool.first->geometry().top() + 16), tool.second);
}
