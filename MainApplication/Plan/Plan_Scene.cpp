#include "Plan_Scene.h"

#include "CallTraceGuard.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Component/Plan_Component_Label.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_Node_Rotation.h"
#include "Plan/Object/Plan_Object.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_SnapManager.h"
#include "Plan/Plan_State_Default.h"
#include "Plan/Plan_View.h"

#include <QGraphicsPathItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QKeyEvent>

bool Plan_Scene::m_Active = false;
Plan_Scene *Plan_Scene::m_Scene = nullptr;
Plan_View *Plan_Scene::m_CurrentView = nullptr;
QGraphicsTextItem *Plan_Scene::m_NoProjectText = nullptr;
QPointF Plan_Scene::m_MousePosition;
qsizetype Plan_Scene::m_IndexDepthItemCount = 0;

namespace {

// The index rectangle before any item: a small square about the origin.
const QRectF k_PlanSceneStartRectangle(-500.0, -500.0, 1000.0, 1000.0);
// Least margin around the items, so that a lone node still gets an index cell of its own size.
const double k_PlanSceneLeastMargin = 50.0;
// The index's depth: 2^depth cells. Qt's least; the most keeps the index itself to tens of
// megabytes.
const int k_PlanSceneLeastIndexDepth = 5;
const int k_PlanSceneMostIndexDepth = 20;

// Edges may touch. (QRectF::contains refuses a rectangle without width or height, which is what a
// horizontal or vertical conduit's path has.)
bool planRectangleLiesInside(const QRectF &inner, const QRectF &outer)
{
    CALL_TRACE_GUARD();
    const QRectF a = inner.normalized();
    const QRectF b = outer.normalized();
    return b.left() <= a.left() && a.right() <= b.right() && b.top() <= a.top() && a.bottom() <= b.bottom();
}

// Whether a path item's own path, moved by its scene position, meets the box (the box is moved
// the other way instead, so that the path is not copied).
bool planPathMeetsBox(const QGraphicsPathItem *item, const QRectF &box)
{
    CALL_TRACE_GUARD();
    return item->path().intersects(box.translated(-item->scenePos()));
}

// The bounding rectangle of a path item's own path in the scene: moved by its scene position, or
// for the scaled and turned labels mapped through their transform.
QRectF planPathBoundsInScene(const QGraphicsPathItem *item)
{
    CALL_TRACE_GUARD();
    const QTransform transform = item->sceneTransform();
    if (transform.type() <= QTransform::TxTranslate)
        return item->path().boundingRect().translated(item->scenePos());
    return transform.mapRect(item->path().boundingRect());
}

// Qt's own test of an item against a box in scene coordinates.
bool planItemShapeMeetsBox(QGraphicsItem *item, const QRectF &box, Qt::ItemSelectionMode mode)
{
    CALL_TRACE_GUARD();
    QPainterPath boxPath;
    boxPath.addRect(box);
    return item->collidesWithPath(item->mapFromScene(boxPath), mode);
}

// The plan components among the items, in their order.
// Background images lie under everything: a box never catches them, only snapping sees them.
enum class PlanSceneImages
{
    Included,
    LeftOut
};

QList<Plan_Component *> planComponentsAmong(const QList<QGraphicsItem *> &items, PlanSceneImages images)
{
    CALL_TRACE_GUARD();
    QList<Plan_Component *> result;
    for (QGraphicsItem *item : items)
        if (auto *component = dynamic_cast<Plan_Component *>(item))
            if (images == PlanSceneImages::Included || !component->isImage())
                result.append(component);
    return result;
}

// With no grip held and no tool drawing, the default state takes the event. Otherwise the snap (on
// moves), the held grip and then the tool: each active one takes the same event in turn.
template <typename Event>
void planSceneRouteEvent(Event *event, void (*toDefaultState)(Event *), void (*toSnap)(Event *),
                         void (*toGrip)(Event *), void (*toTool)(Event *))
{
    CALL_TRACE_GUARD();
    if (Plan_GripManager::isNotActive() && Plan_ComponentPreviewManager::isNotActive()) {
        toDefaultState(event);
        return;
    }
    if (toSnap && Plan_SnapManager::isActive())
        toSnap(event);
    if (Plan_GripManager::isActive())
        toGrip(event);
    if (Plan_ComponentPreviewManager::isActive())
        toTool(event);
}

// Where a plain Qt item keeps when it came into the scene (a program's object keeps it itself).
const int k_PlanSceneArrivalKey = 0x4d76;

// Stamps the item with when it came into the scene: on its object part, which a program's object
// gives (null for a plain Qt item).
void planSceneStampArrival(Plan_Object *object, QGraphicsItem *item)
{
    CALL_TRACE_GUARD();
    static quint64 arrivals = 0;
    ++arrivals;
    if (object)
        object->setSceneArrival(arrivals);
    else
        item->setData(k_PlanSceneArrivalKey, QVariant::fromValue<quint64>(arrivals));
}

// A label drawn too small to read at the view's zoom is not drawn: nothing picks it either.
bool planLabelTooSmallToSee(const QGraphicsItem *item)
{
    CALL_TRACE_GUARD();
    const auto *label = dynamic_cast<const Plan_Component_Label *>(item);
    return label && !label->isReadable();
}

} // namespace

Plan_Scene::Plan_Scene() : QGraphicsScene(CALL_TRACE_INIT(nullptr))
{
    m_Scene = this;
    setSceneRect(k_PlanSceneStartRectangle);
    m_NoProjectText = new QGraphicsTextItem(QStringLiteral("Open a project or create a new one."));
    planSceneStampArrival(nullptr, m_NoProjectText);
    QGraphicsScene::addItem(m_NoProjectText);
    m_NoProjectText->setTransform(QTransform::fromScale(1.0, -1.0));
    m_NoProjectText->hide();
    Plan_State_Default::init();
    Plan_ComponentPreviewManager::init();
    Plan_SnapManager::init();
}

Plan_Scene::~Plan_Scene()
{
    CALL_TRACE_GUARD();
    if (m_Scene != this)
        return;
    m_Scene = nullptr;
    // The scene deletes the snap icon and any guide line with its items.
    Plan_SnapManager::sceneDeleted();
    Plan_State_Default::sceneDeleted();
    Plan_ComponentPreviewManager::sceneDeleted();
    m_CurrentView = nullptr;
    m_NoProjectText = nullptr;
    m_Active = false;
    m_MousePosition = QPointF();
    m_IndexDepthItemCount = 0;
}

void Plan_Scene::activate()
{
    CALL_TRACE_GUARD();
    m_Active = true;
    if (!m_Scene)
        return;
    m_Scene->setBackgroundBrush(Qt::NoBrush);
    m_NoProjectText->hide();
}

void Plan_Scene::deactivate()
{
    CALL_TRACE_GUARD();
    m_Active = false;
    if (!m_Scene)
        return;
    m_Scene->setBackgroundBrush(QBrush(QColor(215, 215, 215)));
    updateNoProjectTextDisplayLocation();
}

bool Plan_Scene::isActive()
{
    CALL_TRACE_GUARD();
    return m_Active;
}

void Plan_Scene::updateNoProjectTextDisplayLocation()
{
    CALL_TRACE_GUARD();
    if (!m_NoProjectText)
        return;
    m_NoProjectText->show();
    const QRectF text = m_NoProjectText->boundingRect();
    m_NoProjectText->setPos(-text.width() / 2.0, -text.height() / 2.0);
}

void Plan_Scene::returnToDefaultState()
{
    CALL_TRACE_GUARD();
    Plan_State_Default::turnOffSelectionBox_TEMP();
    // A held grip is cancelled as Escape would: the ghosts it showed beside the previews (its links',
    // a catchment's own) and the items it moved go back with it.
    Plan_GripManager::cancelActiveGrip();
    Plan_ObjectInterface_HasPreview::cancelAllPreviews();
    Plan_GripManager::deactivate();
    Plan_ComponentPreviewManager::deactivate();
}

QPointF Plan_Scene::mousePosition()
{
    CALL_TRACE_GUARD();
    return m_MousePosition;
}

void Plan_Scene::setCurrentView(Plan_View *view)
{
    CALL_TRACE_GUARD();
    m_CurrentView = view;
}

double Plan_Scene::viewportScale()
{
    CALL_TRACE_GUARD();
    return m_CurrentView ? m_CurrentView->viewportScale() : 1.0;
}

double Plan_Scene::scaledMouseCollisionRange(int range)
{
    CALL_TRACE_GUARD();
    return (range == -1 ? m_MouseCollisionRange : range) * viewportScale();
}

void Plan_Scene::addItem(QGraphicsItem *item)
{
    CALL_TRACE_GUARD();
    addItem(dynamic_cast<Plan_Object *>(item), item);
}

void Plan_Scene::addItem(Plan_Object *object, QGraphicsItem *item)
{
    CALL_TRACE_GUARD();
    if (!m_Scene || !item || item->scene() == m_Scene)
        return;
    planSceneStampArrival(object, item);
    m_Scene->QGraphicsScene::addItem(item);
}

quint64 Plan_Scene::sceneArrival(const QGraphicsItem *item)
{
    CALL_TRACE_GUARD();
    if (const auto *object = dynamic_cast<const Plan_Object *>(item))
        return object->sceneArrival();
    return item->data(k_PlanSceneArrivalKey).value<quint64>();
}

void Plan_Scene::removeItem(QGraphicsItem *item)
{
    CALL_TRACE_GUARD();
    if (m_Scene && item && item->scene() == m_Scene)
        m_Scene->QGraphicsScene::removeItem(item);
}

void Plan_Scene::extendIndexRectangle(const QRectF &itemsRectangle, bool freshStart)
{
    CALL_TRACE_GUARD();
    // A rectangle of nothing (no item touched) or of a broken drawing widens nothing.
    if (!m_Scene || itemsRectangle.isNull() || !qIsFinite(itemsRectangle.left()) ||
        !qIsFinite(itemsRectangle.right()) || !qIsFinite(itemsRectangle.top()) ||
        !qIsFinite(itemsRectangle.bottom()))
        return;
    const QRectF current = m_Scene->sceneRect();
    if (!freshStart && planRectangleLiesInside(itemsRectangle, current))
        return;
    const QRectF needed =
        freshStart ? itemsRectangle.normalized() : current.united(itemsRectangle.normalized());
    // Twice the size in one step, so that a growing network rebuilds the index only now and then.
    const double marginX = qMax(needed.width() / 2.0, k_PlanSceneLeastMargin);
    const double marginY = qMax(needed.height() / 2.0, k_PlanSceneLeastMargin);
    m_Scene->setSceneRect(needed.adjusted(-marginX, -marginY, marginX, marginY));
    // A project's items all arrived at once: Qt files them in its index at the first query, which
    // would otherwise be the first paint. Any query files them; the corner of the margin holds none.
    if (freshStart)
        m_Scene->items(QRectF(m_Scene->sceneRect().topLeft(), QSizeF(1.0, 1.0)));
}

void Plan_Scene::fitIndexDepth(qsizetype itemCount, bool freshStart)
{
    CALL_TRACE_GUARD();
    if (!m_Scene)
        return;
    // Each refit rebuilds the index, a pass over every item: it waits until the count has doubled
    // or fallen to a quarter since the last one.
    if (!freshStart && m_IndexDepthItemCount > 0 && itemCount <= 2 * m_IndexDepthItemCount &&
        4 * itemCount >= m_IndexDepthItemCount)
        return;
    m_IndexDepthItemCount = qMax<qsizetype>(itemCount, 1);
    // A level per doubling, as Qt chooses it for the first index it builds.
    int wanted = k_PlanSceneLeastIndexDepth;
    while (wanted < k_PlanSceneMostIndexDepth && (qsizetype(1) << wanted) < itemCount)
        ++wanted;
    if (m_Scene->bspTreeDepth() != wanted)
        m_Scene->setBspTreeDepth(wanted);
}

QList<QGraphicsItem *> Plan_Scene::getItemsAtPosition(const QPointF &position)
{
    CALL_TRACE_GUARD();
    const double r = scaledMouseCollisionRange(-1);
    return getItemsIntersectingWithBox(QRectF(position.x() - r, position.y() - r, 2.0 * r, 2.0 * r));
}

QList<QGraphicsItem *> Plan_Scene::getItemsIntersectingWithBox(const QRectF &box)
{
    CALL_TRACE_GUARD();
    QList<QGraphicsItem *> result;
    if (!m_Scene)
        return result;
    // The index gives the items whose bounding rectangles meet the box. A path item counts when its
    // path meets the box (its shape, the path widened by its pen, always does then), tested here
    // without the stroke Qt would build for every candidate; any other item by its shape, as Qt
    // tests it.
    const QList<QGraphicsItem *> candidates =
        m_Scene->items(box, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder, QTransform());
    result.reserve(candidates.size());
    for (QGraphicsItem *item : candidates) {
        if (planLabelTooSmallToSee(item))
            continue;
        if (dynamic_cast<const Plan_Grip_Node_Rotation *>(item) ||
            dynamic_cast<const Plan_Component_Label *>(item)) {
            // Scaled (and turned): their unmapped paths say nothing, so Qt's word stands.
            result.append(item);
        } else if (const auto *path = dynamic_cast<const QGraphicsPathItem *>(item)) {
            if (planPathMeetsBox(path, box))
                result.append(item);
        } else if (planItemShapeMeetsBox(item, box, Qt::IntersectsItemShape)) {
            result.append(item);
        }
    }
    return result;
}

QList<QGraphicsItem *> Plan_Scene::getItemsContainedWithinBox(const QRectF &box)
{
    CALL_TRACE_GUARD();
    QList<QGraphicsItem *> result;
    if (!m_Scene)
        return result;
    // Other items when their shape lies in the box; path items when their path's bounding
    // rectangle does (Qt's shape of a path item includes its pen, so Qt would not count a path that
    // lies inside the box). Other items first, then path items, each topmost first.
    const QList<QGraphicsItem *> candidates =
        m_Scene->items(box, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder, QTransform());
    QList<QGraphicsItem *> paths;
    for (QGraphicsItem *item : candidates) {
        if (planLabelTooSmallToSee(item))
            continue;
        if (const auto *path = dynamic_cast<const QGraphicsPathItem *>(item)) {
            if (!path->path().isEmpty() && planRectangleLiesInside(planPathBoundsInScene(path), box))
                paths.append(item);
        } else if (planItemShapeMeetsBox(item, box, Qt::ContainsItemShape)) {
            result.append(item);
        }
    }
    result.append(paths);
    return result;
}

Maybe<Plan_Object *> Plan_Scene::getPlanObjectAtPoint(const QPointF &position)
{
    CALL_TRACE_GUARD();
    const QList<QGraphicsItem *> items = getItemsAtPosition(position);
    for (QGraphicsItem *item : items) {
        auto *object = dynamic_cast<Plan_Object *>(item);
        // A click on a background image starts a selection box, as on empty plan.
        if (auto *component = dynamic_cast<Plan_Component *>(item); component && component->isImage())
            continue;
        if (object)
            return Maybe<Plan_Object *>(object);
    }
    return Maybe<Plan_Object *>();
}

QList<Plan_Component *> Plan_Scene::getPlanComponentsAtPoint(const QPointF &position)
{
    CALL_TRACE_GUARD();
    return planComponentsAmong(getItemsAtPosition(position), PlanSceneImages::Included);
}

QList<Plan_Component *> Plan_Scene::getPlanComponentsIntersectingWithBox(const QRectF &box)
{
    CALL_TRACE_GUARD();
    return planComponentsAmong(getItemsIntersectingWithBox(box), PlanSceneImages::LeftOut);
}

QList<Plan_Component *> Plan_Scene::getPlanComponentsContainedWithinBox(const QRectF &box)
{
    CALL_TRACE_GUARD();
    return planComponentsAmong(getItemsContainedWithinBox(box), PlanSceneImages::LeftOut);
}

QGraphicsTextItem *Plan_Scene::noProjectText()
{
    CALL_TRACE_GUARD();
    return m_NoProjectText;
}

void Plan_Scene::keyPressEvent(QKeyEvent *event)
{
    CALL_TRACE_GUARD();
    if (!m_Active)
        return;
    planSceneRouteEvent<QKeyEvent>(event, Plan_State_Default::keyPressEvent, nullptr,
                                   Plan_GripManager::keyPressEvent,
                                   Plan_ComponentPreviewManager::keyPressEvent);
}

void Plan_Scene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    CALL_TRACE_GUARD();
    // The plan takes every press it is given, so none travels on to the window.
    event->accept();
    if (!m_Active)
        return;
    planSceneRouteEvent<QGraphicsSceneMouseEvent>(event, Plan_State_Default::mousePressEvent, nullptr,
                                                  Plan_GripManager::mousePressEvent,
                                                  Plan_ComponentPreviewManager::mousePressEvent);
}

void Plan_Scene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    CALL_TRACE_GUARD();
    if (!m_Active)
        return;
    m_MousePosition = event->scenePos();
    planSceneRouteEvent<QGraphicsSceneMouseEvent>(
        event, Plan_State_Default::mouseMoveEvent, Plan_SnapManager::mouseMoveEvent,
        Plan_GripManager::mouseMoveEvent, Plan_ComponentPreviewManager::mouseMoveEvent);
}
