// The node label and conduit label sub-panels driven as a user drives them: labels picked through
// the selection, placements chosen in the combos' lists with the mouse, every choice checked in the
// data, on the plan and in the undo history.
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/PlanManager.h"
#include "PropertiesPanelFixture.h"
#include "Support/TestRegistry.h"

#include <QAbstractItemView>

// The properties fixture with labels on A, B and C1, all placed automatically, drawn on the plan.
class LabelPanelFixture : public PropertiesPanelFixture
{
public:
    // The text scale is set before anything is drawn, the labels are linked to their owners next,
    // and the refresh comes last, so a test starts with its labels already on the plan.
    explicit LabelPanelFixture(double textScale = 1.0)
    {
        // This option is static and outlives the fixture. Writing it on each construction keeps a
        // test run at 0.5 from passing its scale to the next test that uses the default of 1.0.
        Data_ProjectOptions::s_Plan_LabelTextScale = textScale;
        labelA = labelNode(nodeA);
        labelB = labelNode(nodeB);
        labelC1 = net->component<Data_Component_ConduitLabel>();
        labelC1->m_ConduitComponent = conduit;
        // The link is set from both ends, as in labelNode(): the label knows its conduit and the
        // conduit knows its label.
        conduit->m_ConduitLabel = labelC1;
        // Creating and linking the components does not report them here. Their ids go to the
        // tracker in this loop, owners ahead of their labels, before the refresh that follows.
        for (Data_Component *component :
             QList<Data_Component *>{nodeA, nodeB, conduit, labelA, labelB, labelC1})
            ComponentUpdateTracker::componentAdded(component->id());
        GuiManager::refresh();
    }

    // Creates the label in the net and links it with its node in both directions. It does not
    // report the label to the tracker, so the caller has to do that and then refresh.
    Data_Component_NodeLabel *labelNode(Data_Component_Node *node)
    {
        auto *label = net->component<Data_Component_NodeLabel>();
        label->m_NodeComponent = node;
        node->m_NodeLabel = label;
        return label;
    }

    static QComboBox *nodeLabelCombo(const char *name)
    {
        return child<QComboBox>(ComponentType::NodeLabel, name);
    }

    // Both label sub-panels have a combo of this name, so the component type decides which one is
    // found.
    static QComboBox *conduitLabelCombo()
    {
        return child<QComboBox>(ComponentType::ConduitLabel, "comboBox_PositionType");
    }

    // Opens the combo's list and clicks the entry, as a user does.
    static void choose(QComboBox *box, const QString &text)
    {
        // findText gives -1 for a text that is not in the list. That is checked before the index
        // is used to find the entry's rectangle.
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        // The list has to be open and exposed before the entry's place is read, since the click is
        // aimed at real window geometry.
        box->showPopup();
        QAbstractItemView *list = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // visualRect answers in viewport coordinates, which is why the mouse events go to the
        // viewport and not to the view itself.
        const QRect entry = list->visualRect(list->model()->index(index, 0));
        QTest::mouseMove(list->viewport(), entry.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
        // Lets queued events run, so that the caller reads the data, the plan and the combos after
        // the choice has been dealt with.
        QCoreApplication::processEvents();
    }

    // Where the label's text stands on the plan.
    static QRectF drawnAt(const Data_Component *label)
    {
        // The plan item is looked up anew on each call, so a rectangle taken after an edit does
        // not depend on an item pointer kept from before it.
        return PlanManager::getPlanComponent(label->id())->graphicsItem()->sceneBoundingRect();
    }

    Data_Component_NodeLabel *labelA = nullptr;
    Data_Component_NodeLabel *labelB = nullptr;
    Data_Component_ConduitLabel *labelC1 = nullptr;
};

// Each test builds its own fixture and counts undo steps from a number read just before the edit,
// so the steps it checks are its own.
class tst_PropertiesPanelLabels : public QObject
{
    Q_OBJECT

    using F = LabelPanelFixture;

private Q_SLOTS:
    void nodeLabelShowsItsPlacement()
    {
        F f;
        // B gets a real alignment besides being manual, so the dash expected further down shows
        // that a stored alignment is hidden, not that none was set.
        f.labelB->setAutomaticPositionAlignment(NodeLabelAutomaticPositionAlignments::BottomLeft);
        f.labelB->setPositionType(NodeLabelPositionTypes::Manual);
        SelectionManager::selectComponent_Single_Reset(f.labelA->id());
        QCOMPARE(F::combo("comboBox_Selection")->currentText(), QStringLiteral("Node Labels (1)"));
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::NodeLabel}));
        // These two pointers are used again after the selection moves to B, so the test also
        // relies on the sub-panel refilling the same combos.
        QComboBox *position = F::nodeLabelCombo("comboBox_PositionType");
        QComboBox *alignment = F::nodeLabelCombo("comboBox_AutomaticPositionAlignment");
        QCOMPARE(F::texts(position), QStringList({QStringLiteral("Automatic"), QStringLiteral("Manual")}));
        QCOMPARE(F::texts(alignment),
                 QStringList({"-", "Top-Left", "Top", "Top-Right", "Right", "Bottom-Right", "Bottom",
                              "Bottom-Left", "Left"}));
        // A new label stands top-right of its node.
        QCOMPARE(position->currentText(), QStringLiteral("Automatic"));
        QCOMPARE(alignment->currentText(), QStringLiteral("Top-Right"));

        // A manual label has no alignment to show.
        SelectionManager::selectComponent_Single_Reset(f.labelB->id());
        QCOMPARE(position->currentText(), QStringLiteral("Manual"));
        QCOMPARE(alignment->currentText(), QStringLiteral("-"));
    }

    void manualKeepsTheLabelWhereItIsDrawn_data()
    {
        // The size of the drawn text depends on the scale, so the stored centre has to agree with
        // the drawing at both sizes.
        QTest::addColumn<double>("textScale");
        QTest::newRow("text scale 1") << 1.0;
        QTest::newRow("text scale 0.5") << 0.5;
    }

    void manualKeepsTheLabelWhereItIsDrawn()
    {
        QFETCH(double, textScale);
        F f(textScale);
        SelectionManager::selectComponent_Single_Reset(f.labelA->id());
        const QRectF before = F::drawnAt(f.labelA);
        // An empty rectangle would let the position checks below pass without any text being
        // drawn.
        QVERIFY(before.width() > 0.0);
        const int steps = f.undoSteps();

        F::choose(F::nodeLabelCombo("comboBox_PositionType"), QStringLiteral("Manual"));
        QCOMPARE(f.labelA->positionType(), NodeLabelPositionTypes::Manual);
        QCOMPARE(f.undoSteps(), steps + 1);
        // A stands at (0, 0), so the stored position can be compared directly with the centre in
        // scene coordinates.
        const QPointF centre = f.labelA->relativePosition();
        // The tolerance is absolute because a coordinate may be close to 0, where a comparison
        // relative to the value is of little use.
        QVERIFY2(qAbs(centre.x() - before.center().x()) < 1e-9 && qAbs(centre.y() - before.center().y()) < 1e-9,
                 qPrintable(QStringLiteral("stored (%1, %2), drawn centre (%3, %4)")
                                .arg(centre.x()).arg(centre.y()).arg(before.center().x()).arg(before.center().y())));
        // Measured again after the change: the stored centre must also lead to the same drawn
        // place, with no jump when the label turns manual.
        const QRectF after = F::drawnAt(f.labelA);
        QVERIFY(qAbs(after.left() - before.left()) < 1e-9 && qAbs(after.top() - before.top()) < 1e-9);
        QCOMPARE(F::nodeLabelCombo("comboBox_AutomaticPositionAlignment")->currentText(), QStringLiteral("-"));

        // Manual again changes nothing.
        F::choose(F::nodeLabelCombo("comboBox_PositionType"), QStringLiteral("Manual"));
        QCOMPARE(f.undoSteps(), steps + 1);

        // A single undo is enough to reach automatic again, as the repeated choice of Manual added
        // no step of its own.
        f.scenario->m_UndoStack->undo();
        QCOMPARE(f.labelA->positionType(), NodeLabelPositionTypes::Automatic);
    }

    void alignmentOfAManualLabelMakesItAutomaticInOneStep()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.labelA->id());
        F::choose(F::nodeLabelCombo("comboBox_PositionType"), QStringLiteral("Manual"));
        // Kept for the end of the test, where undo has to restore this position as well as the
        // manual type.
        const QPointF centre = f.labelA->relativePosition();
        const int steps = f.undoSteps();

        // One choice changes two values here, the position type and the alignment, and both must
        // fall into the same undo step.
        F::choose(F::nodeLabelCombo("comboBox_AutomaticPositionAlignment"), QStringLiteral("Bottom"));
        QCOMPARE(f.labelA->positionType(), NodeLabelPositionTypes::Automatic);
        QCOMPARE(f.labelA->automaticPositionAlignment(), NodeLabelAutomaticPositionAlignments::Bottom);
        QCOMPARE(F::nodeLabelCombo("comboBox_PositionType")->currentText(), QStringLiteral("Automatic"));
        QCOMPARE(F::nodeLabelCombo("comboBox_AutomaticPositionAlignment")->currentText(), QStringLiteral("Bottom"));
        // Below its node: the whole text under y = 0.
        QVERIFY(F::drawnAt(f.labelA).bottom() <= 0.0);
        // The scene's y grows upwards on the plan, so the rectangle's bottom(), its greatest y, is
        // the edge nearest the node when the label hangs below it.
        QCOMPARE(f.undoSteps(), steps + 1);

        f.scenario->m_UndoStack->undo();
        QCOMPARE(f.labelA->positionType(), NodeLabelPositionTypes::Manual);
        QCOMPARE(f.labelA->relativePosition(), centre);
    }

    void dashAlignmentChangesNothing()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.labelA->id());
        QComboBox *alignment = F::nodeLabelCombo("comboBox_AutomaticPositionAlignment");
        // Left differs from the Top-Right a new label starts with, so a dash that fell back to the
        // starting value would be noticed.
        F::choose(alignment, QStringLiteral("Left"));
        QCOMPARE(f.labelA->automaticPositionAlignment(), NodeLabelAutomaticPositionAlignments::Left);
        const int steps = f.undoSteps();

        F::choose(alignment, QStringLiteral("-"));
        // The data has not changed, yet the combo must leave the clicked dash and show the stored
        // alignment again.
        QCOMPARE(alignment->currentText(), QStringLiteral("Left"));
        QCOMPARE(f.labelA->positionType(), NodeLabelPositionTypes::Automatic);
        QCOMPARE(f.labelA->automaticPositionAlignment(), NodeLabelAutomaticPositionAlignments::Left);
        QCOMPARE(f.undoSteps(), steps);
    }

    void conduitLabelBetweenAutomaticAndManual()
    {
        F f;
        SelectionManager::selectComponent_Single_Reset(f.labelC1->id());
        QCOMPARE(F::combo("comboBox_Selection")->currentText(), QStringLiteral("Conduit Labels (1)"));
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::ConduitLabel}));
        QComboBox *position = F::conduitLabelCombo();
        QCOMPARE(F::texts(position), QStringList({QStringLiteral("Automatic"), QStringLiteral("Manual")}));
        QCOMPARE(position->currentText(), QStringLiteral("Automatic"));
        // Along C1 from (0, 0) to (50, 0): centred on (25, 0).
        QCOMPARE(PlanManager::getPlanComponent(f.labelC1->id())->graphicsItem()->pos(), QPointF(25.0, 0.0));
        const int steps = f.undoSteps();

        F::choose(position, QStringLiteral("Manual"));
        QCOMPARE(f.labelC1->positionType(), ConduitLabelPositionTypes::Manual);
        QCOMPARE(f.undoSteps(), steps + 1);
        QCOMPARE(position->currentText(), QStringLiteral("Manual"));

        // Moved away by hand, then back along its conduit.
        CommandManager::Data::ConduitLabel::relativePosition(f.labelC1->id(), QPointF(10.0, 30.0));
        QCOMPARE(PlanManager::getPlanComponent(f.labelC1->id())->graphicsItem()->pos(), QPointF(10.0, 30.0));
        // The label lies at (10, 30) at this point. Automatic must ignore that position and centre
        // it on the conduit again.
        F::choose(position, QStringLiteral("Automatic"));
        QCOMPARE(f.labelC1->positionType(), ConduitLabelPositionTypes::Automatic);
        QCOMPARE(PlanManager::getPlanComponent(f.labelC1->id())->graphicsItem()->pos(), QPointF(25.0, 0.0));
        QCOMPARE(position->currentText(), QStringLiteral("Automatic"));
        // Three steps in all: the change to Manual, the move to (10, 30) and the change back to
        // Automatic.
        QCOMPARE(f.undoSteps(), steps + 3);
    }

    void severalLabelsShowVariesAndEditTheFirst()
    {
        F f;
        // A stays automatic at top-right, so the two labels differ in both combos once they are
        // selected together.
        f.labelB->setPositionType(NodeLabelPositionTypes::Manual);
        SelectionManager::selectComponents_Group_Reset({f.labelA->id(), f.labelB->id()});
        QCOMPARE(F::combo("comboBox_Selection")->currentText(), QStringLiteral("Node Labels (2)"));
        QCOMPARE(F::shownKinds(), QList<quint16>({ComponentType::NodeLabel}));
        for (const char *name : {"comboBox_PositionType", "comboBox_AutomaticPositionAlignment"}) {
            QComboBox *box = F::nodeLabelCombo(name);
            // With no current entry the text is empty and the combo shows its placeholder instead,
            // so index and placeholder are checked together.
            QCOMPARE(box->currentIndex(), -1);
            QCOMPARE(box->currentText(), QString());
            QCOMPARE(box->placeholderText(), QStringLiteral("Varies"));
        }

        // The choice reaches A, the first id of the group, while B stays manual. The types still
        // differ, so the position combo keeps index -1.
        F::choose(F::nodeLabelCombo("comboBox_AutomaticPositionAlignment"), QStringLiteral("Top"));
        QCOMPARE(f.labelA->automaticPositionAlignment(), NodeLabelAutomaticPositionAlignments::Top);
        QCOMPARE(f.labelB->positionType(), NodeLabelPositionTypes::Manual);
        QCOMPARE(F::nodeLabelCombo("comboBox_PositionType")->currentIndex(), -1);

        // One label again shows its own placement.
        SelectionManager::selectComponent_Single_Reset(f.labelB->id());
        QCOMPARE(F::nodeLabelCombo("comboBox_PositionType")->currentText(), QStringLiteral("Manual"));

        // A second conduit, from B back to A, gives C1's label a partner. The fixture has already
        // reported its own components, so these two are linked, reported and refreshed here before
        // being selected.
        Data_Component_Conduit *other = f.net->conduit(f.nodeB, f.nodeA, f.pipes, 0);
        auto *labelOther = f.net->component<Data_Component_ConduitLabel>();
        labelOther->m_ConduitComponent = other;
        other->m_ConduitLabel = labelOther;
        // C1's label is still automatic, so making this one manual is what leaves the combo
        // without a common value.
        labelOther->setPositionType(ConduitLabelPositionTypes::Manual);
        ComponentUpdateTracker::componentAdded(other->id());
        ComponentUpdateTracker::componentAdded(labelOther->id());
        GuiManager::refresh();
        SelectionManager::selectComponents_Group_Reset({f.labelC1->id(), labelOther->id()});
        QCOMPARE(F::conduitLabelCombo()->currentIndex(), -1);
        QCOMPARE(F::conduitLabelCombo()->placeholderText(), QStringLiteral("Varies"));
    }
};

MORNVALE_TEST(tst_PropertiesPanelLabels);
#include "tst_PropertiesPanelLabels.moc"
