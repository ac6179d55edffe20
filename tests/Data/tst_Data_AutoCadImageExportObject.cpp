// The tile grid of an AutoCAD image export object, the identifiers its tile file names carry, the
// choice of a free identifier and the listing of the object's own tile files.
#include "Application/AppDataSandbox.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "ProgramManager.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <memory>

namespace {

// Tests how an AutoCAD image export record splits its area into tiles, names and finds the tile
// files and writes the plot script. Grid and script tests work on values and text alone, while the
// folder tests create small files in a temporary project directory. The listings take no path and
// find the images folder through the project set in ProgramManager, so init() must set that
// project up first. Refusals reach the user as pop-ups, which a PopUpRecorder collects for
// checking. The source of random identifiers is shared too and is put back after each test.
bool writeTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("png") == 3;
}

// Handed to plotScriptText() as its path conversion, so the tests get backslashes on every
// platform.
QString windowsSeparators(const QString &path)
{
    // replace() changes the string in place, so it works on a copy.
    QString converted = path;
    return converted.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The 19 lines of one tile's window plot, written out by hand.
QString plotLines(const QString &firstCorner, const QString &secondCorner, const QString &output)
{
    // Eight fixed lines come first, then the two corners, then nine more. The empty line before
    // the quoted output path is one of the nine and must stay, since each line answers one prompt
    // in turn.
    return QStringLiteral("_.-plot\nY\nModel\nPublishToWeb PNG.pc3\nXGA Hi-Res (1600.00 x 1200.00 Pixels)\n"
                          "Landscape\nN\nWindow\n") +
           firstCorner + "\n" + secondCorner + "\nFit\nCenter\nY\nGrayscale.ctb\nY\n\n\"" + output +
           "\"\nN\nY\n";
}

} // namespace

class tst_Data_AutoCadImageExportObject : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    // Holds the project directory of the current test; a fresh one each time keeps tile files of
    // one test out of another's listings.
    std::unique_ptr<QTemporaryDir> m_Root;
    // Path of the images folder beside the project file. The folder does not exist until a test
    // creates it.
    QString m_Images;

private Q_SLOTS:
    void init()
    {
        // The sandbox comes before the first ProgramManager call and is the last thing cleanup()
        // gives up, so the project lives entirely within it.
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        ProgramManager::createEmptyProject();
        m_Root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Root->isValid());
        // Gives the project a location, from which the listings derive the images folder; the file
        // itself is not written here.
        ProgramManager::setFileNameAndPathFromFilePath(m_Root->path() + QStringLiteral("/site.mv"));
        m_Images = m_Root->path() + QStringLiteral("/Mornvale Images");
    }

    void cleanup()
    {
        // An empty function removes a source installed by a test. Such sources capture local
        // variables by reference and must not be called once the test has returned.
        Data_AutoCadImageExportObject::setImageIDSource({});
        ProgramManager::reset();
        // Destroying the QTemporaryDir deletes the directory with its tile files, after the
        // project that pointed to it is gone.
        m_Root.reset();
        m_Sandbox.reset();
    }

    // 500 by 300 units at 20 pixels per unit: 10000 by 6000 pixels, 6.25 columns rounded up to 7,
    // exactly 5 rows, tiles of 1600 / 20 = 80 by 1200 / 20 = 60 units.
    void tileGridOfTheWorkedExample()
    {
        Data_AutoCadImageExportObject record;
        record.m_ImageID = QStringLiteral("123456789012");
        record.m_Resolution = 20.0;
        record.m_MinWidth = 500.0;
        record.m_MinHeight = 300.0;
        record.m_TopLeftCoordinateX = 1000.0;
        record.m_TopLeftCoordinateY = 2000.0;

        // imageTileDimensions() returns everything through these references: the grid, then the
        // tile size in pixels and in drawing units.
        int columns = 0, rows = 0, widthPixels = 0, heightPixels = 0;
        double widthUnits = 0.0, heightUnits = 0.0;
        record.imageTileDimensions(columns, rows, widthPixels, heightPixels, widthUnits, heightUnits);
        QCOMPARE(columns, 7);
        QCOMPARE(rows, 5);
        QCOMPARE(widthPixels, 1600);
        QCOMPARE(heightPixels, 1200);
        QCOMPARE(widthUnits, 80.0);
        QCOMPARE(heightUnits, 60.0);

        // Must exist before the call it watches, as it can only collect messages shown during its
        // lifetime.
        PopUpRecorder popUps;
        const QList<Data_AutoCadImageExportObject::ImageTile> tiles =
            record.listImageTiles(QStringLiteral("/p/Mornvale Images"), widthPixels, heightPixels);
        QVERIFY(popUps.messages.isEmpty());
        // 7 columns by 5 rows.
        QCOMPARE(tiles.size(), 35);
        const Data_AutoCadImageExportObject::ImageTile &first = tiles.at(0);
        QCOMPARE(first.m_FileName, QStringLiteral("MornvaleImage_123456789012_Tile1.png"));
        QCOMPARE(first.m_FilePath, QStringLiteral("/p/Mornvale Images/MornvaleImage_123456789012_Tile1.png"));
        QCOMPARE(first.m_Left, 1000.0);
        // The record's origin is the top left corner and y grows upwards, so the bottom is 2000 -
        // 60 = 1940.
        QCOMPARE(first.m_Bottom, 1940.0);
        QCOMPARE(first.m_Right, 1080.0);
        QCOMPARE(first.m_Top, 2000.0);
        // The second tile goes right, the eighth starts the second row.
        QCOMPARE(tiles.at(1).m_Left, 1080.0);
        QCOMPARE(tiles.at(1).m_Top, 2000.0);
        const Data_AutoCadImageExportObject::ImageTile &eighth = tiles.at(7);
        QCOMPARE(eighth.m_FileName, QStringLiteral("MornvaleImage_123456789012_Tile8.png"));
        QCOMPARE(eighth.m_Left, 1000.0);
        QCOMPARE(eighth.m_Top, 1940.0);
        QCOMPARE(eighth.m_Bottom, 1880.0);
        QCOMPARE(tiles.last().m_FileName, QStringLiteral("MornvaleImage_123456789012_Tile35.png"));
        // Tile 35 is in column 7 of row 5: left is 1000 + 6 * 80 = 1480 and bottom is 2000 - 5 *
        // 60 = 1700. Its right edge at 1560 passes the area's edge at 1500, because the 6.25
        // columns were rounded up to whole tiles.
        QCOMPARE(tiles.last().m_Left, 1480.0);
        QCOMPARE(tiles.last().m_Bottom, 1700.0);
    }

    void tileGridCounts_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("resolution");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // Pixel heights of exactly five tiles and one pixel more.
        QTest::newRow("6000 pixels high") << 1600.0 << 6000.0 << 1.0 << 1 << 5;
        // 6001 / 1200 is just over 5, and any remainder costs a full row.
        QTest::newRow("6001 pixels high") << 1600.0 << 6001.0 << 1.0 << 1 << 6;
        // 0.49 and 0.5 pixels: rounding to the nearest pixel decides whether a column exists.
        QTest::newRow("below half a pixel") << 0.49 << 100.0 << 1.0 << 0 << 1;
        // Half a pixel rounds up to one, and one pixel already needs a column.
        QTest::newRow("half a pixel") << 0.5 << 100.0 << 1.0 << 1 << 1;
        // One dimension without pixels is enough to leave no tiles, although the other still
        // counts one column.
        QTest::newRow("zero height") << 100.0 << 0.0 << 1.0 << 1 << 0;
        // Beyond the int range of pixel counts: nothing to plot rather than an overflow.
        QTest::newRow("pixels beyond int") << 1e12 << 100.0 << 1.0 << 0 << 1;
    }

    void tileGridCounts()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, resolution);
        QFETCH(int, columns);
        QFETCH(int, rows);
        Data_AutoCadImageExportObject record;
        record.m_ImageID = QStringLiteral("123456789012");
        record.m_MinWidth = width;
        record.m_MinHeight = height;
        record.m_Resolution = resolution;
        // Starting at -1 shows up a call that leaves the counts untouched, which a start at 0
        // would hide in the rows that expect 0.
        int gotColumns = -1, gotRows = -1, widthPixels = 0, heightPixels = 0;
        double widthUnits = 0.0, heightUnits = 0.0;
        record.imageTileDimensions(gotColumns, gotRows, widthPixels, heightPixels, widthUnits, heightUnits);
        QCOMPARE(gotColumns, columns);
        QCOMPARE(gotRows, rows);

        PopUpRecorder popUps;
        const auto tiles = record.listImageTiles(m_Images, widthPixels, heightPixels);
        QCOMPARE(tiles.size(), columns * rows);
        // An empty grid must be reported exactly once, and a usable one must stay silent.
        if (columns * rows == 0) {
            QCOMPARE(popUps.messages.size(), 1);
            QCOMPARE(popUps.messages.first().title, QStringLiteral("Mornvale"));
            QCOMPARE(popUps.messages.first().text, QStringLiteral("Invalid width or height."));
            QCOMPARE(popUps.messages.first().level, int(PopUpMessageManager::Critical));
        } else {
            QVERIFY(popUps.messages.isEmpty());
        }
    }

    // At most 2000 tiles: exactly 2000 are listed, one more is refused with a message naming both
    // counts, and an area of a billion pixels square (625,000 columns by 833,334 rows) is refused
    // without a list that would exhaust memory.
    void tileCountLimit_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<qsizetype>("tiles");
        QTest::addColumn<QString>("message");
        // 80000 / 1600 = 50 columns and 48000 / 1200 = 40 rows give exactly the limit, which is
        // still allowed.
        QTest::newRow("50 by 40 tiles") << 80000.0 << 48000.0 << qsizetype(2000) << QString();
        // 3201600 / 1600 = 2001 columns in a single row, the smallest count over the limit.
        QTest::newRow("2001 by 1 tiles")
            << 3201600.0 << 1200.0 << qsizetype(0)
            << "The area would need 2001 image tiles; at most 2000 can be plotted. Lower the resolution or "
               "plot a smaller area.";
        // A billion pixels still fits an int, so the pixel range does not stop this case. The
        // product of 520833750000 tiles does not fit 32 bits, so the count needs a wider type to
        // be compared and printed correctly.
        QTest::newRow("a billion pixels square")
            << 1e9 << 1e9 << qsizetype(0)
            << "The area would need 520833750000 image tiles; at most 2000 can be plotted. Lower the "
               "resolution or plot a smaller area.";
    }

    void tileCountLimit()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(qsizetype, tiles);
        QFETCH(QString, message);
        Data_AutoCadImageExportObject record;
        record.m_ImageID = QStringLiteral("123456789012");
        record.m_MinWidth = width;
        record.m_MinHeight = height;
        // At one pixel per unit the widths and heights of the data rows are pixel counts as well.
        record.m_Resolution = 1.0;
        PopUpRecorder popUps;
        int widthPixels = 0, heightPixels = 0;
        // The list must have the full count or be empty; a refused area is not cut down to 2000
        // tiles.
        QCOMPARE(record.listImageTiles(m_Images, widthPixels, heightPixels).size(), tiles);
        if (message.isEmpty()) {
            QVERIFY(popUps.messages.isEmpty());
        } else {
            QCOMPARE(popUps.messages.size(), 1);
            QCOMPARE(popUps.messages.first().title, QStringLiteral("Mornvale"));
            QCOMPARE(popUps.messages.first().text, message);
            QCOMPARE(popUps.messages.first().level, int(PopUpMessageManager::Critical));
        }
    }

    void identifierInAFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("tile") << "MornvaleImage_123456789012_Tile7.png"
                              << "123456789012";
        // The zeros must survive, so the identifier is handled as text and not as a number.
        QTest::newRow("leading zeros") << "MornvaleImage_000000000042_Tile1.png"
                                       << "000000000042";
        // Neither the prefix nor the extension matters here, only three parts split at underscores
        // with 12 digits in the middle.
        QTest::newRow("any three parts") << "a_123456789012_b"
                                         << "123456789012";
        QTest::newRow("11 digits") << "MornvaleImage_12345678901_Tile1.png" << QString();
        QTest::newRow("13 digits") << "MornvaleImage_1234567890123_Tile1.png" << QString();
        QTest::newRow("a letter") << "MornvaleImage_12345678901a_Tile1.png" << QString();
        // Sign and digits make 12 characters that would also convert to a number, so each
        // character has to be checked for being a digit.
        QTest::newRow("a sign") << "MornvaleImage_+12345678901_Tile1.png" << QString();
        QTest::newRow("fourth part") << "MornvaleImage_123456789012_Tile1_old.png" << QString();
        // The trailing underscore opens a fourth part even though nothing but the extension
        // follows it.
        QTest::newRow("empty fourth part") << "MornvaleImage_123456789012_Tile1_.png" << QString();
        QTest::newRow("two parts") << "MornvaleImage_123456789012.png" << QString();
        QTest::newRow("plot log") << "plotlog.txt" << QString();
    }

    void identifierInAFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        Maybe<QString> found = Data_AutoCadImageExportObject::imageIDFromFilename(name);
        // An empty expected identifier marks the rows in which none may be found.
        QCOMPARE(found.hasValue(), !id.isEmpty());
        if (!id.isEmpty())
            QCOMPARE(found.value(), id);
    }

    // Listings see only PNG entries; every identifier counts once; the object's own files are
    // exactly its tile names.
    void listingsOfTheImagesFolder()
    {
        Data_AutoCadImageExportObject record;
        record.m_ImageID = QStringLiteral("111111111111");
        // No images folder yet: every listing is empty.
        QVERIFY(Data_AutoCadImageExportObject::listImageFolderFilenames().isEmpty());
        QVERIFY(Data_AutoCadImageExportObject::listImageIDsInUse().isEmpty());
        QVERIFY(record.listImageFilenames().isEmpty());

        QVERIFY(QDir().mkpath(m_Images));
        // Each name tests one rule: the _old file carries the identifier but has a fourth part,
        // the run of threes has only 11 digits, and the text file has a good identifier but the
        // wrong extension.
        const QStringList names{
            "MornvaleImage_111111111111_Tile1.png", "MornvaleImage_111111111111_Tile2.png",
            "MornvaleImage_222222222222_Tile1.png", "MornvaleImage_111111111111_Tile1_old.png",
            "MornvaleImage_33333333333_Tile1.png",  "plotlog.txt",
            "MornvaleImage_444444444444_Tile1.txt", "site.png",
        };
        for (const QString &name : names)
            QVERIFY(writeTestFile(m_Images + "/" + name));

        // All PNG files are listed in name order, whether or not they are tiles.
        QCOMPARE(Data_AutoCadImageExportObject::listImageFolderFilenames(),
                 QList<QString>({"MornvaleImage_111111111111_Tile1.png", "MornvaleImage_111111111111_Tile1_old.png",
                                 "MornvaleImage_111111111111_Tile2.png", "MornvaleImage_222222222222_Tile1.png",
                                 "MornvaleImage_33333333333_Tile1.png", "site.png"}));
        QList<QString> inUse = Data_AutoCadImageExportObject::listImageIDsInUse();
        // Sorted so that the comparison does not depend on the order in which identifiers are
        // returned.
        std::sort(inUse.begin(), inUse.end());
        // The first identifier occurs in two tile files but is listed once.
        QCOMPARE(inUse, QList<QString>({"111111111111", "222222222222"}));
        // The _old file is left out, since a tile name has to match to its end and not just at its
        // start.
        QCOMPARE(record.listImageFilenames(), QList<QString>({"MornvaleImage_111111111111_Tile1.png",
                                                              "MornvaleImage_111111111111_Tile2.png"}));

        // Deleting one record's tiles leaves the other's and every other file.
        record.deleteImageFiles();
        QVERIFY(!QFile::exists(m_Images + "/MornvaleImage_111111111111_Tile1.png"));
        QVERIFY(!QFile::exists(m_Images + "/MornvaleImage_111111111111_Tile2.png"));
        QVERIFY(QFile::exists(m_Images + "/MornvaleImage_222222222222_Tile1.png"));
        QVERIFY(QFile::exists(m_Images + "/MornvaleImage_111111111111_Tile1_old.png"));
        QVERIFY(QFile::exists(m_Images + "/plotlog.txt"));
    }

    // A stored identifier that is not a 12-digit token names no file: nothing listed or deleted,
    // although files carrying it exist.
    void storedIdThatIsNoTokenNamesNoFile_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QString();
        QTest::newRow("11 digits") << "12345678901";
        QTest::newRow("13 digits") << "1234567890123";
        QTest::newRow("letters") << "abc";
        // Placed in a name filter, this would match the tiles of every record.
        QTest::newRow("wildcard") << "*";
        // Placed in a path, this would lead out of the images folder.
        QTest::newRow("path") << "../x";
    }

    void storedIdThatIsNoTokenNamesNoFile()
    {
        QFETCH(QString, id);
        QVERIFY(QDir().mkpath(m_Images));
        const QString name = "MornvaleImage_" + id + "_Tile1.png";
        // An identifier with a slash turns the name into a path through a folder that does not
        // exist, so for that row the file is not expected to be written.
        QVERIFY(writeTestFile(m_Images + "/" + name) || id.contains('/'));
        Data_AutoCadImageExportObject record;
        record.m_ImageID = id;
        // The name is built from the record's own identifier and would match by plain comparison,
        // so the identifier's form has to be checked as well.
        QVERIFY(!record.isTileFileName(name));
        QVERIFY(record.listImageFilenames().isEmpty());
        record.deleteImageFiles();
        // Only names that could be written can be checked for having survived the deletion.
        if (!id.contains('/'))
            QVERIFY(QFile::exists(m_Images + "/" + name));
    }

    void drawingFilename_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("filename");
        QTest::newRow("slashes") << "C:/Plans/Site plan.dwg"
                                 << "Site plan.dwg";
        // Only a forward slash separates folders here, so a path without one comes back whole.
        QTest::newRow("backslashes only") << "C:\\Plans\\Site.dwg"
                                          << "C:\\Plans\\Site.dwg";
        QTest::newRow("bare name") << "Site.dwg"
                                   << "Site.dwg";
        // The cut is made after the last forward slash, so the backslash before it does not
        // matter.
        QTest::newRow("mixed") << "C:\\Plans/Site.dwg"
                               << "Site.dwg";
    }

    void drawingFilename()
    {
        QFETCH(QString, path);
        QFETCH(QString, filename);
        Data_AutoCadImageExportObject record;
        record.m_AutoCadDrawingFilepath = path;
        QCOMPARE(record.autoCadDrawingFilename(), filename);
    }

    // Two columns and one row: 2 + 19 + 19 + 2 = 42 lines; the drawing stands unquoted, each
    // tile quoted, blanks and all, with backslashes.
    void plotScriptInWindowsForm()
    {
        Data_AutoCadImageExportObject record;
        record.m_ImageID = QStringLiteral("123456789012");
        // 160 * 20 = 3200 pixels make two columns of 1600, and 60 * 20 = 1200 pixels make one row.
        record.m_Resolution = 20.0;
        record.m_MinWidth = 160.0;
        record.m_MinHeight = 60.0;
        record.m_TopLeftCoordinateX = 1000.0;
        record.m_TopLeftCoordinateY = 2060.0;
        int widthPixels = 0, heightPixels = 0;
        const auto tiles = record.listImageTiles(QStringLiteral("C:/Project files/Mornvale Images"), widthPixels,
                                                 heightPixels);
        QCOMPARE(tiles.size(), 2);
        // Both the drawing path and the tile paths pass through the conversion, so forward slashes
        // go in and none come out.
        const QString script = Data_AutoCadImageExportObject::plotScriptText(QStringLiteral("C:/Plans/Site plan.dwg"),
                                                                             tiles, windowsSeparators);
        // Each plot window is given by its lower left and upper right corner: the first tile runs
        // from 1000,2000 to 1080,2060, and the second starts where the first ends.
        const QString expected =
            QStringLiteral("open\nC:\\Plans\\Site plan.dwg\n") +
            plotLines("1000,2000", "1080,2060",
                      "C:\\Project files\\Mornvale Images\\MornvaleImage_123456789012_Tile1.png") +
            plotLines("1080,2000", "1160,2060",
                      "C:\\Project files\\Mornvale Images\\MornvaleImage_123456789012_Tile2.png") +
            QStringLiteral("_.close\nquit\n");
        QCOMPARE(script, expected);
        QCOMPARE(script.count(QLatin1Char('\n')), 42);

        // No tiles: the console only opens and closes the drawing.
        QCOMPARE(Data_AutoCadImageExportObject::plotScriptText(QStringLiteral("C:/Site.dwg"), {}, windowsSeparators),
                 QStringLiteral("open\nC:\\Site.dwg\n_.close\nquit\n"));
    }

    // Corners keep up to 20 significant digits of the double: 0.1 is 0.1000000000000000055511...
    // and 0.1 + 1600 / 3 is 533.43333333333339396631... in binary.
    void plotScriptCornerDigits()
    {
        Data_AutoCadImageExportObject::ImageTile tile;
        tile.m_FilePath = QStringLiteral("/p/t.png");
        tile.m_Left = 0.1;
        tile.m_Right = 0.1 + 1600.0 / 3.0;
        tile.m_Bottom = -2.5;
        // 1e21 has 22 digits before the decimal point, more than the 20 kept, so it is written
        // with an exponent.
        tile.m_Top = 1e21;
        const QString script =
            Data_AutoCadImageExportObject::plotScriptText(QStringLiteral("/d.dwg"), {tile}, windowsSeparators);
        const QStringList lines = script.split(QLatin1Char('\n'));
        // Two opening lines and eight fixed plot lines take indexes 0 to 9, so the corners are at
        // 10 and 11. Trailing zeros are not written, as -2.5 shows.
        QCOMPARE(lines.at(10), QStringLiteral("0.10000000000000000555,-2.5"));
        QCOMPARE(lines.at(11), QStringLiteral("533.43333333333339397,1e+21"));
    }

    void plotScriptRefusesLineBreaksAndQuotes_data()
    {
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<bool>("scriptable");
        QTest::newRow("plain, blanks") << "/a b/site.dwg"
                                       << "/a b/t.png" << true;
        // The drawing path stands unquoted on its own line, so a quote in it ends nothing.
        QTest::newRow("quote in the drawing") << "/a\"b/site.dwg"
                                              << "/t.png" << true;
        // The script is read line by line, so the text after the break would be taken as the next
        // input, here starting with quit.
        QTest::newRow("LF in the drawing") << "/a\nquit/site.dwg"
                                           << "/t.png" << false;
        QTest::newRow("CR in the drawing") << "/a\r/site.dwg"
                                           << "/t.png" << false;
        // The tile path is enclosed in quotes, and one inside it would end the path early.
        QTest::newRow("quote in a tile") << "/site.dwg"
                                         << "/a\"b/t.png" << false;
        QTest::newRow("LF in a tile") << "/site.dwg"
                                      << "/a\n/t.png" << false;
        QTest::newRow("CR in a tile") << "/site.dwg"
                                      << "/a\r/t.png" << false;
    }

    void plotScriptRefusesLineBreaksAndQuotes()
    {
        QFETCH(QString, drawing);
        QFETCH(QString, tile);
        QFETCH(bool, scriptable);
        // The first tile is acceptable, so a bad second one is noticed only if the check goes
        // through the whole list.
        Data_AutoCadImageExportObject::ImageTile first;
        first.m_FilePath = QStringLiteral("/ok.png");
        Data_AutoCadImageExportObject::ImageTile second;
        second.m_FilePath = tile;
        QCOMPARE(Data_AutoCadImageExportObject::isPlotScriptable(drawing, {first, second}), scriptable);
    }

    void randomIdentifiersAreTwelveDigitsAndVary()
    {
        QSet<QString> ids;
        for (int i = 0; i < 20; ++i) {
            Data_AutoCadImageExportObject record;
            record.generateImageID();
            QVERIFY(Data_AutoCadImageExportObject::isValidImageID(record.m_ImageID));
            ids.insert(record.m_ImageID);
        }
        // Random draws may repeat, so the test asks only that the 20 identifiers are not all the
        // same.
        QVERIFY(ids.size() > 1);
    }

    // The first candidate is taken by tiles in the folder: the next free draw wins. A source that
    // only ever yields taken or broken candidates still ends, with a free identifier.
    void generatedIdentifierAvoidsTakenOnes()
    {
        QVERIFY(QDir().mkpath(m_Images));
        QVERIFY(writeTestFile(m_Images + "/MornvaleImage_000000000001_Tile1.png"));
        QVERIFY(writeTestFile(m_Images + "/MornvaleImage_000000000002_Tile3.png"));
        // Another project's record in the same folder counts as well.
        QVERIFY(writeTestFile(m_Images + "/MornvaleImage_000000000003_Tile1.png"));

        // The first three draws are taken and the fourth is free. The list holds no fifth, so the
        // generator must stop at the first free one.
        QStringList draws{"000000000001", "000000000002", "000000000001", "000000000004"};
        Data_AutoCadImageExportObject::setImageIDSource([&draws]() { return draws.takeFirst(); });
        Data_AutoCadImageExportObject record;
        record.generateImageID();
        QCOMPARE(record.m_ImageID, QStringLiteral("000000000004"));

        int calls = 0;
        // This source alternates between a taken identifier and text that is none, so no number of
        // draws can succeed.
        Data_AutoCadImageExportObject::setImageIDSource([&calls]() {
            ++calls;
            return calls % 2 ? QStringLiteral("000000000001") : QStringLiteral("not an id");
        });
        Data_AutoCadImageExportObject stuck;
        stuck.generateImageID();
        // With 1, 2 and 3 in use by files, 4 is the lowest free number. The earlier record also
        // holds 4, but it has no tile files, and only files in the folder make an identifier
        // taken.
        QCOMPARE(stuck.m_ImageID, QStringLiteral("000000000004"));
        // The number of draws has to be bounded, so that a source without usable values cannot
        // keep the generator going forever.
        QVERIFY(calls < 100000);
    }
};

MORNVALE_TEST(tst_Data_AutoCadImageExportObject);
#include "tst_Data_AutoCadImageExportObject.moc"
