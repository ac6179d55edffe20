// A new user's first session, click by click on the real window: a new project, a network of 20
// manholes drawn with the components panel, the plan's hotkeys and the mouse, a catchment given
// its data in the properties panel, the labels switched on in the display options, the automatic
// design, and the trunk's profile opened with V. Every step is checked in the data model: the
// manholes where they were clicked, the pipes joining them in the direction drawn, the labels'
// texts, and the design's sizes, falls and flows against a hand calculation.
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "GUI/GuiFixture.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/Plan_ComponentPreviewManager.h"
#include "Profile/ProfileManager.h"
#include "Results/ResultsManager.h"
#include "Results/Result_Rational_Conduit.h"
#include "Support/TestRegistry.h"
#include "Support/WalkThrough.h"

#include <QDialog>

#include <cmath>

namespace {

Data_Scenario *walkThroughScenario()
{
    return ProgramManager::activeProject()->currentScenario();
}

// The node drawn at the viewport pixel: the one nearest to the plan point under it, within a pixel.
Data_Component_Node *walkThroughNodeAt(const QPoint &pixel)
{
    Plan_View *view = PlanManager::currentView();
    const QPointF point = view->mapToScene(pixel);
    Data_Component_Node *nearest = nullptr;
    double distance = view->viewportScale();
    for (Data_Component_Node *node : walkThroughScenario()->listNodes()) {
        const double d = QLineF(node->position(), point).length();
        if (d <= distance) {
            nearest = node;
            distance = d;
        }
    }
    return nearest;
}

// The conduit from the node at one pixel to the node at the other, in that direction.
Data_Component_Conduit *walkThroughConduit(const QPoint &upstream, const QPoint &downstream)
{
    Data_Component_Node *from = walkThroughNodeAt(upstream);
    Data_Component_Node *to = walkThroughNodeAt(downstream);
    if (!from || !to)
        return nullptr;
    for (Data_Component_Conduit *conduit : from->listConduitsDS())
        if (conduit->nodeDS() == to)
            return conduit;
    return nullptr;
}

} // namespace

class tst_WalkThrough : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twentyManholesDrawnDesignedAndProfiled()
    {
        GuiFixture f;
        f.window->resize(1200, 800);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        QVERIFY(f.clickMenuEntry("File", "New"));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        QVERIFY(CommandManager::isAutomaticDesignUpdatingEnabled());
        using namespace WalkThrough;
        const double unitsPerPixel = PlanManager::currentView()->viewportScale();
        zoomIn(k_ZoomNotches);
        // Each notch shows 1.3 times less of the plan.
        QVERIFY(std::abs(PlanManager::currentView()->viewportScale() * std::pow(1.3, k_ZoomNotches) / unitsPerPixel -
                         1.0) < 1e-3);

        // The trunk, upstream end first: each click a manhole and a pipe from the one before.
        drawTrunk();
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Plan_ComponentPreviewManager::None);
        QCOMPARE(walkThroughScenario()->listNodes().size(), qsizetype(k_TrunkNodes));
        QCOMPARE(walkThroughScenario()->listConduits().size(), qsizetype(k_TrunkNodes - 1));
        for (int i = 0; i < k_TrunkNodes; ++i)
            QVERIFY2(walkThroughNodeAt(trunk(i)), qPrintable(QStringLiteral("trunk manhole %1").arg(i)));
        for (int i = 0; i + 1 < k_TrunkNodes; ++i)
            QVERIFY2(walkThroughConduit(trunk(i), trunk(i + 1)), qPrintable(QStringLiteral("trunk pipe %1").arg(i)));
        QVERIFY(walkThroughNodeAt(trunk(k_TrunkNodes - 1))->listConduitsDS().isEmpty());

        // The north branch ends on the trunk manhole, and the tool with it.
        drawNorthBranch();
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Plan_ComponentPreviewManager::None);
        QCOMPARE(walkThroughScenario()->listNodes().size(), qsizetype(k_TrunkNodes + k_NorthBranchNodes));
        for (int i = 0; i + 1 < k_NorthBranchNodes; ++i)
            QVERIFY(walkThroughConduit(northBranch(i), northBranch(i + 1)));
        QVERIFY(walkThroughConduit(northBranch(k_NorthBranchNodes - 1), trunk(k_NorthJunction)));
        QCOMPARE(walkThroughNodeAt(trunk(k_NorthJunction))->listConduitsUS().size(), qsizetype(2));

        // The south branch, drawn upstream from the trunk after R.
        drawSouthBranch();
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Plan_ComponentPreviewManager::None);
        QVERIFY(walkThroughConduit(southBranch(0), trunk(k_SouthJunction)));
        for (int i = 0; i + 1 < k_SouthBranchNodes; ++i)
            QVERIFY(walkThroughConduit(southBranch(i + 1), southBranch(i)));
        QCOMPARE(walkThroughScenario()->listNodes().size(), qsizetype(20));
        QCOMPARE(walkThroughScenario()->listConduits().size(), qsizetype(19));
        // No lateral manholes: every click landed clear of the pipes drawn before.
        for (Data_Component_Node *node : walkThroughScenario()->listNodes())
            QVERIFY(!node->isLateral());

        drawCatchment();
        QCOMPARE(walkThroughScenario()->listCatchments().size(), qsizetype(1));
        Data_Component_Catchment *catchment = walkThroughScenario()->listCatchments().first();
        QCOMPARE(catchment->outlet(), static_cast<Data_Component *>(walkThroughNodeAt(trunk(0))));
        enterCatchmentData();
        QCOMPARE(catchment->area(), k_CatchmentArea);
        QCOMPARE(catchment->runoffCoef_Raw(), k_CatchmentRunoffCoef);
        QCOMPARE(catchment->timeOfConcentration(), k_CatchmentTime);

        // Labels: on in the display options (ticked if they were not).
        f.dialogs.forms = {[](QDialog *form) {
            auto *show = form->findChild<QCheckBox *>(QStringLiteral("checkBox_ShowLabels"));
            QVERIFY(show);
            if (!show->isChecked())
                QTest::mouseClick(show, Qt::LeftButton);
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("pushButton_Ok")), Qt::LeftButton);
        }};
        QVERIFY(f.clickMenuEntry("Plan", "Display Options"));
        QCOMPARE(f.dialogs.formsRun.size(), qsizetype(1));
        for (Data_Component_Node *node : walkThroughScenario()->listNodes()) {
            QVERIFY(!node->name().isEmpty());
            auto *label =
                dynamic_cast<Plan_Component_NodeLabel *>(PlanManager::getPlanComponent(node->nodeLabel()->id()));
            QVERIFY(label);
            QVERIFY2(label->text().startsWith(node->name() + QLatin1Char('\n')), qPrintable(label->text()));
            // One invert line per pipe.
            QCOMPARE(qsizetype(label->text().count(QStringLiteral(" INV. "))), qsizetype(node->numConduits()));
        }
        for (Data_Component_Conduit *conduit : walkThroughScenario()->listConduits()) {
            auto *label = dynamic_cast<Plan_Component_ConduitLabel *>(
                PlanManager::getPlanComponent(conduit->conduitLabel()->id()));
            QVERIFY(label);
            QVERIFY2(label->textTopLine().contains(QLatin1Char('-') + conduit->nominalSize()),
                     qPrintable(label->textTopLine()));
        }

        // The design ran after every step: every pipe sized and falling, and no pipe leaving a
        // manhole above the invert of a pipe entering it.
        for (Data_Component_Conduit *conduit : walkThroughScenario()->listConduits()) {
            QVERIFY(!conduit->nominalSize().isEmpty());
            QVERIFY2(conduit->invertUS() > conduit->invertDS(), qPrintable(conduit->name()));
            for (Data_Component_Conduit *entering : conduit->nodeUS()->listConduitsUS())
                QVERIFY(conduit->invertUS() <= entering->invertDS() + 1e-9);
        }
        // The first pipe carries the catchment's flow at its time of concentration:
        // Q = 2.778 C i A (L/s, mm/h, ha), i = a / (t + b)^c of the minor storm.
        const Data_Storm_IDFRecord *storm =
            ProgramManager::activeProject()->stormManager()->minorSystemEvent_UncontrolledFlows_IdfRecord();
        QVERIFY(storm);
        const double intensity = storm->m_A / std::pow(k_CatchmentTime + storm->m_B, storm->m_C);
        const double expected = 2.778e-3 * k_CatchmentRunoffCoef * intensity * k_CatchmentArea;
        Result_Rational_Conduit *first =
            ResultsManager::getResult_Rational_Conduit(walkThroughConduit(trunk(0), trunk(1)));
        QVERIFY(first);
        QVERIFY2(std::abs(first->flowActual() - expected) <= 1e-9 * expected,
                 qPrintable(QStringLiteral("%1 against %2").arg(first->flowActual()).arg(expected)));
        Result_Rational_Conduit *outlet = ResultsManager::getResult_Rational_Conduit(
            walkThroughConduit(trunk(k_TrunkNodes - 2), trunk(k_TrunkNodes - 1)));
        QVERIFY(outlet);
        QCOMPARE(outlet->cumAxR(), k_CatchmentRunoffCoef * k_CatchmentArea);

        // The trunk's profile: its twelve manholes and eleven pipes.
        openTrunkProfile();
        QWidget *profile = GuiManager::projectWindow(GuiManager::ProjectWindow::ProfileView);
        QVERIFY(profile);
        QVERIFY(profile->isVisible());
        QCOMPARE(profile->windowTitle(), QStringLiteral("Profile View"));
        const QList<ComponentID> path = ProfileManager::path();
        QCOMPARE(path.size(), qsizetype(2 * k_TrunkNodes - 1));
        for (int i = 0; i < k_TrunkNodes; ++i)
            QVERIFY(path.contains(walkThroughNodeAt(trunk(i))->id()));
        for (int i = 0; i + 1 < k_TrunkNodes; ++i)
            QVERIFY(path.contains(walkThroughConduit(trunk(i), trunk(i + 1))->id()));
    }
};

MORNVALE_TEST(tst_WalkThrough);
#include "tst_WalkThrough.moc"
