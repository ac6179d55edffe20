// The plot of an AutoCAD drawing to image tiles through the stand-in console: the script it gets
// on its standard input, the tiles becoming placed and scaled images, re-plots, cancelling, missing
// tiles, a silent or unstartable console stopped at the idle limit, and the refusals before it runs
// (among them an area of no tiles or too many).
#include "CadExport/CadPlanFixture.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_ImageManager.h"
#include "ProgramManager.h"
#include "Support/TestRegistry.h"

#include <QDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Sets an environment variable of the stand-in console for one test.
class PlotStandInEnvironment
{
public:
    PlotStandInEnvironment(const char *name, const QByteArray &value) : m_Name(name)
    {
        qputenv(name, value);
    }
    ~PlotStandInEnvironment()
    {
        qunsetenv(m_Name);
    }

private:
    const char *m_Name;
};

const QString k_PlotID = QStringLiteral("202612150001");

} // namespace

// A saved project in a folder of its own, a drawing file, the stand-in installed as the console,
// and a record in feet at 6 pixels per foot: 500 by 150 ft are 3000 by 900 pixels, 2 tiles of
// 1600 / 6 by 1200 / 6 ft.
class PlotFixture : public CadPlanFixture
{
public:
    explicit PlotFixture(const QByteArray &idleLimit = QByteArray())
    {
        QByteArray config = "DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n"
                            "AutoCadConsoleRootFolder: " +
                            consoleRoot.path().toUtf8() + '\n';
        if (!idleLimit.isEmpty())
            config += "AutoCadPlotIdleLimit: " + idleLimit + '\n';
        sandbox.writeConfig(config);
        ProgramManager::setFileNameAndPathFromFilePath(projectFolder.path() + QStringLiteral("/site.mv"));
        images = projectFolder.path() + QStringLiteral("/Mornvale Images");
        drawing = projectFolder.path() + QStringLiteral("/Site plan.dwg");
        writeFile(drawing, "drawing");
        record = new Data_AutoCadImageExportObject;
        record->m_ImageID = k_PlotID;
        record->m_AutoCadDrawingFilepath = drawing;
        record->m_DrawingUnits = 3;
        record->m_Resolution = 6.0;
        record->m_TopLeftCoordinateX = 100.0;
        record->m_TopLeftCoordinateY = 400.0;
        record->m_MinWidth = 500.0;
        record->m_MinHeight = 150.0;
        record->m_Opacity = 0.7;
        project->imageManager()->m_ListAutoCadImageExportObjects.append(record);
    }

    bool installConsole(bool executable = true)
    {
        QDir root(consoleRoot.path());
        root.mkpath(QStringLiteral("AutoCAD 2024"));
        const QString program = root.filePath(QStringLiteral("AutoCAD 2024")) + QStringLiteral("/accoreconsole.exe");
        if (!QFile::copy(QStringLiteral(CONSOLE_STANDIN_PATH), program))
            return false;
        if (!executable)
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }

    // The viewer runs to its own end.
    void expectPlotToFinish()
    {
        dialogs.forms.append([](QDialog *form) { QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000); });
    }

    QString tile(int number) const
    {
        return images + QStringLiteral("/MornvaleImage_") + k_PlotID + QStringLiteral("_Tile") +
               QString::number(number) + QStringLiteral(".png");
    }

    QList<Data_Component_Image *> recordImages() const
    {
        return project->imageManager()->listImagesOfAutoCadImageExportObject(record);
    }

    QString plotLog() const
    {
        return QString::fromLocal8Bit(readFile(images + QStringLiteral("/plotlog.txt")));
    }

    QTemporaryDir projectFolder;
    QTemporaryDir logFolder;
    QString images;
    QString drawing;
    Data_AutoCadImageExportObject *record = nullptr;
};

class tst_AutoCadImagePlot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The console gets the script on its standard input and writes two tiles: each becomes an image
    // at the tile's bottom-left corner in metres, 0.3048 / 6 = 0.0508 m per pixel, with the record's
    // opacity; a re-plot writes the same names and lists each path once.
    void plotMakesTheTilesImages()
    {
        PlotFixture f;
        QVERIFY(f.installConsole());
        const QString consoleLog = f.logFolder.path() + QStringLiteral("/console.log");
        PlotStandInEnvironment log("MORNVALE_CONSOLE_STANDIN_LOG", consoleLog.toLocal8Bit());
        f.expectPlotToFinish();
        f.record->exportImagesFromAutoCad();

        QVERIFY(f.popups.messages.isEmpty());
        QCOMPARE(f.record->m_ListImageFilepaths, QList<QString>({f.tile(1), f.tile(2)}));
        const QList<Data_Component_Image *> images = f.recordImages();
        QCOMPARE(images.size(), 2);
        // Tile 1: left 100 ft, bottom 400 - 200 = 200 ft; tile 2 starts 1600 / 6 ft further right.
        QCOMPARE(images.at(0)->filepath(), f.tile(1));
        QVERIFY(qFuzzyCompare(images.at(0)->position().x(), 30.48));
        QVERIFY(qFuzzyCompare(images.at(0)->position().y(), 60.96));
        QVERIFY(qFuzzyCompare(images.at(1)->position().x(), 30.48 + 81.28));
        QVERIFY(qFuzzyCompare(images.at(1)->position().y(), 60.96));
        for (Data_Component_Image *image : images) {
            QVERIFY(qFuzzyCompare(image->scale(), 0.0508));
            QCOMPARE(image->rotation(), 0.0);
            QCOMPARE(image->opacity(), 0.7);
            QCOMPARE(image->imageAddedMethod(), ImageAddedMethod(ImageAddedMethodCodes::PlottedFromAutoCad));
        }

        // What the console read: working folder, no arguments, then the script with native paths.
        const QStringList lines = QString::fromLocal8Bit(CadPlanFixture::readFile(consoleLog)).split('\n');
        QCOMPARE(lines.size(), 1 + 42 + 1);
        QCOMPARE(lines.at(1), QStringLiteral("open"));
        QCOMPARE(lines.at(2), f.drawing);
        QCOMPARE(lines.at(3 + 16), QLatin1Char('"') + f.tile(1) + QLatin1Char('"'));
        QCOMPARE(lines.at(42), QStringLiteral("quit"));

        const QString plotLog = f.plotLog();
        QVERIFY(plotLog.startsWith(QStringLiteral("AutoCAD to Mornvale Image Plot Log\n------\nMornvale File: ")));
        QVERIFY(plotLog.contains(QStringLiteral("AutoCAD File:  ") + f.drawing));
        QVERIFY(plotLog.contains(QStringLiteral("STATUS: Loading drawing")));
        QVERIFY(plotLog.contains(QStringLiteral("STATUS: Plotting image tile 2/2")));
        // The heartbeats became dots and the 16-bit output plain text.
        QVERIFY(plotLog.contains(QStringLiteral("..\nPlot complete.")));
        QVERIFY(!plotLog.contains(QChar(0)));
        QVERIFY(plotLog.endsWith(QStringLiteral("------\nSTATUS: Image export finished")));

        f.expectPlotToFinish();
        f.record->exportImagesFromAutoCad();
        QCOMPARE(f.record->m_ListImageFilepaths, QList<QString>({f.tile(1), f.tile(2)}));
        QCOMPARE(f.recordImages().size(), 2);
        QCOMPARE(f.project->imageManager()->listImages().size(), 2);
    }

    // Cancelling after the first tile was written leaves no image, no path and no tile file.
    void cancelAfterATileLeavesNothing()
    {
        PlotFixture f;
        QVERIFY(f.installConsole());
        f.record->m_MinWidth = 1000.0; // 6000 pixels: 4 tiles
        PlotStandInEnvironment slow("MORNVALE_CONSOLE_STANDIN_MODE", "slow");
        const QString firstTile = f.tile(1);
        f.dialogs.forms.append([&firstTile](QDialog *form) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(firstTile), 20000);
            auto *cancel = form->findChild<QPushButton *>(QStringLiteral("pushButton_Cancel"));
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
            QVERIFY(!form->isVisible());
        });
        f.record->exportImagesFromAutoCad();
        QVERIFY(f.popups.messages.isEmpty());
        QVERIFY(f.record->m_ListImageFilepaths.isEmpty());
        QVERIFY(f.recordImages().isEmpty());
        QVERIFY(f.record->listImageFilenames().isEmpty());
        QVERIFY(f.plotLog().endsWith(QStringLiteral("------\nSTATUS: Image export cancelled by user")));
    }

    // A tile the console did not write: the warning, the others kept as images.
    void missingTileWarnsAndKeepsTheOthers()
    {
        PlotFixture f;
        QVERIFY(f.installConsole());
        f.record->m_MinWidth = 700.0; // 4200 pixels: 3 tiles
        PlotStandInEnvironment missing("MORNVALE_CONSOLE_STANDIN_MISSING_TILE", "2");
        f.expectPlotToFinish();
        f.record->exportImagesFromAutoCad();
        QCOMPARE(f.record->m_ListImageFilepaths, QList<QString>({f.tile(1), f.tile(3)}));
        QCOMPARE(f.recordImages().size(), 2);
        QCOMPARE(f.popups.messages.size(), 1);
        QCOMPARE(f.popups.messages.first().text,
                 QStringLiteral("Error: there was a problem exporting the images from AutoCAD"));
        QCOMPARE(f.popups.messages.first().level, int(PopUpMessageManager::Warning));
    }

    // A console that stays silent, or never starts, is stopped at the idle limit and counts as
    // cancelled: the tiles it may have written go, and no image comes.
    void silentOrUnstartableConsoleEndsAtTheLimit_data()
    {
        QTest::addColumn<bool>("executable");
        QTest::newRow("hangs") << true;
        QTest::newRow("cannot start") << false;
    }

    void silentOrUnstartableConsoleEndsAtTheLimit()
    {
        QFETCH(bool, executable);
        PlotFixture f("1");
        QVERIFY(f.installConsole(executable));
        PlotStandInEnvironment hang("MORNVALE_CONSOLE_STANDIN_MODE", "hang");
        // An old tile of the record: removed before the console runs.
        QVERIFY(QDir().mkpath(f.images));
        QVERIFY(CadPlanFixture::writeFile(f.tile(1), "old"));
        f.expectPlotToFinish();
        f.record->exportImagesFromAutoCad();
        QVERIFY(f.popups.messages.isEmpty());
        QVERIFY(f.recordImages().isEmpty());
        QVERIFY(f.record->m_ListImageFilepaths.isEmpty());
        QVERIFY(!QFile::exists(f.tile(1)));
        QVERIFY(f.plotLog().endsWith(QStringLiteral("STATUS: Image export stopped: AutoCAD wrote nothing for 1 s")));
    }

    // Refusals before the console runs leave the old images and tiles in the project.
    void refusalsKeepTheOldImages_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("no console") << 0 << "Could not launch accoreconsole.exe to export AutoCAD image";
        QTest::newRow("no drawing") << 1 << "The following AutoCAD file could not be found:\n\n";
        QTest::newRow("line break in the drawing path") << 2 << "A path that holds a line break";
        QTest::newRow("quote in the images folder") << 3 << "A path that holds a line break";
        QTest::newRow("no width") << 4 << "Invalid width or height.";
        // 500 by 150 ft at 240 pixels per foot: 120,000 by 36,000 pixels, 75 by 30 tiles.
        QTest::newRow("too many tiles") << 5 << "The area would need 2250 image tiles; at most 2000";
    }

    void refusalsKeepTheOldImages()
    {
        QFETCH(int, situation);
        QFETCH(QString, message);
        PlotFixture f;
        if (situation != 0)
            QVERIFY(f.installConsole());
        const QString consoleLog = f.logFolder.path() + QStringLiteral("/console.log");
        PlotStandInEnvironment log("MORNVALE_CONSOLE_STANDIN_LOG", consoleLog.toLocal8Bit());
        if (situation == 1)
            f.record->m_AutoCadDrawingFilepath = f.projectFolder.path() + QStringLiteral("/gone.dwg");
        if (situation == 2) {
            f.record->m_AutoCadDrawingFilepath = f.projectFolder.path() + QStringLiteral("/a\nquit.dwg");
            QVERIFY(CadPlanFixture::writeFile(f.record->m_AutoCadDrawingFilepath, "drawing"));
        }
        if (situation == 3) {
            const QString quoted = f.projectFolder.path() + QStringLiteral("/a\"b");
            QVERIFY(QDir().mkpath(quoted));
            ProgramManager::setFileNameAndPathFromFilePath(quoted + QStringLiteral("/site.mv"));
        }
        if (situation == 4)
            f.record->m_MinWidth = 0.0;
        if (situation == 5)
            f.record->m_Resolution = 240.0;
        const QString imagesFolder = Data_AutoCadImageExportObject::imagesFolder();
        QVERIFY(QDir().mkpath(imagesFolder));
        const QString oldTile = imagesFolder + QStringLiteral("/MornvaleImage_") + k_PlotID + QStringLiteral("_Tile1.png");
        QVERIFY(CadPlanFixture::writeFile(oldTile, "old"));
        f.record->m_ListImageFilepaths = {oldTile};
        f.project->imageManager()->addImageToProject(oldTile, ImageAddedMethodCodes::PlottedFromAutoCad);

        f.record->exportImagesFromAutoCad();
        QCOMPARE(f.popups.messages.size(), 1);
        QVERIFY(f.popups.messages.first().text.startsWith(message));
        QCOMPARE(f.popups.messages.first().level, int(PopUpMessageManager::Critical));
        QCOMPARE(f.recordImages().size(), 1);
        QCOMPARE(f.record->m_ListImageFilepaths, QList<QString>({oldTile}));
        QVERIFY(QFile::exists(oldTile));
        QVERIFY(!QFile::exists(consoleLog));
        QVERIFY(!QFile::exists(imagesFolder + QStringLiteral("/plotlog.txt")));
    }
};

MORNVALE_TEST(tst_AutoCadImagePlot);
#include "tst_AutoCadImagePlot.moc"
