#pragma once

#include "ComponentID.h"

#include <QList>
#include <QPointF>

#include <functional>

class Data_Component;
class Plan_Component;
class Plan_Scene;
class Plan_View;
class QGraphicsItem;

// Owns the plan: the one view, the one scene, and the registry that keeps one plan item per data
// component of the current scenario, keyed by the component's address. After every completed
// command series the GUI refresh calls refresh, which turns ComponentUpdateTracker's lists into
// item work (delete, redraw, create, selected and unselected looks) and then sets every item's issue
// look. Items are created and deleted here only. Safe without init: with no scene there is no item.
namespace PlanManager {

// Builds the view and the scene once at start-up (GuiManager::init), both inactive, and registers
// the item kinds built so far.
void init();
// Deletes every plan item, grip and ghost and the scene (and the view when no window holds it),
// and forgets the kind factories (tests start from a known state).
void reset();
Plan_View *currentView();
Plan_Scene *scene();

// Called by ProgramManager when a project is opened or created, and when it is closed.
void activate();
void deactivate();
bool isActive();

// Brings the items in line with the change lists; does not empty them (GuiManager::refresh does).
void refresh();
// Redraws every item from its data; called by the dialogs that change project-wide data.
void refreshAllComponents();
// A refresh brings the items near the view in line at once and leaves those far from it as they
// were, for the program to bring in line while idle, in slices, or as soon as the view moves near
// them, something asks for one (getPlanComponent) or reads the whole plan (refreshOutOfSight).
// Only until the data changes again: the next refresh takes over those still left.
void refreshOutOfSight();
qsizetype outOfSightCount();
// What the slices at idle did since start: their count, the items they brought in line, the time
// they took and the longest of them.
struct OutOfSightFigures
{
    qint64 slices = 0;
    qint64 items = 0;
    qint64 nsecs = 0;
    qint64 longestNsecs = 0;
};
const OutOfSightFigures &outOfSightFigures();
// Told by the view whenever it scrolls, zooms or changes size.
void viewMoved();

// The way back through the last step of the history: the refresh after an undo or redo of the step
// the last refresh followed takes back the label texts that refresh changed, instead of writing
// them again from the data (everything else an item shows follows from the data as ever). Only
// while no component came or went in either refresh and nothing was reported between them.
// CommandManager tells when its outermost series starts, when an undo or redo starts, and after
// the refresh that follows either which step takes the plan back and whether by undo or by redo.
void seriesStarting();
void historyStepStarting(const void *step, bool undo);
void keepWayBack(const void *step, bool undo);
void forgetWayBack();
// The count of refreshes that brought items in line with changed data, the one under way included.
quint64 refreshSerial();
// While a refresh returns through the way back: the serial of the refresh whose changes it takes
// back; 0 otherwise.
quint64 refreshTakenBack();
// Deletes the plan objects only; the other items (ghosts, previews, the no-project text, profile
// highlights) stay.
void deleteAllPlanObjects();

// The item of the component at the ID's address, or null; in line with the data, unless the data
// changed since the last refresh.
Plan_Component *getPlanComponent(ComponentID id);
qsizetype planComponentCount();

// Yellow copies under the items of the profile path's nodes and conduits; an empty list clears them.
void highlightComponentsForProfile(const QList<Data_Component *> &components);
QList<QGraphicsItem *> profileHighlights();

// Makes the plan item of a component type (1 to 11): each item kind registers itself here, tests
// register their own. An empty function removes the kind.
using PlanComponentFactory = std::function<Plan_Component *(ComponentID id)>;
void setPlanComponentFactory(quint16 componentType, const PlanComponentFactory &factory);

// The link items that end at a component (the ID of the link's target), kept in step with it.
namespace Links {
void update(ComponentID id);
void showGhosts(ComponentID id);
void hideGhosts(ComponentID id);
// The target previews at the position (its position grip is dragged): the links end there.
void downstreamComponentPreviewMoved(ComponentID id, const QPointF &position);
} // namespace Links

} // namespace PlanManager
