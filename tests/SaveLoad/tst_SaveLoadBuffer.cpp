// The stream primitives: their bytes, their values read back, the refusal of damaged values and
// the file log.
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FileBytes.h"
#include "SaveLoad/FileOperation.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace SaveLoadManager;
using namespace SaveLoadManager::Buffer;

namespace {

// Runs the writes against an in-memory device and returns the bytes they left there. The
// primitives take no device argument: they find the stream through the FileOperation in force, so
// write() has to run while operation is alive. The bytes are copied out before operation is
// destroyed, so everything must have reached the buffer by then.
QByteArray writtenBy(const std::function<void()> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Named, so that it lives to the end of the function. An unnamed temporary would end with this
    // statement, before write() runs.
    const FileOperation operation(&buffer, Mode::Write, nullptr);
    write();
    return buffer.data();
}

// Runs the reads on the bytes; true when the stream stayed sound.
bool readFrom(const QByteArray &bytes, const std::function<void()> &read)
{
    QBuffer buffer;
    // The data goes in before the open, because QBuffer ignores setData() on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const FileOperation operation(&buffer, Mode::Read, nullptr);
    read();
    // Evaluated while operation still exists, so the answer is about the stream just read.
    return streamOk();
}

// A path with every element type: moves, lines, and a curve that Qt stores as one curve element
// plus two data elements. It also has two subpaths, so the start index of the current subpath is
// not 0 when the path is written.
QPainterPath squareWithCurve()
{
    QPainterPath path;
    path.moveTo(-0.3, -0.3);
    path.lineTo(0.3, -0.3);
    path.cubicTo(0.4, 0.0, 0.4, 0.2, 0.3, 0.3);
    path.lineTo(-0.3, 0.3);
    // The current point (-0.3, 0.3) differs from the start (-0.3, -0.3), so closing adds a line
    // element. The whole path then has 9 elements: 1 move, 1 line, 3 for the curve, 2 lines, 1
    // move and 1 line.
    path.closeSubpath();
    path.moveTo(-0.3, 0.0);
    path.lineTo(0.3, 0.0);
    return path;
}

} // namespace

// Most tests pair writtenBy() with bytes built by hand through FileBytes, then feed such bytes to
// readFrom(). Checking both directions against the same hand-built bytes catches a writer and a
// reader that are wrong in the same way, which a plain round trip would not. The stream, the log
// and their switches are shared by the whole process, so init() puts them back before each test.
class tst_SaveLoadBuffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // One test switches the diagnostic log on and leaves it on. Without this reset the test
        // that expects an empty log would depend on the order of the tests.
        SaveLoadManager::reset();
    }

    void everyPrimitiveHasItsBytesAndReadsBack()
    {
        QPainterPath line;
        line.moveTo(1.0, 2.0);
        line.lineTo(3.0, 4.0);
        // The number and the name given with each value serve the log only. Neither shows up in
        // the expected bytes, so the order of the calls alone defines the format.
        const QByteArray written = writtenBy([&line] {
            bufferAdd_bool(1, "t", true);
            bufferAdd_bool(2, "f", false);
            bufferAdd_int(3, "i", -2);
            bufferAdd_qreal(4, "d", 0.1);
            bufferAdd_quint16(5, "u16", 0xBEEF);
            bufferAdd_quint64(6, "u64", 0x0102030405060708ull);
            // The length in front of a text counts bytes, not characters: these two characters are
            // two 16-bit units, so the length is 4.
            bufferAdd_QString(7, "s", QStringLiteral("Aé"));
            bufferAdd_QString(8, "null", QString());
            bufferAdd_QString(9, "empty", QStringLiteral(""));
            bufferAdd_QPointF(10, "p", QPointF(-1.5, 2.0));
            bufferAdd_QPainterPath(11, "empty path", QPainterPath());
            bufferAdd_QPainterPath(12, "line", line);
        });
        // Built value by value in the order of the writes above. A null text has its own marker,
        // while an empty one is a length of 0 with nothing after it.
        const QByteArray expected = FileBytes()
                                        .byte(1)
                                        .byte(0)
                                        .i32(-2)
                                        .f64(0.1)
                                        .u16(0xBEEF)
                                        .u64(0x0102030405060708ull)
                                        .u32(4)
                                        .u16(0x0041)
                                        .u16(0x00E9)
                                        .nullText()
                                        .u32(0)
                                        .f64(-1.5)
                                        .f64(2.0)
                                        .i32(0) // an empty path is its count alone
                                        .i32(2)
                                        .i32(0) // move to
                                        .f64(1.0)
                                        .f64(2.0)
                                        .i32(1) // line to
                                        .f64(3.0)
                                        .f64(4.0)
                                        .i32(0)  // the current subpath starts at element 0
                                        .i32(0); // odd-even fill
        // As spaced hex, a mismatch shows which byte differs.
        QCOMPARE(written.toHex(' '), expected.toHex(' '));

        // Both flags start as the opposite of what is read, so a take that left its target alone
        // would fail the checks below.
        bool t = false, f = true;
        qint32 i = 0;
        double d = 0.0;
        quint16 u16 = 0;
        quint64 u64 = 0;
        QString s, nullText, emptyText;
        QPointF p;
        QPainterPath emptyPath, path;
        // Reads the hand-built bytes rather than the written ones, so the reader is tested
        // independently of the writer.
        QVERIFY(readFrom(expected, [&] {
            bufferTake_bool(1, "t", &t);
            bufferTake_bool(2, "f", &f);
            bufferTake_int(3, "i", &i);
            bufferTake_qreal(4, "d", &d);
            bufferTake_quint16(5, "u16", &u16);
            bufferTake_quint64(6, "u64", &u64);
            bufferTake_QString(7, "s", &s);
            bufferTake_QString(8, "null", &nullText);
            bufferTake_QString(9, "empty", &emptyText);
            bufferTake_QPointF(10, "p", &p);
            bufferTake_QPainterPath(11, "empty path", &emptyPath);
            bufferTake_QPainterPath(12, "line", &path);
        }));
        QVERIFY(t);
        QVERIFY(!f);
        QCOMPARE(i, -2);
        QCOMPARE(d, 0.1);
        QCOMPARE(u16, quint16(0xBEEF));
        QCOMPARE(u64, 0x0102030405060708ull);
        QCOMPARE(s, QStringLiteral("Aé"));
        // Null and empty stay distinct.
        QVERIFY(nullText.isNull());
        QVERIFY(emptyText.isEmpty() && !emptyText.isNull());
        QCOMPARE(p, QPointF(-1.5, 2.0));
        QVERIFY(emptyPath.isEmpty());
        QCOMPARE(path, line);
    }

    void oneRoutineWritesAndReadsARecord()
    {
        // The member order matters to the aggregate initialisation of the written record below.
        // The order in the file comes from the fields routine instead.
        struct Record
        {
            bool flag = false;
            qint32 count = 0;
            double value = 0.0;
            quint16 code = 0;
            quint64 big = 0;
            QString name;
            QPointF position;
            QPainterPath linework;
        };
        // The same calls serve both directions: each field function gets a pointer and either
        // writes from it or reads into it, depending on the mode of the running operation. A field
        // added here is therefore added to reading and writing at the same position.
        const auto fields = [](Record *record) {
            field_bool(1, "flag", &record->flag);
            field_int(2, "count", &record->count);
            field_qreal(3, "value", &record->value);
            field_quint16(4, "code", &record->code, "codeInt");
            field_quint64(5, "big", &record->big);
            field_QString(6, "name", &record->name);
            field_QPointF(7, "position", &record->position);
            field_QPainterPath(8, "linework", &record->linework);
        };
        // Every value differs from the member's default, so a field that is not read back shows
        // up. 1ull << 40 does not fit in 32 bits, which would expose a truncated 64-bit field.
        Record written{true, 9, -0.5, 2, 1ull << 40, QStringLiteral("MH"), QPointF(3, 4), squareWithCurve()};
        const QByteArray bytes = writtenBy([&] { fields(&written); });
        // Ends at the element count of the path. The elements themselves are compared one by one
        // in the test of paths with curves.
        const QByteArray head = FileBytes()
                                    .byte(1)
                                    .i32(9)
                                    .f64(-0.5)
                                    .u16(2)
                                    .u64(1ull << 40)
                                    .text("MH")
                                    .f64(3)
                                    .f64(4)
                                    .i32(squareWithCurve().elementCount());
        QCOMPARE(bytes.left(head.size()).toHex(' '), head.toHex(' '));

        Record read;
        QVERIFY(readFrom(bytes, [&] { fields(&read); }));
        QCOMPARE(read.flag, true);
        QCOMPARE(read.count, 9);
        QCOMPARE(read.value, -0.5);
        QCOMPARE(read.code, quint16(2));
        QCOMPARE(read.big, 1ull << 40);
        QCOMPARE(read.name, QStringLiteral("MH"));
        QCOMPARE(read.position, QPointF(3, 4));
        QCOMPARE(read.linework.elementCount(), squareWithCurve().elementCount());
    }

    void anyNonZeroByteReadsAsTrue()
    {
        bool value = false;
        // The writer produces only 0 and 1 for a bool, but a file may hold another byte. 2 has to
        // read as true, without marking the stream unsound.
        QVERIFY(readFrom(QByteArray(1, char(2)), [&value] { bufferTake_bool(1, "b", &value); }));
        QVERIFY(value);
    }

    void pathsWithCurvesAndSubpathsReadBackAsWritten()
    {
        const QPainterPath original = squareWithCurve();
        const QByteArray written = writtenBy([&original] { bufferAdd_QPainterPath(1, "path", original); });
        QPainterPath read;
        // Starts with the other fill rule. A new path is odd-even already, so the last check would
        // pass even if the rule were never read.
        read.setFillRule(Qt::WindingFill);
        QVERIFY(readFrom(written, [&read] { bufferTake_QPainterPath(1, "path", &read); }));
        // Checked before the loop, which uses the original's count to index both paths.
        QCOMPARE(read.elementCount(), original.elementCount());
        for (int e = 0; e < original.elementCount(); ++e) {
            QCOMPARE(read.elementAt(e).type, original.elementAt(e).type);
            QCOMPARE(QPointF(read.elementAt(e)), QPointF(original.elementAt(e)));
        }
        QCOMPARE(read.fillRule(), Qt::OddEvenFill);
    }

    // Each row breaks one rule and keeps the rest of the bytes valid where it can, so the refusal
    // comes from the rule named. A path is its element count, then a type and two coordinates for
    // each element, then the start index of the current subpath and the fill rule. isPath chooses
    // which take function gets the bytes.
    void damagedValuesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isPath");
        // The length is even, so only the comparison with the 2 bytes that follow can refuse it.
        QTest::newRow("text longer than the file") << FileBytes().u32(0x7FFFFFF0u).u16('a').bytes() << false;
        // Exactly 3 bytes follow the length of 3, so nothing is missing. The odd length alone is
        // the damage.
        QTest::newRow("text of an odd byte length") << FileBytes().u32(3).u16('a').byte(0).bytes() << false;
        QTest::newRow("text cut short") << FileBytes().u32(8).u16('a').bytes() << false;
        QTest::newRow("path of 2^31-1 elements") << FileBytes().i32(0x7FFFFFFF).bytes() << true;
        QTest::newRow("path of a negative count") << FileBytes().i32(-4).bytes() << true;
        QTest::newRow("path starting with a line")
            << FileBytes().i32(1).i32(1).f64(0).f64(0).i32(0).i32(0).bytes() << true;
        // The first element is a valid move. Type 7 is outside Qt's element types, which run from
        // 0 to 3.
        QTest::newRow("path with unknown element")
            << FileBytes().i32(2).i32(0).f64(0).f64(0).i32(7).f64(1).f64(1).i32(0).i32(0).bytes() << true;
        // Type 2 opens a curve, which needs two data elements of type 3 after it, but the count of
        // 2 ends the path there.
        QTest::newRow("path curve without its data")
            << FileBytes().i32(2).i32(0).f64(0).f64(0).i32(2).f64(1).f64(1).i32(0).i32(0).bytes() << true;
        QTest::newRow("path point not a number")
            << FileBytes().i32(1).i32(0).f64(std::nan("")).f64(0).i32(0).i32(0).bytes() << true;
        QTest::newRow("path with a bad fill rule")
            << FileBytes().i32(1).i32(0).f64(0).f64(0).i32(0).i32(9).bytes() << true;
        // With one element the only valid start index is 0; the row gives 1.
        QTest::newRow("path subpath start past its end")
            << FileBytes().i32(1).i32(0).f64(0).f64(0).i32(1).i32(0).bytes() << true;
        // The element is complete, but the start index and the fill rule after it are missing.
        QTest::newRow("path cut short") << FileBytes().i32(1).i32(0).f64(0).f64(0).bytes() << true;
    }

    void damagedValuesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isPath);
        // Both targets start with content, so the checks at the end show that a refused value is
        // cleared and not left as it was.
        QString text = QStringLiteral("before");
        QPainterPath path;
        path.moveTo(5, 5);
        path.lineTo(6, 6);
        const bool sound = readFrom(bytes, [&] {
            if (isPath)
                bufferTake_QPainterPath(1, "path", &path);
            else
                bufferTake_QString(1, "text", &text);
        });
        QVERIFY(!sound);
        if (isPath)
            QVERIFY(path.isEmpty());
        else
            QVERIFY(text.isNull());
    }

    void countsAreBoundedByTheBytesLeft_data()
    {
        QTest::addColumn<quint64>("count");
        QTest::addColumn<bool>("accepted");
        // 20 bytes follow the count; entries of at least 10 bytes: 2 fit, 3 do not.
        QTest::newRow("fits") << quint64(2) << true;
        QTest::newRow("one too many") << quint64(3) << false;
        // The largest count there is: multiplied by the entry size it no longer fits in 64 bits.
        QTest::newRow("2^64-1") << ~quint64(0) << false;
    }

    void countsAreBoundedByTheBytesLeft()
    {
        QFETCH(quint64, count);
        QFETCH(bool, accepted);
        quint64 read = 0;
        bool result = false;
        // The third argument is the least number of bytes an entry takes. With 20 bytes left and
        // 10 for each entry, a count of 2 is accepted and 3, needing 30, is refused.
        const bool sound = readFrom(FileBytes().u64(count).append(QByteArray(20, 'x')),
                                    [&] { result = bufferTake_count(1, "n", 10, &read); });
        QCOMPARE(result, accepted);
        QCOMPARE(sound, accepted);
        // A refused count reads as 0, so a loop over it would do nothing.
        QCOMPARE(read, accepted ? count : 0);
    }

    void readingPastTheEndIsNoticed()
    {
        qint32 value = 7;
        // An int needs 4 bytes and only 2 are there. The target ends as 0, neither its old 7 nor a
        // value made from half the bytes.
        QVERIFY(!readFrom(QByteArray(2, '\0'), [&value] { bufferTake_int(1, "i", &value); }));
        QCOMPARE(value, 0);
    }

    void theDiagnosticLogRecordsEveryValue()
    {
        BufferLogger::setEnabled(true);
        // The returned bytes are dropped; this test looks only at the log.
        writtenBy([] {
            // A label is logged without a direction and does not use up a number: the first value
            // after it is still number 1.
            s_BufferLogger.addLabel(QStringLiteral("FILE VERSION"), 10);
            bufferAdd_int(11, "Version::Major", 1);
            bufferAdd_QPointF(12, "m_Position", QPointF(1.0 / 3.0, 2));
        });
        // IN marks values going into the file and OUT values coming out of it. Lines are joined by
        // line breaks with none at the end, and 1/3 appears with six significant digits.
        QCOMPARE(s_BufferLogger.text(), QStringLiteral("--- SAVE FILE LOG ---\n"
                                                       "In/Out\tCount\tLine\tType\tVariable\tValue\n"
                                                       "FILE VERSION\t\t10\n"
                                                       "IN\t1\t11\tint\tVersion::Major\t1\n"
                                                       "IN\t2\t12\tQPointF\tm_Position\t(0.333333, 2)"));
        // The next operation starts again at 1.
        readFrom(FileBytes().byte(2), [] {
            bool value = false;
            bufferTake_bool(20, "flag", &value);
        });
        // The byte 2 is logged as 1 because the log shows the bool after conversion, not the raw
        // byte.
        QCOMPARE(s_BufferLogger.text(), QStringLiteral("--- LOAD FILE LOG ---\n"
                                                       "In/Out\tCount\tLine\tType\tVariable\tValue\n"
                                                       "OUT\t1\t20\tbool\tflag\t1"));
    }

    void withoutTheDiagnosticLogOnlyTheCounterRuns()
    {
        writtenBy([] {
            bufferAdd_int(1, "a", 1);
            bufferAdd_QString(2, "b", QStringLiteral("text"));
        });
        QVERIFY(s_BufferLogger.text().isEmpty());
        // The counter holds the next number: it starts at 1, and two values leave it at 3.
        QCOMPARE(s_BufferLogger.counter(), 3);
    }
};

// The Q_OBJECT class is declared in this .cpp file, so its moc output has to be included here,
// after the class.
MORNVALE_TEST(tst_SaveLoadBuffer);
#include "tst_SaveLoadBuffer.moc"
