// One launcher per user: a second one is refused while the first lives, however long it has run,
// and never touches the block of the first one's program; a killed launcher leaves nothing behind
// that refuses the next one.
#include "CallTraceStack.h"
#include "Launcher/LauncherFixture.h"
#include "LauncherManager.h"
#include "Support/DialogScript.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// Until the condition holds, for at most 30 s.
bool waitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 30000)
            return false;
        QTest::qWait(20);
    }
    return true;
}

bool processGone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    // An orphan that nobody reaps counts as gone once it is a zombie.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
}

} // namespace

class tst_LauncherSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An installed launcher, as a program of its own: the stand-in lies beside it as "Mornvale".
    void initTestCase()
    {
        QVERIFY(m_Installed.isValid());
        QVERIFY(QFile::copy(QStringLiteral(LAUNCHER_PATH), m_Installed.filePath(QStringLiteral("launcher"))));
        QVERIFY(QFile::copy(QStringLiteral(STANDIN_PATH), m_Installed.filePath(QStringLiteral("Mornvale"))));
    }

    void secondLauncherIsRefusedWhileTheFirstRuns()
    {
        const QString release = QDir::tempPath() + QStringLiteral("/mornvale-release-") +
                                QUuid::createUuid().toString(QUuid::Id128);
        LauncherFixture fixture({QStringLiteral("exit ids=11,12 wait=") + release});
        QProcess first;
        first.setProcessEnvironment(fixture.childEnvironment());
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(m_Installed.filePath(QStringLiteral("launcher")),
                    {QStringLiteral("/projects/Site A.mv")});
        QVERIFY(waitUntil([&] { return fixture.runs().size() == 1; }));
        QVERIFY(fixture.runs().first().attached);

        // Long held: an hour old, yet its owner lives.
        const QString lockPath = fixture.sandbox.appDataFolder() + QStringLiteral("/launcher.lock");
        {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
        }
        QVERIFY(QFileInfo(lockPath).lastModified() < QDateTime::currentDateTime().addSecs(-3000));

        {
            PopUpRecorder popUps;
            QCOMPARE(LauncherManager::run(QString()), 0);
            QCOMPARE(popUps.messages.size(), 1);
            QCOMPARE(popUps.messages.first().title, QStringLiteral("Mornvale"));
            QCOMPARE(popUps.messages.first().text,
                     QStringLiteral("Only one instance of Mornvale can run at a time."));
            QCOMPARE(popUps.messages.first().level, 2);
        }
        QCOMPARE(fixture.runs().size(), 1);

        // The first goes on, its program's block as it wrote it.
        QFile(release).open(QIODevice::WriteOnly);
        QVERIFY(first.waitForFinished(30000));
        QFile::remove(release);
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(fixture.logLines().contains(QStringLiteral("released depth=2 slots=11,12,0,0,0")));
        QCOMPARE(fixture.runs().size(), 1);
        QVERIFY(!QFileInfo::exists(lockPath));
    }

    // A killed launcher leaves its lock file and its segment. While the program it started still
    // runs, the next launcher is refused all the same; once that program is gone too, the next one
    // takes both over and reports a crash from its own block.
    void launcherAfterAKilledOne()
    {
        const QString release = QDir::tempPath() + QStringLiteral("/mornvale-release-") +
                                QUuid::createUuid().toString(QUuid::Id128);
        const qint32 id = 3;
        LauncherFixture fixture(
            {QStringLiteral("exit wait=") + release, QStringLiteral("crash ids=%1").arg(id)});
        QProcess first;
        first.setProcessEnvironment(fixture.childEnvironment());
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(m_Installed.filePath(QStringLiteral("launcher")), {});
        QVERIFY(waitUntil([&] { return fixture.runs().size() == 1; }));
        const qint64 program = fixture.runs().first().pid;
        first.kill();
        QVERIFY(first.waitForFinished(30000));
        QVERIFY(QFileInfo::exists(fixture.sandbox.appDataFolder() + QStringLiteral("/launcher.lock")));
        {
            PopUpRecorder popUps;
            QCOMPARE(LauncherManager::run(QString()), 0);
            QCOMPARE(popUps.messages.size(), 1);
            QCOMPARE(popUps.messages.first().text,
                     QStringLiteral("Only one instance of Mornvale can run at a time."));
            QCOMPARE(fixture.runs().size(), 1);
        }
        ::kill(pid_t(program), SIGKILL);
        QVERIFY(waitUntil([&] { return processGone(program); }));

        DialogScript dialogs;
        QString report;
        dialogs.forms = {[&report](QDialog *form) {
            report = form->findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText();
            form->reject();
        }};
        PopUpRecorder popUps;
        QCOMPARE(LauncherManager::run(QString()), 0);
        QVERIFY(popUps.messages.isEmpty());
        QCOMPARE(fixture.runs().size(), 2);
        QVERIFY(fixture.runs().at(1).attached);
        QCOMPARE(report, QStringLiteral("[1] ") + CallTraceStack::traceTexts().at(id) + u'\n');
    }

private:
    QTemporaryDir m_Installed;
};

MORNVALE_TEST(tst_LauncherSingleInstance);
#include "tst_LauncherSingleInstance.moc"
