#pragma once

#include <QPointF>
#include <Qt>

class Plan_Object;
class QGraphicsRectItem;
class QGraphicsSceneMouseEvent;
class QKeyEvent;

// What the plan does when no grip is dragged and nothing new is drawn: click, Ctrl-click and
// Shift-click (shortest path) selection, the two-click selection box, picking up grips, and the
// single keys: the letters that start the drawing tools (the project's node type hotkeys first),
// V (profile view), Delete and Escape. It keeps no selection of its own: every change goes through
// SelectionManager.
class Plan_State_Default
{
public:
    Plan_State_Default() = delete;

    // Makes the selection box in the plan scene (each new scene owns its own box).
    static void init();
    // The scene is going: forget its box.
    static void sceneDeleted();
    static void keyPressEvent(QKeyEvent *event);
    static void mousePressEvent(QGraphicsSceneMouseEvent *event);
    static void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    static void turnOffSelectionBox_TEMP();

    static bool isSelectionBoxActive();
    static QGraphicsRectItem *selectionBox();

private:
    static void planObjectClicked(Plan_Object *object, Qt::KeyboardModifiers modifiers);
    static void updateSelectionBox(const QPointF &position);
    static void finishSelectionBox(const QPointF &position, Qt::KeyboardModifiers modifiers);

    static QGraphicsRectItem *m_SelectionBox;
    static bool m_SelectionBoxActive;
    static QPointF m_SelectionBoxAnchor;
};
