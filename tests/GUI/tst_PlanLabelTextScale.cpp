// Plan > Display Options with a new label text scale: every label already on the plan is drawn at
// the new size at once, around the place worked out for it, its leader starting at its drawn box,
// a click on the part of its text the new size adds picks it, and the DXF writes the box drawn.

#include "CadExport/DxfReader.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Exports/Export_CAD.h"
#include "FileLocationManager.h"
#include "GUI/GuiFixture.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/Component/Plan_Leader.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"
#include "SelectionManager.h"
#include "Support/TestRegistry.h"
#include "Support/WalkThrough.h"

#include <QDialog>
#include <QFile>

namespace {

Data_Scenario *labelScaleScenario()
{
    return ProgramManager::activeProject()->currentScenario();
}

bool labelScaleNear(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) <= tolerance * std::max(1.0, std::abs(b));
}

bool labelScaleSameRect(const QRectF &a, const QRectF &b)
{
    return labelScaleNear(a.left(), b.left()) && labelScaleNear(a.top(), b.top()) &&
           labelScaleNear(a.width(), b.width()) && labelScaleNear(a.height(), b.height());
}

// The box a label of the scale stands in on the plan: its text box in item units, scaled and
// flipped about the item's position (a conduit label's also turned with it).
QRectF labelScaleExpectedBox(const Plan_Component_Label *label, double scale)
{
    QTransform placed;
    placed.translate(label->pos().x(), label->pos().y());
    placed.rotate(label->rotation());
    placed.scale(scale, -scale);
    return placed.mapRect(label->textRect());
}

} // namespace

class tst_PlanLabelTextScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void existingLabelsTakeTheNewScale()
    {
        GuiFixture f;
        f.window->resize(1200, 800);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        QVERIFY(f.clickMenuEntry("File", "New"));
        using namespace WalkThrough;
        zoomIn(k_ZoomNotches);
        drawTrunk();
        QCOMPARE(labelScaleScenario()->listNodes().size(), qsizetype(k_TrunkNodes));
        // The fourth manhole's label by hand, south-west of it: its leader leaves the label's
        // top right corner, the one the new size moves.
        Data_Component_Node *handPlaced = labelScaleScenario()->listNodes().at(3);
        CommandManager::Data::NodeLabel::relativePosition(handPlaced->nodeLabel()->id(),
                                                          handPlaced->position() + QPointF(-14.0, -9.0));
        QCOMPARE(Data_ProjectOptions::plan_LabelTextScale(), 1.0);

        f.dialogs.forms = {[](QDialog *form) {
            auto *scale = form->findChild<QLineEdit *>(QStringLiteral("lineEdit_LabelTextScale"));
            QVERIFY(scale);
            QCOMPARE(scale->text(), QStringLiteral("100"));
            typeInto(scale, QStringLiteral("150"));
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("pushButton_Ok")), Qt::LeftButton);
        }};
        QVERIFY(f.clickMenuEntry("Plan", "Display Options"));
        QCOMPARE(f.dialogs.formsRun.size(), qsizetype(1));
        QCOMPARE(Data_ProjectOptions::plan_LabelTextScale(), 1.5);

        QList<Plan_Component_Label *> labels;
        for (Data_Component_Node *node : labelScaleScenario()->listNodes())
            labels.append(dynamic_cast<Plan_Component_Label *>(PlanManager::getPlanComponent(node->nodeLabel()->id())));
        for (Data_Component_Conduit *conduit : labelScaleScenario()->listConduits())
            labels.append(
                dynamic_cast<Plan_Component_Label *>(PlanManager::getPlanComponent(conduit->conduitLabel()->id())));
        QCOMPARE(labels.size(), qsizetype(2 * k_TrunkNodes - 1));
        for (Plan_Component_Label *label : labels) {
            QVERIFY(label);
            QVERIFY(!label->textRect().isEmpty());
            // Drawn (and hit) in the box the placement and the export work with.
            QVERIFY2(labelScaleSameRect(label->sceneBoundingRect(), labelScaleExpectedBox(label, 1.5)),
                     qPrintable(QStringLiteral("label %1").arg(labels.indexOf(label))));
        }

        // The leader of the hand-placed label starts on its drawn box.
        auto *manual = dynamic_cast<Plan_Component_NodeLabel *>(
            PlanManager::getPlanComponent(handPlaced->nodeLabel()->id()));
        QVERIFY(manual && !manual->leaderPath().isEmpty());
        const QPointF start = manual->leader()->pos() + manual->leaderPath().elementAt(0);
        const QRectF drawn = manual->sceneBoundingRect();
        const double slack = 0.1 * drawn.height();
        QVERIFY2(drawn.adjusted(-slack, -slack, slack, slack).contains(start),
                 qPrintable(QStringLiteral("leader from (%1, %2), label drawn over (%3, %4)-(%5, %6)")
                                .arg(start.x())
                                .arg(start.y())
                                .arg(drawn.left())
                                .arg(drawn.top())
                                .arg(drawn.right())
                                .arg(drawn.bottom())));
        QVERIFY(start.y() > drawn.center().y());

        // A click on the top right of the hand-placed label, in what the new size adds to it.
        const QRectF before = labelScaleExpectedBox(manual, 1.0);
        const QPointF added(drawn.right() - 0.1 * drawn.width(), drawn.bottom() - 0.1 * drawn.height());
        QVERIFY(!before.contains(added));
        SelectionManager::clearSelection();
        click(PlanManager::currentView()->mapFromScene(added));
        QCOMPARE(SelectionManager::currentSelection_All(), QList<ComponentID>({handPlaced->nodeLabel()->id()}));

        // The export writes the label's text over the box drawn: from its left edge up to its top.
        QVERIFY(Export_CAD::exportDXF());
        QFile file(FileLocationManager::tempDxfFilepath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        DxfReader reader;
        QVERIFY2(reader.read(file.readAll()), qPrintable(reader.error()));
        double top = -1e300;
        bool found = false;
        for (const DxfReader::Entity &text : reader.entities("TEXT", "Node Labels")) {
            if (!labelScaleNear(text.real(10), drawn.left()))
                continue;
            if (text.real(20) < drawn.top() - 1e-6 || text.real(20) > drawn.bottom())
                continue;
            found = true;
            top = std::max(top, text.real(20) + text.real(40));
        }
        QVERIFY(found);
        QVERIFY2(top <= drawn.bottom() + 1e-6 && top > drawn.bottom() - 0.2 * drawn.height(),
                 qPrintable(QStringLiteral("text to %1, label drawn to %2").arg(top).arg(drawn.bottom())));
    }
};

MORNVALE_TEST(tst_PlanLabelTextScale);
#include "tst_PlanLabelTextScale.moc"
