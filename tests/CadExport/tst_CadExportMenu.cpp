// The Export menu's AutoCAD entry on the real main window: the user saves a project, picks the
// entry and accepts the proposed name beside the project.

#include "CadExport/DxfReader.h"
#include "ConfigManager.h"
#include "Exports/Export_ConvertDXFtoDWG.h"
#include "GUI/GuiFixture.h"
#include "Support/TestRegistry.h"

class CadExportMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void autoCadEntryWritesTheDrawingBesideTheProject()
    {
        GuiFixture f;
        f.newSavedProject(QStringLiteral("Site"));
        f.dialogs.fileAnswers = {DialogScript::proposal()};
        QVERIFY(f.clickMenuEntry(QStringLiteral("Export"), QStringLiteral("AutoCAD")));
        const DialogScript::FileDialogCall call = f.dialogs.fileDialogs.last();
        QCOMPARE(call.filter, QStringLiteral("DXF File (*.dxf)"));
        QCOMPARE(call.startPath, f.folder.filePath(QStringLiteral("Site.dxf")));
        QCOMPARE(f.popUps.messages.last().text, QStringLiteral("CAD export successful (to .dxf format)."));
        QFile drawing(call.startPath);
        QVERIFY(drawing.open(QIODevice::ReadOnly));
        DxfReader reader;
        QVERIFY2(reader.read(drawing.readAll()), qPrintable(reader.error()));
        QVERIFY(reader.entities().isEmpty());
    }

    // The console's settings survive the program's own rewrites of the configuration file.
    void consoleSettingsSurviveAConfigRewrite()
    {
        GuiFixture f;
        QVERIFY(ConfigManager::setParam(QStringLiteral("AutoCadConsoleRootFolder"),
                                        QStringLiteral("D:/Autodesk")));
        QVERIFY(ConfigManager::setParam(QStringLiteral("AutoCadConsoleTimeLimit"), QStringLiteral("120")));
        QVERIFY(ConfigManager::setParam_DefaultUnitSystem(UnitSystems::Imperial));
        QCOMPARE(Export_ConvertDXFtoDWG::consoleRootFolder(), QStringLiteral("D:/Autodesk"));
        QCOMPARE(Export_ConvertDXFtoDWG::timeLimitSeconds(), 120);
    }
};

MORNVALE_TEST(CadExportMenu);
#include "tst_CadExportMenu.moc"
