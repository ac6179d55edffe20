// The launcher must start the main program, stay out of the call-trace block that the program
// writes, show the trace it leaves in a crash, and bring the program back after a crash (on its
// autosave file when no trace was left) without ever looping for good.
#include "CallTraceStack.h"
#include "FileLocationManager.h"
#include "Launcher/LauncherFixture.h"
#include "LauncherManager.h"
#include "Support/DialogScript.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QDialog>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// Line of the definition of `name(` in a main-program source: what the crash report must name.
int launcherTestDefinitionLine(const QString &relativePath, const QString &name)
{
    QFile file(QStringLiteral(MORNVALE_TEST_SOURCE_DIR "/../MainApplication/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(name.toUtf8() + '(') && !lines.at(i).trimmed().endsWith(';'))
            return i + 1;
    return -1;
}

qint32 traceIdOf(const QString &qualifiedName)
{
    const QList<QString> texts = CallTraceStack::traceTexts();
    for (qint32 id = 0; id < texts.size(); ++id)
        if (texts.at(id).endsWith(QStringLiteral(": ") + qualifiedName))
            return id;
    return -1;
}

QString idList(const QList<qint32> &ids)
{
    QStringList texts;
    for (const qint32 id : ids)
        texts.append(QString::number(id));
    return texts.join(u',');
}

// How the user answers a crash report.
enum class ReportAnswer
{
    ClickRestart,
    ClickClose,
    PressReturn,
    PressEscape,
};

} // namespace

Q_DECLARE_METATYPE(ReportAnswer)

class tst_LauncherLoop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first start gets the launcher's argument; the program's own end, whatever its code, ends
    // the launcher; a missing program is reported.
    void startsAndEnds_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("message");
        QTest::newRow("exit 0") << "exit ids=5,6" << QString() << "/projects/Site A.mv" << 1 << QString();
        QTest::newRow("exit 3") << "exit code=3" << QString() << "" << 1 << QString();
        QTest::newRow("missing program") << "exit"
                                         << "/nonexistent/Mornvale"
                                         << "" << 0 << "Mornvale Error: Mornvale could not be launched.";
    }

    void startsAndEnds()
    {
        QFETCH(QString, script);
        QFETCH(QString, program);
        QFETCH(QString, argument);
        QFETCH(int, runs);
        QFETCH(QString, message);
        LauncherFixture fixture({script});
        if (!program.isEmpty()) {
            LauncherManager::Settings settings = LauncherManager::settings();
            settings.mainProgramPath = program;
            LauncherManager::setSettings(settings);
        }
        PopUpRecorder popUps;
        QCOMPARE(LauncherManager::run(argument), 0);
        QCOMPARE(fixture.runs().size(), runs);
        if (runs) {
            QCOMPARE(fixture.runs().first().argument, argument);
            QVERIFY(fixture.runs().first().attached); // under the one key, to the launcher's block
        }
        QStringList shown;
        for (const PopUpRecorder::Message &m : popUps.messages)
            shown.append(m.title + QStringLiteral(": ") + m.text);
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(popUps.questions.isEmpty());
    }

    // The trace the program left is shown innermost first; Restart brings the program back
    // without a project on a cleared block, Close ends the launcher.
    void crashReport_data()
    {
        QTest::addColumn<QList<qint32>>("ids");
        QTest::addColumn<ReportAnswer>("answer");
        QTest::addColumn<bool>("restarted");

        const QList<qint32> one = {traceIdOf(QStringLiteral("FileLocationManager::autosaveFilepath"))};
        QList<qint32> thirty;
        for (qint32 id = 0; id < 30; ++id)
            thirty.append(id);
        QTest::newRow("one call, Restart") << one << ReportAnswer::ClickRestart << true;
        QTest::newRow("thirty calls, Close") << thirty << ReportAnswer::ClickClose << false;
        QTest::newRow("Return at once restarts") << one << ReportAnswer::PressReturn << true;
        QTest::newRow("Escape ends") << thirty << ReportAnswer::PressEscape << false;
    }

    void crashReport()
    {
        QFETCH(QList<qint32>, ids);
        QFETCH(ReportAnswer, answer);
        QFETCH(bool, restarted);
        QVERIFY(!ids.contains(-1));
        // After a restart the program crashes again, and that is reported too.
        LauncherFixture fixture({QStringLiteral("crash ids=") + idList(ids),
                                 QStringLiteral("crash ids=") + idList(ids), QStringLiteral("exit")});
        const QList<QString> texts = CallTraceStack::traceTexts();
        QString expected;
        for (qsizetype i = ids.size() - 1; i >= 0; --i)
            expected += QStringLiteral("[%1] ").arg(i + 1) + texts.at(ids.at(i)) + u'\n';
        if (ids.size() == 1)
            QCOMPARE(
                expected,
                QStringLiteral("[1] FileLocationManager.cpp (%1): FileLocationManager::autosaveFilepath\n")
                    .arg(launcherTestDefinitionLine("FileLocationManager.cpp",
                                                    "FileLocationManager::autosaveFilepath")));

        DialogScript dialogs;
        QStringList reports;
        const auto answerReport = [&](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Mornvale Crash Report"));
            reports.append(form->findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText());
            QVERIFY(form->findChild<QTextEdit *>(QStringLiteral("textEdit"))->isReadOnly());
            auto *restart = form->findChild<QPushButton *>(QStringLiteral("pushButton_Restart"));
            auto *close = form->findChild<QPushButton *>(QStringLiteral("pushButton_Close"));
            QCOMPARE(form->focusWidget(), restart);
            switch (answer) {
            case ReportAnswer::ClickRestart:
                QTest::mouseClick(restart, Qt::LeftButton);
                break;
            case ReportAnswer::ClickClose:
                QTest::mouseClick(close, Qt::LeftButton);
                break;
            case ReportAnswer::PressReturn:
                QTest::keyClick(form->focusWidget(), Qt::Key_Return);
                break;
            case ReportAnswer::PressEscape:
                QTest::keyClick(form, Qt::Key_Escape);
                break;
            }
        };
        dialogs.forms = {answerReport};
        if (restarted)
            dialogs.forms.append(answerReport);
        PopUpRecorder popUps;
        QCOMPARE(LauncherManager::run(QStringLiteral("/projects/Site A.mv")), 0);

        QCOMPARE(reports.size(), restarted ? 2 : 1);
        for (const QString &report : reports)
            QCOMPARE(report, expected);
        const QList<StandInRun> runs = fixture.runs();
        QCOMPARE(runs.size(), restarted ? 3 : 1);
        if (restarted) {
            QCOMPARE(runs.at(1).argument, QString());
            QCOMPARE(runs.at(1).depth, 0u); // cleared before the restart, the IDs left in place
            QCOMPARE(runs.at(1).slotIds.first(), ids.first());
        }
        QVERIFY(popUps.messages.isEmpty());
    }

    // A crash without a trace restarts the program on its autosave file at once; the launcher's
    // own traced calls between the runs leave the block as the program wrote it, because the
    // launcher never maps it for tracing.
    void restartOnAutosaveLeavesTheBlockAlone()
    {
        LauncherFixture fixture(
            {QStringLiteral("crash-untraced ids=701,702,703"), QStringLiteral("exit code=0")});
        PopUpRecorder popUps;
        QCOMPARE(LauncherManager::run(QString()), 0);
        QVERIFY(!CallTraceStack::isAttached());
        const QList<StandInRun> runs = fixture.runs();
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(0).argument, QString());
        QCOMPARE(runs.at(1).argument, fixture.sandbox.appDataFolder() + QStringLiteral("/autosave"));
        QVERIFY(runs.at(1).attached);
        QCOMPARE(runs.at(1).depth, 0u);
        QCOMPARE(runs.at(1).slotIds.mid(0, 4), QList<qint32>({701, 702, 703, 0}));
        QVERIFY(popUps.messages.isEmpty());
        QVERIFY(popUps.questions.isEmpty());
    }

    // Quick crashes without a trace are restarted silently up to the third in a row, which asks;
    // a longer run or the user's Restart starts the count again.
    void quickCrashesAsk_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("questions");
        const QString quick = QStringLiteral("crash-untraced");
        const QString slow = QStringLiteral("crash-untraced sleep=3000");
        QTest::newRow("third quick crash, Close")
            << QStringList{quick, quick, quick} << QList<int>{1} << 3 << 1;
        QTest::newRow("third quick crash, Restart")
            << QStringList{quick, quick, quick, quick, quick, QStringLiteral("exit")} << QList<int>{0} << 6
            << 1;
        QTest::newRow("a longer run resets the count")
            << QStringList{quick, quick, slow, quick, quick, QStringLiteral("exit")} << QList<int>{} << 6
            << 0;
    }

    void quickCrashesAsk()
    {
        QFETCH(QStringList, script);
        QFETCH(QList<int>, answers);
        QFETCH(int, runs);
        QFETCH(int, questions);
        LauncherFixture fixture(script);
        LauncherManager::Settings settings = LauncherManager::settings();
        settings.quickCrashMilliseconds = 2500;
        LauncherManager::setSettings(settings);
        PopUpRecorder popUps;
        popUps.answers = answers;
        QCOMPARE(LauncherManager::run(QString()), 0);
        QCOMPARE(fixture.runs().size(), runs);
        QCOMPARE(popUps.questions.size(), questions);
        for (const QString &question : popUps.questions)
            QCOMPARE(question,
                     QStringLiteral("Mornvale has closed unexpectedly 3 times in a row. Restart it on its "
                                    "autosave file?"));
        for (qsizetype i = 1; i < fixture.runs().size(); ++i)
            QCOMPARE(fixture.runs().at(i).argument,
                     fixture.sandbox.appDataFolder() + QStringLiteral("/autosave"));
    }
};

MORNVALE_TEST(tst_LauncherLoop);
#include "tst_LauncherLoop.moc"
