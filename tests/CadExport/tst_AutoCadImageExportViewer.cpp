// The plot log window on its own, with the stand-in console: the header, the tile count against
// the expected number, and the ways a user ends a run (Escape and the window's close both cancel).
#include "Application/AppDataSandbox.h"
#include "GUI/Forms/Form_AutoCadImageExportViewer.h"
#include "ProgramManager.h"
#include "Support/TestRegistry.h"

#include <QLabel>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Two window plots, in the stand-in's reading: the output file 16 lines after each plot command.
QByteArray viewerScript(const QString &folder)
{
    QByteArray script = "open\n/d.dwg\n";
    for (int tile = 1; tile <= 2; ++tile) {
        script += "_.-plot\n";
        for (int line = 1; line < 16; ++line)
            script += "x\n";
        script += '"' + (folder + QStringLiteral("/t%1.png").arg(tile)).toLocal8Bit() + "\"\nN\nY\n";
    }
    return script + "_.close\nquit\n";
}

} // namespace

class tst_AutoCadImageExportViewer : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    std::unique_ptr<QTemporaryDir> m_Folder;

    QString logText() const
    {
        QFile file(m_Folder->path() + QStringLiteral("/plotlog.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        ProgramManager::createEmptyProject();
        m_Folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Folder->isValid());
        ProgramManager::setFileNameAndPathFromFilePath(QStringLiteral("/projects/north/site.mv"));
    }

    void cleanup()
    {
        ProgramManager::reset();
        m_Folder.reset();
        m_Sandbox.reset();
    }

    // Expecting 4 tiles, the second plot command shows 2/4; the run ends by itself with the flag
    // false and the finished line last in the log.
    void runToItsEnd()
    {
        bool cancelled = true;
        Form_AutoCadImageExportViewer viewer(QStringLiteral(CONSOLE_STANDIN_PATH), viewerScript(m_Folder->path()),
                                             m_Folder->path() + QStringLiteral("/plotlog.txt"), 4,
                                             QStringLiteral("C:\\Plans\\Site.dwg"), &cancelled);
        QVERIFY(!cancelled);
        viewer.show();
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.isVisible(), 20000);
        QCOMPARE(viewer.runState(), Form_AutoCadImageExportViewer::RunState::Finished);
        QVERIFY(!cancelled);
        QCOMPARE(viewer.findChild<QLabel *>(QStringLiteral("label_StatusText"))->text(),
                 QStringLiteral("Plotting image tile 2/4"));
        const QString log = logText();
        QVERIFY(log.startsWith(QStringLiteral("AutoCAD to Mornvale Image Plot Log\n------\n"
                                              "Mornvale File: \\projects\\north\\site.mv\n"
                                              "AutoCAD File:  C:\\Plans\\Site.dwg\nTime:          ")));
        QVERIFY(log.contains(QStringLiteral("STATUS: Plotting image tile 1/4")));
        QVERIFY(log.contains(QStringLiteral("STATUS: Plotting image tile 2/4")));
        QVERIFY(!log.contains(QStringLiteral("3/4")));
        QVERIFY(log.endsWith(QStringLiteral("------\nSTATUS: Image export finished")));
        QCOMPARE(log, viewer.findChild<QTextEdit *>(QStringLiteral("textEdit_ConsoleOutput"))->toPlainText());
    }

    // Escape, or closing the window, while the console runs: cancelled, logged and killed.
    void escapeOrCloseCancels_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("escape") << true;
        QTest::newRow("close") << false;
    }

    void escapeOrCloseCancels()
    {
        QFETCH(bool, escape);
        qputenv("MORNVALE_CONSOLE_STANDIN_MODE", "hang");
        bool cancelled = false;
        Form_AutoCadImageExportViewer viewer(QStringLiteral(CONSOLE_STANDIN_PATH), viewerScript(m_Folder->path()),
                                             m_Folder->path() + QStringLiteral("/plotlog.txt"), 2,
                                             QStringLiteral("/d.dwg"), &cancelled);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        if (escape)
            QTest::keyClick(&viewer, Qt::Key_Escape);
        else
            viewer.close();
        qunsetenv("MORNVALE_CONSOLE_STANDIN_MODE");
        QVERIFY(!viewer.isVisible());
        QVERIFY(cancelled);
        QCOMPARE(viewer.runState(), Form_AutoCadImageExportViewer::RunState::Cancelled);
        QVERIFY(logText().endsWith(QStringLiteral("------\nSTATUS: Image export cancelled by user")));
    }
};

MORNVALE_TEST(tst_AutoCadImageExportViewer);
#include "tst_AutoCadImageExportViewer.moc"
