// The plan's default state driven with the mouse and keys on the real view: clicks, Ctrl and Shift,
// the two-click selection box, labels, grips, Delete and Escape.

#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_ProjectOptions.h"
#include "GUI/GuiManager.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/PlanFixture.h"
#include "Plan/Plan_State_Default.h"
#include "Support/TestRegistry.h"

#include <QImage>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

// Three manholes A (0, 0), B (10, 0) and C (20, 0) joined A to B to C, their node labels at the
// top right, on a view showing x from -5 to 25 and y from -10 to 20.
class DefaultStatePlan : public PlanFixture
{
public:
    DefaultStatePlan()
    {
        PlanManager::setPlanComponentFactory(ComponentType::Node,
                                             [](ComponentID id) { return new Plan_Component_Node(id); });
        PlanManager::setPlanComponentFactory(ComponentType::Conduit,
                                             [](ComponentID id) { return new Plan_Component_Conduit(id); });
        PlanManager::setPlanComponentFactory(ComponentType::NodeLabel,
                                             [](ComponentID id) { return new Plan_Component_NodeLabel(id); });
        CommandManager::disableAutomaticDesignUpdating();
        layer->m_Rules.m_Option_AutomateDesign = false;
        view->zoomToRect(-5.0, 25.0, -10.0, 20.0);
        Data_ProjectOptions::s_Plan_ShowLabels = true;
        Data_ProjectOptions::s_Plan_LabelTextScale = 0.5;
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = network->circularManhole(1.2, 0.1);
        a = network->node("A", QPointF(0, 0));
        b = network->node("B", QPointF(10, 0));
        c = network->node("C", QPointF(20, 0));
        for (Data_Component_Node *node : {a, b, c})
            node->setCatalog(manholes);
        ab = network->conduit("AB", a, b);
        bc = network->conduit("BC", b, c);
        label = network->component<Data_Component_NodeLabel>();
        label->m_NodeComponent = b;
        b->m_NodeLabel = label;
        addToPlan({a, b, c, ab, bc, label});
        // Refreshes reach the observer only through GuiManager::refresh.
        GuiManager::setRefreshObserver([this] { ++refreshes; });
    }

    ~DefaultStatePlan()
    {
        GuiManager::setRefreshObserver({});
        Data_ProjectOptions::s_Plan_ShowLabels = m_ShowLabels;
        Data_ProjectOptions::s_Plan_LabelTextScale = m_TextScale;
    }

    QPoint pixel(const QPointF &scenePosition) const { return view->mapFromScene(scenePosition); }
    void click(const QPointF &at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, pixel(at));
    }
    void moveTo(const QPointF &at) { QTest::mouseMove(viewport(), pixel(at)); }
    void box(const QPointF &first, const QPointF &second, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        click(first);
        moveTo(second);
        click(second, modifiers);
    }

    // The selected components' addresses.
    static QSet<quint64> selected()
    {
        QSet<quint64> addresses;
        for (const ComponentID &id : SelectionManager::currentSelection_All())
            addresses.insert(id.pointer());
        return addresses;
    }

    static QSet<quint64> set(const QList<Data_Component *> &components)
    {
        QSet<quint64> addresses;
        for (Data_Component *component : components)
            addresses.insert(component->id().pointer());
        return addresses;
    }

    Data_Component_Node *a = nullptr;
    Data_Component_Node *b = nullptr;
    Data_Component_Node *c = nullptr;
    Data_Component_Conduit *ab = nullptr;
    Data_Component_Conduit *bc = nullptr;
    Data_Component_NodeLabel *label = nullptr;
    int refreshes = 0;

private:
    bool m_ShowLabels = Data_ProjectOptions::s_Plan_ShowLabels;
    double m_TextScale = Data_ProjectOptions::s_Plan_LabelTextScale;
};

class tst_PlanDefaultState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clicksWithCtrl()
    {
        DefaultStatePlan plan;
        plan.click(QPointF(0, 0));
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.a}));
        plan.click(QPointF(20, 0), Qt::ControlModifier);
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.a, plan.c}));
        plan.click(QPointF(0, 0), Qt::ControlModifier);
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.c}));
        // A plain click on a pipe: it alone.
        plan.click(QPointF(5, 0));
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.ab}));
        QVERIFY(!Plan_State_Default::isSelectionBoxActive());
    }

    // To the right of the first corner only what lies wholly inside; to the left, or straight up
    // or down, whatever the box touches.
    void selectionBoxes_data()
    {
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("rightwards: contained") << QPointF(-2, -2) << QPointF(5, 2) << QStringList{"A"};
        QTest::newRow("leftwards: touching") << QPointF(5, 2) << QPointF(-2, -2) << QStringList{"A", "AB"};
        QTest::newRow("straight up: touching") << QPointF(15, -2) << QPointF(15, 0.5) << QStringList{"BC"};
        QTest::newRow("around A and B: contained") << QPointF(-2, -2) << QPointF(12, 1) << QStringList{"A", "AB", "B"};
    }

    void selectionBoxes()
    {
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        QFETCH(QStringList, names);
        DefaultStatePlan plan;
        plan.click(first);
        QVERIFY(Plan_State_Default::isSelectionBoxActive());
        plan.moveTo(second);
        QVERIFY(!Plan_State_Default::selectionBox()->rect().isEmpty() || first.x() == second.x());
        plan.click(second);
        QVERIFY(!Plan_State_Default::isSelectionBoxActive());
        QVERIFY(Plan_State_Default::selectionBox()->rect().isNull());
        QStringList selectedNames;
        for (const ComponentID &id : SelectionManager::currentSelection_All()) {
            Maybe<Data_Component *> component = DataGetter::Component::any(id, plan.scenario);
            selectedNames.append(component.hasValue() ? component.value()->name() : QStringLiteral("?"));
        }
        selectedNames.sort();
        QCOMPARE(selectedNames, names);
    }

    void boxModifiersAndLabels()
    {
        DefaultStatePlan plan;
        plan.click(QPointF(0, 0));
        // Shift: the box selects nothing.
        plan.box(QPointF(-2, -2), QPointF(25, 2), Qt::ShiftModifier);
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.a}));
        // Ctrl: toggled.
        plan.box(QPointF(18, -2), QPointF(22, 2), Qt::ControlModifier);
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.a, plan.c}));
        // A box round the label alone: with Ctrl nothing changes, without it the selection clears.
        Plan_Component *labelItem = PlanManager::getPlanComponent(plan.label->id());
        const QRectF text = labelItem->graphicsItem()->sceneBoundingRect();
        // From above its top left (clear of it and of node B) to below its bottom right, to the
        // right: only the label lies wholly inside.
        const QPointF first(text.left() - 0.5, text.bottom() + 0.5);
        const QPointF second(text.right() + 0.5, text.top() - 0.5);
        plan.box(first, second, Qt::ControlModifier);
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.a, plan.c}));
        plan.box(first, second);
        QVERIFY(DefaultStatePlan::selected().isEmpty());
        // A key while the box is placed takes it off the screen.
        plan.click(QPointF(-3, -3));
        plan.moveTo(QPointF(4, 4));
        QVERIFY(!Plan_State_Default::selectionBox()->rect().isEmpty());
        QTest::keyClick(plan.view, Qt::Key_X);
        QVERIFY(!Plan_State_Default::isSelectionBoxActive());
        QVERIFY(Plan_State_Default::selectionBox()->rect().isNull());
    }

    void shiftPathAndLabelClicks()
    {
        DefaultStatePlan plan;
        plan.click(QPointF(20, 0));
        plan.click(QPointF(0, 0), Qt::ShiftModifier);
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.a, plan.ab, plan.b,
                                                                   plan.bc, plan.c}));
        // A click on the label selects it alone; Ctrl- and Shift-clicks on it change nothing.
        const QPointF onLabel =
            PlanManager::getPlanComponent(plan.label->id())->graphicsItem()->sceneBoundingRect().center();
        plan.click(onLabel);
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.label}));
        // (On a selected label the click would land on its grip.)
        plan.click(QPointF(0, 0));
        plan.click(onLabel, Qt::ControlModifier);
        plan.click(onLabel, Qt::ShiftModifier);
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.a}));
    }

    void gripsDeleteAndEscape()
    {
        DefaultStatePlan plan;
        plan.click(QPointF(0, 0));
        // The position grip lies over the node's centre: Ctrl-click on it unselects the node.
        plan.click(QPointF(0, 0), Qt::ControlModifier);
        QVERIFY(DefaultStatePlan::selected().isEmpty());
        // A plain click on it picks it up.
        plan.click(QPointF(0, 0));
        plan.click(QPointF(0, 0));
        QVERIFY(Plan_GripManager::isActive());
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QVERIFY(Plan_GripManager::isNotActive());

        // Delete: one "Delete" step for the node and its pipe.
        const int steps = plan.scenario->m_UndoStack->count();
        QTest::keyClick(plan.view, Qt::Key_Delete);
        QCOMPARE(plan.scenario->m_UndoStack->count(), steps + 1);
        QCOMPARE(plan.scenario->m_UndoStack->text(steps), QStringLiteral("Delete"));
        QVERIFY(!PlanManager::getPlanComponent(plan.ab->id()));
        QVERIFY(DefaultStatePlan::selected().isEmpty());

        // Escape clears a selection, and with nothing selected refreshes nothing.
        plan.click(QPointF(20, 0));
        QVERIFY(!DefaultStatePlan::selected().isEmpty());
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QVERIFY(DefaultStatePlan::selected().isEmpty());
        const int refreshes = plan.refreshes;
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(plan.refreshes, refreshes);
    }

    // A background picture lies under the network: a click on it starts a box, and boxes never
    // catch it.
    void backgroundImagesAreNeverPicked()
    {
        // The project's image list owns images, not the scenario: the test's one outlives the plan.
        std::unique_ptr<Data_Component_Image> ownedImage;
        DefaultStatePlan plan;
        QTemporaryDir folder;
        QImage picture(80, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString file = folder.filePath("aerial.png");
        QVERIFY(picture.save(file, "PNG"));
        auto *image = plan.network->component<Data_Component_Image>();
        ownedImage.reset(image);
        image->setFilepath(file);
        // 8 by 4 units from (1, 2): above pipe AB, clear of the nodes and of B's label.
        image->setPosition(QPointF(1, 2));
        image->setScale(0.1);
        plan.addToPlan({image});
        QVERIFY(PlanManager::getPlanComponent(image->id()));

        plan.click(QPointF(5, 4));
        QVERIFY(Plan_State_Default::isSelectionBoxActive());
        QVERIFY(DefaultStatePlan::selected().isEmpty());
        // Leftwards to below A: A and AB are touched, and so is the picture.
        plan.moveTo(QPointF(-3, -3));
        plan.click(QPointF(-3, -3));
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.a, plan.ab}));
        // Rightwards round the picture alone: nothing is caught, the selection stays.
        plan.box(QPointF(0.5, 1.5), QPointF(9.5, 6.5));
        QCOMPARE(DefaultStatePlan::selected(), DefaultStatePlan::set({plan.a, plan.ab}));
        QVERIFY(Plan_Scene::getPlanComponentsContainedWithinBox(QRectF(0.5, 1.5, 9, 5)).isEmpty());
        QVERIFY(!Plan_Scene::getPlanObjectAtPoint(QPointF(5, 4)).hasValue());
    }
};

MORNVALE_TEST(tst_PlanDefaultState);
#include "tst_PlanDefaultState.moc"
