#pragma once

#include "Maybe.h"

#include <QGraphicsScene>
#include <QList>
#include <QPointF>
#include <QRectF>

class Plan_Component;
class Plan_Object;
class Plan_View;
class QGraphicsTextItem;

// The plan's scene (one, made by PlanManager::init). Grey with a short text while no project is
// open; while one is, it routes key presses, mouse presses and moves to whoever is in charge (the
// active grip, else the default state), never to Qt's own item handling; and it answers the plan's
// hit tests. Scene units are internal length units (metres); the view flips y.
//
// The scene's own rectangle is what Qt's item index divides: it covers the items plus a margin and
// grows (PlanManager asks after each refresh) instead of spanning the view's whole plane, so a hit
// test looks at the few items near the point only.
class Plan_Scene : public QGraphicsScene
{
    Q_OBJECT

public:
    Plan_Scene();
    ~Plan_Scene() override;

    static void activate();
    static void deactivate();
    static bool isActive();
    static void updateNoProjectTextDisplayLocation();
    // Ends whatever the plan is doing (previews, the active grip) and returns it to click selection.
    static void returnToDefaultState();

    static QPointF mousePosition();
    static void setCurrentView(Plan_View *view);
    // Scene units per screen pixel of the view, 1 without one.
    static double viewportScale();
    // range pixels in scene units; -1 stands for the pick distance of 3 pixels.
    static double scaledMouseCollisionRange(int range = -1);

    // Every item enters and leaves the one scene through these; removeItem does not delete.
    static void addItem(QGraphicsItem *item);
    // The program's own objects give their object part as well, which spares a run-time cast
    // (a cast across their many bases is most of an item's arrival).
    static void addItem(Plan_Object *object, QGraphicsItem *item);
    static void removeItem(QGraphicsItem *item);
    // When the item last came in through addItem (0 for one that came another way): the scene
    // keeps its top-level items in that order, and takes them out fastest in it.
    static quint64 sceneArrival(const QGraphicsItem *item);

    // Widens the index rectangle to hold the rectangle, doubling it once (with a fresh start, fits
    // it to the rectangle alone). The rectangle of a scene without items is empty.
    static void extendIndexRectangle(const QRectF &itemsRectangle, bool freshStart);
    // Divides the index into about as many cells as the plan has items (Qt fixes the division at
    // the first index it builds, which for this scene holds one text item: 32 cells for any
    // network). A refit files every item again: with a fresh start it refits at once, otherwise
    // only once the count has doubled or fallen to a quarter. Called before extendIndexRectangle,
    // so that a project's items are filed once, and when the plan's items are gone.
    static void fitIndexDepth(qsizetype itemCount, bool freshStart);

    // Hit tests, in scene units; lists topmost first.
    static QList<QGraphicsItem *> getItemsAtPosition(const QPointF &position);
    static QList<QGraphicsItem *> getItemsIntersectingWithBox(const QRectF &box);
    static QList<QGraphicsItem *> getItemsContainedWithinBox(const QRectF &box);
    static Maybe<Plan_Object *> getPlanObjectAtPoint(const QPointF &position);
    static QList<Plan_Component *> getPlanComponentsAtPoint(const QPointF &position);
    static QList<Plan_Component *> getPlanComponentsIntersectingWithBox(const QRectF &box);
    static QList<Plan_Component *> getPlanComponentsContainedWithinBox(const QRectF &box);

    static QGraphicsTextItem *noProjectText();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    static bool m_Active;
    static Plan_Scene *m_Scene;
    static Plan_View *m_CurrentView;
    static QGraphicsTextItem *m_NoProjectText;
    static QPointF m_MousePosition;
    // The item count the index's depth was last fitted to.
    static qsizetype m_IndexDepthItemCount;
    static const int m_MouseCollisionRange = 3;
};
