/*
 * Judges one action of a run by comparing the program before and after it. before() keeps the
 * current scenario, its undo position and its canonical state; after() then goes from cheap checks
 * of the plan's transient items to searches through the whole project and returns the first fault
 * it meets. The undo position decides whether the state comparison applies at all. The static
 * checks keep nothing between calls, so MonkeyRun also uses two of them alone in the middle of
 * undoing and redoing.
 */
#include "MonkeyInvariants.h"

#include "Commands/CommandManager.h"
#include "Commands/ScenarioReferences.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Grip/Plan_Grip.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_Node_Rotation.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_GhostManager.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_Scene.h"
#include "ProgramManager.h"
#include "SaveLoad/CatalogDump.h"
#include "SaveLoad/ProjectDump.h"
#include "SaveLoad/ProjectLevelDump.h"
#include "Support/CanonicalState.h"

#include <QGraphicsItem>
#include <QRegularExpression>
#include <QSet>
#include <QUndoStack>

namespace {

Data_Scenario *monkeyScenario()
{
    // Looked up afresh on each call, because an action may switch scenarios or replace the
    // project; null while no project is open.
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->currentScenario() : nullptr;
}

QString monkeyDescribe(const Plan_Component *item)
{
    // In the fault texts this follows a colon, so MonkeyRun::kind() cuts it off and the same fault
    // on two types counts as one kind.
    return QStringLiteral("type %1").arg(item->componentType());
}

bool monkeyComponentIsThere(ComponentID id)
{
    // The id is looked up in the current scenario; with no project open nothing counts as being
    // there.
    Data_Scenario *scenario = monkeyScenario();
    return scenario && DataGetter::Component::any(id, scenario).hasValue();
}

// The item previews or its grip is held.
bool monkeyDragged(const Plan_Component *item)
{
    // Null is accepted because monkeyMoving() passes on whatever the plan returns for a link's
    // end, which may have no item.
    if (!item)
        return false;
    if (item->previewIsActive())
        return true;
    // The manager is asked for its grip only while it says one is active.
    Plan_Grip *grip = Plan_GripManager::isActive() ? Plan_GripManager::activeGrip() : nullptr;
    return grip && grip->componentPlan() == item;
}

// The item is dragged, or it is a link whose source or target is.
bool monkeyMoving(const Plan_Component *item)
{
    if (monkeyDragged(item))
        return true;
    // Dragging a node also moves the links at it, though the links themselves are not held: a
    // conduit's ghost is then in order because its end is dragged.
    if (!item->isLink())
        return false;
    Data_Scenario *scenario = monkeyScenario();
    Maybe<Data_Component_Link *> link = DataGetter::Component::link(item->componentID(), scenario);
    if (!link.hasValue())
        return false;
    // Either end may be unset, so each is tested before its item is looked up.
    for (const Data_Component *end : {link.value()->source(), link.value()->target()})
        if (end && monkeyDragged(PlanManager::getPlanComponent(end->id())))
            return true;
    return false;
}

} // namespace

void MonkeyInvariants::before(bool outsideHistoryAllowed)
{
    m_OutsideHistoryAllowed = outsideHistoryAllowed;
    m_Scenario = monkeyScenario();
    // Without a scenario the old state is dropped and nothing else is taken; after() then finds no
    // scenario equal to the kept one and skips the comparison.
    m_State.clear();
    if (!m_Scenario)
        return;
    // Both numbers are needed. At step 3 of 5, one undo and one new step end at step 3 of 3: the
    // index is the same and only the count tells that the history moved.
    m_Index = m_Scenario->m_UndoStack->index();
    m_Count = m_Scenario->m_UndoStack->count();
    m_State = CanonicalState::of(m_Scenario);
}

QString MonkeyInvariants::after()
{
    // Comes first and ends the checks at once, since the rest judge a state in which the action's
    // commands are complete.
    if (CommandManager::isCommandSeriesInProgress())
        return QStringLiteral("a command series is still open");
    // Each further check runs only while no fault is found, so the text names the first rule
    // broken in this order.
    QString fault = transientItems();
    if (fault.isEmpty())
        fault = planItems();
    Data_Project *project = ProgramManager::activeProject();
    if (fault.isEmpty() && project)
        fault = references(project);
    if (fault.isEmpty() && project)
        fault = finiteNumbers(project);
    // Only where the plan stays on the same scenario and its history did not move.
    const Data_Scenario *scenario = monkeyScenario();
    // The kept scenario pointer is only compared here, not followed, because the action may have
    // deleted what it pointed to.
    if (fault.isEmpty() && scenario && scenario == m_Scenario && !m_OutsideHistoryAllowed &&
        scenario->m_UndoStack->index() == m_Index && scenario->m_UndoStack->count() == m_Count) {
        const QStringList state = CanonicalState::of(scenario);
        if (state != m_State) {
            // Runs to the end of the longer list, so a line added at the end is reported too: with
            // 10 lines before and 11 now, the text gives the new line and "was (none)".
            for (qsizetype i = 0; i < qMax(state.size(), m_State.size()); ++i)
                if (state.value(i) != m_State.value(i))
                    return QStringLiteral("data changed without an undo step: %1 (was %2)")
                        .arg(state.value(i, QStringLiteral("(none)")), m_State.value(i, QStringLiteral("(none)")));
        }
    }
    return fault;
}

QString MonkeyInvariants::transientItems()
{
    if (Plan_GripManager::isActive()) {
        Plan_Grip *grip = Plan_GripManager::activeGrip();
        if (!grip)
            return QStringLiteral("a grip is active but none is held");
        Plan_Component *owner = grip->componentPlan();
        // The plan must give back this very item. If the id now leads to another one, the plan has
        // replaced the item while the grip kept the old one.
        if (!owner || PlanManager::getPlanComponent(owner->componentID()) != owner)
            return QStringLiteral("the held grip's owner item is gone");
        if (!monkeyComponentIsThere(owner->componentID()))
            return QStringLiteral("the held grip's component is gone: %1").arg(monkeyDescribe(owner));
    }
    // With no grip active the cast is given null and yields null, so a guide line on its own is a
    // fault, as is one beside a grip of another class.
    if (Plan_Grip_Node_Rotation::guideLine() &&
        !dynamic_cast<Plan_Grip_Node_Rotation *>(Plan_GripManager::isActive() ? Plan_GripManager::activeGrip() : nullptr))
        return QStringLiteral("the rotation guide line outlives its grip");
    const QList<Plan_Component *> previews = Plan_ObjectInterface_HasPreview::listOfActivePreviews();
    for (Plan_Component *item : previews) {
        if (!item || PlanManager::getPlanComponent(item->componentID()) != item)
            return QStringLiteral("a previewing item is not in the plan");
        if (!monkeyComponentIsThere(item->componentID()))
            return QStringLiteral("a previewing item's component is gone: %1").arg(monkeyDescribe(item));
    }
    // By now each preview has passed on its own; what is left to catch is a drag that ended
    // without switching its previews off.
    if (!previews.isEmpty() && Plan_GripManager::isNotActive())
        return QStringLiteral("items preview with no grip held: %1").arg(previews.size());
    // A ghost shows where a dragged item was: it lives only while its owner previews or is the held
    // grip's owner, or is a link beside such an item; once the drag ends no grey copy stays.
    if (PlanManager::scene()) {
        // The ghosts are first mapped back to their owners from the items in the scene. A ghost
        // whose owner has left the scene gets no entry and is found that way below.
        const QList<QGraphicsItem *> items = PlanManager::scene()->items();
        QHash<const QGraphicsItem *, Plan_Component *> owners;
        for (QGraphicsItem *item : items)
            if (auto *owner = dynamic_cast<Plan_Component *>(item))
                if (QGraphicsItem *ghost = Plan_GhostManager::ghost(owner))
                    owners.insert(ghost, owner);
        for (QGraphicsItem *item : items) {
            // Any item without a parent at exactly this z value is taken for a ghost. Giving
            // another top-level item the same value would have it reported as a ghost without an
            // owner.
            if (item->parentItem() || item->zValue() != 2.0)
                continue;
            Plan_Component *owner = owners.value(item, nullptr);
            if (!owner)
                return QStringLiteral("a ghost outlives its owner");
            if (!monkeyMoving(owner))
                return QStringLiteral("a ghost stays with nothing dragged: %1").arg(monkeyDescribe(owner));
        }
    }
    // The start node counts only while the tool waits for the conduit's end; an id left from an
    // earlier use is ignored.
    const ComponentID start = Plan_ComponentPreviewManager::conduitStartNode();
    if (Plan_ComponentPreviewManager::waitingFor() == Plan_ComponentPreviewManager::ConduitEnd && start.isValid() &&
        !monkeyComponentIsThere(start))
        return QStringLiteral("the pipe tool starts from a node that is gone");
    return QString();
}

QString MonkeyInvariants::planItems()
{
    Data_Scenario *scenario = monkeyScenario();
    // With no scenario or no active plan there is nothing to match, which passes.
    if (!scenario || !PlanManager::isActive())
        return QString();
    const QList<Data_Component *> components = scenario->listComponents();
    for (Data_Component *component : components) {
        Plan_Component *item = PlanManager::getPlanComponent(component->id());
        if (!item)
            return QStringLiteral("a component has no plan item: %1 (type %2)")
                .arg(component->name())
                .arg(component->componentType());
        if (item->componentID() != component->id())
            return QStringLiteral("a plan item belongs to another component: %1").arg(component->name());
    }
    // The loop proves that each component has an item, but not the reverse: 5 components and 6
    // items get through it and are caught by the numbers here.
    if (PlanManager::planComponentCount() != components.size())
        return QStringLiteral("plan items and components differ in number: %1 items, %2 components")
            .arg(PlanManager::planComponentCount())
            .arg(components.size());
    return QString();
}

QString MonkeyInvariants::references(Data_Project *project)
{
    // Goes through all scenarios, not just the one in the plan, and stops at the first with a
    // dangling reference.
    for (Data_Scenario *scenario : project->scenarioManager()->listScenarios()) {
        const QStringList dangling = danglingReferences(scenario);
        if (!dangling.isEmpty())
            return QStringLiteral("a scenario refers to components out of it: %1: %2")
                .arg(scenario->m_Name, dangling.join(QStringLiteral(", ")));
    }
    return QString();
}

QStringList MonkeyInvariants::storedNumbers(Data_Project *project)
{
    QStringList lines;
    // Lines of free text are left out here and below, or a component named "inf" would be reported
    // as a number that is not finite.
    for (const QString &line : projectLevelDump(project))
        if (!line.startsWith(QStringLiteral("names ")))
            lines.append(line);
    lines += CatalogDump::manager(project->catalogManager());
    // Names and paths are text, whatever they say.
    for (const QString &line : ProjectDump(project).lines())
        if (!line.contains(QStringLiteral(".name = ")) && !line.contains(QStringLiteral(".filepath = ")) &&
            !line.startsWith(QStringLiteral("scenario ")))
            lines.append(line);
    return lines;
}

QString MonkeyInvariants::finiteNumbers(Data_Project *project)
{
    // The word must stand between characters that are not letters, or at an end of the line: "=
    // -inf" and "(nan," match, while "info" and "finance" do not.
    static const QRegularExpression nonFinite(QStringLiteral("(^|[^A-Za-z])-?(inf|nan)($|[^A-Za-z])"));
    for (const QString &line : storedNumbers(project))
        if (nonFinite.match(line).hasMatch())
            return QStringLiteral("a stored number is not finite: ") + line;
    return QString();
}
