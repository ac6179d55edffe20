// The configuration file is the user's own: each write must leave exactly the documented bytes,
// and a file the program cannot write must fail quietly instead of losing what is there.
#include "Application/AppDataSandbox.h"
#include "ConfigManager.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <functional>

namespace {

using Write = std::function<bool()>;

// Returns the write as a function to be run later: write_data() builds the rows, while the write
// has to wait until write() has set up its sandbox and starting file. The code is captured by
// value because the argument is gone by then.
Write setUnitSystem(UnitSystem code)
{
    return [code] { return ConfigManager::setParam_DefaultUnitSystem(code); };
}

Write setFlow(FlowUnits code)
{
    return [code] { return ConfigManager::setParam_DefaultFlowUnits(code); };
}

Write setArea(LandSurfaceAreaUnits code)
{
    return [code] { return ConfigManager::setParam_DefaultLandSurfaceAreaUnits(code); };
}

// Both strings are captured as copies, since the references could point at dead temporaries by the
// time the row runs. Unlike the setters above, this one passes plain text and a key of the
// caller's choice.
Write setRaw(const QString &key, const QString &value)
{
    return [key, value] { return ConfigManager::setParam(key, value); };
}

// -1 when the getter holds no value.
int codeOf(Maybe<quint16> code)
{
    // Code 0 is a real unit in each of the three settings, so absence needs a number outside 0 to
    // 65535; the wider int makes room for it.
    return code.hasValue() ? code.value() : -1;
}

} // namespace

// Lets QtTest carry a Write in a data column. The macro has to stand at global scope, before
// addColumn<Write>() and QFETCH use the type.
Q_DECLARE_METATYPE(Write)

class tst_ConfigManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row runs one write against the bytes in "before". The expected bytes follow one
    // pattern: when the key is already in the file it is handled in place and each line comes out
    // ended by a newline, while a missing key is appended with no newline after it.
    void write_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<Write>("write");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("new key on an empty file")
            << true << QByteArray() << setFlow(2) << QByteArray("DefaultFlowUnits: CFS");
        QTest::newRow("missing file is created")
            << false << QByteArray() << setFlow(2) << QByteArray("DefaultFlowUnits: CFS");
        // The first DefaultUnitSystem line, US, is kept and the later SI goes, in step with the
        // getters, which also take the first line of a key.
        QTest::newRow("duplicates, unknown keys and blank lines dropped")
            << true << QByteArray("DefaultUnitSystem: US\nOther: x\nDefaultUnitSystem: SI\n\n") << setFlow(0)
            << QByteArray("DefaultUnitSystem: US\nDefaultFlowUnits: LPS");
        QTest::newRow("changed value among other lines")
            << true
            << QByteArray("DefaultLandSurfaceAreaUnits: HA\nDefaultFlowUnits: CMS\nDefaultUnitSystem: SI\n")
            << setFlow(3)
            << QByteArray("DefaultLandSurfaceAreaUnits: HA\nDefaultFlowUnits: GPM\nDefaultUnitSystem: SI\n");
        // The value is compared without its surrounding blanks, so the tab and the two trailing
        // spaces still count as SI, code 0, and stay. The last line gains the newline it lacked.
        QTest::newRow("same value keeps its line as written")
            << true << QByteArray("DefaultUnitSystem:\tSI  \nDefaultFlowUnits: CMS") << setUnitSystem(0)
            << QByteArray("DefaultUnitSystem:\tSI  \nDefaultFlowUnits: CMS\n");
        QTest::newRow("lower-case value is rewritten")
            << true << QByteArray("DefaultUnitSystem: us\n") << setUnitSystem(1)
            << QByteArray("DefaultUnitSystem: US\n");
        // The key is the text before the colon, blanks included, so this line holds an unknown key
        // and is dropped. The missing final newline shows that the new line was appended, not
        // rewritten in place.
        QTest::newRow("blank before the colon is another key")
            << true << QByteArray("DefaultUnitSystem : US\n") << setUnitSystem(1)
            << QByteArray("DefaultUnitSystem: US");
        // The carriage return counts as part of the line end and disappears even from a line that
        // is otherwise kept.
        QTest::newRow("windows line ends")
            << true << QByteArray("DefaultUnitSystem: US\r\n") << setArea(3)
            << QByteArray("DefaultUnitSystem: US\nDefaultLandSurfaceAreaUnits: AC");
        QTest::newRow("any unit system but 0 is US")
            << true << QByteArray() << setUnitSystem(7) << QByteArray("DefaultUnitSystem: US");
        // Flow codes run from 0 to 3, so 4 is the first without a text. The write still succeeds
        // and leaves the key with an empty value, the blank after the colon included.
        QTest::newRow("flow code out of range stores nothing")
            << true << QByteArray() << setFlow(4) << QByteArray("DefaultFlowUnits: ");
        QTest::newRow("area code out of range stores nothing")
            << true << QByteArray() << setArea(9) << QByteArray("DefaultLandSurfaceAreaUnits: ");
        QTest::newRow("unknown key is appended by its own write")
            << true << QByteArray("DefaultUnitSystem: SI\n") << setRaw("Colour", "blue")
            << QByteArray("DefaultUnitSystem: SI\nColour: blue");
        QTest::newRow("unknown key is dropped by the next write")
            << true << QByteArray("DefaultUnitSystem: SI\nColour: blue") << setFlow(1)
            << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: CMS");
        // The two bytes are one degree sign in UTF-8; reading them as Latin-1 and writing UTF-8
        // would make them four. The line stays although its value is not a known unit.
        QTest::newRow("utf-8 survives")
            << true << QByteArray("DefaultUnitSystem: SI \xc2\xb0\n") << setFlow(1)
            << QByteArray("DefaultUnitSystem: SI \xc2\xb0\nDefaultFlowUnits: CMS");
    }

    void write()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, before);
        QFETCH(Write, write);
        QFETCH(QByteArray, after);
        AppDataSandbox sandbox;
        if (fileExists)
            sandbox.writeConfig(before);
        QVERIFY(write());
        QCOMPARE(sandbox.readConfig(), after);
        // Nothing is left behind beside the file.
        QCOMPARE(QDir(sandbox.appDataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("config")});
    }

    void read_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("area");

        QTest::newRow("no file") << false << QByteArray() << -1 << -1 << -1;
        QTest::newRow("empty file") << true << QByteArray() << -1 << -1 << -1;
        QTest::newRow("metric codes") << true
                                      << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: LPS\n"
                                                    "DefaultLandSurfaceAreaUnits: M2")
                                      << 0 << 0 << 0;
        QTest::newRow("other codes") << true
                                     << QByteArray("DefaultUnitSystem: US\nDefaultFlowUnits: CMS\n"
                                                   "DefaultLandSurfaceAreaUnits: HA\n")
                                     << 1 << 1 << 1;
        QTest::newRow("imperial codes")
            << true << QByteArray("DefaultFlowUnits: CFS\nDefaultLandSurfaceAreaUnits: FT2\n") << -1 << 2
            << 2;
        QTest::newRow("last codes, odd spacing")
            << true << QByteArray("DefaultFlowUnits:GPM\r\nDefaultLandSurfaceAreaUnits: \tAC  \n") << -1 << 3
            << 3;
        QTest::newRow("blank before the colon")
            << true << QByteArray("DefaultUnitSystem : US\n") << -1 << -1 << -1;
        QTest::newRow("blank before the key")
            << true << QByteArray(" DefaultUnitSystem: US\n") << -1 << -1 << -1;
        QTest::newRow("lower case") << true << QByteArray("DefaultUnitSystem: us\nDefaultFlowUnits: cfs\n")
                                    << -1 << -1 << -1;
        QTest::newRow("first line wins")
            << true << QByteArray("DefaultUnitSystem: SI\nDefaultUnitSystem: US\n") << 0 << -1 << -1;
        // The first line with the key decides, so the unknown word "metric" gives -1 and the valid
        // US below it, code 1, is not tried.
        QTest::newRow("first line wins even when unknown")
            << true << QByteArray("DefaultUnitSystem: metric\nDefaultUnitSystem: US\n") << -1 << -1 << -1;
        QTest::newRow("unit text of another key")
            << true << QByteArray("DefaultFlowUnits: HA\n") << -1 << -1 << -1;
        // The length is given because the bytes include zeros: without it the array would end at
        // the first one and the row would merely repeat the empty file.
        QTest::newRow("binary rubbish") << true << QByteArray("\x00\xff\x01:\xfe\n\x00", 7) << -1 << -1 << -1;
    }

    void read()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, content);
        QFETCH(int, system);
        QFETCH(int, flow);
        QFETCH(int, area);
        AppDataSandbox sandbox;
        if (fileExists)
            sandbox.writeConfig(content);
        QCOMPARE(codeOf(ConfigManager::getParam_DefaultUnitSystem()), system);
        QCOMPARE(codeOf(ConfigManager::getParam_DefaultFlowUnits()), flow);
        QCOMPARE(codeOf(ConfigManager::getParam_DefaultLandSurfaceAreaUnits()), area);
        // Reading never writes.
        QCOMPARE(QFile::exists(sandbox.configPath()), fileExists);
        if (fileExists)
            QCOMPARE(sandbox.readConfig(), content);
    }

    void foundFlag()
    {
        AppDataSandbox sandbox;
        // Starts as true, so the check below proves that the getter itself sets it to false.
        bool found = true;
        QCOMPARE(ConfigManager::getParam(QStringLiteral("DefaultUnitSystem"), &found), QString());
        QVERIFY(!found);
        // One key has nothing after its colon, the other has blanks around its value. An empty
        // text alone cannot tell a present key from a missing one; the flag can.
        sandbox.writeConfig("DefaultUnitSystem:\nOther:  a: b \n");
        QCOMPARE(ConfigManager::getParam(QStringLiteral("DefaultUnitSystem"), &found), QString());
        QVERIFY(found);
        // The key ends at the first colon; the value keeps any later ones.
        QCOMPARE(ConfigManager::getParam(QStringLiteral("Other"), &found), QStringLiteral("a: b"));
        QVERIFY(found);
        QCOMPARE(ConfigManager::getParam(QStringLiteral("Missing"), &found), QString());
        QVERIFY(!found);
        QCOMPARE(ConfigManager::getParam(QStringLiteral("Other")), QStringLiteral("a: b"));
    }

    // Running as root, permissions cannot stop a write: a folder in the file's place does.
    void unwritableFile()
    {
        AppDataSandbox sandbox;
        QVERIFY(QDir().mkpath(sandbox.configPath()));
        QVERIFY(!ConfigManager::setParam_DefaultFlowUnits(1));
        bool found = true;
        QCOMPARE(ConfigManager::getParam(QStringLiteral("DefaultFlowUnits"), &found), QString());
        QVERIFY(!found);
        Maybe<FlowUnits> flow = ConfigManager::getParam_DefaultFlowUnits();
        QVERIFY(!flow.hasValue());
        // The failed write must not have removed or replaced what stood in its way.
        QVERIFY(QFileInfo(sandbox.configPath()).isDir());
    }

    void unusableFolder()
    {
        AppDataSandbox sandbox;
        // A file where the application-data folder belongs.
        QVERIFY(QDir().mkpath(QFileInfo(sandbox.appDataFolder()).path()));
        // Just the parent was made above, because this file has to take the folder's own name.
        QFile blocker(sandbox.appDataFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!ConfigManager::setParam_DefaultUnitSystem(0));
        Maybe<UnitSystem> system = ConfigManager::getParam_DefaultUnitSystem();
        QVERIFY(!system.hasValue());
    }
};

MORNVALE_TEST(tst_ConfigManager);
#include "tst_ConfigManager.moc"
