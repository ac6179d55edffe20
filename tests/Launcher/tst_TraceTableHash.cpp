// The launcher turns the IDs that Mornvale leaves into texts with its own copy of the trace-text
// table: the two built programs must carry the same table.
#include "CallTraceTable.h"
#include "Support/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

class tst_TraceTableHash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launcherAndMainProgramCarryTheSameTable()
    {
        QProcess launcher;
        launcher.start(QStringLiteral(LAUNCHER_PATH), {QStringLiteral("--trace-table-hash")});
        QVERIFY(launcher.waitForFinished(30000));
        QCOMPARE(launcher.exitCode(), 0);
        const QByteArray hash = launcher.readAllStandardOutput().trimmed();
        QCOMPARE(hash.size(), qsizetype(16));
        QCOMPARE(hash, QByteArray(CallTraceTable::hash()));

        QFile mainProgram(QStringLiteral(MORNVALE_PATH));
        QVERIFY(mainProgram.open(QIODevice::ReadOnly));
        QVERIFY(mainProgram.readAll().contains(hash + '\0'));
    }
};

MORNVALE_TEST(tst_TraceTableHash);
#include "tst_TraceTableHash.moc"
