// Every dialog goes through the seam, so a test plays the user at it and never waits: scripted
// forms are filled and accepted or rejected with real clicks, and anything unscripted fails its
// test at once. Save paths are proposed beside the project and never as the project file.
#include "Application/AppDataSandbox.h"
#include "GUI/DialogSeam.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "Support/DialogScript.h"
#include "Support/TestRegistry.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// A small form as the program's dialogs are: a field, OK and Cancel.
class NameForm : public QDialog
{
public:
    NameForm()
    {
        // The script lists the forms it ran by this name, and the guard puts it into its failure
        // message, so the tests below depend on it.
        setObjectName(QStringLiteral("NameForm"));
        auto *layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(field);
        layout->addWidget(buttons);
        // The text is copied before accept(), because accept() emits finished and the tests read
        // the copy in a slot of that signal. Cancel and Escape bypass this lambda, so the copy
        // stays empty.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            accepted = field->text();
            accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    QLineEdit *field;
    QDialogButtonBox *buttons;
    QString accepted;
};

using FormScript = std::function<void(NameForm *form)>;

} // namespace

// Lets a test table carry a function as a column. The macro has to stand at global scope, which is
// why the unnamed namespace closes before it and opens again further down.
Q_DECLARE_METATYPE(FormScript)

// Runs in a child process: a test that meets each kind of unscripted dialog.
class UnscriptedDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // No DialogScript is alive in this function, so the guard answers the form. The failure comes
    // from the guard's message; the comparison only states that the form ends as cancelled.
    void form()
    {
        NameForm form;
        QCOMPARE(DialogSeam::exec(&form), int(QDialog::Rejected));
    }

    // A cancelled file dialog is expected to give an empty path, so again the guard's message is
    // what fails the test.
    void fileDialog()
    {
        QVERIFY(DialogSeam::getOpenFileName(nullptr, "Open File", QString(), "Mornvale Project (*.mv)")
                    .isEmpty());
    }

    void popUp()
    {
        PopUpMessageManager::popup("Mornvale", "Nobody answers this.", 1, __FILE__, __LINE__);
    }

    // The counterpart to form(): the same dialog with a script alive, which must pass. It shows
    // that the guard stops only what is unscripted.
    void answered()
    {
        DialogScript script;
        script.forms = {[](QDialog *form) { form->accept(); }};
        NameForm form;
        QCOMPARE(DialogSeam::exec(&form), int(QDialog::Accepted));
    }
};

namespace {

// qExec returns the number of failed test functions, which the parent test expects to find as the
// exit code of the process.
int runUnscriptedDialogs()
{
    UnscriptedDialogs test;
    return QTest::qExec(&test);
}
// The name given here is the one the parent test puts into the MORNVALE_TEST_CHILD environment
// variable to choose this run.
MORNVALE_TEST_CHILD(unscriptedDialogs, runUnscriptedDialogs);

} // namespace

class tst_DialogSeam : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every row. The project path set in proposals() is global state, and the "never
    // saved" row, which sets none, would otherwise see the path of the row before it.
    void cleanup()
    {
        ProgramManager::reset();
    }

    void scriptedForms_data()
    {
        QTest::addColumn<FormScript>("user");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("accepted");

        QTest::newRow("filled and accepted") << FormScript([](NameForm *form) {
            QTest::keyClicks(form->field, "Pipe 7");
            QTest::mouseClick(form->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        }) << int(QDialog::Accepted) << "Pipe 7";
        QTest::newRow("filled and cancelled") << FormScript([](NameForm *form) {
            QTest::keyClicks(form->field, "Pipe 7");
            QTest::mouseClick(form->buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        }) << int(QDialog::Rejected) << "";
        QTest::newRow("escape") << FormScript([](NameForm *form) { QTest::keyClick(form, Qt::Key_Escape); })
                                << int(QDialog::Rejected) << "";
        // The script returns with the form still open. The run has to end it as rejected by
        // itself, since nobody is left to close it.
        QTest::newRow("left open") << FormScript(
                                          [](NameForm *form) { QTest::keyClicks(form->field, "Pipe 7"); })
                                   << int(QDialog::Rejected) << "";
    }

    void scriptedForms()
    {
        QFETCH(FormScript, user);
        DialogScript script;
        bool sawItShown = false;
        script.forms = {[&](QDialog *dialog) {
            // Read before the user's part runs, because that part usually closes the form.
            sawItShown = dialog->isVisible();
            user(static_cast<NameForm *>(dialog));
        }};
        // The form is gone once runModal returns, so the accepted text has to be fetched in the
        // finished signal, and the QPointer turns null to show the deletion.
        QPointer<NameForm> form = new NameForm;
        QString accepted;
        connect(form, &QDialog::finished, this, [&] { accepted = form->accepted; });
        QTEST(DialogSeam::runModal(form), "result");
        QVERIFY(sawItShown);
        QVERIFY(!form); // deleted when it closed
        QTEST(accepted, "accepted");
        QCOMPARE(script.formsRun, QStringList{"NameForm"});
    }

    // Run by Qt's own exec: a form that deletes itself on closing is deleted once.
    void realExecOfAFormThatDeletesItself()
    {
        // Takes the scripted runner away so that a real event loop runs. The scope guard puts the
        // guard back even when a check returns early; without it, an unscripted form in a later
        // test would wait for a user.
        DialogSeam::setModalRunner({});
        const auto guard = qScopeGuard([] { DialogScript::installGuard(); });
        QPointer<NameForm> form = new NameForm;
        // runModal deletes a form without this attribute too, as scriptedForms() shows, so here
        // both ways of deleting meet on one object.
        form->setAttribute(Qt::WA_DeleteOnClose);
        // Has to be queued before runModal, which blocks until the form closes. The timer fires
        // only once the event loop of exec is running, so the clicks reach the open form.
        QTimer::singleShot(0, form, [form] {
            QTest::keyClicks(form->field, "Pipe 9");
            QTest::mouseClick(form->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QString accepted;
        connect(form, &QDialog::finished, this, [&] { accepted = form->accepted; });
        QCOMPARE(DialogSeam::runModal(form), int(QDialog::Accepted));
        QVERIFY(!form);
        QCOMPARE(accepted, QStringLiteral("Pipe 9"));
    }

    void scriptedTextInput()
    {
        DialogScript script;
        // The answers are used in order, and nullopt stands for Cancel.
        script.textAnswers = {QStringLiteral("Storm A"), std::nullopt};
        bool ok = false;
        QCOMPARE(DialogSeam::getText(nullptr, "Scenarios", "Name:", "Scenario 2", &ok),
                 QStringLiteral("Storm A"));
        QVERIFY(ok);
        // ok is still true from the first answer, so the check after this proves that a cancel
        // sets it to false. The empty result shows that the proposed "Storm A" isn't handed back.
        QCOMPARE(DialogSeam::getText(nullptr, "Scenarios", "New name:", "Storm A", &ok), QString());
        QVERIFY(!ok);
        QCOMPARE(script.textLabels, QStringList({"Name:", "New name:"}));
    }

    // A local file is opened by its path, whatever characters the path holds.
    void localFilesOpenByTheirPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/home/eng/Site A/Site A.xlsx";
        // In a URL, "#" starts the fragment, "?" the query and "%20" is a blank. Parsed as URL
        // text, this path would end at "/home/eng/Job ", and the next row's "25%20" would lose its
        // percent sign.
        QTest::newRow("hash") << "/home/eng/Job #12/Design.xlsx";
        QTest::newRow("percent") << "/home/eng/Runoff 50%/Design 25%20.xlsx";
        QTest::newRow("question mark") << "/home/eng/Why?/Design.xlsx";
    }

    void localFilesOpenByTheirPath()
    {
        QFETCH(QString, path);
        DialogScript script;
        QVERIFY(DialogSeam::openLocalFile(path));
        QCOMPARE(script.openedUrls.size(), 1);
        QVERIFY(script.openedUrls.first().isLocalFile());
        QCOMPARE(script.openedUrls.first().toLocalFile(), path);
    }

    // The guard cancels each unscripted dialog and fails the test that met it at once; a scripted
    // one passes.
    void unscriptedDialogsFailTheirTestAtOnce()
    {
        // The guard fails whichever test is running, so these wanted failures need a process of
        // their own; in this one they would fail this test.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MORNVALE_TEST_CHILD", "unscriptedDialogs");
        child.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY(timer.elapsed() < 60000);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
        // Three failures: form(), fileDialog() and popUp(), while answered() passes. The messages
        // checked below make sure that each failed for its own dialog and not for another reason.
        QCOMPARE(child.exitCode(), 3);
        QVERIFY2(output.contains("FAIL!  : UnscriptedDialogs::form() Unscripted modal form \"NameForm\""),
                 output);
        QVERIFY2(
            output.contains("FAIL!  : UnscriptedDialogs::fileDialog() Unscripted file dialog \"Open File\""),
            output);
        QVERIFY2(
            output.contains(
                "FAIL!  : UnscriptedDialogs::popUp() Unscripted pop-up \"Mornvale\": Nobody answers this."),
            output);
        QVERIFY2(output.contains("PASS   : UnscriptedDialogs::answered()"), output);
    }

    void proposals_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("proposal"); // "~" is the home folder

        const QString workbook = QStringLiteral("Excel File (*.xlsx)");
        QTest::newRow("beside the project") << "/jobs/Site A.mv" << workbook << "Site A"
                                            << "/jobs/Site A.xlsx";
        // Folder, base name and suffix would give "/jobs/Site A.mv", the open project itself, so
        // only the folder is proposed.
        QTest::newRow("never the project file") << "/jobs/Site A.mv"
                                                << "Mornvale Project (*.mv)"
                                                << "Site A"
                                                << "/jobs/";
        // The suffix comes from the first pattern, ".mv". The name "Copy" differs from the
        // project's, so the full path may be proposed.
        QTest::newRow("first of several patterns") << "/jobs/Site A.mv"
                                                   << "Mornvale Project (*.mv *.mv_backup*)"
                                                   << "Copy"
                                                   << "/jobs/Copy.mv";
        QTest::newRow("template") << "/jobs/Site A.mv"
                                  << "Project Template (*.mv_template)"
                                  << "Site A"
                                  << "/jobs/Site A.mv_template";
        QTest::newRow("no base name") << "/jobs/Site A.mv" << workbook << ""
                                      << "/jobs/";
        QTest::newRow("never saved") << "" << workbook << "Storm Sewer Design Sheet"
                                     << "~/Storm Sewer Design Sheet.xlsx";
        // The project has a path here, but its folder isn't proposed: the result goes to the home
        // folder, as for a project never saved.
        QTest::newRow("recovered from the autosave")
            << "/home/eng/.config/Mornvale/autosave" << workbook << "Autosave Recovery"
            << "~/Autosave Recovery.xlsx";
        QTest::newRow("filter without a suffix") << "/jobs/Site A.mv"
                                                 << "All Files (*)"
                                                 << "Notes"
                                                 << "/jobs/Notes";
    }

    void proposals()
    {
        QFETCH(QString, project);
        QFETCH(QString, filter);
        QFETCH(QString, baseName);
        QFETCH(QString, proposal);
        AppDataSandbox sandbox;
        // For an empty path the call is left out, so the program stays as the reset in cleanup()
        // left it, with no project file.
        if (!project.isEmpty())
            ProgramManager::setFileNameAndPathFromFilePath(project);
        // The sandbox supplies the home folder, so the expected path can be completed only once it
        // exists.
        proposal.replace(QLatin1Char('~'), sandbox.home());
        QCOMPARE(DialogSeam::proposedSavePath(filter, baseName), proposal);

        // The dialog opens at the proposal; the answer gets the suffix when it lacks it.
        DialogScript script;
        const QString suffix = DialogSeam::filterSuffix(filter);
        // With the workbook filter, "/out/Book" must become "/out/Book.xlsx", "/out/Book.xlsx"
        // must not get a second suffix, and the empty answer, a cancel, must stay empty instead of
        // turning into ".xlsx".
        script.fileAnswers = {QStringLiteral("/out/Book"), QStringLiteral("/out/Book") + suffix, QString()};
        QCOMPARE(DialogSeam::askForSavePath(nullptr, "Save File", filter, baseName), "/out/Book" + suffix);
        QCOMPARE(DialogSeam::askForSavePath(nullptr, "Save File", filter, baseName), "/out/Book" + suffix);
        QCOMPARE(DialogSeam::askForSavePath(nullptr, "Save File", filter, baseName), QString());
        QCOMPARE(script.fileDialogs.size(), 3);
        QVERIFY(script.fileDialogs.first().save);
        QCOMPARE(script.fileDialogs.first().startPath, proposal);
        QCOMPARE(script.fileDialogs.first().filter, filter);
    }
};

MORNVALE_TEST(tst_DialogSeam);
#include "tst_DialogSeam.moc"
