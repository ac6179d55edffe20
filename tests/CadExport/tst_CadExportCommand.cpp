// The CAD export command as the user meets it: the save dialog and its filters, the copy to a
// ".dxf", and the DWG conversion through a stand-in console (its script, its arguments, and every
// way it can fail without touching the drawing already there).

#include "CadExport/CadPlanFixture.h"
#include "ExcelExport/FailingDevice.h"
#include "Exports/Export_ConvertDXFtoDWG.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "Support/TestRegistry.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

namespace {

const char *const k_CadFailed = "CAD export failed.\nPlease make sure the file is closed.";

// Sets an environment variable of the stand-in console for one test.
class CadStandInEnvironment
{
public:
    CadStandInEnvironment(const char *name, const QByteArray &value) : m_Name(name)
    {
        qputenv(name, value);
    }
    ~CadStandInEnvironment()
    {
        qunsetenv(m_Name);
    }

private:
    const char *m_Name;
};

QString cadWindowsSeparators(const QString &path)
{
    QString converted = path;
    return converted.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

bool cadProgressBoxLeft()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return true;
    return false;
}

} // namespace

// The plan fixture with a drawing on the plan and the stand-in installed as the console of an
// "AutoCAD 2024" folder under the test's root.
class CadCommandFixture : public CadPlanFixture
{
public:
    CadCommandFixture()
    {
        Data_Component_Node *a = manhole(QStringLiteral("A"), QPointF(10.0, 20.0));
        Data_Component_Node *b = manhole(QStringLiteral("B"), QPointF(30.0, 20.0));
        addToPlan({a, b, network->conduit(QStringLiteral("P"), a, b)});
    }

    // The console folder, with native separators as the locator gives it.
    QString installConsole(const QString &folderName = QStringLiteral("AutoCAD 2024"), bool executable = true)
    {
        QDir root(consoleRoot.path());
        root.mkpath(folderName);
        const QString program = root.filePath(folderName) + QStringLiteral("/accoreconsole.exe");
        QFile::remove(program);
        if (!QFile::copy(QStringLiteral(CONSOLE_STANDIN_PATH), program))
            return QString();
        if (!executable)
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return QDir::toNativeSeparators(root.filePath(folderName));
    }

    QString scriptPath() const
    {
        return sandbox.appDataFolder() + QStringLiteral("/AutoCadDxfToDwgScript.scr");
    }

    QString logPath() const
    {
        return output.filePath(QStringLiteral("console.log"));
    }

    // Runs the command with the answer to its save dialog.
    void exportTo(const QString &path)
    {
        dialogs.fileAnswers = {path};
        Export_CAD::exec();
        QVERIFY(!cadProgressBoxLeft());
    }

    QTemporaryDir output;
};

class CadExportCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The last "AutoCAD..." folder by name that holds the program, under the configured root.
    void locatorFindsTheNewestConsole()
    {
        CadCommandFixture f;
        QCOMPARE(Export_ConvertDXFtoDWG::findAutoCadCoreConsoleExeDirectory(), QString());
        const QString wanted = f.installConsole(QStringLiteral("AutoCAD 2024"));
        f.installConsole(QStringLiteral("AutoCAD 2019"));
        // Sorts after it but lacks the program; the others are not "AutoCAD" folders.
        QDir(f.consoleRoot.path()).mkpath(QStringLiteral("AutoCAD 2099"));
        f.installConsole(QStringLiteral("autocad 2030"));
        f.installConsole(QStringLiteral("Autodesk Shared"));
        QCOMPARE(Export_ConvertDXFtoDWG::findAutoCadCoreConsoleExeDirectory(), wanted);

        f.useConsoleRoot(f.consoleRoot.path() + QStringLiteral("/missing"));
        QCOMPARE(Export_ConvertDXFtoDWG::findAutoCadCoreConsoleExeDirectory(), QString());
        // Unset, the root is the console's installation folder on Windows, absent here.
        f.sandbox.writeConfig("DefaultUnitSystem: SI\n");
        QCOMPARE(Export_ConvertDXFtoDWG::consoleRootFolder(), QStringLiteral("C:/Program Files/Autodesk"));
        QCOMPARE(Export_ConvertDXFtoDWG::timeLimitSeconds(), 600);
        f.useConsoleRoot(f.consoleRoot.path(), "abc");
        QCOMPARE(Export_ConvertDXFtoDWG::timeLimitSeconds(), 600);
        f.useConsoleRoot(f.consoleRoot.path(), "45");
        QCOMPARE(Export_ConvertDXFtoDWG::timeLimitSeconds(), 45);
    }

    void scriptsByteForByte()
    {
        const QString path = QStringLiteral("C:/Users/Engineer/Documents/Drawings/Plan 1.dwg");
        const QByteArray units = "_.-dwgunits\n5\n2\n4\nY\nY\nN\n_.-dwgunits\n6\n2\n4\nY\nY\nN\n";
        const QByteArray save = "_.QSAVE\n\n\"C:/Users/Engineer/Documents/Drawings/Plan 1.dwg\"\nY\n\n";
        const QByteArray metric = Export_ConvertDXFtoDWG::scriptText(UnitSystems::Metric, path);
        QCOMPARE(metric, units + save);
        QCOMPARE(metric.count('\n'), 19);
        const QByteArray us = Export_ConvertDXFtoDWG::scriptText(UnitSystems::Imperial, path);
        QCOMPARE(us, units + "_.-dwgunits\n2\n2\n4\nY\nY\nY\nN\n" + save);
        QCOMPARE(us.count('\n'), 27);
        // UTF-8 without a byte-order mark.
        const QByteArray utf8 =
            Export_ConvertDXFtoDWG::scriptText(UnitSystems::Metric, QStringLiteral("C:/Pläne/a.dwg"));
        QVERIFY(utf8.contains("\n\"C:/Pl\xC3\xA4ne/a.dwg\"\n"));
        QVERIFY(utf8.startsWith("_.-dwgunits\n"));
    }

    void consoleArgumentsInWindowsForm()
    {
        QCOMPARE(Export_ConvertDXFtoDWG::consoleArguments(
                     QStringLiteral("C:/Users/Engineer/AppData/Roaming/Mornvale/temp.dxf"),
                     QStringLiteral("C:/Users/Engineer/AppData/Roaming/Mornvale/AutoCadDxfToDwgScript.scr"),
                     cadWindowsSeparators),
                 QStringList({"/i", "C:\\Users\\Engineer\\AppData\\Roaming\\Mornvale\\temp.dxf", "/s",
                              "C:\\Users\\Engineer\\AppData\\Roaming\\Mornvale\\AutoCadDxfToDwgScript.scr",
                              "/product", "ACAD", "/l", "en-US"}));
    }

    void nothingWithoutAnOpenProject()
    {
        CadCommandFixture f;
        ProgramManager::setProgramState(ProgramState::NoProject);
        Export_CAD::exec();
        QVERIFY(f.dialogs.fileDialogs.isEmpty());
        QVERIFY(!QFile::exists(FileLocationManager::tempDxfFilepath()));
        QVERIFY(f.popups.messages.isEmpty());
    }

    // Without a console only DXF is offered, from the home folder for a project never saved;
    // cancelling writes and shows nothing.
    void dialogWithoutConsoleAndCancel()
    {
        CadCommandFixture f;
        f.exportTo(QString());
        QCOMPARE(f.dialogs.fileDialogs.size(), 1);
        const DialogScript::FileDialogCall call = f.dialogs.fileDialogs.first();
        QVERIFY(call.save);
        QCOMPARE(call.caption, QStringLiteral("Save File"));
        QCOMPARE(call.filter, QStringLiteral("DXF File (*.dxf)"));
        QCOMPARE(call.startPath, QDir::homePath() + QLatin1Char('/'));
        QVERIFY(!QFile::exists(FileLocationManager::tempDxfFilepath()));
        QVERIFY(f.popups.messages.isEmpty());

        f.installConsole();
        f.exportTo(QString());
        QCOMPARE(f.dialogs.fileDialogs.last().filter, QStringLiteral("DWG File (*.dwg);; DXF File (*.dxf)"));
    }

    // A successful DXF export leaves two identical files and replaces what the target held.
    void dxfCopiedOverAnExistingDrawing()
    {
        CadCommandFixture f;
        const QString target = f.output.filePath(QStringLiteral("plan.dxf"));
        QVERIFY(CadPlanFixture::writeFile(target, "an older drawing"));
        f.exportTo(target);
        QCOMPARE(f.popups.messages.size(), 1);
        QCOMPARE(f.popups.messages.first().title, QStringLiteral("Mornvale"));
        QCOMPARE(f.popups.messages.first().text, QStringLiteral("CAD export successful (to .dxf format)."));
        QCOMPARE(f.popups.messages.first().level, 1);
        QVERIFY(f.temporaryDxf().contains("\nCIRCLE\n"));
        QCOMPARE(CadPlanFixture::readFile(target), f.temporaryDxf());
    }

    // The copy fails half way: the earlier drawing stays byte for byte and no success is shown.
    void failedDxfCopyKeepsTheDrawing()
    {
        CadCommandFixture f;
        const QString target = f.output.filePath(QStringLiteral("plan.dxf"));
        QVERIFY(CadPlanFixture::writeFile(target, "an older drawing"));
        int writes = 0;
        // The temporary DXF is written; the copy then fails.
        AtomicFileWriter::setDeviceFilter([&writes](QIODevice *file) -> std::unique_ptr<QIODevice> {
            return ++writes == 1 ? nullptr : std::make_unique<FailingDevice>(file);
        });
        f.exportTo(target);
        AtomicFileWriter::setDeviceFilter({});
        QCOMPARE(writes, 2);
        QCOMPARE(CadPlanFixture::readFile(target), QByteArray("an older drawing"));
        QCOMPARE(f.popups.messages.size(), 1);
        // The device failed without a word of its own, as a full disk may.
        QCOMPARE(f.popups.messages.first().text,
                 QStringLiteral("CAD export failed.\nThe drawing could not be written: writing stopped part "
                                "way; the disk may be full."));
        QCOMPARE(f.popups.messages.first().level, 3);
    }

    // A failed DXF export tells the user why: the drawing held by another program (a lock file
    // beside it), a missing folder, a temporary drawing that could not be written. Nothing else
    // in the folder changes.
    void failedDxfExportNamesItsCause_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lockFile");
        QTest::addColumn<int>("failingWrite");
        QTest::addColumn<QString>("message");
        QTest::newRow("held by another program")
            << QStringLiteral("plan.dxf") << QStringLiteral(".~lock.plan.dxf#") << 0
            << QString::fromLatin1(k_CadFailed);
        QTest::newRow("lock file of another drawing")
            << QStringLiteral("plan.dxf") << QStringLiteral(".~lock.other.dxf#") << 0
            << QStringLiteral("CAD export successful (to .dxf format).");
        QTest::newRow("missing folder")
            << QStringLiteral("missing/plan.dxf") << QString() << 0
            << QStringLiteral(
                   "CAD export failed.\nThe drawing could not be written: the folder %1/missing does not "
                   "exist.");
        QTest::newRow("temporary drawing")
            << QStringLiteral("plan.dxf") << QString() << 1
            << QStringLiteral(
                   "CAD export failed.\nThe drawing could not be written: writing stopped part way; the "
                   "disk may be full.");
    }

    void failedDxfExportNamesItsCause()
    {
        QFETCH(QString, name);
        QFETCH(QString, lockFile);
        QFETCH(int, failingWrite);
        QFETCH(QString, message);
        CadCommandFixture f;
        const QString earlier = f.output.filePath(QStringLiteral("plan.dxf"));
        QVERIFY(CadPlanFixture::writeFile(earlier, "an older drawing"));
        if (!lockFile.isEmpty())
            QVERIFY(CadPlanFixture::writeFile(f.output.filePath(lockFile), QByteArray()));
        int writes = 0;
        AtomicFileWriter::setDeviceFilter(
            [&writes, failingWrite](QIODevice *file) -> std::unique_ptr<QIODevice> {
                return ++writes == failingWrite ? std::make_unique<FailingDevice>(file) : nullptr;
            });
        f.exportTo(f.output.filePath(name));
        AtomicFileWriter::setDeviceFilter({});
        QCOMPARE(f.popups.messages.size(), 1);
        QCOMPARE(f.popups.messages.first().text, message.arg(QDir::toNativeSeparators(f.output.path())));
        QStringList expected = {QStringLiteral("plan.dxf")};
        if (!lockFile.isEmpty())
            expected.append(lockFile);
        expected.sort();
        QStringList listed = QDir(f.output.path()).entryList(QDir::Files | QDir::Hidden);
        listed.sort();
        QCOMPARE(listed, expected);
        if (f.popups.messages.first().level == 3)
            QCOMPARE(CadPlanFixture::readFile(earlier), QByteArray("an older drawing"));
        else
            QCOMPARE(CadPlanFixture::readFile(earlier), f.temporaryDxf());
    }

    // Names ending in neither suffix (compared case-sensitively), or in ".dwg" without a console,
    // end quietly once the temporary DXF is written.
    void otherNamesEndQuietly_data()
    {
        QTest::addColumn<bool>("console");
        QTest::addColumn<QString>("name");
        QTest::newRow("dwg without console") << false << QStringLiteral("plan.dwg");
        QTest::newRow("upper-case DWG") << true << QStringLiteral("plan.DWG");
        QTest::newRow("mixed-case Dxf") << true << QStringLiteral("plan.Dxf");
        QTest::newRow("no suffix") << true << QStringLiteral("plan");
    }

    void otherNamesEndQuietly()
    {
        QFETCH(bool, console);
        QFETCH(QString, name);
        CadCommandFixture f;
        if (console)
            f.installConsole();
        const QString target = f.output.filePath(name);
        f.exportTo(target);
        QVERIFY(f.popups.messages.isEmpty());
        QVERIFY(!QFile::exists(target));
        QVERIFY(!f.temporaryDxf().isEmpty());
    }

    // The console converts: it runs in its folder with the argument list, saves into a private
    // file that then replaces the existing drawing; the script sets the project's units.
    void dwgConvertedOverAnExistingDrawing_data()
    {
        QTest::addColumn<quint16>("units");
        QTest::addColumn<QByteArray>("lastUnits");
        QTest::addColumn<int>("scriptLines");
        QTest::newRow("metric") << quint16(UnitSystems::Metric) << QByteArray("6") << 19;
        QTest::newRow("US customary") << quint16(UnitSystems::Imperial) << QByteArray("2") << 27;
    }

    void dwgConvertedOverAnExistingDrawing()
    {
        QFETCH(quint16, units);
        QFETCH(QByteArray, lastUnits);
        QFETCH(int, scriptLines);
        CadCommandFixture f;
        Data_ProjectOptions::s_ProjectUnits_System = units;
        const QString folder = f.installConsole();
        const CadStandInEnvironment log("MORNVALE_CONSOLE_STANDIN_LOG", QFile::encodeName(f.logPath()));
        const QString target = f.output.filePath(QStringLiteral("plan.dwg"));
        QVERIFY(CadPlanFixture::writeFile(target, "an older drawing"));
        f.exportTo(target);

        QCOMPARE(f.popups.messages.size(), 1);
        QCOMPARE(f.popups.messages.first().text, QStringLiteral("CAD export successful."));
        QCOMPARE(f.popups.messages.first().level, 1);
        QCOMPARE(CadPlanFixture::readFile(target),
                 "STAND-IN DRAWING units=" + lastUnits + '\n' + f.temporaryDxf());

        const QList<QByteArray> logged = CadPlanFixture::readFile(f.logPath()).split('\n');
        QCOMPARE(QString::fromLocal8Bit(logged.first()), QDir(folder).absolutePath());
        QStringList arguments;
        for (qsizetype i = 1; i < logged.size() - 1; ++i)
            arguments.append(QString::fromLocal8Bit(logged.at(i)));
        QCOMPARE(arguments, QStringList({"/i", FileLocationManager::tempDxfFilepath(), "/s", f.scriptPath(),
                                         "/product", "ACAD", "/l", "en-US"}));

        // The script saved into a private file beside it, gone afterwards; never into the target.
        const QByteArray script = CadPlanFixture::readFile(f.scriptPath());
        QCOMPARE(script.count('\n'), scriptLines);
        const QByteArray quoted = script.split('\n').at(scriptLines - 3);
        const QString saved = QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
        QCOMPARE(QFileInfo(saved).absolutePath(), f.sandbox.appDataFolder());
        QVERIFY(!QFile::exists(saved));
        QCOMPARE(script, Export_ConvertDXFtoDWG::scriptText(units, saved));
    }

    // However the console fails, the drawing already there stays byte for byte.
    void failedConversionKeepsTheDrawing_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("executable");
        QTest::newRow("hangs past the time limit") << QByteArray("hang") << true;
        QTest::newRow("writes nothing") << QByteArray("nothing") << true;
        QTest::newRow("does not start") << QByteArray() << false;
    }

    void failedConversionKeepsTheDrawing()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, executable);
        CadCommandFixture f;
        f.installConsole(QStringLiteral("AutoCAD 2024"), executable);
        f.useConsoleRoot(f.consoleRoot.path(), "1");
        const CadStandInEnvironment standIn("MORNVALE_CONSOLE_STANDIN_MODE", mode);
        const QString target = f.output.filePath(QStringLiteral("plan.dwg"));
        QVERIFY(CadPlanFixture::writeFile(target, "an older drawing"));
        f.exportTo(target);
        QCOMPARE(CadPlanFixture::readFile(target), QByteArray("an older drawing"));
        QCOMPARE(f.popups.messages.size(), 1);
        QCOMPARE(f.popups.messages.first().text, QString::fromLatin1(k_CadFailed));
        QCOMPARE(f.popups.messages.first().level, 3);
        // No private file is left behind.
        QCOMPARE(QDir(f.sandbox.appDataFolder()).entryList({QStringLiteral("*.dwg")}, QDir::Files),
                 QStringList());
    }

    // The writes of a conversion in turn: the temporary DXF, the script, the drawing. A script that
    // cannot be written starts no console; a drawing that cannot be written keeps the old one.
    void failedWritesOfAConversion_data()
    {
        QTest::addColumn<int>("failingWrite");
        QTest::addColumn<bool>("consoleRan");
        QTest::newRow("script") << 2 << false;
        QTest::newRow("drawing") << 3 << true;
    }

    void failedWritesOfAConversion()
    {
        QFETCH(int, failingWrite);
        QFETCH(bool, consoleRan);
        CadCommandFixture f;
        f.installConsole();
        const CadStandInEnvironment log("MORNVALE_CONSOLE_STANDIN_LOG", QFile::encodeName(f.logPath()));
        const QString target = f.output.filePath(QStringLiteral("plan.dwg"));
        QVERIFY(CadPlanFixture::writeFile(target, "an older drawing"));
        int writes = 0;
        AtomicFileWriter::setDeviceFilter(
            [&writes, failingWrite](QIODevice *file) -> std::unique_ptr<QIODevice> {
                return ++writes == failingWrite ? std::make_unique<FailingDevice>(file) : nullptr;
            });
        f.exportTo(target);
        AtomicFileWriter::setDeviceFilter({});
        QCOMPARE(writes, failingWrite);
        QCOMPARE(QFile::exists(f.logPath()), consoleRan);
        QCOMPARE(CadPlanFixture::readFile(target), QByteArray("an older drawing"));
        QCOMPARE(f.popups.messages.size(), 1);
        QCOMPARE(f.popups.messages.first().text, QString::fromLatin1(k_CadFailed));
    }

    // A name the script cannot quote is refused before any script is written or console started;
    // an unwritable target fails the same way.
    void unusableDwgPathsStartNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral(
            "CAD export failed.\nThe file name must not contain a double quote or a line break.");
        QTest::newRow("double quote") << QStringLiteral("plan\".dwg") << refused;
        QTest::newRow("line feed") << QStringLiteral("plan\n_.ERASE.dwg") << refused;
        QTest::newRow("carriage return") << QStringLiteral("plan\r.dwg") << refused;
        QTest::newRow("folder missing")
            << QStringLiteral("missing/plan.dwg") << QString::fromLatin1(k_CadFailed);
    }

    void unusableDwgPathsStartNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        CadCommandFixture f;
        f.installConsole();
        const CadStandInEnvironment log("MORNVALE_CONSOLE_STANDIN_LOG", QFile::encodeName(f.logPath()));
        f.exportTo(f.output.filePath(name));
        QCOMPARE(f.popups.messages.size(), 1);
        QCOMPARE(f.popups.messages.first().text, message);
        QCOMPARE(f.popups.messages.first().level, 3);
        QVERIFY(!QFile::exists(f.scriptPath()));
        QVERIFY(!QFile::exists(f.logPath()));
        QCOMPARE(QDir(f.output.path()).entryList(QDir::Files), QStringList());
    }
};

MORNVALE_TEST(CadExportCommand);
#include "tst_CadExportCommand.moc"
