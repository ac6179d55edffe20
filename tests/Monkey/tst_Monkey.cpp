// A random user in the real main window: seeded runs of weighted clicks, drags, keys, typed values,
// tool buttons, scenario switches and menu forms on a generated project with every component kind,
// with the invariants after every action and the save, reopen, undo-all and redo-all checks at
// intervals. Each run plays in a child process; a failing run is cut down by delta reduction to a
// few steps, printed and written to a file that MORNVALE_MONKEY_REPLAY replays. The faults found
// so far are kept as replay files under replays/.
//
// By hand: MORNVALE_MONKEY_SEEDS ("7", "1,5,9" or "1-20"), MORNVALE_MONKEY_ACTIONS (per seed) and
// MORNVALE_MONKEY_CHECK_EVERY (actions between checks) set a long run; MORNVALE_MONKEY_REPLAY=<file>
// plays that file in this process (under a debugger, say) instead; MORNVALE_MONKEY_REDUCE=0 reports
// a failing run without reducing it.
#include "MonkeyActions.h"
#include "MonkeyProcess.h"
#include "MonkeyReducer.h"
#include "MonkeyRun.h"
#include "Support/TestRegistry.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <cstdio>

namespace {

constexpr int k_MonkeyDefaultActions = 250;
constexpr int k_MonkeyDefaultCheckEvery = 50;

int monkeyNumber(const char *variable, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(variable).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

QList<quint32> monkeySeeds()
{
    const QString given = qEnvironmentVariable("MORNVALE_MONKEY_SEEDS");
    if (given.isEmpty())
        return {1u, 2u, 3u};
    QList<quint32> seeds;
    for (const QString &part : given.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        const quint32 first = range.first().toUInt();
        const quint32 last = range.size() == 2 ? range.last().toUInt() : first;
        for (quint32 seed = first; seed <= last; ++seed)
            seeds.append(seed);
    }
    return seeds;
}

// The child: plays the file and reports its fault in a form the parent reads.
class MonkeyReplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replay()
    {
        const QStringList actions = MonkeyProcess::read(qEnvironmentVariable(MonkeyProcess::replayVariable()));
        QVERIFY(!actions.isEmpty());
        qsizetype step = -1;
        const QString fault = MonkeyRun::play(actions, &step);
        if (!fault.isEmpty()) {
            std::printf("MONKEY FAULT KIND: %s\n", qPrintable(MonkeyRun::kind(fault)));
            std::fflush(stdout);
        }
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3")
                                                 .arg(step)
                                                 .arg(actions.value(step), fault)));
    }
};

int monkeyChild()
{
    MonkeyReplay replay;
    return QTest::qExec(&replay, {QStringLiteral("monkey")});
}

} // namespace

MORNVALE_TEST_CHILD(MonkeyRun, monkeyChild);

class tst_Monkey : public QObject
{
    Q_OBJECT

public:
    tst_Monkey()
    {
        // Long runs by hand and the reduction of a failing run take longer than Qt Test's default
        // five minutes per function.
        if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(24 * 3600 * 1000));
    }

    static bool replayGiven()
    {
        return !qEnvironmentVariable(MonkeyProcess::replayVariable()).isEmpty();
    }

    // The failing run cut down to the steps that still give the same kind of fault, written beside
    // the test's temporary files and printed.
    static QString reduced(const QStringList &actions, const MonkeyProcess::Outcome &outcome, const QString &name)
    {
        QStringList start = actions;
        if (outcome.lastStep >= 0)
            start = actions.mid(0, outcome.lastStep + 1);
        // The whole run first, should the reduction be cut short.
        const QString fullPath = QDir::temp().filePath(name + QStringLiteral("-full.monkey"));
        MonkeyProcess::write(fullPath, start);
        qInfo("%s at step %lld; the run is in %s", qPrintable(outcome.kind), static_cast<long long>(outcome.lastStep),
              qPrintable(fullPath));
        // MORNVALE_MONKEY_REDUCE=0 leaves a long run's failure unreduced.
        if (qEnvironmentVariable("MORNVALE_MONKEY_REDUCE") == QStringLiteral("0"))
            return outcome.kind + QLatin1Char('\n') + outcome.detail;
        int runs = 0;
        const QStringList shortest = MonkeyReducer::reduce(start, [&](const QStringList &candidate) {
            ++runs;
            const MonkeyProcess::Outcome again = MonkeyProcess::run(candidate);
            return again.failed && again.kind == outcome.kind;
        });
        const QString path = QDir::temp().filePath(name + QStringLiteral(".monkey"));
        QStringList file = {QStringLiteral("# ") + outcome.kind};
        file += shortest;
        MonkeyProcess::write(path, file);
        return QStringLiteral("%1\nreduced in %2 runs from %3 to %4 actions, written to %5 "
                              "(replay with MORNVALE_MONKEY_REPLAY=%5):\n%6\n--- the full run's last lines:\n%7")
            .arg(outcome.kind)
            .arg(runs)
            .arg(actions.size())
            .arg(shortest.size())
            .arg(path, shortest.join(QLatin1Char('\n')), outcome.detail);
    }

private Q_SLOTS:
    void seeds_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : monkeySeeds())
            QTest::addRow("seed %u", seed) << seed;
    }

    void seeds()
    {
        if (replayGiven())
            QSKIP("MORNVALE_MONKEY_REPLAY plays a file instead");
        QFETCH(quint32, seed);
        const int count = monkeyNumber("MORNVALE_MONKEY_ACTIONS", k_MonkeyDefaultActions);
        const int checkEvery = monkeyNumber("MORNVALE_MONKEY_CHECK_EVERY", k_MonkeyDefaultCheckEvery);
        const QStringList actions = MonkeyActions::run(seed, count, checkEvery);
        const MonkeyProcess::Outcome outcome = MonkeyProcess::run(actions);
        if (outcome.failed)
            QFAIL(qPrintable(reduced(actions, outcome, QStringLiteral("monkey-seed-%1").arg(seed))));
    }

    // Each fault the random user found, as its reduced steps.
    void replays_data()
    {
        QTest::addColumn<QString>("file");
        const QDir folder(QStringLiteral(MORNVALE_TEST_SOURCE_DIR "/Monkey/replays"));
        for (const QString &name : folder.entryList({QStringLiteral("*.monkey")}, QDir::Files, QDir::Name))
            QTest::addRow("%s", qPrintable(name)) << folder.filePath(name);
    }

    void replays()
    {
        if (replayGiven())
            QSKIP("MORNVALE_MONKEY_REPLAY plays a file instead");
        // The kept runs are the regression tests of faults found: none found means a wrong folder.
        QVERIFY2(QTest::currentDataTag(), "no replay files in tests/Monkey/replays");
        QFETCH(QString, file);
        const QStringList actions = MonkeyProcess::read(file);
        QVERIFY(!actions.isEmpty());
        const MonkeyProcess::Outcome outcome = MonkeyProcess::run(actions);
        QVERIFY2(!outcome.failed, qPrintable(outcome.kind + QLatin1Char('\n') + outcome.detail));
    }

    // MORNVALE_MONKEY_REPLAY=<file>: the file's steps in this very process.
    void replayGivenFile()
    {
        if (!replayGiven())
            QSKIP("set MORNVALE_MONKEY_REPLAY to play a file");
        const QStringList actions = MonkeyProcess::read(qEnvironmentVariable(MonkeyProcess::replayVariable()));
        QVERIFY(!actions.isEmpty());
        qsizetype step = -1;
        const QString fault = MonkeyRun::play(actions, &step);
        QVERIFY2(fault.isEmpty(),
                 qPrintable(QStringLiteral("step %1 (%2): %3").arg(step).arg(actions.value(step), fault)));
    }
};

MORNVALE_TEST(tst_Monkey);
#include "tst_Monkey.moc"
