// The call-trace block must say, after a crash, exactly which traced calls were open: innermost
// first, with the texts of the table, whatever the depth or the IDs left in it.
#include "CallTraceGuard.h"
#include "CallTraceStack.h"
#include "Maybe.h"
#include "PopUpMessageManager.h"
#include "Support/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <QtTest>

#include <cstdlib>

namespace {

// Gives each call a new segment name, so that a block left by another test or a parallel run is
// not met by chance. Id128 writes the UUID as 32 hex digits without braces or dashes.
QString testKey()
{
    return QStringLiteral("MornvaleTest_") + QUuid::createUuid().toString(QUuid::Id128);
}

// Line of the first appearance of `name(` in a main-program source: what the table must give.
int definitionLine(const QString &relativePath, const QString &name)
{
    QFile file(QStringLiteral(MORNVALE_TEST_SOURCE_DIR "/../MainApplication/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // A line ending in ';' is taken for a declaration or a call statement and skipped. The index
    // counts from 0 and source lines from 1, so a match at index 0 gives 1. Without a match the
    // result is -1, as for a file that does not open.
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(name.toUtf8() + '(') && !lines.at(i).trimmed().endsWith(';'))
            return i + 1;
    return -1;
}

// Runs in the child process that crashedChildLeavesItsOpenCalls() starts. The expected end is the
// abort in the pop-up handler. Returning 3 is a normal exit, which the parent tells apart from a
// crash by the exit status.
int crashInsideTracedCalls()
{
    CallTraceStack::setKey(QString::fromUtf8(qgetenv("MORNVALE_TRACE_KEY")));
    // Attaching, not creating: the child has to write into the block that the parent made and
    // reads afterwards.
    if (!CallTraceStack::attach())
        return 3;
    PopUpMessageManager::Handler handler;
    // abort() ends the process without unwinding the stack, so the guards of the open calls never
    // pop their IDs.
    handler.popup = [](const QString &, const QString &, int) { std::abort(); };
    PopUpMessageManager::setHandler(handler);
    // hasValue() is not called before value(), and this is what makes value() raise the pop-up.
    Maybe<double> unchecked(1.0);
    return int(unchecked.value()); // pop-up inside Maybe::value aborts here
}
MORNVALE_TEST_CHILD(crashInsideTracedCalls, crashInsideTracedCalls);

} // namespace

class tst_CallTrace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, also when a check failed and
    // returned early. withoutBlockGuardsDoNothing() relies on it, as it expects no block at its
    // start.
    void cleanup()
    {
        CallTraceStack::detach();
    }

    void blockLayout()
    {
        CallTraceBlock block{};
        // Two processes read the same bytes, so the layout is fixed: a 4-byte depth and 30 IDs of
        // 4 bytes make 4 + 30 * 4 = 124. The last ID starts at 4 + 29 * 4 = 120.
        QCOMPARE(sizeof(block), size_t(124));
        QCOMPARE(reinterpret_cast<char *>(&block.traceIds[0]) - reinterpret_cast<char *>(&block), 4);
        QCOMPARE(reinterpret_cast<char *>(&block.traceIds[29]) - reinterpret_cast<char *>(&block), 120);
    }

    void pushPopAndReport()
    {
        CallTraceBlock block{};
        const QList<QString> texts = CallTraceStack::traceTexts();
        // The IDs 0 and 1 pushed below index this table, so it needs at least two texts.
        QVERIFY(texts.size() >= 2);
        QCOMPARE(CallTraceStack::toText(&block), QString());

        CallTraceStack::push(&block, 0);
        CallTraceStack::push(&block, 1);
        QCOMPARE(CallTraceStack::depth(&block), 2u);
        // An ID is the index of its text, and the number in brackets is the call's position
        // counted from 1. ID 1 was pushed last, so it stands first as [2].
        QCOMPARE(CallTraceStack::toText(&block), "[2] " + texts.at(1) + "\n[1] " + texts.at(0) + "\n");

        // IDs outside the table are reported, never used as an index.
        CallTraceStack::push(&block, qint32(texts.size()));
        CallTraceStack::push(&block, -7);
        // Only the two newest lines are compared. The size of the table is the first index past
        // its end, so it tests the upper limit as -7 tests the lower one.
        QCOMPARE(CallTraceStack::toText(&block).split(u'\n').mid(0, 2),
                 QStringList({"[4] ERROR: missing stack text for ID: -7",
                              "[3] ERROR: missing stack text for ID: " + QString::number(texts.size())}));

        CallTraceStack::reset(&block);
        QCOMPARE(CallTraceStack::depth(&block), 0u);
        QCOMPARE(block.traceIds[3], -7); // reset keeps the IDs
        QCOMPARE(CallTraceStack::toText(&block), QString());

        // The depth is unsigned, so a plain decrement at 0 would turn it into a huge number.
        CallTraceStack::pop(&block); // never wraps below zero
        QCOMPARE(CallTraceStack::depth(&block), 0u);
    }

    void deeperThanCapacity()
    {
        CallTraceBlock block{};
        for (qint32 i = 0; i < 45; ++i)
            CallTraceStack::push(&block, i);
        // The depth goes on counting past the 30 slots, so that 45 pushes can be matched by 45
        // pops. The IDs 30 to 44 are not stored, and slot 29 keeps 29.
        QCOMPARE(CallTraceStack::depth(&block), 45u);
        // The report ends with a newline, which would otherwise add an empty 31st line.
        const QStringList lines = CallTraceStack::toText(&block).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 30);
        QVERIFY(lines.first().startsWith(QLatin1String("[30] ")));
        QVERIFY(lines.last().startsWith(QLatin1String("[1] ")));
        QCOMPARE(block.traceIds[29], 29);
    }

    void guardsOnSharedBlock()
    {
        CallTraceStack::setKey(testKey());
        CallTraceStack::create();
        QVERIFY(CallTraceStack::isAttached());
        CallTraceBlock *block = CallTraceStack::data();
        QCOMPARE(block->depth, 0u);

        // std::function lets the lambda call itself through the captured reference. The guards of
        // levels 1 to 31 are all open at the innermost call and close one by one on the way back.
        std::function<void(int)> nested = [&](int level) {
            const CallTraceGuard guard(100 + level);
            if (level == 31) {
                QCOMPARE(block->depth, 31u);
                // Level 30 fills slot 29 with 100 + 30 = 130. Level 31 raises the depth but has no
                // slot for its 131.
                QCOMPARE(block->traceIds[29], 130); // the 30th call is the last recorded
                return;
            }
            nested(level + 1);
        };
        nested(1);
        QCOMPARE(block->depth, 0u);
        // The key is state of the whole process, so the fixed one is put back for the tests that
        // follow.
        CallTraceStack::setKey(QString::fromLatin1(CallTraceStack::DefaultKey));
    }

    void withoutBlockGuardsDoNothing()
    {
        QVERIFY(!CallTraceStack::isAttached());
        CallTraceStack::setKey(testKey());
        QVERIFY(!CallTraceStack::attach()); // no launcher made the block
        const CallTraceGuard guard(5);
        QVERIFY(CallTraceStack::data() == nullptr);
        CallTraceStack::setKey(QString::fromLatin1(CallTraceStack::DefaultKey));
    }

    // Both programs find the segment under the environment's key, so that every test run meets
    // its own launcher's block; unset or empty, the fixed key; a key set in the process wins.
    void keyFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("setInProcess");
        QTest::addColumn<QString>("key");
        // QByteArray() is null and makes the test unset the variable, while QByteArray("") in the
        // next row is empty but not null and sets it to an empty text.
        QTest::newRow("unset") << QByteArray() << QString() << "MornvaleSharedMemoryIpcKey";
        QTest::newRow("empty") << QByteArray("") << QString() << "MornvaleSharedMemoryIpcKey";
        QTest::newRow("from the environment") << QByteArray("Run_42") << QString() << "Run_42";
        QTest::newRow("set in the process") << QByteArray("Run_42") << "Bench_7"
                                            << "Bench_7";
    }

    void keyFromEnvironment()
    {
        QFETCH(QByteArray, environment);
        QFETCH(QString, setInProcess);
        QFETCH(QString, key);
        // Kept apart from the value, so that a variable that was not set is removed again and not
        // left behind empty.
        const bool had = qEnvironmentVariableIsSet(CallTraceStack::KeyVariable);
        const QByteArray old = qgetenv(CallTraceStack::KeyVariable);
        if (environment.isNull())
            qunsetenv(CallTraceStack::KeyVariable);
        else
            qputenv(CallTraceStack::KeyVariable, environment);
        CallTraceStack::setKey(setInProcess);
        // The key is read here but compared only after the environment is restored, because a
        // failing QCOMPARE leaves the function at once.
        const QString seen = CallTraceStack::key();
        CallTraceStack::setKey(QString());
        if (had)
            qputenv(CallTraceStack::KeyVariable, old);
        else
            qunsetenv(CallTraceStack::KeyVariable);
        QCOMPARE(seen, key);
    }

    void tableTextsAreOrderedAndPointAtDefinitions()
    {
        const QList<QString> texts = CallTraceStack::traceTexts();
        const QRegularExpression form(QStringLiteral("^(\\S+) \\((\\d+)\\): (\\S+)$"));
        QString previousFile;
        int previousLine = 0;
        for (const QString &text : texts) {
            const QRegularExpressionMatch match = form.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(text));
            if (match.captured(1) == previousFile)
                QVERIFY2(match.captured(2).toInt() >= previousLine, qPrintable(text));
            previousFile = match.captured(1);
            previousLine = match.captured(2).toInt();
        }
        // The line number is taken from the source itself, so moving the function does not break
        // the test as long as the table is generated anew. With an outdated table the text is not
        // found and the index is -1.
        const int at =
            texts.indexOf(QStringLiteral("General/Compare.cpp (%1): Compare::Float::isEqualTo")
                              .arg(definitionLine("General/Compare.cpp", "Compare::Float::isEqualTo")));
        QVERIFY(at >= 0);
        // Top-level sources come before the folders, and General before GUI.
        QVERIFY(texts.indexOf(
                    QRegularExpression("^PopUpMessageManager\\.cpp .*PopUpMessageManager::popup$")) < at);
        QVERIFY(at < texts.indexOf(QRegularExpression("^GUI/GuiManager\\.cpp .*GuiManager::init$")));
    }

    void crashedChildLeavesItsOpenCalls()
    {
        const QString key = testKey();
        CallTraceStack::setKey(key);
        // The block must exist before the child starts, since the child can only attach to it.
        CallTraceStack::create();
        QVERIFY(CallTraceStack::isAttached());
        CallTraceBlock *const parentBlock = CallTraceStack::data();
        // The parent must not trace into the block the child writes.
        CallTraceStack::g_Block = nullptr;

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MORNVALE_TEST_CHILD", "crashInsideTracedCalls");
        environment.insert("MORNVALE_TRACE_KEY", key);
        child.setProcessEnvironment(environment);
        // The child is this same test program. The variable MORNVALE_TEST_CHILD names the
        // registered function it is to run.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const int popupLine = definitionLine("PopUpMessageManager.cpp", "PopUpMessageManager::popup");
        // The source spells the name with its template parameter, while the table text below
        // leaves it out.
        const int valueLine = definitionLine("Maybe.h", "Maybe<T>::value");
        QCOMPARE(CallTraceStack::toText(parentBlock),
                 QStringLiteral("[2] PopUpMessageManager.cpp (%1): PopUpMessageManager::popup\n"
                                "[1] Maybe.h (%2): Maybe::value\n")
                     .arg(popupLine)
                     .arg(valueLine));
        // Put back before cleanup() detaches, so that the pointer is in place again for it.
        CallTraceStack::g_Block = parentBlock;
        CallTraceStack::setKey(QString::fromLatin1(CallTraceStack::DefaultKey));
    }
};

MORNVALE_TEST(tst_CallTrace);
#include "tst_CallTrace.moc"
