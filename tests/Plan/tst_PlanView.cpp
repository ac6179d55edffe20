// The plan view zooms about the cursor within its limits (also at surveyed coordinates), pans with
// the right button, zooms to the extents of the data on a right double click, shows the cursor's
// position, and acts on its Ctrl shortcuts without ever blocking; other keys reach the scene.
#include "Commands/CommandManager.h"
#include "Data/Data_CatalogManager.h"
#include "GUI/GuiManager.h"
#include "GUI/MainWindow.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "Plan/PlanFixture.h"
#include "Support/DialogScript.h"
#include "Support/TestRegistry.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// The step goes into the angle delta, where 120 is one notch of a common wheel, and the pixel
// delta stays null. sendEvent delivers at once, so the caller can check the zoom right after the
// call.
void planViewTestWheel(QWidget *viewport, const QPoint &position, int delta)
{
    QWheelEvent wheel(position, viewport->mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// Press, release, double click, release: what the mouse sends for a double click.
void planViewTestDoubleClick(QWidget *viewport, Qt::MouseButton button, const QPoint &position)
{
    // The double click event takes the place of the second press, so a release must still follow
    // it, or the view would be left with a button held.
    QTest::mouseClick(viewport, button, Qt::NoModifier, position);
    QTest::mouseDClick(viewport, button, Qt::NoModifier, position);
    QTest::mouseRelease(viewport, button, Qt::NoModifier, position);
}

// Records the keys that reach the scene.
class PlanViewKeyWatcher : public QObject
{
public:
    QList<int> keys;

protected:
    // Returning false lets the event travel on to the scene, so watching changes nothing. Only
    // presses are recorded, in order of arrival, and the type check is what makes the cast to
    // QKeyEvent valid.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        return false;
    }
};

} // namespace

class tst_PlanView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The factors are 1.3 and 1 / 1.3 rounded to single precision. They differ from the exact
    // values by more than the test's tolerance of 1e-9, so the digits must stay as they are.
    void wheelZoomsAboutTheCursor_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("unitsPerPixel");
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("expected");
        const QPointF origin(0, 0);
        const QPointF surveyed(500000, 4800000);
        QTest::newRow("in") << origin << 1.0 << 120 << 1.0 / 1.2999999523162842;
        QTest::newRow("out") << origin << 1.0 << -120 << 1.0 / 0.7692307829856873;
        // This step ends at about 0.00154 and is allowed, while the next row would end at about
        // 0.00092 and is refused. A refused step leaves the scale as it was instead of moving it
        // to the limit.
        QTest::newRow("in near the least scale") << origin << 0.002 << 120 << 0.002 / 1.2999999523162842;
        QTest::newRow("in refused at 0.0012") << origin << 0.0012 << 120 << 0.0012;
        // The upper limit is bracketed the same way: 700 * 1.3 = 910 is allowed, 900 * 1.3 = 1170
        // is not.
        QTest::newRow("out near the largest scale") << origin << 700.0 << -120 << 700.0 / 0.7692307829856873;
        QTest::newRow("out refused at 900") << origin << 900.0 << -120 << 900.0;
        QTest::newRow("in at surveyed coordinates") << surveyed << 0.05 << 120 << 0.05 / 1.2999999523162842;
        QTest::newRow("out at surveyed coordinates") << surveyed << 0.05 << -120 << 0.05 / 0.7692307829856873;
        // 4,800,000 m at 0.0025 / 1.3 m per pixel is past 2^31 pixels: the scroll range ends there.
        QTest::newRow("in refused where the scroll range ends") << surveyed << 0.0025 << 120 << 0.0025;
        // The starting scale of the row above still fits, as 4,800,000 / 0.0025 is 1.92e9 pixels,
        // below 2^31 (about 2.15e9). One step in would need about 2.5e9. Near the origin the same
        // step is allowed, so the refusal there comes from the position and not from the scale.
        QTest::newRow("the same scale near the origin")
            << origin << 0.0025 << 120 << 0.0025 / 1.2999999523162842;
    }

    void wheelZoomsAboutTheCursor()
    {
        QFETCH(QPointF, centre);
        QFETCH(double, unitsPerPixel);
        QFETCH(int, delta);
        QFETCH(double, expected);
        PlanFixture plan;
        plan.view->setViewportScale(unitsPerPixel);
        plan.view->centerOn(centre);
        const QPoint cursor(150, 120);
        // The point is taken after both scaling and centring, since each of them changes what lies
        // under the cursor.
        const QPointF before = plan.view->mapToScene(cursor);
        planViewTestWheel(plan.viewport(), cursor, delta);
        // The comparison is relative because the expected scales run from 0.0012 to 910, and no
        // single absolute tolerance would suit both ends.
        QVERIFY2(std::abs(plan.view->viewportScale() / expected - 1.0) < 1e-9,
                 qPrintable(QString::number(plan.view->viewportScale(), 'g', 17)));
        // The point under the cursor stays there within a pixel.
        const QPointF after = plan.view->mapToScene(cursor);
        // Scroll bars hold whole pixels. An error of one pixel on both axes is a distance of about
        // 1.41 pixels, which 1.5 lets through.
        QVERIFY2(QLineF(before, after).length() <= 1.5 * plan.view->viewportScale(),
                 qPrintable(QStringLiteral("moved %1 pixels")
                                .arg(QLineF(before, after).length() / plan.view->viewportScale())));
    }

    void rightButtonPans()
    {
        PlanFixture plan;
        plan.view->setViewportScale(0.1);
        QScrollBar *horizontal = plan.view->horizontalScrollBar();
        QScrollBar *vertical = plan.view->verticalScrollBar();
        // The scroll values are kept as a starting point, so the later checks look at the change
        // and do not depend on where the view began.
        const int h = horizontal->value();
        const int v = vertical->value();
        const QPointF grabbed = plan.view->mapToScene(QPoint(100, 100));
        QTest::mousePress(plan.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QCOMPARE(plan.view->viewState(), Plan_View::Panning);
        // overrideCursor() returns null when no override is set, so this check has to come before
        // the shape is read.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
        QTest::mouseMove(plan.viewport(), QPoint(110, 95));
        // Keys are dropped and a second press ignored while panning.
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QTest::mousePress(plan.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(110, 95));
        // Releasing the right button ends the pan although the middle button is still down. That
        // one is released last, so that no button stays pressed at the end of the test.
        QTest::mouseRelease(plan.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(110, 95));
        // The content follows the cursor, so the scroll bars move against it: 10 pixels to the
        // right gives -10, and 5 pixels up gives +5. The grabbed point then lies under the new
        // cursor position.
        QCOMPARE(horizontal->value() - h, -10);
        QCOMPARE(vertical->value() - v, 5);
        QCOMPARE(plan.view->mapToScene(QPoint(110, 95)), grabbed);
        QCOMPARE(plan.view->viewState(), Plan_View::Default);
        QVERIFY(!QGuiApplication::overrideCursor());
        QTest::mouseRelease(plan.viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(110, 95));
    }

    void doubleClickZoomsToTheExtentsOfTheData()
    {
        PlanFixture plan;
        // Only the data counts: no item exists for the node.
        plan.network->node("N", QPointF(100, 200));
        // The left button goes first, against the same data, to show that the zoom belongs to the
        // right button alone.
        const QTransform before = plan.view->transform();
        planViewTestDoubleClick(plan.viewport(), Qt::LeftButton, QPoint(50, 50));
        QCOMPARE(plan.view->transform(), before);

        planViewTestDoubleClick(plan.viewport(), Qt::RightButton, QPoint(50, 50));
        // The square (98, 198) to (102, 202) fills the view's height, centred.
        const int w = plan.viewport()->width();
        const int h = plan.viewport()->height();
        const QPointF topLeft = plan.view->mapToScene(QPoint(0, 0));
        const QPointF bottomRight = plan.view->mapToScene(QPoint(w - 1, h - 1));
        // The height decides the fit only while the view is wider than high, and the checks below
        // depend on that.
        QVERIFY(w > h);
        // Scene y grows upwards in this view, so the top has the larger value and the difference
        // is positive.
        QVERIFY2(std::abs(topLeft.y() - bottomRight.y() - 4.0) < 1e-9,
                 qPrintable(QString::number(topLeft.y() - bottomRight.y())));
        const QPointF middle = (topLeft + bottomRight) / 2.0;
        QVERIFY(QLineF(middle, QPointF(100, 200)).length() < plan.view->viewportScale());
        // The view's scale spans w pixels where the fit spans h - 1 (from pixel 0 to pixel h - 1).
        QCOMPARE(plan.view->viewportScale(), 4.0 / (h - 1) * (w - 1) / w);
    }

    // Without data there are no extents to fit, so both the zoom and the scroll position must stay
    // as they were.
    void doubleClickOnAnEmptyPlanChangesNothing()
    {
        PlanFixture plan;
        const QTransform before = plan.view->transform();
        const int h = plan.view->horizontalScrollBar()->value();
        planViewTestDoubleClick(plan.viewport(), Qt::RightButton, QPoint(50, 50));
        QCOMPARE(plan.view->transform(), before);
        QCOMPARE(plan.view->horizontalScrollBar()->value(), h);
    }

    void statusShowsTheCursorPosition()
    {
        PlanFixture plan;
        // One pixel is 0.001 units here, so landing a pixel or two away from the centre still
        // rounds to 7.10 and 0.50.
        plan.view->setViewportScale(0.001);
        plan.view->centerOn(7.1, 0.5);
        // The spy is created after the view is set up, so it counts only the change made by the
        // mouse move.
        QSignalSpy shown(plan.view, &Plan_View::mousePositionTextChanged);
        const QPoint middle(plan.viewport()->width() / 2, plan.viewport()->height() / 2);
        QTest::mouseMove(plan.viewport(), middle);
        QCOMPARE(plan.view->mousePositionText(), QStringLiteral("7.10, 0.50"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(Plan_View::mousePositionText(QPointF(-1234.567, 0.004)), QStringLiteral("-1234.57, 0.00"));
        // Deactivating empties the text and also sets the scale back from 0.001 to 1.
        PlanManager::deactivate();
        QCOMPARE(plan.view->mousePositionText(), QString());
        QCOMPARE(plan.view->viewportScale(), 1.0);
    }

    void undoAndRedoThroughTheCommandCore()
    {
        PlanFixture plan;
        // A whole new project, whose results run after each step without complaint.
        QTest::keyClick(plan.view, Qt::Key_N, Qt::ControlModifier);
        // The network is built on the scenario of the project that is active after Ctrl+N, so it
        // has to be created after that key.
        NetworkFixture net(ProgramManager::activeProject()->currentScenario());
        auto *node = net.node("N", QPointF(0, 0));
        CommandManager::Data::Component::name(node->id(), QStringLiteral("Renamed"));
        QCOMPARE(node->name(), QStringLiteral("Renamed"));
        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(node->name(), QStringLiteral("N"));
        QTest::keyClick(plan.view, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(node->name(), QStringLiteral("Renamed"));
        // Ctrl+Shift+Z undoes just as Ctrl+Z does; it is not a second way to redo.
        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(node->name(), QStringLiteral("N"));
        // The rename was the only command and is already undone, so this undo finds nothing.
        // Adding the node left no step behind.
        QTest::keyClick(plan.view, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(plan.popups.contains(QStringLiteral("No commands to undo")));
    }

    void saveAndOpenGoThroughTheSeams()
    {
        PlanFixture plan;
        // A whole new project, as Ctrl+N makes it, so that it reads back.
        QTest::keyClick(plan.view, Qt::Key_N, Qt::ControlModifier);
        // (The new project may take the old one's address: its default catalogs tell it apart.)
        Data_Project *created = ProgramManager::activeProject();
        QVERIFY(created);
        QVERIFY(!created->catalogManager()->m_ListCatalogs_Conduit_Pipe.isEmpty());
        NetworkFixture net(created->currentScenario());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("site.mv"));
        DialogScript dialogs;
        // One answer is for the save dialog and one for the open dialog, in that order.
        dialogs.fileAnswers = {path, path};
        // The dialogs are captured by reference, so every call lists the captions asked for up to
        // that moment.
        const auto asked = [&dialogs] {
            QStringList captions;
            for (const DialogScript::FileDialogCall &call : dialogs.fileDialogs)
                captions << call.caption;
            return captions;
        };
        auto *node = net.node("N", QPointF(30, 40));
        CommandManager::Data::Component::name(node->id(), QStringLiteral("Kept"));
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());

        // A project never saved: Ctrl+S asks for a file through the seam and writes it.
        QTest::keyClick(plan.view, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(asked(), QStringList({"Save File"}));
        QVERIFY(QFile::exists(path));
        QCOMPARE(ProgramManager::activeProjectFilePath(), path);

        // Ctrl+O, answered with that file, reads it again and zooms to the node. A name changed
        // outside any command (so the project still counts as saved) shows that it was read.
        node->setName(QStringLiteral("Not in the file"));
        QTest::keyClick(plan.view, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked(), QStringList({"Save File", "Open File"}));
        // The project is fetched again because Ctrl+O replaced it. From here on the checks no
        // longer go through node or created, which belong to the earlier project.
        Data_Project *opened = ProgramManager::activeProject();
        QVERIFY(opened);
        QCOMPARE(opened->currentScenario()->listComponents().first()->name(), QStringLiteral("Kept"));
        const QPointF middle = plan.view->mapToScene(plan.viewport()->rect().center());
        QVERIFY(QLineF(middle, QPointF(30, 40)).length() < 0.1);
        // A single message means that opening raised none of its own, such as a question about
        // unsaved changes.
        QCOMPARE(plan.popups.messages.size(), 1);
        QCOMPARE(plan.popups.messages.first().text, QStringLiteral("Project file saved successfully."));
    }

    void plainKeysReachTheScene()
    {
        PlanFixture plan;
        PlanViewKeyWatcher watcher;
        // An event filter sees events before the scene does, so the list shows what the view
        // passed on, whatever the scene then does with it.
        PlanManager::scene()->installEventFilter(&watcher);
        QTest::keyClick(plan.view, Qt::Key_S);
        QCOMPARE(watcher.keys, QList<int>({Qt::Key_S}));
        watcher.keys.clear();
        // Nothing changed: Ctrl+S asks for no file.
        QTest::keyClick(plan.view, Qt::Key_S, Qt::ControlModifier);
        // The check is for the S key and not for an empty list, because Qt Test also sends a press
        // of the Ctrl key itself, which may reach the scene.
        QVERIFY(!watcher.keys.contains(Qt::Key_S));
        QVERIFY(plan.popups.contains(QStringLiteral("No changes to save.")));
        PlanManager::deactivate();
        // The list is emptied again so that keys passed on before deactivation cannot spoil the
        // last check.
        watcher.keys.clear();
        QTest::keyClick(plan.view, Qt::Key_S);
        QVERIFY(watcher.keys.isEmpty());
        PlanManager::scene()->removeEventFilter(&watcher);
    }

    void viewFillsTheWindow()
    {
        // This test uses the real main window instead of a PlanFixture, so it resets the plan
        // itself first and resets the GUI at its end.
        PlanManager::reset();
        GuiManager::init();
        MainWindow *window = GuiManager::mainWindow();
        window->resize(1400, 900);
        // Widths mean little before the window is shown and laid out, so the test waits for that
        // before it measures.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *layout = qobject_cast<QHBoxLayout *>(window->horizontalLayout());
        QVERIFY(layout);
        // The view gets its width from its size hint and not from a stretch factor. 16777215 is
        // the largest size Qt allows a widget, so the view asks for all the room there is, and the
        // height of -1 leaves that side without a hint.
        QCOMPARE(layout->stretch(1), 0);
        QCOMPARE(PlanManager::currentView()->sizeHint(), QSize(16777215, -1));
        // Layout requests still waiting are handled here, so that the widths read below are final.
        QApplication::processEvents();
        QWidget *components = GuiManager::componentsPanel();
        QWidget *properties = GuiManager::propertiesPanel();
        const int spacing = layout->spacing();
        // Three widgets stand side by side with two gaps between them, so the view's share is the
        // inner width less both panels and two spacings.
        const int free =
            layout->contentsRect().width() - components->width() - properties->width() - 2 * spacing;
        QCOMPARE(PlanManager::currentView()->width(), free);
        // The sum above would also hold if wide panels squeezed the view, so this asks for more
        // than half of the central widget as well.
        QVERIFY(PlanManager::currentView()->width() > window->centralWidget()->width() / 2);
        GuiManager::reset();
    }
};

MORNVALE_TEST(tst_PlanView);
#include "tst_PlanView.moc"
