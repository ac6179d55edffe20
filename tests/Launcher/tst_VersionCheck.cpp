// The launcher offers the published version only when the newest "Version 1." entry of the history
// differs from its own, shows exactly the entries above its own, trusts only a server whose
// certificate checks out, and starts only a completely downloaded installer.
#include "FileLocationManager.h"
#include "Launcher/LauncherFixture.h"
#include "LauncherManager.h"
#include "Support/DialogScript.h"
#include "Support/TestRegistry.h"
#include "VersionCheck.h"

#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// One entry of a history: framed header, empty line, numbered items apart by empty lines.
QByteArray historyEntry(const QByteArray &version, const QByteArray &date, const QList<QByteArray> &items)
{
    // The frame is as long as the header. Version "1.13.7" with date "2026/04/16" gives "Version
    // 1.13.7 (2026/04/16)", 27 characters, so 27 dashes stand above and below it.
    const QByteArray header = "Version " + version + " (" + date + ")";
    const QByteArray dashes(header.size(), '-');
    QByteArray entry = dashes + "\r\n" + header + "\r\n" + dashes + "\r\n\r\n";
    // The empty line follows an item only when another item comes after it. Two items give "  1.
    // …", an empty line, "  2. …" and one line end, so an entry ends with a single "\r\n". The
    // expected texts below count on that.
    for (qsizetype i = 0; i < items.size(); ++i)
        entry += "  " + QByteArray::number(i + 1) + ". " + items.at(i) + "\r\n" +
                 (i + 1 < items.size() ? "\r\n" : "");
    return entry;
}

// Each entry already ends with "\r\n", so the one put between two entries becomes the empty line
// that parts them. Nothing follows the last entry.
QByteArray joinedHistory(const QList<QByteArray> &entries)
{
    return entries.join("\r\n");
}

// True only if the tool ended by itself within 60 seconds with exit code 0; a tool that cannot be
// started, crashes or runs too long gives false. Relative file names in the arguments are resolved
// in the given folder. Error output still reaches the test log, while standard output is dropped.
bool runTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

// The folder, the server process and its address are shared by all tests and data rows, so files
// published by one row are still served in the next. Each test therefore publishes its own history
// again and removes installer files it must not find.
class tst_VersionCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A certificate authority made for this run, a server certificate for 127.0.0.1 that it
    // signed, and a loopback HTTPS server with them.
    void initTestCase()
    {
        // The steps build on each other: the authority's key and certificate must exist before the
        // server's request can be signed, and the server needs the signed certificate when it
        // starts. QtTest skips the test functions if a check fails here.
        QVERIFY(m_Folder.isValid());
        const QString folder = m_Folder.path();
        // Used for both key pairs. With -nodes the keys are written without a passphrase, so
        // neither openssl nor the server has to ask for one in an unattended run.
        const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        QVERIFY(runTool(QStringLiteral("openssl"),
                        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                            QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                        QStringLiteral("-out"), QStringLiteral("ca.pem"),
                                        QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                        QStringLiteral("/CN=Mornvale Test CA")},
                        folder));
        QVERIFY(runTool(QStringLiteral("openssl"),
                        QStringList{QStringLiteral("req")} + ec +
                            QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                        QStringLiteral("-out"), QStringLiteral("server.csr"),
                                        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                        folder));
        // The signed certificate has to name the IP address the launcher connects to. Without that
        // entry host verification has just the common name to go by, even if the authority is
        // trusted. The file is closed before openssl reads it, so that its text is on disk.
        QFile extensions(folder + QStringLiteral("/server.ext"));
        QVERIFY(extensions.open(QIODevice::WriteOnly));
        extensions.write(
            "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        extensions.close();
        QVERIFY(
            runTool(QStringLiteral("openssl"),
                    {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                     QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                     QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                     QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                     QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                    folder));
        // This is the folder that servedPath() points into. QFile creates no missing folders, so
        // publish() could not write without it.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/www/mornvale")));

        m_Server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_Server.start(QStringLiteral(PYTHON_PATH),
                       {QStringLiteral(HTTPS_SERVER_SCRIPT), folder + QStringLiteral("/www"),
                        folder + QStringLiteral("/server.pem"), folder + QStringLiteral("/server.key")});
        QVERIFY(m_Server.waitForStarted(30000));
        // The server's first output line is read as its port number, so the tests depend on no
        // fixed port. Errors are forwarded and not merged, which keeps them out of this line. Text
        // that is no number gives 0 and fails the check below.
        QVERIFY(m_Server.waitForReadyRead(30000));
        const int port = m_Server.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        m_Address = QStringLiteral("https://127.0.0.1:%1").arg(port);
    }

    void cleanupTestCase()
    {
        // The server runs until it is killed. Waiting for its end lets the process be gone before
        // m_Server is destroyed and the temporary folder it serves from is deleted.
        m_Server.kill();
        m_Server.waitForFinished(10000);
    }

    void offeredVersion_data()
    {
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("newVersion"); // empty: no dialog
        QTest::addColumn<QString>("whatsNew");   // with a dialog: the entries above the running version

        // The entry for 1.13.7 (2026/04/16) stands for the running version, the one the dialog is
        // expected to show as current. The other entries are older or newer than it.
        const QByteArray v1137 = historyEntry("1.13.7", "2026/04/16", {"Crash report.", "Update dialog."});
        const QByteArray v1136 = historyEntry("1.13.6", "2026/02/27", {"Design sheet fix."});
        const QByteArray v1129 = historyEntry("1.12.9", "2025/06/30", {"Autosave."});
        const QByteArray v1138 = historyEntry("1.13.8", "2026/05/01", {"Faster plan.", "Storage tables."});
        const QByteArray v1140 = historyEntry("1.14.0", "2026/07/20", {"Profiles in the workbook."});
        const QByteArray v200 = historyEntry("2.0.0", "2027/01/10", {"New file format."});
        QFile shipped(QStringLiteral(":/GUI/UpdateHistory.txt"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));

        QTest::newRow("running version newest")
            << joinedHistory({v1137, v1136}) << true << QString() << QString();
        // The two "older" rows show that the check asks whether the versions differ, not which is
        // higher: 1.13.6 is offered to a running 1.13.7. The running version has no entry here, so
        // the expected list of news is empty.
        QTest::newRow("older 1.13.6")
            << joinedHistory({v1136, v1129}) << true << "1.13.6 (2026/02/27)" << QString();
        QTest::newRow("older 1.12.9") << joinedHistory({v1129}) << true << "1.12.9 (2025/06/30)" << QString();
        // The expected text runs up to the carriage return of the empty line before the running
        // version's entry. chopped(2) takes the "\r\n" off the last entry and "\r\n\r" puts it
        // back with that one extra character, so the text ends in "Storage tables.\r\n\r".
        QTest::newRow("2.0.0 skipped for 1.13.8")
            << joinedHistory({v200, v1138, v1137}) << true << "1.13.8 (2026/05/01)"
            << QString::fromUtf8(v200 + "\r\n" + v1138.chopped(2) + "\r\n\r");
        QTest::newRow("two newer entries")
            << joinedHistory({v1140, v1138, v1137, v1136}) << true << "1.14.0 (2026/07/20)"
            << QString::fromUtf8(v1140 + "\r\n" + v1138.chopped(2) + "\r\n\r");
        QTest::newRow("line feeds only") << QByteArray(joinedHistory({v1138, v1137})).replace("\r\n", "\n")
                                         << true << QString() << QString();
        // The date argument closes its bracket early, so the header reads "Version 1.13.8
        // (2026/05/01) (beta)": four words in place of three. Such a header leads to no offer.
        QTest::newRow("header of four words")
            << joinedHistory({historyEntry("1.13.8", "2026/05/01) (beta", {"Preview."}), v1137}) << true
            << QString() << QString();
        // Ties the program's built-in history to its version number: if its newest "Version 1."
        // entry were not the running version, a dialog would open and the row would fail.
        QTest::newRow("shipped history") << shipped.readAll() << true << QString() << QString();
        // The same history would be offered by a trusted server, so the missing dialog can come
        // only from the certificate.
        QTest::newRow("untrusted server") << joinedHistory({v1138, v1137}) << false << QString() << QString();
    }

    // Skip goes on to the program.
    void offeredVersion()
    {
        QFETCH(QByteArray, history);
        QFETCH(bool, trusted);
        QFETCH(QString, newVersion);
        QFETCH(QString, whatsNew);
        LauncherFixture fixture({});
        useServer(trusted);
        publish(QStringLiteral("updates.txt"), history);

        DialogScript dialogs;
        QString shownNew;
        QString shownWhatsNew;
        // The script has to be in place before checkForNewVersion(), because the dialog opens and
        // is answered inside that call. Rows without an offer leave the list empty, and the count
        // of forms run must then be 0.
        if (!newVersion.isEmpty())
            dialogs.forms = {[&](QDialog *form) {
                QCOMPARE(form->windowTitle(), QStringLiteral("Mornvale Updater"));
                QCOMPARE(form->findChild<QLabel *>(QStringLiteral("label_CurrentVersionValue"))->text(),
                         QStringLiteral("1.13.7 (2026/04/16)"));
                shownNew = form->findChild<QLabel *>(QStringLiteral("label_NewVersionValue"))->text();
                auto *text = form->findChild<QTextEdit *>(QStringLiteral("textEdit"));
                QVERIFY(text->isReadOnly());
                shownWhatsNew = text->toPlainText();
                QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("pushButton_Later")),
                                  Qt::LeftButton);
            }};
        QVERIFY(!VersionCheck::checkForNewVersion());
        QCOMPARE(dialogs.formsRun.size(), newVersion.isEmpty() ? 0 : 1);
        QCOMPARE(shownNew, newVersion);
        // The exact text is compared on the function's result, since QTextEdit turns line ends
        // into its own paragraph breaks. In the dialog just the beginning, the end and the absence
        // of the own version are checked.
        if (!newVersion.isEmpty())
            QCOMPARE(VersionCheck::whatsNew(QString::fromUtf8(history)), whatsNew);
        if (!whatsNew.isEmpty()) {
            // Up to the first carriage return is the top row of dashes, 26 of them for "Version
            // 2.0.0 (2027/01/10)". Both rows with news end with the second item of 1.13.8, which
            // the next check relies on.
            QVERIFY(shownWhatsNew.startsWith(whatsNew.left(whatsNew.indexOf(u'\r'))));
            QVERIFY(shownWhatsNew.trimmed().endsWith(QStringLiteral("Storage tables.")));
            QVERIFY(!shownWhatsNew.contains(QStringLiteral("1.13.7")));
        }
        // What was fetched lies in the application-data folder, byte for byte.
        QFile downloaded(FileLocationManager::downloadedVersionHistoryFilepath());
        // A file that cannot be opened counts as empty, which is what the untrusted row expects:
        // nothing from that server may be kept.
        QCOMPARE(downloaded.open(QIODevice::ReadOnly) ? downloaded.readAll() : QByteArray(),
                 trusted ? history : QByteArray());
        QCOMPARE(dialogs.openedUrls, QList<QUrl>());
    }

    // Install runs only a completely downloaded installer; otherwise the downloads page opens and
    // an installer left from before stays as it was, unstarted.
    void install_data()
    {
        QTest::addColumn<QString>("served"); // "complete", "cut short" or "missing"
        QTest::newRow("complete") << "complete";
        QTest::newRow("cut short") << "cut short";
        QTest::newRow("missing") << "missing";
    }

    void install()
    {
        QFETCH(QString, served);
        LauncherFixture fixture({});
        // Both downloads land in an application-data folder whose path holds blanks.
        qputenv("HOME", QFile::encodeName(fixture.sandbox.home() + QStringLiteral("/Jane Q Engineer")));
        QVERIFY(FileLocationManager::appDataDirectory().contains(QStringLiteral("/Jane Q Engineer/")));
        useServer(true);
        publish(QStringLiteral("updates.txt"),
                joinedHistory({historyEntry("1.13.8", "2026/05/01", {"Faster plan."}),
                               historyEntry("1.13.7", "2026/04/16", {"Crash report."})}));
        const QString marker = fixture.folder() + QStringLiteral("/installer started");
        // Both scripts write to the same marker file but with different words, so its content
        // tells which of them ran. The path is quoted because it holds a blank.
        const QByteArray installer = "#!/bin/sh\necho new > \"" + marker.toUtf8() + "\"\n";
        const QByteArray previous = "#!/bin/sh\necho previous > \"" + marker.toUtf8() + "\"\n";
        const QString name = QStringLiteral(MORNVALE_INSTALLER_NAME);
        // The rows share the served folder, so an installer or a .cut file from an earlier row
        // must go first. Otherwise "missing" would still find something to download.
        QFile::remove(servedPath(name));
        QFile::remove(servedPath(name) + QStringLiteral(".cut"));
        if (served != QLatin1String("missing"))
            publish(name, installer);
        // The first 12 bytes are "#!/bin/sh", the line feed and "ec", so a program started from
        // them would not write the marker. The whole installer is published beside it.
        if (served == QLatin1String("cut short"))
            publish(name + QStringLiteral(".cut"), installer.left(12));
        const QString target = FileLocationManager::downloadedSetupExeFilepath();
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(previous);
        old.close();
        // The old installer must be executable. Otherwise the later check that it did not run
        // would pass merely because the system refused to start it.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);

        DialogScript dialogs;
        dialogs.forms = {[](QDialog *form) {
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("pushButton_Install")),
                              Qt::LeftButton);
        }};
        // True in all three rows, also when the download fails: the result follows the click on
        // Install and not the outcome of the download.
        QVERIFY(VersionCheck::checkForNewVersion());
        QFile history(FileLocationManager::downloadedVersionHistoryFilepath());
        QVERIFY(history.open(QIODevice::ReadOnly));
        QVERIFY(history.readAll().startsWith("-----"));

        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        if (served == QLatin1String("complete")) {
            QCOMPARE(written.readAll(), installer);
            // The shell creates the marker empty before echo writes into it, so the wait is for
            // content and not for the file. The installer runs apart from the test, which is why
            // waiting is needed at all.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 10000);
            QFile started(marker);
            QVERIFY(started.open(QIODevice::ReadOnly));
            QCOMPARE(started.readAll(), QByteArray("new\n"));
            QCOMPARE(dialogs.openedUrls, QList<QUrl>());
        } else {
            QCOMPARE(written.readAll(), previous);
            QCOMPARE(dialogs.openedUrls, QList<QUrl>({QUrl(m_Address + QStringLiteral("/downloads/"))}));
            // Gives an installer started by mistake time to leave its marker; checked at once, the
            // marker could be missing simply because the script was still starting.
            QTest::qWait(300);
            QVERIFY(!QFileInfo::exists(marker));
        }
    }

    // The launcher's run asks before it starts the program: Skip starts it, Install ends the
    // launcher with the installer running and the program not started.
    void launcherRunOffersTheUpdate_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("programRuns");
        QTest::newRow("Skip") << "pushButton_Later" << 1;
        QTest::newRow("Install") << "pushButton_Install" << 0;
    }

    void launcherRunOffersTheUpdate()
    {
        QFETCH(QString, button);
        QFETCH(int, programRuns);
        LauncherFixture fixture({QStringLiteral("exit")});
        useServer(true);
        // The single entry differs from the running version, which is enough for an offer.
        publish(QStringLiteral("updates.txt"), historyEntry("1.13.8", "2026/05/01", {"Faster plan."}));
        const QString marker = fixture.folder() + QStringLiteral("/installer started");
        QFile::remove(servedPath(QStringLiteral(MORNVALE_INSTALLER_NAME)) + QStringLiteral(".cut"));
        publish(QStringLiteral(MORNVALE_INSTALLER_NAME), "#!/bin/sh\ntouch \"" + marker.toUtf8() + "\"\n");

        DialogScript dialogs;
        dialogs.forms = {[&button](QDialog *form) {
            QTest::mouseClick(form->findChild<QPushButton *>(button), Qt::LeftButton);
        }};
        // Both buttons end the run with 0, so the exit code does not tell them apart; the number
        // of program runs and the marker do.
        QCOMPARE(LauncherManager::run(QString()), 0);
        QCOMPARE(fixture.runs().size(), programRuns);
        if (programRuns == 0)
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), 10000);
        else
            QVERIFY(!QFileInfo::exists(marker));
    }

private:
    // Changes two fields of the current settings and keeps the others. With trusted false the
    // launcher is not told of ca.pem, the authority that signed the server's certificate, so the
    // same running server serves for both cases.
    void useServer(bool trusted)
    {
        LauncherManager::Settings settings = LauncherManager::settings();
        settings.webServer = m_Address;
        settings.certificateAuthorities = trusted ? m_Folder.filePath(QStringLiteral("ca.pem")) : QString();
        LauncherManager::setSettings(settings);
    }

    QString servedPath(const QString &name) const
    {
        return m_Folder.filePath(QStringLiteral("www/mornvale/") + name);
    }

    // Replaces a file of that name. The bytes are flushed when the local QFile is destroyed on
    // return, so the server finds the whole content once the call is over.
    void publish(const QString &name, const QByteArray &bytes)
    {
        QFile file(servedPath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Declared before the server process and so destroyed after it: members go in reverse order,
    // and the folder holds the files the server works with.
    QTemporaryDir m_Folder;
    QProcess m_Server;
    QString m_Address;
};

MORNVALE_TEST(tst_VersionCheck);
#include "tst_VersionCheck.moc"
