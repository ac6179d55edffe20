// A grip held on the plan while its owner goes: every kind of grip is picked up and dragged, then
// the owner is taken away by an undo, a scenario switch, a menu action that clears the selection
// or the closing of the project. Afterwards no grip is active and the next click on the plan
// reaches nothing stale (AddressSanitizer sees any use of a deleted grip).
#include "Data/Component/Data_Component.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GuiFixture.h"
#include "Plan/Grip/Plan_Grip.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_Node_Rotation.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_View.h"
#include "Support/TestRegistry.h"

#include <QDialog>
#include <QGraphicsSceneMouseEvent>
#include <QPushButton>
#include <QUndoStack>

namespace {

enum class GripLifetimeEnd
{
    Undo,
    UndoButton,
    RedoButton,
    ScenarioSwitch,
    MenuAction,
    CloseProject,
};

} // namespace

Q_DECLARE_METATYPE(GripLifetimeEnd)

// A new project in the real main window with a second, empty scenario, and one component of every
// kind that has grips, each made by its own command so that an undo takes the last one away.
class GripLifetimeFixture : public GuiFixture
{
public:
    GripLifetimeFixture()
    {
        QVERIFY(clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        CommandManager::disableAutomaticDesignUpdating();
        project = ProgramManager::activeProject();
        project->scenarioManager()->m_ListScenarios.append(new Data_Scenario);
        using namespace CommandManager::Data;
        const ComponentID upstream = Node::createCustom(QPointF(0, 0), 0, 0.0);
        const ComponentID downstream = Node::createCustom(QPointF(40, 0), 0, 0.0);
        Conduit::create(upstream, downstream);
        const ComponentID catchment = Catchment::create(QPointF(-20, 30));
        const ComponentID input = FlowInput::create(QPointF(-30, -10));
        const ComponentID gage = FlowGage::create(QPointF(20, -20));
        const ComponentID storage = StorageArea::create(QPointF(60, 30));
        const ComponentID device = ControlDevice::create(QPointF(70, -20));
        const ComponentID link = Link::create(catchment, upstream);
        owners = {upstream, catchment, input, gage, storage, device, link};
        for (Data_Component *component : project->currentScenario()->listComponents())
            if (component->isConduit())
                owners.append(component->id());
    }

    // Every grip the owner shows while selected, as (owner, index).
    static QList<int> gripIndexes(ComponentID owner)
    {
        SelectionManager::selectComponent_Single_Reset(owner);
        QList<int> indexes;
        if (Plan_Component *item = PlanManager::getPlanComponent(owner))
            for (int index = 0; index < Plan_GripManager::k_GripsPerOwner; ++index)
                if (Plan_GripManager::getGrip(item, index).hasValue())
                    indexes.append(index);
        return indexes;
    }

    // Picks the grip up and drags it a little, as the mouse does.
    static bool grab(ComponentID owner, int index)
    {
        SelectionManager::selectComponent_Single_Reset(owner);
        Plan_Component *item = PlanManager::getPlanComponent(owner);
        if (!item)
            return false;
        Maybe<Plan_Grip *> grip = Plan_GripManager::getGrip(item, index);
        if (!grip.hasValue())
            return false;
        Plan_GripManager::grabNewGrip(grip.value());
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(grip.value()->gripPosition() + QPointF(3.0, 2.0));
        Plan_GripManager::mouseMoveEvent(&move);
        return Plan_GripManager::isActive();
    }

    // Two left clicks on the plan clear of the components, as the user's next move: the first
    // reaches whatever the plan thinks is in charge.
    static void clickPlan()
    {
        Plan_View *view = PlanManager::currentView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(20, -45)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(25, -50)));
    }

    static bool planAtRest()
    {
        return Plan_GripManager::isNotActive() && !Plan_Grip_Node_Rotation::guideLine() &&
               Plan_ObjectInterface_HasPreview::listOfActivePreviews().isEmpty();
    }

    Data_Project *project = nullptr;
    QList<ComponentID> owners;
};

class tst_GripLifetime : public QObject
{
    Q_OBJECT

    using F = GripLifetimeFixture;

private Q_SLOTS:
    void heldGripOutlivesNoOwner_data()
    {
        QTest::addColumn<GripLifetimeEnd>("end");
        QTest::addRow("undo") << GripLifetimeEnd::Undo;
        QTest::addRow("undo button") << GripLifetimeEnd::UndoButton;
        QTest::addRow("redo button") << GripLifetimeEnd::RedoButton;
        QTest::addRow("scenario switch") << GripLifetimeEnd::ScenarioSwitch;
        QTest::addRow("menu action") << GripLifetimeEnd::MenuAction;
        QTest::addRow("close project") << GripLifetimeEnd::CloseProject;
    }

    void heldGripOutlivesNoOwner()
    {
        QFETCH(GripLifetimeEnd, end);
        QList<std::pair<qsizetype, int>> grips;
        {
            F f;
            for (qsizetype owner = 0; owner < f.owners.size(); ++owner)
                for (int index : F::gripIndexes(f.owners.at(owner)))
                    grips.append({owner, index});
        }
        // Node position and rotation, two conduit ends, and the grips of the other kinds.
        QVERIFY(grips.size() >= 10);
        for (const auto &[owner, index] : std::as_const(grips)) {
            {
                // The project, its components and its undo history start afresh for each grip.
                F fresh;
                const ComponentID same = fresh.owners.at(owner);
                if (end == GripLifetimeEnd::RedoButton) {
                    // A step to redo while the grip is held.
                    CommandManager::Data::Component::name(fresh.owners.first(), QStringLiteral("Renamed"));
                    CommandManager::undoCommand();
                }
                QVERIFY2(F::grab(same, index), qPrintable(QStringLiteral("grip %1").arg(index)));
                switch (end) {
                case GripLifetimeEnd::Undo:
                    // What the components panel's Undo does, until the owner's creation is undone
                    // and its item goes.
                    for (int undo = 0; undo < 20 && PlanManager::getPlanComponent(same); ++undo)
                        CommandManager::undoCommand();
                    QVERIFY(!PlanManager::getPlanComponent(same));
                    break;
                case GripLifetimeEnd::UndoButton:
                    QTest::mouseClick(GuiManager::componentsPanel()->undoButton(), Qt::LeftButton);
                    break;
                case GripLifetimeEnd::RedoButton:
                    QTest::mouseClick(GuiManager::componentsPanel()->redoButton(), Qt::LeftButton);
                    QVERIFY(ProgramManager::activeProject()->currentScenario()->m_UndoStack->canUndo());
                    QVERIFY(!ProgramManager::activeProject()->currentScenario()->m_UndoStack->canRedo());
                    break;
                case GripLifetimeEnd::ScenarioSwitch:
                    fresh.project->scenarioManager()->setCurrentScenario(
                        fresh.project->scenarioManager()->listScenarios().at(1));
                    break;
                case GripLifetimeEnd::MenuAction:
                    fresh.dialogs.forms = {[](QDialog *form) { form->reject(); }};
                    QVERIFY(fresh.clickMenuEntry(QStringLiteral("Project"), QStringLiteral("Images")));
                    QVERIFY(fresh.dialogs.forms.isEmpty());
                    QVERIFY(SelectionManager::currentSelection_All().isEmpty());
                    break;
                case GripLifetimeEnd::CloseProject:
                    ProgramManager::closeProject();
                    break;
                }
                QVERIFY(F::planAtRest());
                const int steps = ProgramManager::activeProject()
                                      ? int(ProgramManager::activeProject()->currentScenario()->m_UndoStack->count())
                                      : -1;
                F::clickPlan();
                QVERIFY(Plan_GripManager::isNotActive());
                if (ProgramManager::activeProject())
                    QCOMPARE(int(ProgramManager::activeProject()->currentScenario()->m_UndoStack->count()), steps);
            }
        }
    }

    void deletingTheHeldRotationGripTakesItsGuideLine()
    {
        F f;
        QVERIFY(F::grab(f.owners.first(), 1));
        QVERIFY(Plan_Grip_Node_Rotation::guideLine());
        SelectionManager::clearSelection();
        QVERIFY(F::planAtRest());
    }
};

MORNVALE_TEST(tst_GripLifetime);
#include "tst_GripLifetime.moc"
