// The frame's message paths: log lines byte for byte, pop-ups that never block when scripted,
// Maybe that aborts when read unchecked, and a main window that starts and quits cleanly.
#include "GUI/GuiManager.h"
#include "GUI/MainWindow.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "Maybe.h"
#include "MessageHandler.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"
#include "PopUpMessageManager.h"
#include "Support/DialogScript.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <QScrollArea>
#include <QtTest>

namespace {

// Runs in the child process of uncheckedMaybeAborts(). A modal box would wait there for a click
// until the parent's time limit; the recorder takes the pop-up instead. The value is read without
// hasValue(), so the return is not expected to be reached.
int readUncheckedMaybe()
{
    PopUpRecorder recorder; // no modal box in the child
    Maybe<int> held(5);
    return held.value();
}
MORNVALE_TEST_CHILD(readUncheckedMaybe, readUncheckedMaybe);

// Terminal escape sequences: the head of a log line is written in cyan, and the reset keeps the
// colour from running on into the message text.
const QByteArray cyan("\033[36m");
const QByteArray reset("\033[0m");

} // namespace

class tst_Frame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("head");
        // The head is the file name without its extension, after "Data/" or "GUI/" if the path has
        // such a folder, then the line number. "Data/Data_Project (42):" has 23 characters, so 7
        // spaces fill it up to 30.
        QTest::newRow("data folder") << QByteArray("C:/src/MainApplication/Data/Data_Project.cpp") << 42
                                     << QByteArray("Data/Data_Project (42):       ");
        // The folder Forms between GUI and the file is dropped.
        QTest::newRow("gui folder") << QByteArray("/home/u/MainApplication/GUI/Forms/Form_Units.cpp") << 7
                                    << QByteArray("GUI/Form_Units (7):           ");
        QTest::newRow("no folder") << QByteArray("/src/MainApplication/General/Rounding.cpp") << 12
                                   << QByteArray("Rounding (12):                ");
        // The null array is passed on as a null file pointer, which must give an empty name and
        // not a crash.
        QTest::newRow("no context") << QByteArray() << 0 << QByteArray(" (0):                         ");
        // Only '/' separates folders: with backslashes the whole path counts as the file name, and
        // no folder is recognised in it.
        QTest::newRow("backslashes") << QByteArray("C:\\src\\Data\\Data_Layer.cpp") << 3
                                     << QByteArray("C:\\src\\Data\\Data_Layer (3):  ");
        // This head has 41 characters, more than the column of 30. One space still parts it from
        // the text.
        QTest::newRow("long head") << QByteArray("/a/Data/Data_Component_ControlDevice.cpp") << 1234
                                   << QByteArray("Data/Data_Component_ControlDevice (1234): ");
        QTest::newRow("data wins over gui")
            << QByteArray("/x/GUI/Data/Y.h") << 1 << QByteArray("Data/Y (1):");
        // Padded by characters as a string counts them: a letter beyond ASCII is one, a
        // character beyond the basic plane two.
        QTest::newRow("accented name") << QByteArray("/home/\xc3\xa9/Data/Z\xc3\xbcrich.cpp") << 5
                                       << QByteArray("Data/Z\xc3\xbcrich (5):") + QByteArray(14, ' ');
        // The character takes 4 bytes in UTF-8 but counts as 2, so 2 + 5 for " (1):" + 23 spaces
        // make 30.
        QTest::newRow("name beyond the basic plane")
            << QByteArray("/a/\xf0\x9d\x84\x9e.cpp") << 1 << QByteArray("\xf0\x9d\x84\x9e (1):") + QByteArray(23, ' ');
        QTest::newRow("no extension") << QByteArray("/x/GUI/Makefile") << 9 << QByteArray("GUI/Makefile (9):");
    }

    void logLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QByteArray, head);
        // Fills up the rows that leave out trailing spaces. size() counts bytes, so the two rows
        // with letters beyond ASCII bring their own spaces: they have 31 and 32 bytes and stay as
        // they are.
        const QByteArray expectedHead = head.size() < 30 ? head.leftJustified(30, ' ') : head;
        const QByteArray written = messageLine(file.isNull() ? nullptr : file.constData(), line, "text µ");
        QCOMPARE(written, cyan + expectedHead + reset + QByteArray("text \xc2\xb5\n"));
    }

    void popupsGoThroughTheHandler()
    {
        PopUpRecorder recorder;
        PopUpMessageManager::popup("Mornvale", "Hello", 2, __FILE__, __LINE__);
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().title, QString("Mornvale"));
        QCOMPARE(recorder.messages.first().level, 2);

        // The recorder hands out this scripted index as the user's answer, here the one of
        // "Cancel".
        recorder.answers = {2};
        QCOMPARE(PopUpMessageManager::question("Q", "Save?", {"Yes", "No", "Cancel"}, 0, 2), 2);
        QCOMPARE(recorder.questions, QStringList({"Save?"}));
    }

    void invalidQuestionsAnswerZeroWithoutABox_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("defaultIndex");
        QTest::addColumn<int>("rejectIndex");
        QTest::newRow("empty list") << QStringList() << 0 << 0;
        // Two buttons have the indexes 0 and 1, so 2 is the first one past the end.
        QTest::newRow("default past the end") << QStringList({"Yes", "No"}) << 2 << 1;
        QTest::newRow("reject past the end") << QStringList({"Yes", "No"}) << 0 << 2;
        QTest::newRow("negative default") << QStringList({"Yes"}) << -1 << 0;
        QTest::newRow("negative reject") << QStringList({"Yes"}) << 0 << -1;
    }

    void invalidQuestionsAnswerZeroWithoutABox()
    {
        QFETCH(QStringList, buttons);
        QFETCH(int, defaultIndex);
        QFETCH(int, rejectIndex);
        PopUpRecorder recorder;
        // The scripted answer differs from the expected 0, so a question that reached the handler
        // would show in the result too.
        recorder.answers = {1};
        QCOMPARE(PopUpMessageManager::question("Q", "?", buttons, defaultIndex, rejectIndex), 0);
        QVERIFY(recorder.questions.isEmpty());
    }

    void realQuestionBoxAnswers()
    {
        // The real boxes for this test only; every other pop-up of a test must be scripted.
        PopUpMessageManager::setHandler({});
        // Runs when the test function is left, also after a failed comparison, so that the real
        // boxes cannot stay in use for later tests.
        const auto guard = qScopeGuard([] { DialogScript::installPopUpGuard(); });
        // Return presses the default, Escape and closing the window the reject button.
        const auto ask = [](std::function<void(QWidget *)> act) {
            // question() does not return until its box is closed. The timer is therefore set
            // before the call and fires inside the event loop of the box, where it finds the
            // visible box among the top-level windows.
            QTimer::singleShot(0, [act] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                        act(box);
            });
            return PopUpMessageManager::question("Q", "Save?", {"Yes", "No", "Cancel"}, 0, 2);
        };
        QCOMPARE(ask([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); }), 0);
        QCOMPARE(ask([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); }), 2);
        QCOMPARE(ask([](QWidget *box) { box->close(); }), 2);
    }

    void maybe()
    {
        Maybe<int> empty;
        // Asking hasValue() is what permits the value() below, even when the answer is false.
        // Without it the read would abort, as uncheckedMaybeAborts() shows.
        QVERIFY(!empty.hasValue());
        QCOMPARE(empty.value(), 0); // validated and empty: value-initialised, not garbage

        Maybe<QString> held(QStringLiteral("x"));
        QVERIFY(held.hasValue());
        // Copied after hasValue() was called on the original, so value() may be read from the copy
        // without asking again.
        const Maybe<QString> copy = held; // a copy keeps the validation
        QCOMPARE(copy.value(), QString("x"));
    }

    void uncheckedMaybeAborts()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MORNVALE_TEST_CHILD", "readUncheckedMaybe");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        // abort() counts as a crash; had value() simply returned, the child would have ended with
        // a normal exit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The child writes the pop-up into its log before aborting.
        QVERIFY(child.readAllStandardOutput().contains("Maybe validated: false") ||
                child.readAllStandardError().contains("Maybe validated: false"));
    }

    void mainWindowStartsAndQuits()
    {
        GuiManager::init();
        MainWindow *window = GuiManager::mainWindow();
        QVERIFY(window->isVisible());
        QHBoxLayout *layout = window->findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout"));
        QVERIFY(layout);
        // The layout must be found by its object name as well as through the accessor, and both
        // must give the same object.
        QCOMPARE(layout, window->horizontalLayout());
        QCOMPARE(layout->parentWidget(), window->centralWidget());
        QCOMPARE(layout->count(), 3);
        // The order from left to right is the components panel, the plan view and the scroll area
        // of the properties panel.
        QCOMPARE(layout->itemAt(0)->widget(), GuiManager::componentsPanel());
        QCOMPARE(layout->itemAt(1)->widget(), PlanManager::currentView());
        // The properties panel scrolls inside its own area, so that it never grows the window.
        auto *scrollArea = qobject_cast<QScrollArea *>(layout->itemAt(2)->widget());
        QVERIFY(scrollArea);
        QCOMPARE(scrollArea->widget(), GuiManager::propertiesPanel());
        QCOMPARE(PlanManager::currentView()->frameShape(), QFrame::Box);

        window->displayWindowIcon();
        QVERIFY(!window->windowIcon().isNull());

        // exec() blocks, so the closing is queued beforehand and carried out once the event loop
        // runs.
        QTimer::singleShot(0, window, &QWidget::close);
        QCOMPARE(QApplication::exec(), 0); // closing the window ends the event loop
        // GuiManager keeps the window in static state, which must not reach the next test.
        GuiManager::reset();
    }
};

MORNVALE_TEST(tst_Frame);
#include "tst_Frame.moc"
