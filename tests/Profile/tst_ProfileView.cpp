// The profile view: its axes, its labels, the window's life with the plan highlight, and paths
// that cannot be drawn (deleted, degenerate).

#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "GUI/GuiFixture.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"
#include "Profile/ProfileManager.h"
#include "Profile/Profile_Label.h"
#include "Support/TestRegistry.h"

#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>

#include <cmath>

namespace {

QStringList profileTexts(QGraphicsScene *scene, quint8 horizontal, quint8 vertical)
{
    QStringList texts;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder))
        if (auto *label = dynamic_cast<Profile_Label *>(item))
            if (label->horizontalAlignment() == horizontal && label->verticalAlignment() == vertical)
                texts.append(label->text());
    return texts;
}

bool everyItemFinite(QGraphicsScene *scene)
{
    for (QGraphicsItem *item : scene->items()) {
        const QRectF box = item->sceneBoundingRect();
        if (!std::isfinite(box.left()) || !std::isfinite(box.top()) || !std::isfinite(box.width()) ||
            !std::isfinite(box.height()))
            return false;
    }
    return true;
}

} // namespace

class tst_ProfileView : public QObject
{
    Q_OBJECT

private:
    // A new project with three manholes in a row joined by two pipes, no automated design.
    QList<ComponentID> makeRun(GuiFixture &f)
    {
        [&] { QVERIFY(f.clickMenuEntry("File", "New")); }();
        CommandManager::disableAutomaticDesignUpdating();
        const ComponentID a = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        const ComponentID b = CommandManager::Data::Node::createCustom(QPointF(20, 0), 0, 0.0);
        const ComponentID c = CommandManager::Data::Node::createCustom(QPointF(40, 0), 0, 0.0);
        CommandManager::Data::Conduit::create(a, b);
        CommandManager::Data::Conduit::create(b, c);
        return {a, b, c};
    }

    // The first node, then the path to the last one, as a Shift-click makes it.
    static void selectRun(const QList<ComponentID> &run)
    {
        SelectionManager::selectComponent_Single_Reset(run.first());
        SelectionManager::selectComponents_ShortestPath(run.last());
    }

    static QString nodeName(ComponentID id)
    {
        Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, scenario());
        return node.hasValue() ? node.value()->name() : QString();
    }

    static Data_Scenario *scenario() { return ProgramManager::activeProject()->currentScenario(); }

private Q_SLOTS:
    void axes_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("invert");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("yMin");
        QTest::addColumn<int>("yMax");
        QTest::newRow("49.2 m: L 50, step 10, lines 0 to 50") << 49.2 << 97.6 << 101.2 << 10 << 5 << 97 << 102;
        QTest::newRow("49.0 m: step 5") << 49.0 << 1.0 << 2.0 << 5 << 10 << 1 << 2;
        QTest::newRow("1000 m: step 150") << 1000.0 << 1.0 << 2.0 << 150 << 7 << 1 << 2;
        QTest::newRow("1499 m: step 150") << 1499.0 << 1.0 << 2.0 << 150 << 10 << 1 << 2;
        QTest::newRow("1500 m: step 200") << 1500.0 << 1.0 << 2.0 << 200 << 8 << 1 << 2;
        QTest::newRow("4499 m: step 450") << 4499.0 << 1.0 << 2.0 << 450 << 10 << 1 << 2;
        QTest::newRow("4600 m: step 500") << 4600.0 << 1.0 << 2.0 << 500 << 10 << 1 << 2;
        QTest::newRow("invert -2.3: yMin -3") << 10.0 << -2.3 << 1.0 << 5 << 2 << -3 << 1;
        QTest::newRow("invert -2.0: yMin -3") << 10.0 << -2.0 << 1.0 << 5 << 2 << -3 << 1;
        QTest::newRow("invert -0.4: yMin -1") << 10.0 << -0.4 << 1.0 << 5 << 2 << -1 << 1;
    }

    void axes()
    {
        QFETCH(double, length);
        QFETCH(double, invert);
        QFETCH(double, top);
        QFETCH(int, step);
        QFETCH(int, steps);
        QFETCH(int, yMin);
        QFETCH(int, yMax);
        const ProfileManager::Axes axes = ProfileManager::axes(length, invert, top);
        QCOMPARE(axes.step, step);
        QCOMPARE(axes.steps, steps);
        QCOMPARE(axes.end, step * steps);
        QCOMPARE(axes.elevationMin, yMin);
        QCOMPARE(axes.elevationMax, yMax);
    }

    // Alignment 1 centres the text's advance on the anchor, 2 (and any other code) ends it there;
    // the box does not depend on the text.
    void labelAnchors()
    {
        const QFontMetricsF metrics(Profile_Label::labelFont());
        const QString text = QStringLiteral("MH12");
        const double w = metrics.horizontalAdvance(text);
        const double h = metrics.height();
        const QList<std::tuple<quint8, quint8, QPointF>> cases{
            {0, 0, QPointF(0, h / 2)}, {1, 1, QPointF(-w / 2, h / 4)}, {2, 2, QPointF(-w, 0)}, {7, 9, QPointF(-w, 0)}};
        for (const auto &[horizontal, vertical, baseline] : cases) {
            Profile_Label label(QPointF(3, 4), text, horizontal, vertical);
            QCOMPARE(label.pos(), QPointF(3, 4));
            QCOMPARE(label.baselinePoint(), baseline);
            QCOMPARE(label.boundingRect(), QRectF(-100, -100, 200, 200));
        }
    }

    // The menu opens the one window with the path highlighted; closing it drops the highlight;
    // deleting a component of the path clears the profile; the first refresh after the project
    // closes deletes the window.
    void windowLivesWithThePath()
    {
        GuiFixture f;
        const QList<ComponentID> run = makeRun(f);
        for (const ComponentID &id : run) {
            Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, scenario());
            QVERIFY(node.hasValue());
            node.value()->setTop(101.2);
            node.value()->setInvert(97.6);
        }
        selectRun(run);
        QVERIFY(f.clickMenuEntry("Plan", "Profile View"));
        auto *profile = dynamic_cast<ProfileManager *>(GuiManager::projectWindow(GuiManager::ProjectWindow::ProfileView));
        QVERIFY(profile);
        QCOMPARE(profile->windowTitle(), QStringLiteral("Profile View"));
        QVERIFY(profile->isVisible());
        // Three nodes and the two conduits between the two selected ends.
        QCOMPARE(ProfileManager::path().size(), 5);
        QCOMPARE(PlanManager::profileHighlights().size(), 5);
        const QStringList names = profileTexts(profile->scene(), 1, 2);
        QCOMPARE(names.size(), 3);
        // Elevations 97 to 102 on both sides.
        QCOMPARE(profileTexts(profile->scene(), 2, 1), (QStringList{"97", "98", "99", "100", "101", "102"}));
        QVERIFY(everyItemFinite(profile->scene()));

        // One node: its first downstream path, from the downstream end at chainage 0 up to it.
        SelectionManager::selectComponent_Single_Reset(run.first());
        QVERIFY(f.clickMenuEntry("Plan", "Profile View"));
        QCOMPARE(ProfileManager::path(), QList<ComponentID>{run.first()});
        QCOMPARE(PlanManager::profileHighlights().size(), 5);
        QMap<double, QString> namesAlong;
        for (QGraphicsItem *item : profile->scene()->items())
            if (auto *label = dynamic_cast<Profile_Label *>(item); label && label->verticalAlignment() == 2)
                namesAlong.insert(label->pos().x(), label->text());
        QCOMPARE(namesAlong.first(), nodeName(run.last()));
        QCOMPARE(namesAlong.last(), nodeName(run.first()));

        // V on the plan opens it again, the same window, for the selected run.
        selectRun(run);
        QTest::keyClick(PlanManager::currentView(), Qt::Key_V);
        QCOMPARE(GuiManager::projectWindow(GuiManager::ProjectWindow::ProfileView), profile);
        QCOMPARE(ProfileManager::path().size(), 5);

        profile->close();
        QVERIFY(ProfileManager::path().isEmpty());
        QVERIFY(PlanManager::profileHighlights().isEmpty());

        // Again, then the middle node goes: the profile clears at the refresh.
        selectRun(run);
        QVERIFY(f.clickMenuEntry("Plan", "Profile View"));
        QCOMPARE(PlanManager::profileHighlights().size(), 5);
        SelectionManager::selectComponents_Group_Reset({run.at(1)});
        CommandManager::Data::deleteSelectedComponents();
        QVERIFY(ProfileManager::path().isEmpty());
        QVERIFY(PlanManager::profileHighlights().isEmpty());

        QPointer<QWidget> window = profile;
        ProgramManager::closeProject();
        QVERIFY(window.isNull());
    }

    // A lateral entering above the main pipe's crown shows two dashed drops from its mid-height to
    // the crown; one entering below the crown shows its outline alone.
    void lateralDropLines()
    {
        GuiFixture f;
        QVERIFY(f.clickMenuEntry("File", "New"));
        CommandManager::disableAutomaticDesignUpdating();
        const ComponentID a = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        const ComponentID b = CommandManager::Data::Node::createCustom(QPointF(40, 0), 0, 0.0);
        const ComponentID d = CommandManager::Data::Node::createCustom(QPointF(20, 20), 0, 0.0);
        CommandManager::Data::Conduit::create(a, b);
        Maybe<Data_Component_Node *> upstream = DataGetter::Component::node(a, scenario());
        QVERIFY(upstream.hasValue());
        Data_Component_Conduit *main = upstream.value()->listConduitsDS().first();
        const ComponentID lateral = CommandManager::Data::Node::createLateral(QPointF(20, 0), main);
        CommandManager::Data::Conduit::create(d, lateral);
        Maybe<Data_Component_Node *> lateralNode = DataGetter::Component::node(lateral, scenario());
        QVERIFY(lateralNode.hasValue());
        Data_Component_Conduit *junction = lateralNode.value()->listConduitsUS().first();
        main->setInvertUS(10.0);
        main->setInvertDS(9.8);
        for (const ComponentID &id : {a, b}) {
            Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, scenario());
            QVERIFY(node.hasValue());
            node.value()->setInvert(9.5);
            node.value()->setTop(13.0);
        }

        const auto dashedLines = [](QGraphicsScene *scene) {
            int count = 0;
            for (QGraphicsItem *item : scene->items())
                if (auto *line = dynamic_cast<QGraphicsLineItem *>(item); line && line->pen().style() == Qt::DashLine)
                    ++count;
            return count;
        };
        const auto ellipses = [](QGraphicsScene *scene) {
            int count = 0;
            for (QGraphicsItem *item : scene->items())
                if (dynamic_cast<QGraphicsEllipseItem *>(item))
                    ++count;
            return count;
        };
        // The crown lies about 9.9 + the pipe's height; a junction invert of 12 is above it.
        junction->setInvertDS(12.0);
        selectRun({a, b});
        QVERIFY(f.clickMenuEntry("Plan", "Profile View"));
        auto *profile = dynamic_cast<ProfileManager *>(GuiManager::projectWindow(GuiManager::ProjectWindow::ProfileView));
        QVERIFY(profile);
        QCOMPARE(ProfileManager::path().size(), 3);
        QCOMPARE(ellipses(profile->scene()), 1);
        QCOMPARE(dashedLines(profile->scene()), 2);

        junction->setInvertDS(main->invertUS() - 0.1);
        profile->refresh();
        QCOMPARE(ellipses(profile->scene()), 1);
        QCOMPARE(dashedLines(profile->scene()), 0);
    }

    // A freshly drawn path with every elevation 0, and a single node's downstream path, draw their
    // frames and labels with finite coordinates.
    void degeneratePathsDrawWithoutDividingByZero()
    {
        GuiFixture f;
        const QList<ComponentID> run = makeRun(f);
        selectRun(run);
        QVERIFY(f.clickMenuEntry("Plan", "Profile View"));
        auto *profile = dynamic_cast<ProfileManager *>(GuiManager::projectWindow(GuiManager::ProjectWindow::ProfileView));
        QVERIFY(profile);
        QCOMPARE(ProfileManager::path().size(), 5);
        QVERIFY(everyItemFinite(profile->scene()));
        QCOMPARE(profileTexts(profile->scene(), 2, 1), (QStringList{"0", "1"}));

        // A lone node: its downstream path is itself.
        profile->close();
        const ComponentID lone = CommandManager::Data::Node::createCustom(QPointF(0, 30), 0, 0.0);
        SelectionManager::selectComponent_Single_Reset(lone);
        QVERIFY(f.clickMenuEntry("Plan", "Profile View"));
        QVERIFY(everyItemFinite(profile->scene()));
        QCOMPARE(profileTexts(profile->scene(), 1, 0), QStringList{"0"});
    }
};

MORNVALE_TEST(tst_ProfileView);
#include "tst_ProfileView.moc"
