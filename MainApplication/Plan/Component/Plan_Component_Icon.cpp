/*
 * Provides the shared behaviour of plan items drawn as a picture: registration with the scene,
 * scaling, selection highlight and ghost. The constructor leaves position and scale unset; a
 * subclass sets them through placeAt. Every live icon is in one static set, through which
 * setViewportScale passes a new zoom to each so that its bounding rectangle can change. Grips
 * belong to the subclasses, which create, place and delete them.
 */
#include "Plan_Component_Icon.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "Plan/Plan_GhostManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"

#include <QPainter>
#include <QSet>

namespace {

constexpr double k_PlanIconZValue = 10.0;
// A picture is 64 pixels wide.
constexpr double k_PlanIconPixelsToWidth = 0.015625;

// Holds plain pointers without owning them: the constructor inserts and the destructor removes, or
// a later zoom would call into a deleted item.
QSet<Plan_Component_Icon *> &planIconItems()
{
    CALL_TRACE_GUARD();
    static QSet<Plan_Component_Icon *> items;
    return items;
}

} // namespace

Plan_Component_Icon::Plan_Component_Icon(ComponentID id, const QString &pixmapPath,
                                         const QString &ghostPixmapPath)
    : Plan_Component(CALL_TRACE_INIT(id)), m_GhostPixmapPath(ghostPixmapPath),
      m_BoundingViewportScale(Plan_Scene::viewportScale())
{
    setGraphicsItem(this);
    // The scene may ask for the bounding rectangle from here on, which is why the viewport scale
    // is already set in the initialiser list.
    Plan_Scene::addItem(this, this);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setPixmap(QPixmap(pixmapPath));
    // Centred on the picture itself, whatever the zoom: the highlight margin of the bounding
    // rectangle is not part of the picture.
    setOffset(-QRectF(pixmap().rect()).center());
    setZValue(k_PlanIconZValue);
    planIconItems().insert(this);
}

Plan_Component_Icon::~Plan_Component_Icon()
{
    CALL_TRACE_GUARD();
    planIconItems().remove(this);
    // The ghost is a separate item registered under this pointer, so it must go before the pointer
    // becomes stale.
    hideGhost();
}

double Plan_Component_Icon::iconScale()
{
    CALL_TRACE_GUARD();
    // For an icon width of 3 the scale is 3 / 64 = 0.046875, which brings 64 pixels back to 3 plan
    // units.
    return Data_ProjectOptions::plan_IconWidth() * k_PlanIconPixelsToWidth;
}

void Plan_Component_Icon::setViewportScale(double scale)
{
    CALL_TRACE_GUARD();
    for (Plan_Component_Icon *item : std::as_const(planIconItems()))
        item->viewportScaleChanged(scale);
}

void Plan_Component_Icon::viewportScaleChanged(double scale)
{
    CALL_TRACE_GUARD();
    if (scale == m_BoundingViewportScale)
        return;
    // Must come before the new scale is stored: Qt needs the old rectangle to update its index and
    // repaint the area being left.
    prepareGeometryChange();
    m_BoundingViewportScale = scale;
}

QRectF Plan_Component_Icon::boundingRect() const
{
    CALL_TRACE_GUARD();
    // Uses the stored scale, not the scene's current one, so the rectangle never changes without
    // prepareGeometryChange. At a scale of 0.5, v is 2: the rectangle grows by 5 on the left and
    // top and by 12 on the right and bottom, in item units.
    const double v = m_BoundingViewportScale * 4.0;
    const QRectF r = QGraphicsPixmapItem::boundingRect();
    return QRectF(r.x() - v - 3.0, r.y() - v - 3.0, r.width() + 4.0 * v + 9.0, r.height() + 4.0 * v + 9.0);
}

void Plan_Component_Icon::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    if (isSelected()) {
        painter->setPen(Plan_Pens::componentHighlightPen());
        painter->setBrush(Qt::NoBrush);
        // Frames the base class rectangle, not the enlarged one above, and is drawn first so that
        // the picture covers the inner part of the line.
        painter->drawRect(QGraphicsPixmapItem::boundingRect());
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(offset(), pixmap());
}

void Plan_Component_Icon::displayUnselected()
{
    CALL_TRACE_GUARD();
    setSelected(false);
    deleteGrips();
}

void Plan_Component_Icon::displaySelected()
{
    CALL_TRACE_GUARD();
    setSelected(true);
    createGrips();
}

void Plan_Component_Icon::showGhost()
{
    CALL_TRACE_GUARD();
    auto *ghost = new QGraphicsPixmapItem(QPixmap(m_GhostPixmapPath));
    // Offset, scene position and scale are copied so that the ghost coincides with the icon now
    // and stays behind when the icon moves.
    ghost->setOffset(offset());
    ghost->setPos(scenePos());
    ghost->setScale(scale());
    Plan_GhostManager::addGhost(this, ghost);
}

void Plan_Component_Icon::hideGhost()
{
    CALL_TRACE_GUARD();
    Plan_GhostManager::deleteGhost(this);
}

void Plan_Component_Icon::placeAt(const QPointF &position)
{
    CALL_TRACE_GUARD();
    setPos(position);
    // Has to follow setPos, since the overrides read scenePos. The scale can come afterwards: it
    // acts about the item's origin, where the picture is centred, and so moves no grip.
    updateGripPosition();
    setScale(iconScale());
}
