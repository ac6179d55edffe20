/*
 * Puts plan tests on the program's real items and gives them shorthand to find items and grips,
 * drive the mouse and read the undo history. The base fixture first builds a plan and a bare
 * project; then static drawing options and item factories are overwritten, and the destructor puts
 * the options back. Additions and selections are reported to the update tracker and reach the
 * items in the refresh that follows. Mouse helpers map scene positions to whole pixels, so
 * expected places are read through the same mapping.
 */
#pragma once

#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_ProjectOptions.h"
#include "Plan/Component/Plan_Component_Catchment.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_ControlDevice.h"
#include "Plan/Component/Plan_Component_FlowGage.h"
#include "Plan/Component/Plan_Component_FlowInput.h"
#include "Plan/Component/Plan_Component_Image.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Component/Plan_Component_StorageArea.h"
#include "Plan/PlanFixture.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Plan/Plan_SnapManager.h"

#include <QUndoStack>

#include <cmath>

// The plan fixture with the program's own item for every kind, icon width 5, a view showing x from
// -10 to 40 and y from -15 to 25, the node drawn with its outer wall, and no automated design at
// the end of a series. With newProject, the project is the one File > New makes (its catalogs and
// custom node types: MH "M", CB "C", ...), else the fixture's bare one.
class ComponentPlan : public PlanFixture
{
public:
    explicit ComponentPlan(bool newProject = false)
    {
        Data_ProjectOptions::s_Plan_IconWidth = 5.0;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = 0;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 0;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = 0;
        registerItems();
        // The base fixture's pointers still lead into its bare project here, so all four are set
        // again; otherwise a test would build components in a scenario the plan no longer shows.
        if (newProject) {
            ProgramManager::createNewProject();
            project = ProgramManager::activeProject();
            scenario = project->currentScenario();
            layer = project->currentLayer();
            network = std::make_unique<NetworkFixture>(scenario);
            registerItems();
        }
        CommandManager::disableAutomaticDesignUpdating();
        Plan_ComponentPreviewManager::refresh();
        // The arguments are the two x limits, then the two y limits, not corner points.
        view->zoomToRect(-10.0, 40.0, -15.0, 25.0);
    }

    // The options are static and outlive the fixture, so without this they would carry over into
    // the next test of the process.
    ~ComponentPlan()
    {
        Data_ProjectOptions::s_Plan_IconWidth = m_IconWidth;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = m_NodeStyle;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = m_DrawMode;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = m_ConduitStyle;
    }

    // Replaces the test item that the base fixture registered for these three kinds; the other
    // kinds keep the plan manager's own items.
    static void registerItems()
    {
        PlanManager::setPlanComponentFactory(ComponentType::Node,
                                             [](ComponentID id) { return new Plan_Component_Node(id); });
        PlanManager::setPlanComponentFactory(ComponentType::Conduit,
                                             [](ComponentID id) { return new Plan_Component_Conduit(id); });
        PlanManager::setPlanComponentFactory(ComponentType::Link,
                                             [](ComponentID id) { return new Plan_Component_Link(id); });
    }

    // Null when the item is of another class. The dynamic_cast also reaches a Qt base class beside
    // Plan_Component, such as QGraphicsPixmapItem.
    template <typename Item> Item *itemOf(Data_Component *component) const
    {
        return dynamic_cast<Item *>(PlanManager::getPlanComponent(component->id()));
    }

    template <typename Item> Item *itemOf(ComponentID id) const
    {
        return dynamic_cast<Item *>(PlanManager::getPlanComponent(id));
    }

    // Null when the item has no grip of that index, so tests use it to prove a grip absent too.
    Plan_Grip *gripOf(Data_Component *component, int index) const
    {
        Maybe<Plan_Grip *> grip =
            Plan_GripManager::getGrip(PlanManager::getPlanComponent(component->id()), index);
        return grip.hasValue() ? grip.value() : nullptr;
    }

    // Adds to the selection: components selected earlier keep their grips until they are reported
    // as unselected.
    void select(Data_Component *component)
    {
        ComponentUpdateTracker::componentSelected(component->id());
        refreshPlan();
    }

    QPoint pixel(const QPointF &scenePosition) const
    {
        return view->mapFromScene(scenePosition);
    }
    // The scene point the mouse really reaches at the pixel of the position.
    QPointF sceneAt(const QPointF &scenePosition) const
    {
        return view->mapToScene(pixel(scenePosition));
    }
    // Mouse events go to the viewport, where a graphics view receives them, while keys go to the
    // view itself.
    void moveTo(const QPointF &scenePosition)
    {
        QTest::mouseMove(viewport(), pixel(scenePosition));
    }
    void clickAt(const QPointF &scenePosition)
    {
        moveTo(scenePosition);
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, pixel(scenePosition));
    }
    void key(Qt::Key key)
    {
        QTest::keyClick(view, key);
    }
    // Picks up the grip with a click on it, as the default state will.
    void grab(Plan_Grip *grip)
    {
        // No mouse event is sent, so the cursor's place plays no part in the pick-up.
        Plan_GripManager::grabNewGrip(grip);
    }

    QUndoStack *undoStack() const
    {
        return ProgramManager::activeProject()->currentScenario()->m_UndoStack;
    }
    // Oldest step first; undone steps that could be redone are included, as count() covers them.
    QStringList undoTexts() const
    {
        QStringList texts;
        for (int i = 0; i < undoStack()->count(); ++i)
            texts.append(undoStack()->text(i));
        return texts;
    }

private:
    // Member initialisers run before the constructor's body, so these hold the values it is about
    // to overwrite.
    const double m_IconWidth = Data_ProjectOptions::s_Plan_IconWidth;
    const quint16 m_NodeStyle = Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle;
    const quint16 m_DrawMode =
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual;
    const quint16 m_ConduitStyle = Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle;
};

inline bool nearPointF(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}
