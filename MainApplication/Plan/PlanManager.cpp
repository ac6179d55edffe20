#include "PlanManager.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "FontManager.h"
#include "General/HistoryWayBack.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Component/Plan_Component_Catchment.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_ControlDevice.h"
#include "Plan/Component/Plan_Component_FlowGage.h"
#include "Plan/Component/Plan_Component_FlowInput.h"
#include "Plan/Component/Plan_Component_Label.h"
#include "Plan/Component/Plan_Component_Image.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/Component/Plan_Component_StorageArea.h"
#include "Plan/Component/Plan_Leader.h"
#include "Plan/Grip/Plan_Grip.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/Plan_GhostManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_SnapManager.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"
#include "Results/IssueManager.h"

#include <QElapsedTimer>
#include <QGraphicsPathItem>
#include <QGraphicsView>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// What a refresh leaves for the way back: the refresh count when it was taken, and the refresh
// that followed it.
struct PlanManagerWayBack
{
    quint64 serial = 0;
    quint64 followedBy = 0;
};

HistoryWayBack<PlanManagerWayBack> s_PlanWayBack;
quint64 s_PlanRefreshSerial = 0;
quint64 s_PlanRefreshTakenBack = 0;

// The items the last refresh reached far from the view, left as they were, and the labels it made
// too small to read, without their text: brought in line while the program is idle, when the view
// moves near them or zooms in on them, or when something asks for one. A design moves the inverts
// of thousands of components, and a working view shows a few hundred. The set says which are left;
// the list keeps the order they are taken in.
QSet<quint64> s_PlanOutOfSight;
QList<quint64> s_PlanOutOfSightOrder;
qsizetype s_PlanOutOfSightNext = 0;
// The area the refresh that left them brought in line.
QRectF s_PlanNearSight;
// Some of them are labels made while too small to read, which the view shows once it zooms in.
bool s_PlanHiddenTextsLeft = false;
// Something was reported since the last refresh: an item brought in line now would show data that
// refresh did not, and the way back would take that for what it left.
bool s_PlanDataMovedOn = false;
// Items are being brought in line: one read meanwhile is taken as it stands.
bool s_PlanItemsBusy = false;
// The items in sight the refresh under way changed or made, the part of the plan in sight and the
// box around their places (its part in sight is the box around their parts in sight).
qsizetype s_PlanRefreshItems = 0;
QRectF s_PlanRefreshSight;
double s_PlanRefreshSpreadLeft = 0.0;
double s_PlanRefreshSpreadTop = 0.0;
double s_PlanRefreshSpreadRight = 0.0;
double s_PlanRefreshSpreadBottom = 0.0;
QTimer *s_PlanOutOfSightTimer = nullptr;
PlanManager::OutOfSightFigures s_PlanOutOfSightFigures;
// After the paint of what is in sight, and after the next key of a user typing on.
constexpr int k_PlanOutOfSightDelayMs = 40;
// Each slice at idle leaves the window to the user within this time.
constexpr qint64 k_PlanOutOfSightSliceNs = 8'000'000;
// From this many items changing at once, one repaint of the views costs less than gathering their
// places.
constexpr qsizetype k_PlanRepaintOnceItems = 256;
// A refresh's changes are gathered into the views' region unless a thousand or more in sight lie
// spread over at least half of it (a design moving the inverts of a whole tree): a region of
// places far apart grows with each one added, while places side by side merge, and a repaint of
// everything shown is dear at the extents of a large network.
constexpr qsizetype k_PlanRepaintOnceRefreshItems = 1024;
constexpr double k_PlanRepaintOnceRefreshSpread = 0.5;

void planDataReported(const Data_Component *, ComponentUpdateTracker::Change)
{
    CALL_TRACE_GUARD();
    s_PlanDataMovedOn = true;
}

void planForgetOutOfSight()
{
    CALL_TRACE_GUARD();
    s_PlanOutOfSight.clear();
    s_PlanOutOfSightOrder.clear();
    s_PlanOutOfSightNext = 0;
    s_PlanHiddenTextsLeft = false;
    if (s_PlanOutOfSightTimer)
        s_PlanOutOfSightTimer->stop();
}

// The plan stands for the data: nothing reported since the last refresh.
bool planStandsForTheData()
{
    CALL_TRACE_GUARD();
    return ComponentUpdateTracker::getUpdatedComponents().isEmpty() &&
           ComponentUpdateTracker::getAddedComponents().isEmpty() &&
           ComponentUpdateTracker::getRemovedComponents().isEmpty();
}

std::unique_ptr<PlanManagerWayBack> planTakeWayBack()
{
    CALL_TRACE_GUARD();
    if (!planStandsForTheData())
        return nullptr;
    return std::make_unique<PlanManagerWayBack>(PlanManagerWayBack{s_PlanRefreshSerial, 0});
}

// A refresh that brings items in line with changed data starts; membership: components came or
// went (or every item is redrawn), which no way back leads through.
void planRefreshStarting(bool membership)
{
    CALL_TRACE_GUARD();
    const std::unique_ptr<PlanManagerWayBack> back = s_PlanWayBack.takeReturning();
    ++s_PlanRefreshSerial;
    // Items the last refresh left show what stood before it. A step back through that refresh
    // brings back what they show, so they stand as they are. Any other change brings them in line
    // with the rest (the caller's list). Either way no way back leads through this refresh: it
    // would take back values of theirs never worked out.
    const bool outOfSight = !s_PlanOutOfSight.isEmpty();
    if (outOfSight && back)
        planForgetOutOfSight();
    if (membership) {
        s_PlanWayBack.forget();
        return;
    }
    if (back)
        s_PlanRefreshTakenBack = back->followedBy;
    if (PlanManagerWayBack *taken = s_PlanWayBack.taken()) {
        if (outOfSight || taken->followedBy != 0 || taken->serial + 1 != s_PlanRefreshSerial)
            s_PlanWayBack.dropTaken();
        else
            taken->followedBy = s_PlanRefreshSerial;
    }
}

Plan_View *s_PlanView = nullptr;
Plan_Scene *s_PlanScene = nullptr;
bool s_PlanActive = false;
QList<QGraphicsItem *> s_ProfileHighlights;

QHash<quint64, Plan_Component *> &planComponents()
{
    CALL_TRACE_GUARD();
    static QHash<quint64, Plan_Component *> registry;
    return registry;
}

// The items last told that their component has an issue, by component. An item starts without
// the look, so only what changed since is told: the pass costs the issues, not the plan.
QSet<quint64> &planItemsShowingIssues()
{
    CALL_TRACE_GUARD();
    static QSet<quint64> showing;
    return showing;
}

std::array<PlanManager::PlanComponentFactory, 12> &planComponentFactories()
{
    CALL_TRACE_GUARD();
    static std::array<PlanManager::PlanComponentFactory, 12> factories;
    return factories;
}

// The item kind of the ID's component type; none for type 0 and the codes past 11.
Plan_Component *createPlanComponent(ComponentID id)
{
    CALL_TRACE_GUARD();
    const quint16 type = id.componentType();
    if (type < ComponentType::Catchment || type > ComponentType::ConduitLabel)
        return nullptr;
    const PlanManager::PlanComponentFactory &factory = planComponentFactories()[type];
    return factory ? factory(id) : nullptr;
}

// The item's place on the plan, for the scene's index.
QRectF planItemSceneRectangle(Plan_Component *item)
{
    CALL_TRACE_GUARD();
    QGraphicsItem *graphics = item->graphicsItem();
    if (!graphics)
        return QRectF();
    // The paint reads the outline's bounds: measured here, where the outline changed, rather than
    // on the first paint after it.
    if (auto *outline = qgraphicsitem_cast<QGraphicsPathItem *>(graphics))
        outline->path().boundingRect();
    return graphics->sceneBoundingRect();
}

// Counts an item the refresh changed where it lies in sight. Inline arithmetic: an open brings
// every item of the plan through here.
void planRefreshCounts(const QRectF &place)
{
    CALL_TRACE_GUARD();
    const QRectF &sight = s_PlanRefreshSight;
    const bool inSight = place.left() < sight.right() && sight.left() < place.right() &&
                         place.top() < sight.bottom() && sight.top() < place.bottom();
    if (place.isEmpty() || sight.isEmpty() || !inSight)
        return;
    if (s_PlanRefreshItems++ == 0) {
        s_PlanRefreshSpreadLeft = place.left();
        s_PlanRefreshSpreadTop = place.top();
        s_PlanRefreshSpreadRight = place.right();
        s_PlanRefreshSpreadBottom = place.bottom();
        return;
    }
    s_PlanRefreshSpreadLeft = std::min(s_PlanRefreshSpreadLeft, place.left());
    s_PlanRefreshSpreadTop = std::min(s_PlanRefreshSpreadTop, place.top());
    s_PlanRefreshSpreadRight = std::max(s_PlanRefreshSpreadRight, place.right());
    s_PlanRefreshSpreadBottom = std::max(s_PlanRefreshSpreadBottom, place.bottom());
}

// The area whose items a refresh brings in line at once: the view's and as much again on every
// side, and no less than a long label line, which a change of text may widen into sight. Null
// (every item) unless the view is shown.
QRectF planNearSight()
{
    CALL_TRACE_GUARD();
    if (!s_PlanView || !s_PlanActive || !s_PlanView->isVisible())
        return QRectF();
    const QRect viewport = s_PlanView->viewport()->rect();
    if (viewport.width() <= 1 || viewport.height() <= 1)
        return QRectF();
    const QRectF seen = s_PlanView->mapToScene(viewport).boundingRect();
    const double line = 100.0 * FontManager::planLabelLineHeight() * Data_ProjectOptions::plan_LabelTextScale();
    const double dx = std::max(seen.width(), line);
    const double dy = std::max(seen.height(), line);
    return seen.adjusted(-dx, -dy, dx, dy);
}

// Items left out of sight are brought in line only as the refresh that left them would have:
// with the data it drew from, outside any refresh.
bool planMayBringInLine()
{
    CALL_TRACE_GUARD();
    return !s_PlanDataMovedOn && !s_PlanItemsBusy;
}

void planBringInLine(Plan_Component *item, QRectF &touched)
{
    CALL_TRACE_GUARD();
    s_PlanItemsBusy = true;
    item->updateFromData();
    s_PlanItemsBusy = false;
    touched |= planItemSceneRectangle(item);
}

// Brings items left out of sight in line, in their order, until the time is up (0: no limit).
void planBringOutOfSightInLine(qint64 limitNs)
{
    CALL_TRACE_GUARD();
    if (s_PlanOutOfSight.isEmpty() || !planMayBringInLine())
        return;
    QElapsedTimer clock;
    clock.start();
    QRectF touched;
    qint64 items = 0;
    while (s_PlanOutOfSightNext < s_PlanOutOfSightOrder.size()) {
        const quint64 key = s_PlanOutOfSightOrder.at(s_PlanOutOfSightNext++);
        if (!s_PlanOutOfSight.remove(key))
            continue;
        if (Plan_Component *item = planComponents().value(key, nullptr))
            planBringInLine(item, touched);
        ++items;
        if (limitNs > 0 && clock.nsecsElapsed() >= limitNs)
            break;
    }
    Plan_Scene::extendIndexRectangle(touched, false);
    if (limitNs > 0) {
        const qint64 nsecs = clock.nsecsElapsed();
        ++s_PlanOutOfSightFigures.slices;
        s_PlanOutOfSightFigures.items += items;
        s_PlanOutOfSightFigures.nsecs += nsecs;
        s_PlanOutOfSightFigures.longestNsecs = std::max(s_PlanOutOfSightFigures.longestNsecs, nsecs);
    }
    if (s_PlanOutOfSight.isEmpty())
        planForgetOutOfSight();
    else if (s_PlanOutOfSightTimer)
        s_PlanOutOfSightTimer->start(0);
}

// The links whose target is the component, in the scenario's order, that have items.
QList<Plan_Component *> planUpstreamLinkItems(ComponentID id)
{
    CALL_TRACE_GUARD();
    QList<Plan_Component *> items;
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    // Most components a refresh reaches have no link: the map, keyed by address alone, says so
    // before the component is looked up.
    const QList<Data_Component_Link *> links =
        scenario ? scenario->getUpstreamLinks(id.rawPointer()) : QList<Data_Component_Link *>();
    if (links.isEmpty() || !DataGetter::Component::any(id, scenario).hasValue())
        return items;
    for (Data_Component_Link *link : links)
        if (Plan_Component *item = PlanManager::getPlanComponent(link->id()))
            items.append(item);
    return items;
}

// A drag whose owner this refresh takes away or unselects (the components panel's Undo clears the
// selection while a grip is held) is cancelled first, while its owner is whole, so that the items
// it moved and the ghosts it showed, its links' among them, go back with it.
void planCancelDragLosingItsOwner()
{
    CALL_TRACE_GUARD();
    Plan_Grip *grip = Plan_GripManager::activeGrip();
    Plan_Component *owner = grip ? grip->componentPlan() : nullptr;
    if (!owner)
        return;
    const ComponentID id = owner->componentID();
    if (ComponentUpdateTracker::getRemovedComponents().contains(id) ||
        ComponentUpdateTracker::getNewlyUnselectedComponents().contains(id))
        Plan_GripManager::cancelActiveGrip();
}

// The views held to one repaint of everything, with the way each updated before.
QHash<QGraphicsView *, QGraphicsView::ViewportUpdateMode> s_PlanRepaintOnceModes;
bool s_PlanRepaintOnceEndPosted = false;

// Many items changing at once: the views repaint once, instead of gathering each item's place
// into their region of what needs repainting (a union that grows with every place added). Qt
// gathers most places in a queued pass after the change, so the views go back to their way only
// after the events queued by then.
void planRepaintOnce(qsizetype changing, qsizetype from = k_PlanRepaintOnceItems)
{
    CALL_TRACE_GUARD();
    if (!s_PlanScene || changing < from)
        return;
    for (QGraphicsView *view : s_PlanScene->views()) {
        if (!s_PlanRepaintOnceModes.contains(view)) {
            s_PlanRepaintOnceModes.insert(view, view->viewportUpdateMode());
            view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        }
        view->viewport()->update();
    }
}

void planRepaintOnceRestore()
{
    CALL_TRACE_GUARD();
    // Only a view the scene still has is told: one deleted meanwhile is a bare address here.
    const QList<QGraphicsView *> views = s_PlanScene ? s_PlanScene->views() : QList<QGraphicsView *>();
    for (auto it = s_PlanRepaintOnceModes.cbegin(); it != s_PlanRepaintOnceModes.cend(); ++it)
        if (views.contains(it.key()))
            it.key()->setViewportUpdateMode(it.value());
    s_PlanRepaintOnceModes.clear();
    s_PlanRepaintOnceEndPosted = false;
}

void planRepaintOnceEnds()
{
    CALL_TRACE_GUARD();
    if (s_PlanRepaintOnceModes.isEmpty() || s_PlanRepaintOnceEndPosted)
        return;
    s_PlanRepaintOnceEndPosted = true;
    QMetaObject::invokeMethod(s_PlanScene, &planRepaintOnceRestore, Qt::QueuedConnection);
}

// The views repaint once for the changes in sight counted so far when they are many and spread.
void planRepaintOnceWhenSpread()
{
    CALL_TRACE_GUARD();
    if (s_PlanRefreshItems == 0)
        return;
    const QRectF spread = QRectF(QPointF(s_PlanRefreshSpreadLeft, s_PlanRefreshSpreadTop),
                                 QPointF(s_PlanRefreshSpreadRight, s_PlanRefreshSpreadBottom)) &
                          s_PlanRefreshSight;
    const double sightArea = s_PlanRefreshSight.width() * s_PlanRefreshSight.height();
    const double spreadArea = spread.width() * spread.height();
    if (spreadArea >= k_PlanRepaintOnceRefreshSpread * sightArea)
        planRepaintOnce(s_PlanRefreshItems, k_PlanRepaintOnceRefreshItems);
}

void processRemovedComponents()
{
    CALL_TRACE_GUARD();
    const QList<ComponentID> removed = ComponentUpdateTracker::getRemovedComponents();
    // An item deleted in the scene adds its place to the views' region at once: counted before.
    for (const ComponentID &id : removed)
        if (Plan_Component *item = planComponents().value(id.pointer(), nullptr))
            planRefreshCounts(planItemSceneRectangle(item));
    planRepaintOnceWhenSpread();
    for (const ComponentID &id : removed) {
        Plan_Component *item = planComponents().take(id.pointer());
        planItemsShowingIssues().remove(id.pointer());
        s_PlanOutOfSight.remove(id.pointer());
        delete item;
    }
}

void planLeaveOutOfSight(Plan_Component *item)
{
    CALL_TRACE_GUARD();
    const quint64 key = item->componentID().pointer();
    const qsizetype left = s_PlanOutOfSight.size();
    s_PlanOutOfSight.insert(key);
    if (s_PlanOutOfSight.size() != left)
        s_PlanOutOfSightOrder.append(key);
}

// Brings the item in line, or leaves it when it lies outside the area (null: none is left).
void planReach(Plan_Component *item, const QRectF &nearSight, QRectF &touched)
{
    CALL_TRACE_GUARD();
    const ComponentID id = item->componentID();
    Plan_Component *along = nullptr;
    if (!nearSight.isNull() && item->liesOutside(nearSight, along)) {
        planLeaveOutOfSight(item);
        // What the item brings in line with itself (its label) waits with it.
        if (along)
            planLeaveOutOfSight(along);
    } else {
        item->updateFromData();
        const QRectF place = planItemSceneRectangle(item);
        touched |= place;
        planRefreshCounts(place);
    }
    PlanManager::Links::update(id);
}

// The items of the changed components, and those the last refresh left when this one takes them
// over. Taking the way back, every item is brought in line: that costs little.
void processUpdatedComponents(QRectF &touched, const QList<quint64> &leftOut)
{
    CALL_TRACE_GUARD();
    const QRectF nearSight = s_PlanRefreshTakenBack != 0 ? QRectF() : planNearSight();
    if (!nearSight.isNull())
        s_PlanNearSight = nearSight;
    for (const quint64 key : leftOut)
        if (Plan_Component *item = planComponents().value(key, nullptr))
            planReach(item, nearSight, touched);
    const QList<ComponentID> updated = ComponentUpdateTracker::getUpdatedComponents();
    for (const ComponentID &id : updated)
        if (Plan_Component *item = PlanManager::getPlanComponent(id))
            planReach(item, nearSight, touched);
}

// The item as a label, cast only for the kinds that are labels (a cast is dear across tens of
// thousands of items).
Plan_Component_Label *planLabelItem(Plan_Component *item)
{
    CALL_TRACE_GUARD();
    const quint16 type = item->componentType();
    if (type != ComponentType::NodeLabel && type != ComponentType::ConduitLabel)
        return nullptr;
    return dynamic_cast<Plan_Component_Label *>(item);
}

void processAddedComponents(QRectF &touched)
{
    CALL_TRACE_GUARD();
    const QList<ComponentID> added = ComponentUpdateTracker::getAddedComponents();
    Plan_Component_Label::setTextsWaitWhileHidden(Plan_Component_Label::hiddenAtViewZoom());
    for (const ComponentID &id : added) {
        if (!id.isValid() || planComponents().contains(id.pointer()))
            continue;
        // A new item starts without the issue look, whatever the last one at this address had.
        planItemsShowingIssues().remove(id.pointer());
        Plan_Component *item = createPlanComponent(id);
        if (!item)
            continue;
        planComponents().insert(id.pointer(), item);
        const Plan_Component_Label *label = planLabelItem(item);
        if (label && label->madeWithoutText()) {
            planLeaveOutOfSight(item);
            s_PlanHiddenTextsLeft = true;
        } else {
            const QRectF place = planItemSceneRectangle(item);
            touched |= place;
            planRefreshCounts(place);
        }
    }
    Plan_Component_Label::setTextsWaitWhileHidden(false);
    // Links that end at a re-created component redraw.
    for (const ComponentID &id : added)
        PlanManager::Links::update(id);
}

void processNewlySelectedComponents()
{
    CALL_TRACE_GUARD();
    const QList<ComponentID> selected = ComponentUpdateTracker::getNewlySelectedComponents();
    planRepaintOnce(selected.size());
    for (const ComponentID &id : selected)
        if (Plan_Component *item = PlanManager::getPlanComponent(id))
            item->displaySelected();
    planRepaintOnceEnds();
}

void processNewlyUnselectedComponents()
{
    CALL_TRACE_GUARD();
    const QList<ComponentID> unselected = ComponentUpdateTracker::getNewlyUnselectedComponents();
    planRepaintOnce(unselected.size());
    const bool many = unselected.size() >= k_PlanRepaintOnceItems;
    if (many)
        Plan_GripManager::holdDeletions();
    for (const ComponentID &id : unselected)
        if (Plan_Component *item = PlanManager::getPlanComponent(id))
            item->displayUnselected();
    if (many)
        Plan_GripManager::deleteHeld();
    planRepaintOnceEnds();
}

void processComponentsFlaggedForIssues()
{
    CALL_TRACE_GUARD();
    if (ProgramManager::programState() != ProgramState::ProjectOpen)
        return;
    Data_Project *project = ProgramManager::activeProject();
    Data_Layer *layer = project ? project->currentLayer() : nullptr;
    const bool highlight = layer && layer->rules() && layer->rules()->option_HighlightIssues();
    QSet<quint64> withIssues;
    if (highlight) {
        const QList<Data_Component *> components = IssueManager::listComponentsWithIssues();
        withIssues.reserve(components.size());
        for (Data_Component *component : components) {
            const quint64 key = quint64(reinterpret_cast<quintptr>(component));
            if (Plan_Component *item = planComponents().value(key, nullptr)) {
                if (!planItemsShowingIssues().contains(key)) {
                    item->displayHavingIssue();
                    planRefreshCounts(planItemSceneRectangle(item));
                }
                withIssues.insert(key);
            }
        }
    }
    for (const quint64 key : std::as_const(planItemsShowingIssues()))
        if (!withIssues.contains(key))
            if (Plan_Component *item = planComponents().value(key, nullptr)) {
                item->displayNoIssue();
                planRefreshCounts(planItemSceneRectangle(item));
            }
    planItemsShowingIssues().swap(withIssues);
}

void deleteProfileHighlights()
{
    CALL_TRACE_GUARD();
    const QList<QGraphicsItem *> highlights = s_ProfileHighlights;
    s_ProfileHighlights.clear();
    for (QGraphicsItem *highlight : highlights) {
        Plan_Scene::removeItem(highlight);
        delete highlight;
    }
}

} // namespace

void PlanManager::init()
{
    CALL_TRACE_GUARD();
    if (s_PlanView)
        return;
    s_PlanView = new Plan_View();
    s_PlanScene = new Plan_Scene();
    s_PlanView->setScene(s_PlanScene);
    Plan_Scene::setCurrentView(s_PlanView);
    s_PlanView->recalculateViewportScale();
    s_PlanView->centerOn(0.0, 0.0);
    s_PlanView->deactivate();
    Plan_Scene::deactivate();
    s_PlanActive = false;
    ComponentUpdateTracker::addListener(&planDataReported);
    s_PlanOutOfSightTimer = new QTimer();
    s_PlanOutOfSightTimer->setSingleShot(true);
    QObject::connect(s_PlanOutOfSightTimer, &QTimer::timeout,
                     [] { planBringOutOfSightInLine(k_PlanOutOfSightSliceNs); });
    setPlanComponentFactory(ComponentType::Node, [](ComponentID id) { return new Plan_Component_Node(id); });
    setPlanComponentFactory(ComponentType::Conduit, [](ComponentID id) { return new Plan_Component_Conduit(id); });
    setPlanComponentFactory(ComponentType::NodeLabel,
                            [](ComponentID id) { return new Plan_Component_NodeLabel(id); });
    setPlanComponentFactory(ComponentType::ConduitLabel,
                            [](ComponentID id) { return new Plan_Component_ConduitLabel(id); });
    setPlanComponentFactory(ComponentType::Catchment, [](ComponentID id) { return new Plan_Component_Catchment(id); });
    setPlanComponentFactory(ComponentType::ControlDevice,
                            [](ComponentID id) { return new Plan_Component_ControlDevice(id); });
    setPlanComponentFactory(ComponentType::FlowGage, [](ComponentID id) { return new Plan_Component_FlowGage(id); });
    setPlanComponentFactory(ComponentType::FlowInput, [](ComponentID id) { return new Plan_Component_FlowInput(id); });
    setPlanComponentFactory(ComponentType::Image, [](ComponentID id) { return new Plan_Component_Image(id); });
    setPlanComponentFactory(ComponentType::Link, [](ComponentID id) { return new Plan_Component_Link(id); });
    setPlanComponentFactory(ComponentType::StorageArea,
                            [](ComponentID id) { return new Plan_Component_StorageArea(id); });
}

void PlanManager::reset()
{
    CALL_TRACE_GUARD();
    deleteAllPlanObjects();
    deleteProfileHighlights();
    Plan_ObjectInterface_HasPreview::reset();
    Plan_GripManager::reset();
    Plan_GhostManager::reset();
    Plan_SnapManager::reset();
    planRepaintOnceRestore();
    for (PlanComponentFactory &factory : planComponentFactories())
        factory = PlanComponentFactory();
    // A view placed in the main window belongs to its layout; a view on its own is ours.
    if (s_PlanView && !s_PlanView->parent())
        delete s_PlanView;
    s_PlanView = nullptr;
    delete s_PlanScene;
    s_PlanScene = nullptr;
    s_PlanActive = false;
    delete s_PlanOutOfSightTimer;
    s_PlanOutOfSightTimer = nullptr;
    s_PlanDataMovedOn = false;
}

Plan_View *PlanManager::currentView()
{
    CALL_TRACE_GUARD();
    return s_PlanView;
}

Plan_Scene *PlanManager::scene()
{
    CALL_TRACE_GUARD();
    return s_PlanScene;
}

void PlanManager::activate()
{
    CALL_TRACE_GUARD();
    if (s_PlanActive)
        return;
    s_PlanActive = true;
    if (s_PlanView)
        s_PlanView->activate();
    Plan_Scene::activate();
}

void PlanManager::deactivate()
{
    CALL_TRACE_GUARD();
    if (!s_PlanActive)
        return;
    s_PlanActive = false;
    if (s_PlanView)
        s_PlanView->deactivate();
    Plan_Scene::deactivate();
}

bool PlanManager::isActive()
{
    CALL_TRACE_GUARD();
    return s_PlanActive;
}

void PlanManager::refresh()
{
    CALL_TRACE_GUARD();
    // Without a scene there is no plan to bring in line.
    if (!s_PlanScene)
        return;
    // The first items of a project fit the index afresh, wherever the last project lay.
    const bool freshStart = planComponents().isEmpty();
    QRectF touched;
    planCancelDragLosingItsOwner();
    const bool membership = !ComponentUpdateTracker::getAddedComponents().isEmpty() ||
                            !ComponentUpdateTracker::getRemovedComponents().isEmpty();
    QList<quint64> leftOut;
    if (membership || !ComponentUpdateTracker::getUpdatedComponents().isEmpty()) {
        for (qsizetype i = s_PlanOutOfSightNext; i < s_PlanOutOfSightOrder.size(); ++i)
            if (s_PlanOutOfSight.contains(s_PlanOutOfSightOrder.at(i)))
                leftOut.append(s_PlanOutOfSightOrder.at(i));
        planRefreshStarting(membership);
        // Taken over here, unless the step back let them stand.
        if (s_PlanOutOfSight.isEmpty())
            leftOut.clear();
        planForgetOutOfSight();
    }
    s_PlanRefreshItems = 0;
    s_PlanRefreshSight =
        s_PlanView ? s_PlanView->mapToScene(s_PlanView->viewport()->rect()).boundingRect() : QRectF();
    s_PlanItemsBusy = true;
    processRemovedComponents();
    processUpdatedComponents(touched, leftOut);
    s_PlanItemsBusy = false;
    s_PlanRefreshTakenBack = 0;
    processAddedComponents(touched);
    processNewlySelectedComponents();
    processNewlyUnselectedComponents();
    processComponentsFlaggedForIssues();
    // The views gather the places of what changed in a pass queued after this one.
    planRepaintOnceWhenSpread();
    planRepaintOnceEnds();
    Plan_Scene::fitIndexDepth(planComponents().size(), freshStart);
    // Each item schedules the repaint of what it changed; nothing else is redrawn.
    Plan_Scene::extendIndexRectangle(touched, freshStart);
    s_PlanDataMovedOn = false;
    if (!s_PlanOutOfSight.isEmpty() && s_PlanOutOfSightTimer)
        s_PlanOutOfSightTimer->start(k_PlanOutOfSightDelayMs);
}

void PlanManager::refreshOutOfSight()
{
    CALL_TRACE_GUARD();
    planBringOutOfSightInLine(0);
}

qsizetype PlanManager::outOfSightCount()
{
    CALL_TRACE_GUARD();
    return s_PlanOutOfSight.size();
}

const PlanManager::OutOfSightFigures &PlanManager::outOfSightFigures()
{
    CALL_TRACE_GUARD();
    return s_PlanOutOfSightFigures;
}

void PlanManager::viewMoved()
{
    CALL_TRACE_GUARD();
    if (s_PlanOutOfSight.isEmpty())
        return;
    if (s_PlanHiddenTextsLeft && !Plan_Component_Label::hiddenAtViewZoom()) {
        planBringOutOfSightInLine(0);
        return;
    }
    const QRectF nearSight = planNearSight();
    // Within the area the refresh brought in line, the view shows nothing left behind.
    if (nearSight.isNull() ||
        !s_PlanNearSight.contains(s_PlanView->mapToScene(s_PlanView->viewport()->rect()).boundingRect()))
        planBringOutOfSightInLine(0);
}

void PlanManager::refreshAllComponents()
{
    CALL_TRACE_GUARD();
    planForgetOutOfSight();
    planRefreshStarting(true);
    planRepaintOnce(planComponents().size());
    QRectF touched;
    for (Plan_Component *item : std::as_const(planComponents())) {
        item->updateFromData();
        touched |= planItemSceneRectangle(item);
    }
    Plan_Scene::extendIndexRectangle(touched, false);
    planRepaintOnceEnds();
}

void PlanManager::deleteAllPlanObjects()
{
    CALL_TRACE_GUARD();
    planForgetOutOfSight();
    planRefreshStarting(true);
    // The registered items first: each takes its grips and its ghost with it.
    QHash<quint64, Plan_Component *> registered;
    registered.swap(planComponents());
    planItemsShowingIssues().clear();
    if (!s_PlanScene) {
        qDeleteAll(registered);
        return;
    }
    // Tens of thousands of items leave at once.
    planRepaintOnce(registered.size());
    // Every leader goes at its own turn, whether or not a project is open.
    QHash<const QGraphicsItem *, Plan_Component *> leaving;
    leaving.reserve(registered.size());
    QHash<const QGraphicsItem *, Plan_Leader *> leaders;
    for (Plan_Component *item : std::as_const(registered)) {
        leaving.insert(item->graphicsItem(), item);
        if (Plan_Component_Label *label = planLabelItem(item)) {
            Plan_Leader *leader = label->takeLeader();
            leaders.insert(leader, leader);
        }
    }
    registered.clear();
    // The scene keeps its items in the order they came in and drops one in constant time only
    // when it is the first of that list. So those that stay (and those an item deletes with
    // itself) go to the back of it first, in their order, which keeps their stacking. Then the
    // others are deleted in the order they came, each where it stands: the scene's index drops
    // them all in one sweep afterwards instead of searching its cells for each, and the memory
    // they held is left in long runs.
    // Qt's list unsorted (in stacking order it would sort every item once more), and the arrival
    // of what comes and goes with a project known without a cast.
    QList<std::pair<quint64, QGraphicsItem *>> arrivals;
    for (QGraphicsItem *item : s_PlanScene->items(Qt::SortOrder(-1))) {
        if (item->parentItem())
            continue;
        if (const Plan_Component *component = leaving.value(item))
            arrivals.append({component->sceneArrival(), item});
        else if (const Plan_Leader *leader = leaders.value(item))
            arrivals.append({leader->sceneArrival(), item});
        else
            arrivals.append({Plan_Scene::sceneArrival(item), item});
    }
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QGraphicsItem *> staying;
    for (const auto &arrival : std::as_const(arrivals)) {
        if (!leaving.contains(arrival.second) && !leaders.contains(arrival.second)) {
            Plan_Scene::removeItem(arrival.second);
            staying.append(arrival.second);
        }
    }
    // All out before any comes back: the first to come back has the scene put its list in the
    // order items came (the text shown without a project always stays), once.
    for (QGraphicsItem *item : std::as_const(staying))
        Plan_Scene::addItem(item);
    // Only addresses are compared here: an item's own may have gone with it.
    for (const auto &arrival : std::as_const(arrivals)) {
        if (Plan_Component *item = leaving.take(arrival.second))
            delete item;
        else if (Plan_Leader *leader = leaders.take(arrival.second))
            delete leader;
    }
    qDeleteAll(leaving);
    qDeleteAll(leaders);
    // Then any other plan object left in the scene. Grips belong to the grip manager, and child
    // items go with their parent.
    const QList<QGraphicsItem *> left = s_PlanScene->items(Qt::SortOrder(-1));
    for (QGraphicsItem *item : left) {
        auto *object = dynamic_cast<Plan_Object *>(item);
        if (!object || dynamic_cast<Plan_Grip *>(object) || item->parentItem())
            continue;
        Plan_Scene::removeItem(item);
        delete object;
    }
    planRepaintOnceEnds();
    // The empty plan's index small again, only now that the items are out: an index refitted
    // before would hold them all in one list, and take each out of it in turn.
    Plan_Scene::fitIndexDepth(0, true);
}

Plan_Component *PlanManager::getPlanComponent(ComponentID id)
{
    CALL_TRACE_GUARD();
    Plan_Component *item = planComponents().value(id.pointer(), nullptr);
    // Whoever asks for an item left out of sight gets it in line.
    if (item && !s_PlanOutOfSight.isEmpty() && planMayBringInLine() && s_PlanOutOfSight.remove(id.pointer())) {
        QRectF touched;
        planBringInLine(item, touched);
        Plan_Scene::extendIndexRectangle(touched, false);
    }
    return item;
}

qsizetype PlanManager::planComponentCount()
{
    CALL_TRACE_GUARD();
    return planComponents().size();
}

void PlanManager::highlightComponentsForProfile(const QList<Data_Component *> &components)
{
    CALL_TRACE_GUARD();
    deleteProfileHighlights();
    for (Data_Component *component : components) {
        if (!component)
            continue;
        Plan_Component *item = getPlanComponent(component->id());
        auto *path = dynamic_cast<QGraphicsPathItem *>(item);
        if (!path)
            continue;
        auto *copy = new QGraphicsPathItem(path->path());
        // Node paths are drawn about the node's position, conduit paths in scene coordinates at 0.
        copy->setPos(path->pos());
        copy->setBrush(Qt::NoBrush);
        copy->setPen(Plan_Pens::profilePathHighlightPen());
        Plan_Scene::addItem(copy);
        s_ProfileHighlights.append(copy);
    }
}

QList<QGraphicsItem *> PlanManager::profileHighlights()
{
    CALL_TRACE_GUARD();
    return s_ProfileHighlights;
}

void PlanManager::setPlanComponentFactory(quint16 componentType, const PlanComponentFactory &factory)
{
    CALL_TRACE_GUARD();
    if (componentType < ComponentType::Catchment || componentType > ComponentType::ConduitLabel)
        return;
    planComponentFactories()[componentType] = factory;
}

void PlanManager::Links::update(ComponentID id)
{
    CALL_TRACE_GUARD();
    const QList<Plan_Component *> links = planUpstreamLinkItems(id);
    for (Plan_Component *link : links)
        link->updateFromData();
}

void PlanManager::Links::showGhosts(ComponentID id)
{
    CALL_TRACE_GUARD();
    const QList<Plan_Component *> links = planUpstreamLinkItems(id);
    for (Plan_Component *link : links)
        link->showGhost();
}

void PlanManager::Links::hideGhosts(ComponentID id)
{
    CALL_TRACE_GUARD();
    const QList<Plan_Component *> links = planUpstreamLinkItems(id);
    for (Plan_Component *link : links)
        link->hideGhost();
}

void PlanManager::Links::downstreamComponentPreviewMoved(ComponentID id, const QPointF &position)
{
    CALL_TRACE_GUARD();
    const QList<Plan_Component *> links = planUpstreamLinkItems(id);
    for (Plan_Component *link : links)
        if (auto *linkPlan = dynamic_cast<Plan_Component_Link *>(link))
            linkPlan->targetGripMoved(position, false);
}

void PlanManager::seriesStarting()
{
    CALL_TRACE_GUARD();
    s_PlanWayBack.seriesStarting(planTakeWayBack());
}

void PlanManager::historyStepStarting(const void *step, bool undo)
{
    CALL_TRACE_GUARD();
    // Taken only while the plan stands for the data, which the way back needs too.
    std::unique_ptr<PlanManagerWayBack> now = planTakeWayBack();
    const PlanManagerWayBack *kept = s_PlanWayBack.kept();
    const bool stands = now && kept && kept->followedBy == s_PlanRefreshSerial;
    s_PlanWayBack.stepStarting(step, undo, stands, std::move(now));
}

void PlanManager::keepWayBack(const void *step, bool undo)
{
    CALL_TRACE_GUARD();
    const PlanManagerWayBack *taken = s_PlanWayBack.taken();
    s_PlanWayBack.keep(step, undo, taken && taken->followedBy != 0 && taken->followedBy == s_PlanRefreshSerial);
}

void PlanManager::forgetWayBack()
{
    CALL_TRACE_GUARD();
    s_PlanWayBack.forget();
}

quint64 PlanManager::refreshSerial()
{
    CALL_TRACE_GUARD();
    return s_PlanRefreshSerial;
}

quint64 PlanManager::refreshTakenBack()
{
    CALL_TRACE_GUARD();
    return s_PlanRefreshTakenBack;
}
