#pragma once

#include "Application/AppDataSandbox.h"
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_LayerRules.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/NetworkFixture.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_GripShape.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_GhostManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"
#include "Results/IssueManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SelectionManager.h"
#include "Support/PopUpRecorder.h"

#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QStringList>
#include <QtTest>

#include <memory>

// What the test items and grips did, in order ("update N1", "grab", ...).
inline QStringList &planLog()
{
    static QStringList log;
    return log;
}

// A plan item for the tests: a node is a circle of radius 0.5 about its position, a conduit the
// line between its nodes, a link the line from its source's position to its target's; it logs
// every call the plan makes on it, and shows a grip 0 while selected.
class TestPlanItem : public Plan_Component, public QGraphicsPathItem
{
public:
    explicit TestPlanItem(ComponentID id) : Plan_Component(id)
    {
        Plan_Scene::addItem(this);
        setZValue(7.0);
        setPen(Plan_Pens::componentUnselectedPen());
        updateFromData();
    }

    ~TestPlanItem() override
    {
        planLog().append(QStringLiteral("delete ") + m_Name);
    }

    static QPointF positionOf(Data_Component *component)
    {
        if (component->isNode())
            return component->toNode()->position();
        return {};
    }

    void updateFromData() override
    {
        Data_Scenario *scenario = ProgramManager::activeProject()->currentScenario();
        Maybe<Data_Component *> found = DataGetter::Component::any(m_ComponentID, scenario);
        if (!found.hasValue())
            return;
        Data_Component *component = found.value();
        m_Name = component->name();
        planLog().append(QStringLiteral("update ") + m_Name);
        QPainterPath path;
        if (component->isNode()) {
            setPos(component->toNode()->position());
            path.addEllipse(QPointF(), 0.5, 0.5);
        } else if (component->isConduit()) {
            path.moveTo(component->toConduit()->nodeUS()->position());
            path.lineTo(component->toConduit()->nodeDS()->position());
        } else if (component->isLink()) {
            path.moveTo(positionOf(component->toLink()->source()));
            path.lineTo(positionOf(component->toLink()->target()));
        }
        setPath(path);
        updateGripPosition();
    }

    void displayNoIssue() override
    {
        m_HasIssue = false;
        planLog().append(QStringLiteral("no issue ") + m_Name);
    }

    void displayHavingIssue() override
    {
        m_HasIssue = true;
        planLog().append(QStringLiteral("issue ") + m_Name);
    }

    void displaySelected() override
    {
        planLog().append(QStringLiteral("selected ") + m_Name);
        createGrips();
    }

    void displayUnselected() override
    {
        planLog().append(QStringLiteral("unselected ") + m_Name);
        deleteGrips();
    }

    void showGhost() override
    {
        auto *ghost = new QGraphicsPathItem(path());
        ghost->setPos(pos());
        ghost->setPen(Plan_Pens::componentGhostPen());
        Plan_GhostManager::addGhost(this, ghost);
        planLog().append(QStringLiteral("ghost ") + m_Name);
    }

    void hideGhost() override
    {
        Plan_GhostManager::deleteGhost(this);
        planLog().append(QStringLiteral("hide ghost ") + m_Name);
    }

    void createGrips() override;

    void updateGripPosition() override
    {
        Plan_GripManager::setGripPosition(this, pos(), 0);
    }

    void deleteGrips() override
    {
        Plan_GripManager::deleteGrip(this, 0);
    }

    QList<Plan_Component *> listOfComponentsToPropogatePreviewTo() override
    {
        return propagateTo;
    }

    void updatePreview() override
    {
        planLog().append(QStringLiteral("preview ") + m_Name);
        // A moved preview: the item leaves the drawing its data gives.
        setPos(pos() + QPointF(1.0, 1.0));
    }

    void applyPreview() override
    {
        planLog().append(QStringLiteral("apply ") + m_Name);
    }

    bool hasIssue() const
    {
        return m_HasIssue;
    }

    QString name() const
    {
        return m_Name;
    }

    QList<Plan_Component *> propagateTo;

private:
    QString m_Name;
};

// A grip for the tests: dragging moves its owner item, Ctrl toggles a mode, applying drops the
// owner where the mouse is unless the next refusals say no.
class TestGrip : public Plan_GripShape<QGraphicsRectItem>
{
public:
    explicit TestGrip(Plan_Component *owner) : Plan_GripShape<QGraphicsRectItem>(owner, 11.0) {}

    void grabGrip() override
    {
        planLog().append(QStringLiteral("grab"));
        setBrush(s_BrushGrabbed);
    }

    void dragGrip(const QPointF &scenePosition) override
    {
        planLog().append(QStringLiteral("drag"));
        owner()->setPos(scenePosition);
    }

    void toggleGrip() override
    {
        planLog().append(QStringLiteral("toggle"));
        mode = 1 - mode;
    }

    bool applyGrip(const QPointF &scenePosition) override
    {
        planLog().append(QStringLiteral("apply grip"));
        if (refusals > 0) {
            --refusals;
            return false;
        }
        setBrush(s_BrushIdle);
        owner()->setPos(scenePosition);
        return true;
    }

    void cancelGrip() override
    {
        planLog().append(QStringLiteral("cancel"));
        setBrush(s_BrushIdle);
        static_cast<TestPlanItem *>(componentPlan())->updateFromData();
    }

    QGraphicsItem *owner()
    {
        return componentPlan()->graphicsItem();
    }

    int mode = 0;
    int refusals = 0;
};

inline void TestPlanItem::createGrips()
{
    Plan_GripManager::addGrip(this, new TestGrip(this), 0);
    updateGripPosition();
}

// An open project (state 2) with one scenario and one layer in a sandboxed application-data
// folder; the plan built and shown at 640 by 480 pixels, active, with the test item made for
// nodes, conduits and links.
class PlanFixture
{
public:
    PlanFixture()
    {
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        IssueManager::reset();
        PlanManager::reset();
        planLog().clear();
        // Valid default units: a new project starts without asking for them.
        sandbox.writeConfig(
            "DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n");

        PlanManager::init();
        view = PlanManager::currentView();
        view->resize(640, 480);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->recalculateViewportScale();

        project = ProgramManager::createEmptyProject();
        scenario = new Data_Scenario;
        project->scenarioManager()->m_ListScenarios.append(scenario);
        project->scenarioManager()->m_CurrentScenario = scenario;
        layer = new Data_Layer;
        project->layerManager()->addLayer(layer);
        project->layerManager()->setCurrentLayer(layer);
        network = std::make_unique<NetworkFixture>(scenario);
        for (const quint16 type : {ComponentType::Node, ComponentType::Conduit, ComponentType::Link})
            PlanManager::setPlanComponentFactory(type, [](ComponentID id) { return new TestPlanItem(id); });
        PlanManager::activate();
        ProgramManager::setProgramState(ProgramState::ProjectOpen);
        ComponentUpdateTracker::reset();
    }

    ~PlanFixture()
    {
        // The plan first: a grip still held when a check failed cancels its previews, which read
        // the components and their catalogs.
        PlanManager::reset();
        network.reset();
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        IssueManager::reset();
    }

    PlanFixture(const PlanFixture &) = delete;
    PlanFixture &operator=(const PlanFixture &) = delete;

    // Reports the components as added and refreshes the plan, as the end of a series does.
    void addToPlan(const QList<Data_Component *> &components)
    {
        for (Data_Component *component : components)
            ComponentUpdateTracker::componentAdded(component->id());
        refreshPlan();
    }

    void refreshPlan()
    {
        PlanManager::refresh();
        ComponentUpdateTracker::reset();
    }

    TestPlanItem *item(Data_Component *component) const
    {
        return dynamic_cast<TestPlanItem *>(PlanManager::getPlanComponent(component->id()));
    }

    QWidget *viewport() const
    {
        return view->viewport();
    }

    // Grip of index 0 of the component's item, or null.
    TestGrip *grip(Data_Component *component) const
    {
        Maybe<Plan_Grip *> found = Plan_GripManager::getGrip(item(component), 0);
        return found.hasValue() ? dynamic_cast<TestGrip *>(found.value()) : nullptr;
    }

    AppDataSandbox sandbox;
    // No modal box ever blocks a plan test.
    PopUpRecorder popups;
    Plan_View *view = nullptr;
    Data_Project *project = nullptr;
    Data_Scenario *scenario = nullptr;
    Data_Layer *layer = nullptr;
    std::unique_ptr<NetworkFixture> network;
};
