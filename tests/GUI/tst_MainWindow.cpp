// The main window as its user meets it: menus that follow the program state, a title naming the
// project, workbook exports that never touch the project file, and a close that never loses work.
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "GUI/DialogSeam.h"
#include "GUI/GuiManager.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "GuiFixture.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"
#include "PopUpMessageManager.h"
#include "SelectionManager.h"
#include "Support/TestRegistry.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplashScreen>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <optional>

namespace {

// A file that is missing or cannot be read gives an empty array, just as an empty file does. A
// caller comparing two readings should know that the first one found something, or two failures
// would look like an unchanged file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    // Returns false for every event, so the watched widget still receives its paints and the
    // counting changes nothing.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

// The entries of a menu as a user reads them; "--" marks a separator.
QStringList entries(const QMenu *menu)
{
    // Keeps the menu's own order and its separators, so a comparison with a list also notices an
    // entry that moved.
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("--") : action->text());
    return texts;
}

} // namespace

// Each test works the window through the menus of its own GuiFixture. Answers to file dialogs,
// forms and questions are placed in f->dialogs and f->popUps before the step that asks for them,
// and what the user was shown is read back from there. Steps that may end the program go through
// quitsTheProgram, which needs an event loop to end.
class tst_MainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiFixture> f;

    // Which of the project-dependent menus and actions a user finds enabled.
    QStringList enabledProjectEntries() const
    {
        QStringList enabled;
        // A menu counts only when both the menu and its entry in the menu bar are enabled. The
        // four titles come before the File entries, and the expected lists in
        // titleAndMenusFollowTheProject depend on that order.
        for (const char *title : {"Project", "Results", "Export", "Plan"})
            if (f->menu(title)->isEnabled() && f->menu(title)->menuAction()->isEnabled())
                enabled.append(title);
        for (QAction *action : f->menu("File")->actions())
            if (!action->isSeparator() && action->isEnabled())
                enabled.append(action->text());
        return enabled;
    }

    // Runs the step inside the event loop, as a user's action runs. True when the step ended the
    // loop (the program quit); the loop otherwise ends by itself half a second later.
    static bool quitsTheProgram(const std::function<void()> &step)
    {
        // Fires on the loop's first pass, so the step runs inside exec() and a quit it asks for
        // has a loop to end. Quitting before exec() would be lost.
        QTimer act;
        act.setSingleShot(true);
        connect(&act, &QTimer::timeout, step);
        // Ends the loop when the step did not. It is local, so after an early quit it is destroyed
        // here and cannot end a later loop.
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(42); });
        act.start(0);
        stillRunning.start(500);
        // A normal quit returns 0 and the fallback timer 42, so the exit code alone tells which of
        // the two ended the loop.
        return QApplication::exec() == 0;
    }

    // Closes the window the way the title bar's button does.
    bool closeFromTheTitleBar()
    {
        // The request goes to the native window and not to the widget's own close().
        // windowHandle() is null until the native window exists, so the window must have been
        // created by then.
        return quitsTheProgram([this] { f->window->windowHandle()->close(); });
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<GuiFixture>();
    }

    void cleanup()
    {
        // Runs after a failed test too, so the next test never meets this one's window or project.
        f.reset();
    }

    void menusAsTheUserReadsThem()
    {
        // Whole lists are compared: an entry added, renamed, moved or set behind another separator
        // must be changed here as well.
        QCOMPARE(entries(f->menu("File")),
                 QStringList({"New", "Open", "Save", "Save As", "Close", "--", "New Project from Template",
                              "Save Project as Template", "--", "Exit"}));
        // Layers, flow gauges and flow targets are not offered.
        QCOMPARE(entries(f->menu("Project")),
                 QStringList({"Project Info", "Scenarios", "Images", "IDF Data", "Automated Design Options",
                              "Catalogs", "Land Uses", "Rating Curves", "Units"}));
        QCOMPARE(entries(f->menu("Results")),
                 QStringList({"Quantity Control (All Scenarios)", "Quantity Control (Current Scenario)",
                              "Quantity Control (Storage Groups)", "--", "Issue List"}));
        QCOMPARE(entries(f->menu("Export")),
                 QStringList({"Storm Sewer Design Sheet", "Quantity Control Calculations", "--", "AutoCAD"}));
        QCOMPARE(entries(f->menu("Plan")),
                 QStringList({"Zoom to Extents", "Display Options", "--", "Profile View"}));
        // Nor is the console.
        QCOMPARE(entries(f->menu("About")), QStringList({"Version Information", "Terms and Conditions",
                                                         "Report Issue", "Software Notices"}));
        QCOMPARE(entries(f->menu("Tutorials")), QStringList({"Tutorial Videos"}));

        QStringList bar;
        for (const QAction *action : f->window->menuBar()->actions())
            bar.append(action->text());
        QCOMPARE(bar, QStringList({"File", "Project", "Results", "Export", "Plan", "About", "Tutorials"}));

        // The Ctrl keys belong to the plan: no action of the window takes a key.
        const QList<QAction *> actions = f->window->findChildren<QAction *>();
        // Guards the loop below, which would pass without checking anything if the search found no
        // actions.
        QVERIFY(actions.size() > 30);
        // shortcuts() holds all keys of an action, so a second, alternative key is noticed too.
        for (const QAction *action : actions)
            QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->objectName()));
    }

    void titleAndMenusFollowTheProject()
    {
        // Without a project only File entries remain, as the four project menus are disabled as a
        // whole.
        const QStringList always = {"New", "Open", "New Project from Template", "Exit"};
        const QStringList withProject = {"Project",
                                         "Results",
                                         "Export",
                                         "Plan",
                                         "New",
                                         "Open",
                                         "Save",
                                         "Save As",
                                         "Close",
                                         "New Project from Template",
                                         "Save Project as Template",
                                         "Exit"};

        QCOMPARE(f->window->windowTitle(), QStringLiteral("Mornvale - No Project"));
        QCOMPARE(enabledProjectEntries(), always);
        QVERIFY(!f->clickMenuEntry("Project", "Project Info")); // a disabled menu does not open
        QVERIFY(!f->clickMenuEntry("File", "Save"));

        QVERIFY(f->clickMenuEntry("File", "New"));
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Mornvale - New Project"));
        QCOMPARE(enabledProjectEntries(), withProject);

        // The answer has no suffix, and the title shows the bare project name.
        f->dialogs.fileAnswers = {f->folder.filePath("Riverside")};
        QVERIFY(f->clickMenuEntry("File", "Save As"));
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Mornvale - Riverside"));
        QCOMPARE(enabledProjectEntries(), withProject);

        QVERIFY(f->clickMenuEntry("File", "Close"));
        QCOMPARE(f->window->windowTitle(), QStringLiteral("Mornvale - No Project"));
        // Closing brings back exactly the state of the start, so nothing stays enabled from the
        // project that was open.
        QCOMPARE(enabledProjectEntries(), always);
    }

    void workbookExport_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("answer");
        // The result the test's exporter gives, while "exported" is the file name it should be
        // called with, empty for no call. "announced" says whether the user is told of success and
        // the workbook is opened.
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("exported");
        QTest::addColumn<bool>("announced");

        for (const char *entry : {"Storm Sewer Design Sheet", "Quantity Control Calculations"}) {
            // The exporter must not run after a cancel, so the value of "written" plays no part in
            // this row.
            QTest::addRow("%s cancelled", entry) << entry << "" << true << "" << false;
            QTest::addRow("%s written", entry) << entry << "Book.xlsx" << true << "Book.xlsx" << true;
            // The answer "Book" must reach the exporter as "Book.xlsx": the suffix is added before
            // the exporter is called, not by it.
            QTest::addRow("%s suffix added", entry) << entry << "Book" << true << "Book.xlsx" << true;
            // The exporter is called here as well, so a file name is expected, but its false
            // result must keep back both the success message and the opening.
            QTest::addRow("%s failed", entry) << entry << "Book.xlsx" << false << "Book.xlsx" << false;
        }
    }

    void workbookExport()
    {
        QFETCH(QString, entry);
        QFETCH(QString, answer);
        QFETCH(bool, written);
        QFETCH(QString, exported);
        QFETCH(bool, announced);
        f->newSavedProject("Site");
        const QString projectFile = f->folder.filePath("Site.mv");
        // Read after the project was saved and before the export, as the measure for the last
        // check of the test.
        const QByteArray projectBytes = fileBytes(projectFile);
        // Drops messages left from preparing the project, because the check below expects exactly
        // one.
        f->popUps.messages.clear();

        QStringList calls;
        const MainWindow::WorkbookExporter exporter = [&](const QString &path) {
            calls.append(path);
            if (!written) {
                // On failure the exporter itself tells the user why, and the window must not add
                // its success message to that.
                PopUpMessageManager::popup("Export",
                                           "The Excel file must be closed before it can be exported.", 3,
                                           __FILE__, __LINE__);
                return false;
            }
            QFile file(path);
            // write() returns the number of bytes written, 8 for "workbook". The file is closed as
            // the lambda returns, so the content is on disk before the test reads it.
            return file.open(QIODevice::WriteOnly) && file.write("workbook") == 8;
        };
        // The other entry's exporter must not be the one called.
        const MainWindow::WorkbookExporter wrong = [](const QString &) {
            // qFail only records the failure and does not leave the function, so a result still
            // has to be returned.
            QTest::qFail("the other workbook's exporter ran", __FILE__, __LINE__);
            return false;
        };
        // Each exporter goes to the setter matching the tested entry and the failing one to the
        // other, so swapped menu connections are caught in both directions.
        const bool storm = entry == "Storm Sewer Design Sheet";
        MainWindow::setExporter_StormSewerDesignSheet(storm ? exporter : wrong);
        MainWindow::setExporter_RationalStorageDesignSheets(storm ? wrong : exporter);

        // A null string stands for a cancelled file dialog.
        f->dialogs.fileAnswers = {answer.isEmpty() ? QString() : f->folder.filePath(answer)};
        QVERIFY(f->clickMenuEntry("Export", entry));

        QCOMPARE(f->dialogs.fileDialogs.last().caption, QStringLiteral("Save File"));
        QCOMPARE(f->dialogs.fileDialogs.last().filter, QStringLiteral("Excel File (*.xlsx)"));
        const QString target = exported.isEmpty() ? QString() : f->folder.filePath(exported);
        // Compares the whole list of calls, so a second call fails as surely as a wrong path.
        // After a cancel the list must be empty.
        QCOMPARE(calls, exported.isEmpty() ? QStringList() : QStringList{target});
        QCOMPARE(f->dialogs.openedUrls, announced ? QList<QUrl>{QUrl::fromLocalFile(target)} : QList<QUrl>());
        QCOMPARE(f->popUps.contains("Export successful."), announced);
        if (announced) {
            QCOMPARE(f->popUps.messages.size(), 1);
            QCOMPARE(f->popUps.messages.first().title, QStringLiteral("Export"));
            QCOMPARE(f->popUps.messages.first().level, 1);
            QCOMPARE(fileBytes(target), QByteArray("workbook"));
        }
        // Holds for every row, the cancelled and the failed export included.
        QCOMPARE(fileBytes(projectFile), projectBytes);
    }

    void workbookProposals()
    {
        QStringList calls;
        // Writes a real file, so that the accepted proposal can be read back below and compared
        // with the project file beside it.
        MainWindow::setExporter_StormSewerDesignSheet([&](const QString &path) {
            calls.append(path);
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("workbook") == 8;
        });

        // A project never saved: the home folder.
        QVERIFY(f->clickMenuEntry("File", "New"));
        // Cancelling is enough here: only the path the dialog started with is of interest, and no
        // file lands in the home folder.
        f->dialogs.fileAnswers = {QString()};
        QVERIFY(f->clickMenuEntry("Export", "Storm Sewer Design Sheet"));
        QCOMPARE(f->dialogs.fileDialogs.last().startPath,
                 f->sandbox.home() + QStringLiteral("/Storm Sewer Design Sheet.xlsx"));

        // A saved one: beside it, under its name, as a workbook. Accepting that leaves the project
        // file as it was, byte for byte.
        f->dialogs.fileAnswers = {f->folder.filePath("Site")};
        QVERIFY(f->clickMenuEntry("File", "Save As"));
        const QString projectFile = f->folder.filePath("Site.mv");
        const QByteArray projectBytes = fileBytes(projectFile);
        // fileBytes gives an empty array for an unreadable file, and two of those would make the
        // final comparison pass for nothing.
        QVERIFY(!projectBytes.isEmpty());
        // Accepts the path the dialog proposes, as a user does who just presses Save. A proposal
        // equal to the project file would overwrite it here and show in the last check.
        f->dialogs.fileAnswers = {DialogScript::proposal()};
        QVERIFY(f->clickMenuEntry("Export", "Storm Sewer Design Sheet"));
        const QString proposed = f->folder.filePath("Site - Storm Sewer Design Sheet.xlsx");
        QCOMPARE(f->dialogs.fileDialogs.last().startPath, proposed);
        // One call in all: the cancelled export at the start added none.
        QCOMPARE(calls, QStringList{proposed});
        QCOMPARE(fileBytes(proposed), QByteArray("workbook"));
        QCOMPARE(fileBytes(projectFile), projectBytes);
    }

    // The program's own exporters behind the menu entries: a real workbook lands beside the project
    // and is opened.
    void exportersWriteWorkbooks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("design sheet") << QStringLiteral("Storm Sewer Design Sheet");
        QTest::newRow("quantity control") << QStringLiteral("Quantity Control Calculations");
    }

    // Sets no exporter of its own, unlike the two tests before, so the entry runs what the program
    // has connected.
    void exportersWriteWorkbooks()
    {
        QFETCH(QString, entry);
        f->newSavedProject("Site");
        // Gives the workbook a component to work from. The check makes sure that the node really
        // was created before the export is judged.
        QVERIFY(CommandManager::Data::Node::createCustom(QPointF(5, 5), 0, 0.0).isValid());
        f->popUps.messages.clear();
        f->dialogs.fileAnswers = {DialogScript::proposal()};
        QVERIFY(f->clickMenuEntry(QStringLiteral("Export"), entry));

        const QString target =
            f->folder.filePath(QStringLiteral("Site - ") + entry + QStringLiteral(".xlsx"));
        QCOMPARE(f->dialogs.openedUrls, QList<QUrl>{QUrl::fromLocalFile(target)});
        QVERIFY(f->popUps.contains("Export successful."));
        // An xlsx workbook is a zip archive, and those begin with the letters PK. This tells a
        // real workbook from an empty or plain text file.
        QVERIFY(fileBytes(target).startsWith("PK"));
    }

    // Opening a large project takes a while: the window first draws itself where the file dialog
    // was, then shows the wait cursor until the open is over, whether the file reads or not; the
    // closing message about a damaged file comes under the normal cursor.
    void openingShowsTheWaitCursor_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("opens");

        QTest::newRow("project") << QStringLiteral("Open") << QStringLiteral("Site.mv") << true;
        QTest::newRow("template") << QStringLiteral("New Project from Template") << QStringLiteral("Site.mv_template")
                                  << true;
        QTest::newRow("damaged project") << QStringLiteral("Open") << QStringLiteral("Damaged.mv") << false;
    }

    void openingShowsTheWaitCursor()
    {
        QFETCH(QString, entry);
        QFETCH(QString, file);
        QFETCH(bool, opens);
        f->newSavedProject("Site");
        // Saving a template from the open project gives the template row its input; the suffix is
        // added to the bare name "Site".
        f->dialogs.fileAnswers = {f->folder.filePath("Site")};
        QVERIFY(f->clickMenuEntry("File", "Save Project as Template"));
        QVERIFY(QFile::exists(f->folder.filePath("Site.mv_template")));
        QFile damaged(f->folder.filePath("Damaged.mv"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // A hex escape takes in every hex digit that follows it, so the space after the second one
        // keeps it apart from the text.
        damaged.write("Mornvale\n\x01\x02 not a project");
        // Closing writes out the buffer, so the program reads the whole damaged content and not an
        // empty file.
        damaged.close();

        PaintCounter paints;
        f->window->installEventFilter(&paints);
        std::optional<Qt::CursorShape> cursorWhileReading;
        // Stays at -1 if the loader is never called, and the check for more than zero then fails.
        int paintsBeforeReading = -1;
        // The loader is called at the moment reading begins, so it notes the cursor and the paints
        // so far and then passes the work to the real loader. The open itself runs as usual.
        ProgramManager::setProjectLoader([&](const QString &path, Data_Project *project) {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            cursorWhileReading = cursor ? std::optional(cursor->shape()) : std::nullopt;
            paintsBeforeReading = paints.count;
            return SaveLoadManager::loadFile_mv(path, project);
        });
        QStringList messages;
        bool overriddenAtMessage = false;
        // Takes the place of the message handler to see the cursor while a message is shown. The
        // flag is overwritten by each message and so belongs to the last one, the text of which is
        // checked below. Questions are answered with 1.
        PopUpMessageManager::setHandler(
            {[&](const QString &, const QString &text, int) {
                 messages.append(text);
                 overriddenAtMessage = QGuiApplication::overrideCursor() != nullptr;
             },
             [](const QString &, const QString &, const QList<QString> &, int, int) { return 1; }});

        // Makes sure that an override seen later comes from the open and was not there before.
        QVERIFY(!QGuiApplication::overrideCursor());
        // What the closing dialog leaves to draw.
        f->window->update();
        f->dialogs.fileAnswers = {f->folder.filePath(file)};
        QVERIFY(f->clickMenuEntry("File", entry));

        QCOMPARE(cursorWhileReading, std::optional(Qt::WaitCursor));
        // update() only schedules a paint. A count above zero therefore means that the window
        // handled its paint before the reading began, and not after it.
        QVERIFY(paintsBeforeReading > 0);
        // Every override must be taken back on both paths, as Qt keeps a stack of them and one
        // left over would hold the wait cursor.
        QVERIFY(!QGuiApplication::overrideCursor());
        // The project Site was open before this step, so the damaged file must also leave the
        // program without an open project.
        QCOMPARE(ProgramManager::programState() == ProgramState::ProjectOpen, opens);
        if (!opens) {
            QVERIFY(!messages.isEmpty());
            QCOMPARE(messages.last(), QStringLiteral("ERROR: The file could not be loaded."));
            QVERIFY(!overriddenAtMessage);
        }
        f->window->removeEventFilter(&paints);
    }

    void closingAsks_data()
    {
        // The index of the button pressed in the question: 0 is Yes, 1 is No and 2 is Cancel.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");

        QTest::newRow("cancel") << 2 << false << false;
        QTest::newRow("no") << 1 << true << false;
        QTest::newRow("yes") << 0 << true << true;
    }

    void closingAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        f->newSavedProject("Site");
        const QString projectFile = f->folder.filePath("Site.mv");
        // Read before the node is drawn, so that any later difference comes from saving that
        // change.
        const QByteArray before = fileBytes(projectFile);
        // A change not yet saved: a node drawn on the plan.
        const ComponentID node = CommandManager::Data::Node::createCustom(QPointF(5, 5), 0, 0.0);
        QVERIFY(node.isValid());
        Data_Project *project = ProgramManager::activeProject();
        f->popUps.messages.clear();
        f->popUps.answers = {answer};

        // Closing the window ends the program's loop and gives true. After Cancel the window
        // stays, the loop runs into its time limit and the result is false.
        QCOMPARE(closeFromTheTitleBar(), closes);

        QCOMPARE(f->popUps.questions, QStringList{"Save changes?"});
        QCOMPARE(f->window->isVisible(), !closes);
        // The project stays open and unchanged whatever the answer; only Yes writes it.
        QCOMPARE(ProgramManager::activeProject(), project);
        // Looks for the node itself in the scenario, since a project kept open but emptied or
        // reloaded would have lost it.
        QVERIFY(project->currentScenario()->listComponents().contains(node.rawPointer()));
        QCOMPARE(fileBytes(projectFile) != before, saved);
        // With No or Cancel the latest save is an autosave, so the unsaved node is kept even
        // though the project file is untouched. Yes makes a regular save the latest one.
        QCOMPARE(SaveLoadManager::wasLastSaveAnAutosave(), !saved);
        if (saved)
            QCOMPARE(f->popUps.messages.last().text, QStringLiteral("Project file saved successfully."));
    }

    void closingWithNothingToSaveDoesNotAsk()
    {
        // Nothing changes after this save. No answer is prepared either, as no question may come.
        f->newSavedProject("Site");
        QVERIFY(closeFromTheTitleBar());
        QVERIFY(f->popUps.questions.isEmpty());
    }

    void exitAsksOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quits");
        QTest::newRow("cancel") << 2 << false;
        QTest::newRow("no") << 1 << true;
    }

    void exitAsksOnce()
    {
        QFETCH(int, answer);
        QFETCH(bool, quits);
        f->newSavedProject("Site");
        CommandManager::Data::Node::createCustom(QPointF(5, 5), 0, 0.0);
        f->popUps.answers = {answer};
        bool clicked = false;
        // The menu is clicked inside the loop, so its result has to be carried out through a
        // captured variable. Without it, an entry that could not be clicked would look like a
        // cancelled exit.
        QCOMPARE(quitsTheProgram([&] { clicked = f->clickMenuEntry("File", "Exit"); }), quits);
        QVERIFY(clicked);
        // The list must hold one question only: Exit also closes the window, and both could ask
        // about the same changes.
        QCOMPARE(f->popUps.questions, QStringList{"Save changes?"});
        QCOMPARE(f->window->isVisible(), !quits);
        QVERIFY(SaveLoadManager::wasLastSaveAnAutosave());
    }

    // The entries that change what the selection points into clear it first; the others keep it.
    void projectEntriesClearTheSelection_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("clears");
        QTest::newRow("Project Info") << "Project Info" << false;
        QTest::newRow("Scenarios") << "Scenarios" << true;
        QTest::newRow("Images") << "Images" << true;
        QTest::newRow("IDF Data") << "IDF Data" << true;
        QTest::newRow("Automated Design Options") << "Automated Design Options" << true;
        QTest::newRow("Catalogs") << "Catalogs" << true;
        QTest::newRow("Land Uses") << "Land Uses" << true;
        QTest::newRow("Rating Curves") << "Rating Curves" << false;
        QTest::newRow("Units") << "Units" << true;
    }

    void projectEntriesClearTheSelection()
    {
        QFETCH(QString, entry);
        QFETCH(bool, clears);
        QVERIFY(f->clickMenuEntry("File", "New"));
        const ComponentID node = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        // Something must be selected first, or the rows that expect a cleared selection would pass
        // without the entry doing anything.
        SelectionManager::selectComponent_Single_Reset(node);
        // The entries whose dialogs are built: each is closed at once, unchanged.
        if (QStringList(
                {"Project Info", "IDF Data", "Automated Design Options", "Units", "Scenarios", "Images",
                 "Land Uses", "Catalogs", "Rating Curves"})
                .contains(entry))
            f->dialogs.forms = {[](QDialog *form) { form->reject(); }};
        QVERIFY(f->clickMenuEntry("Project", entry));
        // Works both ways: an entry marked false must leave the node selected, even though its
        // dialog was opened and dismissed.
        QCOMPARE(SelectionManager::currentSelection_All().isEmpty(), clears);
    }

    void reportIssueAndTutorials()
    {
        QVERIFY(f->clickMenuEntry("About", "Report Issue"));
        QCOMPARE(f->popUps.messages.size(), 1);
        QCOMPARE(f->popUps.messages.first().title, QStringLiteral("Report Issue"));
        QCOMPARE(f->popUps.messages.first().level, 1);
        // Only the sentence before the address is fixed. What follows needs just an @ sign, so the
        // address can change without touching this test.
        const QString lead = QStringLiteral("Please report all issues by sending an email to ");
        QVERIFY(f->popUps.messages.first().text.startsWith(lead));
        QVERIFY(f->popUps.messages.first().text.mid(lead.size()).contains(QLatin1Char('@')));

        QVERIFY(f->clickMenuEntry("Tutorials", "Tutorial Videos"));
        QCOMPARE(f->dialogs.openedUrls.size(), 1);
        const QUrl page = f->dialogs.openedUrls.first();
        QVERIFY(page.isValid());
        // Accepts http and https alike. Host and scheme are checked loosely and only the path
        // exactly.
        QVERIFY(page.scheme().startsWith(QStringLiteral("http")));
        QVERIFY(!page.host().isEmpty());
        QCOMPARE(page.path(), QStringLiteral("/tutorials/"));
    }

    // In the window of its first start, a pipe's properties are taller than the room beside the
    // plan: they scroll inside the panel, and the window keeps its size.
    void tallPropertiesScrollInsideTheWindow()
    {
        f->window->show();
        // Sizes and positions are reliable only once the window system has shown the window, so
        // the first size check waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(f->window));
        QCOMPARE(f->window->size(), QSize(900, 600));
        QVERIFY(f->clickMenuEntry("File", "New"));
        CommandManager::disableAutomaticDesignUpdating();
        const ComponentID a = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        const ComponentID b = CommandManager::Data::Node::createCustom(QPointF(20, 0), 0, 0.0);
        CommandManager::Data::Conduit::create(a, b);
        const QList<Data_Component_Conduit *> conduits =
            ProgramManager::activeProject()->currentScenario()->listConduits();
        // Makes first() below valid and shows that the two nodes were joined by exactly one pipe.
        QCOMPARE(conduits.size(), 1);
        SelectionManager::selectComponent_Single_Reset(conduits.first()->id());
        // Lets the layout react to the new selection. A window that grows to fit the properties
        // does so in this time, and the size check after it would notice.
        QTest::qWait(50);
        QCOMPARE(f->window->size(), QSize(900, 600));
        PropertiesPanel *panel = GuiManager::propertiesPanel();
        // A QScrollArea puts its content in a viewport, so the area is the panel's grandparent.
        // The cast gives null if the panel is ever nested differently.
        auto *area = qobject_cast<QScrollArea *>(panel->parentWidget()->parentWidget());
        QVERIFY(area);
        QVERIFY(area->verticalScrollBar()->isVisible());
        // The maximum is the height that does not fit in the viewport, so above zero means there
        // is really something to scroll.
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        // The panel's area lies within the window, beside the plan.
        QVERIFY(f->window->rect().contains(QRect(area->mapTo(f->window, QPoint(0, 0)), area->size())));
        Plan_View *view = PlanManager::currentView();
        // The plan's right edge may touch the area's left edge but not pass it. Both are mapped to
        // the window, as each widget has its own coordinates.
        QVERIFY(view->mapTo(f->window, QPoint(view->width(), 0)).x() <=
                area->mapTo(f->window, QPoint(0, 0)).x());
    }

    // The splash is on the screen as soon as it shows, stays up for its second while the events
    // run, then closes.
    void splashScreenPaintedWithoutHoldingEvents()
    {
        QPixmap picture(200, 80);
        picture.fill(QColor(200, 30, 30));
        QSplashScreen splash(picture);
        QElapsedTimer shown;
        // Started before the splash shows, so the time includes the showing itself.
        shown.start();
        GuiManager::showSplashScreen(&splash);
        // Grabs what is on the screen, not a fresh rendering of the widget. No event loop has run
        // in this test since the splash was shown, so showing it must have painted it already.
        const QImage onScreen = splash.screen()->grabWindow(splash.winId()).toImage();
        QVERIFY(!onScreen.isNull());
        // The point (100, 40) is the middle of the 200 by 80 picture.
        QCOMPARE(QColor(onScreen.pixel(100, 40)), QColor(200, 30, 30));
        GuiManager::closeSplashScreenAfterItsSecond(&splash, shown);
        bool ran = false;
        // Can only run if closing the splash later returns at once and leaves the event loop free.
        // A call that slept through the second would also fail the visibility check after the
        // short wait.
        QTimer::singleShot(0, [&ran] { ran = true; });
        QTest::qWait(100);
        QVERIFY(ran);
        QVERIFY(splash.isVisible());
        // Polls until the splash is gone instead of waiting a fixed time, so a slow machine has up
        // to 5 seconds. The elapsed time checked next sets the lower bound.
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 5000);
        QVERIFY(shown.elapsed() >= 1000);
    }

    void mousePositionStrip()
    {
        QVERIFY(f->clickMenuEntry("File", "New"));
        const int planBottom = PlanManager::currentView()->height() + 45;
        // The strip follows the height of the plan: a plan 400 high gives a bottom of 445 and a
        // strip 24 high that begins at 425.
        const QRect strip(140, planBottom - 20, 200, 24);
        // The same strip before any text, against which both the drawn and the cleared state are
        // compared.
        const QImage blank = f->window->grab().toImage().copy(strip);
        f->window->setMousePositionText(QStringLiteral("X: 12.3456  Y: 7.8901"));
        const QImage shown = f->window->grab().toImage().copy(strip);
        QVERIFY(shown != blank);
        // Drawn in grey: no pixel darker than the pen.
        int inked = 0;
        // Only pixels that differ from the blank strip belong to the text, so whatever else is
        // drawn there does not count as ink.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != blank.pixel(x, y)) {
                    ++inked;
                    // The edges of smoothed letters blend towards the background, so a lower limit
                    // is used and not one exact grey.
                    QVERIFY(qGray(shown.pixel(x, y)) >= 95);
                }
        // Without enough changed pixels the grey check above would have tested next to nothing.
        QVERIFY(inked > 20);
        f->window->setMousePositionText(QString());
        // An empty text must bring back the strip pixel for pixel, with no remains of the old
        // position.
        QCOMPARE(f->window->grab().toImage().copy(strip), blank);
    }
};

MORNVALE_TEST(tst_MainWindow);
#include "tst_MainWindow.moc"
