/*
 * Turns left clicks, mouse moves and single keys on the idle plan into selection changes, grip
 * pick-ups and drawing tools. A left press closes an open selection box, else goes to the plan
 * object under it, else anchors a new box that later moves stretch until the next left press. The
 * box item, its active flag and its anchor are static and shared by these handlers. init() must
 * run for each scene before a box can be seen, and sceneDeleted() drops the pointer again.
 */
#include "Plan_State_Default.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "GUI/GuiManager.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Grip/Plan_Grip.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"
#include "Profile/ProfileManager.h"
#include "ProgramManager.h"
#include "SelectionManager.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include <cmath>

// Null before init() and after sceneDeleted(), so code that draws tests it first.
QGraphicsRectItem *Plan_State_Default::m_SelectionBox = nullptr;
bool Plan_State_Default::m_SelectionBoxActive = false;
// Scene point of the press that opened the box. It is still read while the box is being finished,
// after the active flag is already false.
QPointF Plan_State_Default::m_SelectionBoxAnchor;

void Plan_State_Default::init()
{
    CALL_TRACE_GUARD();
    m_SelectionBox = new QGraphicsRectItem();
    m_SelectionBox->setPen(Plan_Pens::selectionBoxPen());
    m_SelectionBox->setBrush(Qt::NoBrush);
    Plan_Scene::addItem(m_SelectionBox);
    m_SelectionBox->setZValue(20.0);
    m_SelectionBoxActive = false;
}

void Plan_State_Default::sceneDeleted()
{
    CALL_TRACE_GUARD();
    // Only the pointer is cleared: the scene deletes its own items, so deleting the box here as
    // well would free it twice.
    m_SelectionBox = nullptr;
    m_SelectionBoxActive = false;
}

bool Plan_State_Default::isSelectionBoxActive()
{
    CALL_TRACE_GUARD();
    return m_SelectionBoxActive;
}

QGraphicsRectItem *Plan_State_Default::selectionBox()
{
    CALL_TRACE_GUARD();
    return m_SelectionBox;
}

// Abandons the box without selecting anything. The empty rectangle leaves nothing to see, while
// the item stays in the scene for the next box.
void Plan_State_Default::turnOffSelectionBox_TEMP()
{
    CALL_TRACE_GUARD();
    m_SelectionBoxActive = false;
    if (m_SelectionBox)
        m_SelectionBox->setRect(QRectF());
}

void Plan_State_Default::updateSelectionBox(const QPointF &position)
{
    CALL_TRACE_GUARD();
    if (!m_SelectionBox)
        return;
    // Keeps width and height from going negative whichever way the mouse went: anchor (10, 5) and
    // position (4, 9) give x 4, y 5, width 6, height 4.
    m_SelectionBox->setRect(QRectF(std::min(m_SelectionBoxAnchor.x(), position.x()),
                                   std::min(m_SelectionBoxAnchor.y(), position.y()),
                                   std::abs(m_SelectionBoxAnchor.x() - position.x()),
                                   std::abs(m_SelectionBoxAnchor.y() - position.y())));
}

void Plan_State_Default::keyPressEvent(QKeyEvent *event)
{
    CALL_TRACE_GUARD();
    // Any key drops an open box, even Ctrl or Shift pressed alone, and this happens before the key
    // itself is looked at.
    turnOffSelectionBox_TEMP();
    if (!event)
        return;
    // A project's own node type hotkeys come before the fixed letters. Ctrl or Shift alone has an
    // empty text and matches none.
    const QString text = event->text().toUpper();
    if (!text.isEmpty() && ProgramManager::activeProject()) {
        const QList<Data_CustomNodeType> types =
            ProgramManager::activeProject()->catalogManager()->listCustomNodeTypes();
        for (qsizetype i = 0; i < types.size(); ++i) {
            // Both sides are in upper case, so case does not matter, and types without a hotkey
            // are skipped. The first match wins and returns: a type with hotkey P hides the
            // conduit tool below.
            if (!types.at(i).hotkey().isEmpty() && types.at(i).hotkey().toUpper() == text) {
                SelectionManager::clearSelection();
                // The index is the type's place in the list just read.
                Plan_ComponentPreviewManager::previewNew_Node(int(i));
                return;
            }
        }
    }
    switch (event->key()) {
    case Qt::Key_F:
        SelectionManager::clearSelection();
        Plan_ComponentPreviewManager::previewNew_FlowInput();
        break;
    case Qt::Key_L:
        SelectionManager::clearSelection();
        Plan_ComponentPreviewManager::previewNew_FlowLink();
        break;
    case Qt::Key_O:
        SelectionManager::clearSelection();
        Plan_ComponentPreviewManager::previewNew_ControlDevice();
        break;
    case Qt::Key_P:
        SelectionManager::clearSelection();
        Plan_ComponentPreviewManager::previewNew_Conduit();
        break;
    case Qt::Key_R:
        SelectionManager::clearSelection();
        Plan_ComponentPreviewManager::previewNew_Catchment();
        break;
    case Qt::Key_S:
        SelectionManager::clearSelection();
        Plan_ComponentPreviewManager::previewNew_StorageArea();
        break;
    case Qt::Key_V:
        // Unlike the drawing tools, this key leaves the selection as it is. The path is set before
        // the view opens.
        ProfileManager::setPath();
        GuiManager::openProfileView();
        break;
    case Qt::Key_Escape:
        SelectionManager::clearSelection();
        break;
    case Qt::Key_Delete:
        CommandManager::Data::deleteSelectedComponents();
        break;
    default:
        break;
    }
}

void Plan_State_Default::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    CALL_TRACE_GUARD();
    // No button is tested, as the box is stretched between two clicks with the button up.
    if (event && m_SelectionBoxActive)
        updateSelectionBox(event->scenePos());
}

void Plan_State_Default::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    CALL_TRACE_GUARD();
    if (!event || event->button() != Qt::LeftButton)
        return;
    const QPointF position = event->scenePos();
    // The keys held as the button went down.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Comes before the search for an object, so the second click closes the box even when it lands
    // on a component or a grip.
    if (m_SelectionBoxActive) {
        finishSelectionBox(position, modifiers);
        return;
    }
    Maybe<Plan_Object *> object = Plan_Scene::getPlanObjectAtPoint(position);
    if (object.hasValue()) {
        planObjectClicked(object.value(), modifiers);
        return;
    }
    // The box starts with no size at the anchor. The modifiers of this press are not kept; those
    // of the closing press decide what happens to the selection.
    m_SelectionBoxActive = true;
    m_SelectionBoxAnchor = position;
    updateSelectionBox(position);
}

// Sets the final rectangle, collects the components by the direction of the drag, applies them to
// the selection and hides the box.
void Plan_State_Default::finishSelectionBox(const QPointF &position, Qt::KeyboardModifiers modifiers)
{
    CALL_TRACE_GUARD();
    updateSelectionBox(position);
    m_SelectionBoxActive = false;
    QRectF box = m_SelectionBox ? m_SelectionBox->rect() : QRectF();
    // Dragged straight up, down or across, the box is a line a pixel wide on the screen, which
    // still touches what it crosses.
    const double pixel = Plan_Scene::viewportScale();
    // With 0.5 scene units per pixel, a vertical line at x 10 becomes a box from 9.75 to 10.25.
    // Left without width it would count as empty and intersect nothing.
    if (box.width() <= 0.0)
        box.adjust(-pixel / 2.0, 0.0, pixel / 2.0, 0.0);
    if (box.height() <= 0.0)
        box.adjust(0.0, -pixel / 2.0, 0.0, pixel / 2.0);
    // To the right: only what lies wholly inside; to the left, or straight up or down: what it touches.
    const QList<Plan_Component *> caught = position.x() > m_SelectionBoxAnchor.x()
                                               ? Plan_Scene::getPlanComponentsContainedWithinBox(box)
                                               : Plan_Scene::getPlanComponentsIntersectingWithBox(box);
    // A box that catches nothing keeps the present selection.
    if (!caught.isEmpty()) {
        QList<ComponentID> ids;
        for (Plan_Component *component : caught)
            if (!component->isNodeLabel() && !component->isConduitLabel())
                ids.append(component->componentID());
        // With Shift held the box changes nothing, even if Ctrl is down too. Ctrl toggles what was
        // caught, and no modifier replaces the selection.
        if (!(modifiers & Qt::ShiftModifier)) {
            if (modifiers & Qt::ControlModifier)
                SelectionManager::selectComponents_Group_Toggle(ids);
            else
                SelectionManager::selectComponents_Group_Reset(ids);
        }
    }
    if (m_SelectionBox)
        m_SelectionBox->setRect(QRectF());
}

void Plan_State_Default::planObjectClicked(Plan_Object *object, Qt::KeyboardModifiers modifiers)
{
    CALL_TRACE_GUARD();
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (auto *component = dynamic_cast<Plan_Component *>(object)) {
        const ComponentID id = component->componentID();
        // Stands before the label test, so a plain click on a label still selects, while Ctrl and
        // Shift clicks on one do nothing.
        if (!control && !shift)
            SelectionManager::selectComponent_Single_Reset(id);
        if (component->isNodeLabel() || component->isConduitLabel())
            return;
        // Shift wins when both keys are held.
        if (shift)
            SelectionManager::selectComponents_ShortestPath(id);
        else if (control)
            SelectionManager::selectComponent_Single_Toggle(id);
    } else if (auto *grip = dynamic_cast<Plan_Grip *>(object)) {
        // Ctrl on a grip toggles the component it belongs to, so a component can be deselected
        // where its grip lies over it. Otherwise the grip is picked up, with Shift held too.
        if (control)
            SelectionManager::selectComponent_Single_Toggle(grip->componentPlan()->componentID());
        else
            Plan_GripManager::grabNewGrip(grip);
    }
}
