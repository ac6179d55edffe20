// The header of every file with its version rules, the old-ID table, and the section frame's
// version rule and failure chain.
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FileBytes.h"
#include "SaveLoad/FileOperation.h"
#include "SaveLoad/PointerRecordList.h"
#include "SaveLoad/ReadWrite_FileType.h"
#include "SaveLoad/ReadWrite_FileVersion.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QtTest>

using namespace SaveLoadManager;

namespace {

// The parts that ran, in order. The section tests compare it with the expected list, so it has to
// be cleared before every run that is checked.
QStringList s_PartsRun;
// Makes the innermost part fail, so one chain of sections can be run both ways. init() sets it
// back.
bool s_FailInner = false;

// The three parts record only that they ran. They ignore their target and touch no stream, which
// lets the version rule be tested on an empty buffer.
bool frameTestPart0(int *)
{
    s_PartsRun << "v0";
    return true;
}
bool frameTestPart5(int *)
{
    s_PartsRun << "v5";
    return true;
}
bool frameTestPart9(int *)
{
    s_PartsRun << "v9";
    return true;
}
// Returns nothing, unlike the parts, so an upgrade step has no way to fail its section.
void frameTestUpgrade(int *)
{
    s_PartsRun << "upgrade";
}
// The same parts over static data.
bool frameTestStatic0()
{
    // Forwards to the part with a target, so both forms leave the same trace and one expected list
    // serves for both.
    return frameTestPart0(nullptr);
}
bool frameTestStatic5()
{
    return frameTestPart5(nullptr);
}
bool frameTestStatic9()
{
    return frameTestPart9(nullptr);
}
void frameTestStaticUpgrade()
{
    frameTestUpgrade(nullptr);
}
bool frameTestInnerPart(int *)
{
    return !s_FailInner;
}
// Section 100, the innermost of the failure chain. It is called by the part of the outer section,
// as nested sections are in a real file.
bool frameTestInner(int *target)
{
    return Section::exec<int>(100, target, {{0, &frameTestInnerPart}});
}
bool frameTestOuterPart(int *target)
{
    // Section::fail() runs only when the inner section has failed, because of the short circuit.
    // It logs 150 and gives false, which passes the failure on to the section above.
    return frameTestInner(target) || Section::fail(150);
}
// A part that reads past the end of the stream but claims success.
bool frameTestReadsPastEnd(int *)
{
    // The read needs 4 bytes and the test supplies 2. The part still returns true, so only a check
    // of the stream by the section itself can notice.
    qint32 value = 0;
    Buffer::bufferTake_int(1, "value", &value);
    return true;
}

} // namespace

// The tests open m_Buffer through one of the two helpers and then start a FileOperation on it; the
// header and section functions take the stream from that operation and not from an argument. The
// file type and file version are shared state too, so tests set them after the operation has
// begun.
class tst_SaveLoadFrame : public QObject
{
    Q_OBJECT

    QBuffer m_Buffer;

    void openForWriting()
    {
        // The buffer is a member and may still be open from the previous test or data row. QBuffer
        // refuses new data while it is open, so it is closed first.
        m_Buffer.close();
        m_Buffer.setData(QByteArray());
        m_Buffer.open(QIODevice::WriteOnly);
    }

    void openForReading(const QByteArray &bytes)
    {
        m_Buffer.close();
        m_Buffer.setData(bytes);
        m_Buffer.open(QIODevice::ReadOnly);
    }

private Q_SLOTS:
    void init()
    {
        SaveLoadManager::reset();
        s_PartsRun.clear();
        s_FailInner = false;
    }

    void headerBytes()
    {
        openForWriting();
        {
            // The inner block ends the operation before the bytes are compared.
            const FileOperation operation(&m_Buffer, Mode::Write, nullptr);
            // FileType::exec() has no argument: it writes whatever type is set here, so this must
            // come first.
            s_FileType = FileTypes::RatingCurve;
            QVERIFY(ReadWrite::FileVersion::exec());
            QVERIFY(ReadWrite::FileType::exec());
        }
        // Three big-endian 32-bit numbers, 1, 13 and 7, then the file type 4 in 16 bits: 14 bytes
        // in all.
        QCOMPARE(m_Buffer.data().toHex(' '), QByteArray("00 00 00 01 00 00 00 0d 00 00 00 07 00 04"));
    }

    // An empty message means that no pop-up is expected, whether the file is accepted or not.
    void versionRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        const QString different =
            QStringLiteral("The file was saved with a different version of Mornvale %1. Please "
                           "download the correct version of Mornvale to open this file.");
        // Ends with two line breaks, where the address of the downloads page follows. The test
        // uses that ending to recognise this message and add the address.
        const QString newer =
            QStringLiteral("The file was saved with a newer version of Mornvale %1. To open it, "
                           "please download and install the latest version of Mornvale from:\n\n");
        QTest::newRow("1.13.7") << FileBytes().version(1, 13, 7).bytes() << true << QString();
        QTest::newRow("1.0.0") << FileBytes().version(1, 0, 0).bytes() << true << QString();
        QTest::newRow("1.13.99 (patch not examined)")
            << FileBytes().version(1, 13, 99).bytes() << true << QString();
        // Same major version with a minor above 13: only this case is called newer.
        QTest::newRow("1.14.0") << FileBytes().version(1, 14, 0).bytes() << false << newer.arg("(v1.14.0)");
        // Another major version is called different in both directions, so 2.0.0 gets the same
        // message as 0.9.1.
        QTest::newRow("2.0.0") << FileBytes().version(2, 0, 0).bytes() << false << different.arg("(v2.0.0)");
        QTest::newRow("0.9.1") << FileBytes().version(0, 9, 1).bytes() << false << different.arg("(v0.9.1)");
        // The major version matches, but a negative minor must not pass as merely old just because
        // it is below 13.
        QTest::newRow("1.-1.0") << FileBytes().version(1, -1, 0).bytes() << false
                                << different.arg("(v1.-1.0)");
        // Cut short: no version to speak of, so no pop-up.
        QTest::newRow("8 bytes") << FileBytes().i32(1).i32(13).bytes() << false << QString();
    }

    void versionRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        // Created before the version is read, so it is there to catch the pop-up.
        PopUpRecorder recorder;
        openForReading(bytes);
        const FileOperation operation(&m_Buffer, Mode::Read, nullptr);
        QCOMPARE(ReadWrite::FileVersion::exec(), accepted);
        // Returns early, since the checks below need a first message to look at.
        if (message.isEmpty()) {
            QVERIFY(recorder.messages.isEmpty());
            return;
        }
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).title, QStringLiteral("Mornvale"));
        QCOMPARE(recorder.messages.at(0).level, 3);
        if (message.endsWith("\n\n"))
            message += SaveLoadManager::downloadsPageAddress();
        QCOMPARE(recorder.messages.at(0).text, message);
    }

    void theDownloadsPageIsAnAddressOfTheWebServer()
    {
        QVERIFY(SaveLoadManager::downloadsPageAddress().startsWith("https://"));
        QVERIFY(SaveLoadManager::downloadsPageAddress().endsWith("/downloads/"));
    }

    void objectTable()
    {
        PointerRecordList table;
        int a = 0, b = 0;
        // ID 11 is declared twice with different objects, and b is declared twice under different
        // IDs. These are the two kinds of repetition the checks below tell apart.
        table.add(11, &a, ObjectKind::Layer);
        table.add(11, &b, ObjectKind::Scenario);
        table.add(12, &b, ObjectKind::Scenario);
        // The first record of an ID wins.
        QVERIFY(table.contains(11));
        QCOMPARE(table.getNewPointer(11), static_cast<void *>(&a));
        QCOMPARE(table.find(11)->kind, ObjectKind::Layer);
        // Undeclared IDs.
        QVERIFY(!table.contains(99));
        QVERIFY(table.getNewPointer(99) == nullptr);
        QVERIFY(!table.hasBeenProcessed_CheckOldPointer(99));
        // Processed marks: by old ID, seen through the first record of the object.
        QVERIFY(!table.hasBeenProcessed_CheckNewPointer(&b));
        table.setProcessed(11);
        QVERIFY(table.hasBeenProcessed_CheckOldPointer(11));
        QVERIFY(table.hasBeenProcessed_CheckNewPointer(&a));
        QVERIFY(!table.hasBeenProcessed_CheckNewPointer(&b)); // b's first record is the second of ID 11
        // Only the record of ID 11 was marked, so 12 stays unprocessed although it names the same
        // object as the second record of 11.
        QVERIFY(!table.hasBeenProcessed_CheckOldPointer(12));
        // setProcessed of an undeclared ID adds a record without object.
        table.setProcessed(99);
        QVERIFY(table.contains(99));
        QVERIFY(table.getNewPointer(99) == nullptr);
        QVERIFY(table.hasBeenProcessed_CheckOldPointer(99));
        // Three records were added and one came from marking 99. The repeated ID 11 is kept as a
        // record of its own, not dropped.
        QCOMPARE(table.records().size(), 4);
        table.clear();
        QVERIFY(!table.contains(11));
        QVERIFY(table.records().isEmpty());
    }

    // A file being written records each object under its own address; a file read may name an
    // address that is also an object of this run. Either way the first record of an ID and of an
    // object wins, and a repeated look-up gives what the first gave.
    void objectTableUnderOwnAddresses()
    {
        PointerRecordList table;
        int a = 0, b = 0, c = 0;
        // Gives an object's address as its old ID, the way a file being written names its objects.
        const auto id = [](const int *object) { return quint64(reinterpret_cast<quintptr>(object)); };
        QVERIFY(table.addIfNew(id(&a), &a, ObjectKind::Layer, 0));
        // The ID is known already, so nothing is added and the result is false. add() differs: it
        // would append a second record.
        QVERIFY(!table.addIfNew(id(&a), &b, ObjectKind::Scenario, 0));
        QCOMPARE(table.records().size(), 1);
        // b first under another ID, then under its own address: its first record is the earlier.
        table.add(7, &b, ObjectKind::Scenario);
        table.add(id(&b), &b, ObjectKind::Scenario);
        // c's own address first names a, so c's record under it is not its ID's first.
        table.add(id(&c), &a, ObjectKind::Layer);
        table.add(id(&c), &c, ObjectKind::Layer);
        table.add(8, &c, ObjectKind::Layer);
        // The second round repeats each look-up, including the miss on 9, so an answer remembered
        // from the first round has to be the same one.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(table.getNewPointer(id(&a)), static_cast<void *>(&a));
            // The ID is c's address but the result is a, because the first record under that ID
            // names a. An address that happens to match an object of this run must not override
            // what the file declared.
            QCOMPARE(table.getNewPointer(id(&c)), static_cast<void *>(&a));
            QCOMPARE(table.find(id(&b))->oldID, id(&b));
            QVERIFY(!table.contains(9));
        }
        // 7 is b's first record, so b counts as processed when asked by object. The record under
        // b's own address remains unmarked when asked by ID.
        table.setProcessed(7);
        QVERIFY(table.hasBeenProcessed_CheckNewPointer(&b));
        QVERIFY(!table.hasBeenProcessed_CheckOldPointer(id(&b)));
        // c's first record is its own address's second record.
        table.setProcessed(8);
        QVERIFY(!table.hasBeenProcessed_CheckNewPointer(&c));
        // That record names a, whose first record is still the one under its own address.
        table.setProcessed(id(&c));
        QVERIFY(!table.hasBeenProcessed_CheckNewPointer(&c));
        QVERIFY(!table.hasBeenProcessed_CheckNewPointer(&a));
        // Marks a's first record at last, which is the one a look-up by object goes by.
        table.setProcessed(id(&a));
        QVERIFY(table.hasBeenProcessed_CheckNewPointer(&a));
        table.clear();
        QVERIFY(!table.contains(id(&a)));
        // True again after clear(): the table forgets the known IDs along with the records.
        QVERIFY(table.addIfNew(id(&a), &a, ObjectKind::Layer, 0));
    }

    // On reading, a part runs when its number is not above the file's minor version, and the
    // upgrade runs after the parts. Minor 7 runs parts 0 and 5 but not 9, while minor 9 includes
    // part 9. On writing, every part runs and the upgrade does not.
    void sectionPartsFollowTheFileVersion_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QStringList>("run");
        // The minor version is 0 here on purpose: if writing followed the reading rule, only v0
        // would run.
        QTest::newRow("write") << Mode::Write << 0 << QStringList({"v0", "v5", "v9"});
        QTest::newRow("read minor 13") << Mode::Read << 13 << QStringList({"v0", "v5", "v9", "upgrade"});
        QTest::newRow("read minor 9") << Mode::Read << 9 << QStringList({"v0", "v5", "v9", "upgrade"});
        QTest::newRow("read minor 7") << Mode::Read << 7 << QStringList({"v0", "v5", "upgrade"});
        QTest::newRow("read minor 0") << Mode::Read << 0 << QStringList({"v0", "upgrade"});
    }

    void sectionPartsFollowTheFileVersion()
    {
        QFETCH(int, mode);
        QFETCH(int, minor);
        QFETCH(QStringList, run);
        mode == Mode::Write ? openForWriting() : openForReading(QByteArray());
        const FileOperation operation(&m_Buffer, mode, nullptr);
        // No header is read in this test, so the version is set by hand, once the operation has
        // started and before the sections look at it.
        s_FileVersion_Minor = minor;
        int target = 0;
        QVERIFY(Section::exec<int>(1, &target,
                                   {{0, &frameTestPart0}, {5, &frameTestPart5}, {9, &frameTestPart9}},
                                   &frameTestUpgrade));
        QCOMPARE(s_PartsRun, run);
        // Cleared so that the static form is compared on its own trace.
        s_PartsRun.clear();
        QVERIFY(Section::execStatic(1,
                                    {{0, &frameTestStatic0}, {5, &frameTestStatic5}, {9, &frameTestStatic9}},
                                    &frameTestStaticUpgrade));
        QCOMPARE(s_PartsRun, run);
    }

    void aFailureLogsErrorOnTheWayUp()
    {
        BufferLogger::setEnabled(true);
        openForWriting();
        const FileOperation operation(&m_Buffer, Mode::Write, nullptr);
        int target = 0;
        // The same chain succeeds first, so the failure below can come only from s_FailInner.
        QVERIFY(Section::exec<int>(200, &target, {{0, &frameTestOuterPart}}));
        s_FailInner = true;
        QVERIFY(!Section::exec<int>(200, &target, {{0, &frameTestOuterPart}}));
        // The order runs from the inside out: the inner section, the call that passed the failure
        // on, then the outer section.
        QVERIFY(s_BufferLogger.text().endsWith("\nERROR\t\t100\nERROR\t\t150\nERROR\t\t200"));
    }

    void aPartThatLeavesTheStreamUnsoundFails()
    {
        openForReading(QByteArray(2, '\0'));
        const FileOperation operation(&m_Buffer, Mode::Read, nullptr);
        int target = 0;
        // The part reports success, yet the section has to fail because the stream was read past
        // its end.
        QVERIFY(!Section::exec<int>(1, &target, {{0, &frameTestReadsPastEnd}}));
    }
};

// The moc output follows the class because the class is declared in this .cpp file.
MORNVALE_TEST(tst_SaveLoadFrame);
#include "tst_SaveLoadFrame.moc"
