// The node sub-panel driven as a user drives it: the node is picked through the selection, values
// typed into the real fields, combos worked from the keyboard and locks clicked; every edit is
// checked in the data and in the undo history. Expected texts are worked out by hand.
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_Node_Rotation.h"
#include "Plan/PlanManager.h"
#include "PropertiesPanelFixture.h"
#include "Support/TestRegistry.h"

#include <QGraphicsSceneMouseEvent>
#include <QPushButton>

namespace {

// The number a field shows, without its unit text.
QString shownNumber(const QLineEdit *field)
{
    return field->text().section(QLatin1Char(' '), 0, 0);
}

} // namespace

// The properties fixture with the plan items of A, B and C1 drawn, and A made a manhole of the
// project's first manhole catalog (its type MH is the first custom node type).
class NodePanelFixture : public PropertiesPanelFixture
{
public:
    NodePanelFixture()
    {
        manholes = project->catalogManager()->listCatalogs_Node_ManholeAndCatchbasin();
        nodeA->setCatalog(manholes.first());
        nodeA->setInvert(100.0);
        nodeB->setInvert(99.5);
        for (Data_Component *component : {static_cast<Data_Component *>(nodeA), static_cast<Data_Component *>(nodeB),
                                          static_cast<Data_Component *>(conduit)})
            ComponentUpdateTracker::componentAdded(component->id());
        GuiManager::refresh();
    }

    static QLineEditWithUnits *field(const char *name)
    {
        return child(ComponentType::Node, name);
    }

    static QComboBox *nodeCombo(const char *name)
    {
        return child<QComboBox>(ComponentType::Node, name);
    }

    // Moves to the next entry of the combo from the keyboard, as a user does.
    static void pickNext(QComboBox *box)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCoreApplication::processEvents();
    }

    QList<Data_Catalog_Node_ManholeAndCatchbasin *> manholes;
};

class tst_PropertiesPanelNode : public QObject
{
    Q_OBJECT

    using F = NodePanelFixture;

private Q_SLOTS:
    void valuesInProjectUnits_data()
    {
        QTest::addColumn<UnitSystem>("system");
        QTest::addColumn<QStringList>("numbers"); // A's invert and top, B's top
        QTest::addRow("metric") << UnitSystem(UnitSystems::Metric) << QStringList({"100.00", "102.00", "101.50"});
        // 100 m / 0.3048 = 328.084 ft, 102 m = 334.646 ft, 101.5 m = 333.005 ft.
        QTest::addRow("imperial") << UnitSystem(UnitSystems::Imperial)
                                  << QStringList({"328.08", "334.65", "333.01"});
    }

    void valuesInProjectUnits()
    {
        QFETCH(UnitSystem, system);
        QFETCH(QStringList, numbers);
        F f;
        Data_ProjectOptions::s_ProjectUnits_System = system;
        SelectionManager::selectComponent_Single_Reset(f.nodeA->id());
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::Node}));
        QCOMPARE(F::child<QLineEdit>(ComponentType::Node, "lineEdit_Name")->text(), QStringLiteral("A"));
        QCOMPARE(shownNumber(F::field("lineEdit_Invert")), numbers.at(0));
        QCOMPARE(shownNumber(F::field("lineEdit_Top")), numbers.at(1));
        QCOMPARE(F::texts(F::nodeCombo("comboBox_NodeType")).mid(0, 2), QStringList({"MH", "CB"}));
        QCOMPARE(F::nodeCombo("comboBox_NodeType")->currentIndex(), 0);
        QVERIFY(F::nodeCombo("comboBox_Catalog")->isVisible());
        QCOMPARE(F::nodeCombo("comboBox_Catalog")->currentText(), f.manholes.first()->name());
        QCOMPARE(F::nodeCombo("comboBox_NominalSize")->count(), int(f.manholes.first()->numRecords()));
        // One way out: shown, but nothing to choose.
        QCOMPARE(F::texts(F::nodeCombo("comboBox_PrimaryConduit")), QStringList({"Pipe to B"}));
        QVERIFY(!F::nodeCombo("comboBox_PrimaryConduit")->isEnabled());
        // Only an upstream end: no drop across A.
        QCOMPARE(F::field("lineEdit_MinDrop")->text(), QStringLiteral("No drop"));
        QCOMPARE(F::field("lineEdit_MaxDrop")->text(), QStringLiteral("No drop"));
        QVERIFY(F::field("lineEdit_MinDrop")->isReadOnly());

        // B has no catalog and no way out.
        SelectionManager::selectComponent_Single_Reset(f.nodeB->id());
        QCOMPARE(shownNumber(F::field("lineEdit_Top")), numbers.at(2));
        QVERIFY(!F::nodeCombo("comboBox_Catalog")->isVisible());
        QVERIFY(!F::nodeCombo("comboBox_NominalSize")->isVisible());
        QCOMPARE(F::texts(F::nodeCombo("comboBox_PrimaryConduit")), QStringList({"N/A"}));
        QVERIFY(!F::nodeCombo("comboBox_PrimaryConduit")->isEnabled());
        QCOMPARE(F::field("lineEdit_MaxDrop")->text(), QStringLiteral("No drop"));
    }

    void rotationTypedInTheShownSense_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("locked");
        // The node starts at 45 stored, shown as 315, unlocked.
        QTest::addRow("-90") << "-90" << 90.0 << "270" << true;
        QTest::addRow("90") << "90" << 270.0 << "90" << true;
        QTest::addRow("0") << "0" << 0.0 << "0" << true;
        QTest::addRow("360 refused") << "360" << 45.0 << "315" << false;
        QTest::addRow("-360 refused") << "-360" << 45.0 << "315" << false;
        QTest::addRow("not a number") << "east" << 45.0 << "315" << false;
    }

    void rotationTypedInTheShownSense()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QFETCH(bool, locked);
        F f;
        f.nodeA->setRotation(45.0);
        SelectionManager::selectComponent_Single_Reset(f.nodeA->id());
        QLineEditWithUnits *rotation = F::field("lineEdit_Rotation");
        QCOMPARE(shownNumber(rotation).toDouble(), 315.0);
        const int steps = f.undoSteps();
        F::type(rotation, typed);
        QCOMPARE(f.nodeA->rotation(), stored);
        QCOMPARE(f.nodeA->flag_RotationLocked(), locked);
        QCOMPARE(rotation->isLocked(), locked);
        QCOMPARE(f.undoSteps(), steps + (locked ? 1 : 0));
        QCOMPARE(shownNumber(rotation).remove(QChar(0x00B0)).toDouble(), shown.toDouble());
    }

    void rotationUnlockTurnsTheNodeAtOnce()
    {
        F f;
        // A's one conduit runs east to B; a locked rotation far from that is given up on unlock.
        f.nodeA->setRotation(123.0);
        f.nodeA->setFlag_RotationLocked(true);
        SelectionManager::selectComponent_Single_Reset(f.nodeA->id());
        QLineEditWithUnits *rotation = F::field("lineEdit_Rotation");
        QVERIFY(rotation->isLocked());
        F::clickLock(rotation);
        QVERIFY(!f.nodeA->flag_RotationLocked());
        QVERIFY(!rotation->isLocked());
        QVERIFY(f.nodeA->rotation() != 123.0);
    }

    void positionMovesTheNodeThroughItsGrip()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.nodeA->id());
        Plan_Component *item = PlanManager::getPlanComponent(f.nodeA->id());
        QVERIFY(item);
        QVERIFY(Plan_GripManager::getGrip(item, 0).hasValue());
        const int steps = f.undoSteps();

        // Y keeps its unit text, so only x changes.
        F::type(F::field("lineEdit_PositionX"), QStringLiteral("20"));
        QCOMPARE(f.nodeA->position(), QPointF(20.0, 0.0));
        QCOMPARE(f.undoSteps(), steps + 1);
        QCOMPARE(f.scenario->m_UndoStack->text(f.undoSteps() - 1), QStringLiteral("Move node"));
        QVERIFY(Plan_GripManager::isNotActive());

        F::type(F::field("lineEdit_PositionY"), QStringLiteral("-5"));
        QCOMPARE(f.nodeA->position(), QPointF(20.0, -5.0));
        QCOMPARE(f.undoSteps(), steps + 2);

        // An emptied coordinate keeps the node's own.
        F::type(F::field("lineEdit_PositionX"), QString());
        QCOMPARE(f.nodeA->position(), QPointF(20.0, -5.0));
        QCOMPARE(shownNumber(F::field("lineEdit_PositionX")).toDouble(), 20.0);

        // One step each: undo puts the node back where it was.
        f.scenario->m_UndoStack->undo();
        f.scenario->m_UndoStack->undo();
        QCOMPARE(f.nodeA->position(), QPointF(0.0, 0.0));
    }

    void positionWhileTheRotationGripIsHeld()
    {
        F f;
        f.nodeA->setRotation(45.0);
        f.nodeA->setFlag_RotationLocked(true);
        SelectionManager::selectComponent_Single_Reset(f.nodeA->id());
        // The rotation grip is picked up and turned on the plan, then X is typed in the panel.
        Plan_Component *item = PlanManager::getPlanComponent(f.nodeA->id());
        Maybe<Plan_Grip *> rotationGrip = Plan_GripManager::getGrip(item, 1);
        QVERIFY(rotationGrip.hasValue());
        Plan_GripManager::grabNewGrip(rotationGrip.value());
        QGraphicsSceneMouseEvent turn(QEvent::GraphicsSceneMouseMove);
        turn.setScenePos(QPointF(0.0, 10.0));
        Plan_GripManager::mouseMoveEvent(&turn);
        F::type(F::field("lineEdit_PositionX"), QStringLiteral("-15"));
        QCOMPARE(f.nodeA->position(), QPointF(-15.0, 0.0));
        QCOMPARE(f.nodeA->rotation(), 45.0);
        QVERIFY(Plan_GripManager::isNotActive());
        QVERIFY(!Plan_Grip_Node_Rotation::guideLine());
    }

    void primaryOutletChoice()
    {
        F f;
        Data_Component_Node *d = f.net->node(QStringLiteral("D"), QPointF(0, -40));
        Data_Component_Conduit *second = f.net->conduit(f.nodeA, d, f.pipes, 0);
        SelectionManager::selectComponent_Single_Reset(f.nodeA->id());
        QComboBox *outlet = F::nodeCombo("comboBox_PrimaryConduit");
        QCOMPARE(F::texts(outlet), QStringList({"Pipe to B", "Pipe to D"}));
        QVERIFY(outlet->isEnabled());
        const int steps = f.undoSteps();
        F::pickNext(outlet);
        QCOMPARE(f.nodeA->listConduitsDS().first(), second);
        QCOMPARE(f.undoSteps(), steps + 1);
        QCOMPARE(F::texts(outlet), QStringList({"Pipe to D", "Pipe to B"}));
        QCOMPARE(outlet->currentIndex(), 0);
        // The present primary outlet again: nothing to do.
        outlet->setFocus();
        QTest::keyClick(outlet, Qt::Key_Up);
        QCOMPARE(f.undoSteps(), steps + 1);
    }

    void catalogAndSizeChoicesWithTheirLocks()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.nodeA->id());
        QComboBox *catalog = F::nodeCombo("comboBox_Catalog");
        QComboBox *size = F::nodeCombo("comboBox_NominalSize");
        auto *catalogLock = F::child<QPushButton>(ComponentType::Node, "pushButton_CatalogLocked");
        auto *sizeLock = F::child<QPushButton>(ComponentType::Node, "pushButton_NominalSizeLocked");
        QVERIFY(!catalogLock->isChecked());

        // Another catalog than the type's: locked, first size, size unlocked.
        F::pickNext(catalog);
        QCOMPARE(f.nodeA->catalog(), static_cast<Data_Catalog *>(f.manholes.at(1)));
        QVERIFY(f.nodeA->flag_CatalogLocked());
        QCOMPARE(f.nodeA->catalogIndex(), 0);
        QVERIFY(catalogLock->isChecked());
        QCOMPARE(size->count(), int(f.manholes.at(1)->numRecords()));

        // A size of the user's own locks it.
        F::pickNext(size);
        QCOMPARE(f.nodeA->catalogIndex(), 1);
        QVERIFY(f.nodeA->flag_CatalogIndexLocked());
        QVERIFY(sizeLock->isChecked());

        // Unlocking the catalog returns to the type's and frees the size.
        QTest::mouseClick(catalogLock, Qt::LeftButton);
        QCOMPARE(f.nodeA->catalog(), static_cast<Data_Catalog *>(f.manholes.first()));
        QVERIFY(!f.nodeA->flag_CatalogLocked());
        QVERIFY(!f.nodeA->flag_CatalogIndexLocked());
        QVERIFY(!catalogLock->isChecked());
        QVERIFY(!sizeLock->isChecked());

        QTest::mouseClick(sizeLock, Qt::LeftButton);
        QVERIFY(f.nodeA->flag_CatalogIndexLocked());
    }

    void invertAndTopWithTheirLocks()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.nodeA->id());
        QLineEditWithUnits *invert = F::field("lineEdit_Invert");
        F::clickLock(invert);
        QVERIFY(f.nodeA->flag_InvertLocked());
        F::type(invert, QStringLiteral("99.80"));
        QCOMPARE(f.nodeA->invert(), 99.8);
        QVERIFY(f.nodeA->flag_InvertLocked());
        QVERIFY(invert->isLocked());

        QLineEditWithUnits *top = F::field("lineEdit_Top");
        F::type(top, QStringLiteral("103.25"));
        QCOMPARE(f.nodeA->top(), 103.25);
        QVERIFY(f.nodeA->flag_TopLocked());
        const int steps = f.undoSteps();
        F::type(top, QStringLiteral("high"));
        QCOMPARE(f.nodeA->top(), 103.25);
        QCOMPARE(f.undoSteps(), steps);
        QCOMPARE(shownNumber(top), QStringLiteral("103.25"));
    }

    void issueColours()
    {
        F f;
        // A sits 0.20 above C1's upstream invert: the pipe leaves below the manhole floor.
        f.nodeA->setInvert(100.2);
        SelectionManager::selectComponent_Single_Reset(f.nodeA->id());
        QVERIFY(F::marked(F::field("lineEdit_Invert")));
        f.nodeA->setInvert(100.0);
        F::subPanel(ComponentType::Node)->refresh();
        QVERIFY(!F::marked(F::field("lineEdit_Invert")));

        // B with a way in at 99.50 and out 0.60 below the catalog's greatest drop.
        const Data_Catalog_Node_ManholeAndCatchbasin *manhole = f.manholes.first();
        const double drop = manhole->maxNodeDrop() + 0.6;
        Data_Component_Node *e = f.net->node(QStringLiteral("E"), QPointF(100, 0));
        Data_Component_Conduit *out = f.net->conduit(f.nodeB, e, f.pipes, 0);
        out->setInvertUS(99.5 - drop);
        out->setInvertDS(99.0 - drop);
        f.nodeB->setCatalog(f.manholes.first());
        f.nodeB->setInvert(99.5 - drop);
        SelectionManager::selectComponent_Single_Reset(f.nodeB->id());
        QCOMPARE(shownNumber(F::field("lineEdit_MaxDrop")), QString::number(drop, 'f', 2));
        QVERIFY(F::marked(F::field("lineEdit_MaxDrop")));
        QCOMPARE(shownNumber(F::field("lineEdit_MinDrop")), QString::number(drop, 'f', 2));
        // A straight run needs the catalog's drop for no bend; none at all is below it.
        if (manhole->minDrop(0.0) > 0.0) {
            QVERIFY(!F::marked(F::field("lineEdit_MinDrop")));
            out->setInvertUS(99.5);
            f.nodeB->setInvert(99.5);
            F::subPanel(ComponentType::Node)->refresh();
            QVERIFY(F::marked(F::field("lineEdit_MinDrop")));
            QVERIFY(!F::marked(F::field("lineEdit_MaxDrop")));
        }
    }

    void severalNodesHideTheSubPanel()
    {
        F f;
        SelectionManager::selectComponents_Group_Reset({f.nodeA->id(), f.nodeB->id()});
        QCOMPARE(F::combo("comboBox_Selection")->currentText(), QStringLiteral("Nodes (2)"));
        QVERIFY(F::shownKinds().isEmpty());
        SelectionManager::selectComponent_Single_Reset(f.nodeB->id());
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::Node}));
        QCOMPARE(F::child<QLineEdit>(ComponentType::Node, "lineEdit_Name")->text(), QStringLiteral("B"));
    }
};

MORNVALE_TEST(tst_PropertiesPanelNode);
#include "tst_PropertiesPanelNode.moc"
