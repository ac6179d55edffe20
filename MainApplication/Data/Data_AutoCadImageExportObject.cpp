/*
 * Plots a rectangle of an AutoCAD drawing as a grid of PNG tiles and places them in the project as
 * images. exportImagesFromAutoCad() leads: listImageTiles() lays out the grid, isPlotScriptable()
 * and plotScriptText() turn it into console input, a viewer form receives the program and the
 * script, and the tiles found on disk afterwards become project images. The image ID is part of
 * each tile name, and deletion finds an object's files by it alone, so the ID has to be set before
 * an export, as generateImageID() does.
 */
#include "Data_AutoCadImageExportObject.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Exports/Export_ConvertDXFtoDWG.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Form_AutoCadImageExportViewer.h"
#include "GUI/GuiManager.h"
#include "General/Rounding.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString k_AutoCadTilePrefix = QStringLiteral("MornvaleImage_");
const QString k_AutoCadTileInfix = QStringLiteral("_Tile");
const QString k_AutoCadTileSuffix = QStringLiteral(".png");
constexpr qsizetype k_ImageIDLength = 12;
// Ten to the power of k_ImageIDLength: the two must change together, or drawn numbers would no
// longer fill exactly the length that isValidImageID() demands.
constexpr qint64 k_ImageIDCount = 1000000000000LL;
// Random draws before the search falls back to counting up from the last draw.
constexpr int k_MaxImageIDDraws = 1000;

// Shared by all export objects. While it is empty, identifiers come from the random generator;
// once set, it replaces the random draw but not the checks in generateImageID().
Data_AutoCadImageExportObject::ImageIDSource s_ImageIDSource;

// An empty text passes, so both callers check the length themselves. The range test admits ASCII
// digits only, where QChar::isDigit() would also accept those of other scripts.
bool isAutoCadDecimalToken(QStringView text)
{
    CALL_TRACE_GUARD();
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Pads with zeros on the left: 42 becomes 000000000042. A longer number would not be cut, so
// callers keep the value below k_ImageIDCount.
QString formatAutoCadImageID(qint64 value)
{
    CALL_TRACE_GUARD();
    return QStringLiteral("%1").arg(value, int(k_ImageIDLength), 10, QLatin1Char('0'));
}

QString drawAutoCadImageID()
{
    CALL_TRACE_GUARD();
    if (s_ImageIDSource)
        return s_ImageIDSource();
    return formatAutoCadImageID(QRandomGenerator::global()->bounded(k_ImageIDCount));
}

// A whole pixel count of an extent, or 0 when it does not fit the int range (nothing to plot).
int autoCadPixelCount(double extent, double resolution)
{
    CALL_TRACE_GUARD();
    const double pixels = extent * resolution;
    // The half added before the comparison leaves room for rounding to the nearest integer, so the
    // conversion cannot pass INT_MAX. Infinity and NaN end here too. Small negative extents get
    // through and are refused later, when the column and row counts are checked.
    if (!std::isfinite(pixels) || pixels + 0.5 >= double(INT_MAX) || pixels <= -double(INT_MAX))
        return 0;
    return Round::floatToNearestInt(pixels);
}

} // namespace

Data_AutoCadImageExportObject::Data_AutoCadImageExportObject()
{
    CALL_TRACE_GUARD();
}

// "MornvaleImage_" + ID + "_Tile" + a tile number from 1 without leading zeros + ".png", nothing
// more: a name that merely contains the ID may be another object's tile or the user's own file.
bool Data_AutoCadImageExportObject::isTileFileName(const QString &fileName) const
{
    CALL_TRACE_GUARD();
    // Without a valid ID no name matches, so an object that has none yet owns no files.
    if (!isValidImageID(m_ImageID))
        return false;
    const QString head = k_AutoCadTilePrefix + m_ImageID + k_AutoCadTileInfix;
    if (!fileName.startsWith(head) || !fileName.endsWith(k_AutoCadTileSuffix))
        return false;
    const qsizetype digitsLength = fileName.size() - head.size() - k_AutoCadTileSuffix.size();
    // A name with nothing between the infix and the suffix stops here, since front() below needs
    // at least one character.
    if (digitsLength < 1)
        return false;
    const QStringView digits = QStringView(fileName).mid(head.size(), digitsLength);
    if (digits.front() == QLatin1Char('0'))
        return false;
    return isAutoCadDecimalToken(digits);
}

bool Data_AutoCadImageExportObject::isValidImageID(const QString &imageID)
{
    CALL_TRACE_GUARD();
    return imageID.size() == k_ImageIDLength && isAutoCadDecimalToken(imageID);
}

// Without a slash lastIndexOf() gives -1, so mid(0) returns the whole string. Only forward slashes
// separate folders here.
QString Data_AutoCadImageExportObject::autoCadDrawingFilename() const
{
    CALL_TRACE_GUARD();
    return m_AutoCadDrawingFilepath.mid(m_AutoCadDrawingFilepath.lastIndexOf(QLatin1Char('/')) + 1);
}

// The factor turns drawing coordinates into project metres: with code 0, a tile edge at 5000 lies
// at 5.0. An unknown code is treated as metres.
double Data_AutoCadImageExportObject::drawingUnitLengthInMetres(quint16 drawingUnits)
{
    CALL_TRACE_GUARD();
    switch (drawingUnits) {
    case 0:
        return 0.001;
    case 1:
        return 1.0;
    case 2:
        return 0.0254;
    case 3:
        return 0.3048;
    case 4:
        return 0.9144;
    default:
        return 1.0;
    }
}

// Partial tiles are rounded up, so the grid may reach past the requested area to the right and
// below. If a tile were 1600 pixels wide, 400 units at 10 pixels per unit would be 4000 pixels or
// 2.5 tiles, hence 3 columns of 160 units each.
void Data_AutoCadImageExportObject::imageTileDimensions(int &columns, int &rows, int &tileWidthPixels,
                                                        int &tileHeightPixels, double &tileWidthUnits,
                                                        double &tileHeightUnits) const
{
    CALL_TRACE_GUARD();
    tileWidthPixels = k_TileWidthPixels;
    tileHeightPixels = k_TileHeightPixels;
    const int pixelWidth = autoCadPixelCount(m_MinWidth, m_Resolution);
    const int pixelHeight = autoCadPixelCount(m_MinHeight, m_Resolution);
    columns = Round::floatUpToInt(double(pixelWidth) / tileWidthPixels);
    rows = Round::floatUpToInt(double(pixelHeight) / tileHeightPixels);
    // A resolution of zero makes these sizes infinite, but it also makes the counts zero, so
    // callers have to check the counts before using the sizes.
    tileWidthUnits = tileWidthPixels / m_Resolution;
    tileHeightUnits = tileHeightPixels / m_Resolution;
}

QList<Data_AutoCadImageExportObject::ImageTile>
Data_AutoCadImageExportObject::listImageTiles(const QString &imagesFolder, int &tileWidthPixels,
                                              int &tileHeightPixels) const
{
    CALL_TRACE_GUARD();
    int columns = 0;
    int rows = 0;
    double tileWidth = 0.0;
    double tileHeight = 0.0;
    imageTileDimensions(columns, rows, tileWidthPixels, tileHeightPixels, tileWidth, tileHeight);
    // Both refusals tell the user and return an empty list, so a caller can stop without a message
    // of its own.
    if (columns <= 0 || rows <= 0) {
        PopUpMessageManager::popup(QStringLiteral("Mornvale"), QStringLiteral("Invalid width or height."),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        return {};
    }
    // Multiplied in 64 bits, because two large int counts could overflow before the limit is
    // tested.
    const qint64 count = qint64(columns) * rows;
    if (count > k_MaxTileCount) {
        PopUpMessageManager::popup(
            QStringLiteral("Mornvale"),
            QStringLiteral("The area would need %1 image tiles; at most %2 can be plotted. "
                           "Lower the resolution or plot a smaller area.")
                .arg(count)
                .arg(k_MaxTileCount),
            PopUpMessageManager::Critical, __FILE__, __LINE__);
        return {};
    }

    const QString prefix = k_AutoCadTilePrefix + m_ImageID + k_AutoCadTileInfix;
    QList<ImageTile> tiles;
    tiles.reserve(count);
    // Tiles are numbered row by row from the top left, with Y falling from row to row and
    // neighbours sharing an edge. With the corner at (100, 500), tiles of 160 by 120 units and 3
    // columns, tile 1 covers X 100 to 260 and Y 380 to 500, and tile 4 lies directly below it at Y
    // 260 to 380.
    int number = 1;
    for (int row = 1; row <= rows; ++row) {
        const double top = m_TopLeftCoordinateY - (row - 1) * tileHeight;
        for (int column = 1; column <= columns; ++column) {
            ImageTile tile;
            tile.m_Left = (column - 1) * tileWidth + m_TopLeftCoordinateX;
            tile.m_Bottom = top - tileHeight;
            tile.m_Right = tile.m_Left + tileWidth;
            tile.m_Top = top;
            // The name must keep the form that isTileFileName() accepts, a number from 1 without
            // leading zeros; otherwise deleteImageFiles() would leave the tile behind.
            tile.m_FileName = prefix + QString::number(number) + k_AutoCadTileSuffix;
            tile.m_FilePath = imagesFolder + QLatin1Char('/') + tile.m_FileName;
            tiles.append(tile);
            ++number;
        }
    }
    return tiles;
}

// A tile name has exactly two underscores, so the ID is the middle of three parts. The outer parts
// are not compared: "a_000000000042_b.png" also yields 000000000042.
Maybe<QString> Data_AutoCadImageExportObject::imageIDFromFilename(const QString &fileName)
{
    CALL_TRACE_GUARD();
    const QStringList parts = fileName.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() != 3 || !isValidImageID(parts.at(1)))
        return {};
    return parts.at(1);
}

// An empty result means that the project has no folder yet. Callers test for it before appending a
// name, as the path would otherwise start at the root.
QString Data_AutoCadImageExportObject::imagesFolder()
{
    CALL_TRACE_GUARD();
    const QString projectFolder = ProgramManager::activeProjectDirectory();
    if (projectFolder.isEmpty())
        return {};
    return projectFolder + QStringLiteral("/Mornvale Images");
}

QList<QString> Data_AutoCadImageExportObject::listImageFolderFilenames()
{
    CALL_TRACE_GUARD();
    const QString folder = imagesFolder();
    if (folder.isEmpty())
        return {};
    // Directories, hidden entries and system entries are asked for as well, so that anything
    // occupying a tile name is seen. A folder that does not exist gives an empty list.
    return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::AllEntries | QDir::System | QDir::Hidden
                                                                 | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Every PNG entry counts, whatever its kind: an identifier that merely looks taken stays unused.
QList<QString> Data_AutoCadImageExportObject::listImageIDsInUse()
{
    CALL_TRACE_GUARD();
    // The tiles of one plot share an ID, so the set keeps it from being listed once per tile,
    // while the list preserves name order.
    QList<QString> ids;
    QSet<QString> seen;
    for (const QString &name : listImageFolderFilenames()) {
        Maybe<QString> id = imageIDFromFilename(name);
        if (id.hasValue() && !seen.contains(id.value())) {
            seen.insert(id.value());
            ids.append(id.value());
        }
    }
    return ids;
}

// Passing an empty function brings the random draws back.
void Data_AutoCadImageExportObject::setImageIDSource(const ImageIDSource &source)
{
    CALL_TRACE_GUARD();
    s_ImageIDSource = source;
}

// Random draws, each different from the ones before; should they all be taken, counting up from
// the last one finds a free identifier, as the folder cannot hold every one of them.
void Data_AutoCadImageExportObject::generateImageID()
{
    CALL_TRACE_GUARD();
    // The folder is read once, before the search. A new ID also cuts the object off from tiles
    // written under the old one, so those have to be deleted before the ID changes.
    const QList<QString> inUse = listImageIDsInUse();
    const QSet<QString> taken(inUse.begin(), inUse.end());
    QSet<QString> drawn;
    QString candidate;
    for (int draw = 0; draw < k_MaxImageIDDraws; ++draw) {
        candidate = drawAutoCadImageID();
        // The check matters for a replaced source, which may return text of any form or repeat
        // itself; such a draw still uses up one of the attempts.
        if (!isValidImageID(candidate) || drawn.contains(candidate))
            continue;
        if (!taken.contains(candidate)) {
            m_ImageID = candidate;
            return;
        }
        drawn.insert(candidate);
    }
    // A last draw that is not a valid ID cannot be counted from, so the search then starts after
    // 0. A source that keeps returning 000000000005, with 5 and 6 taken, ends at 000000000007.
    qint64 value = isValidImageID(candidate) ? candidate.toLongLong() : 0;
    for (;;) {
        // The remainder wraps 999999999999 round to 0, which keeps the number within twelve
        // digits.
        value = (value + 1) % k_ImageIDCount;
        candidate = formatAutoCadImageID(value);
        if (!taken.contains(candidate)) {
            m_ImageID = candidate;
            return;
        }
    }
}

QList<QString> Data_AutoCadImageExportObject::listImageFilenames() const
{
    CALL_TRACE_GUARD();
    const QString folder = imagesFolder();
    if (folder.isEmpty() || !isValidImageID(m_ImageID))
        return {};
    // A linked folder is refused as a whole, because its files lie somewhere else; isJunction()
    // covers the Windows junctions.
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || folderInfo.isSymLink() || folderInfo.isJunction())
        return {};

    QList<QString> names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                                             QDir::Name);
    for (const QFileInfo &entry : entries) {
        // The name test decides ownership: tiles of other export objects, the plot log and the
        // user's own pictures in the same folder are passed over.
        if (entry.isFile() && !entry.isSymLink() && !entry.isJunction() && isTileFileName(entry.fileName()))
            names.append(entry.fileName());
    }
    return names;
}

bool Data_AutoCadImageExportObject::isPlotScriptable(const QString &drawingPath, const QList<ImageTile> &tiles)
{
    CALL_TRACE_GUARD();
    // The script holds one answer per line, so a line break inside a path would split it and shift
    // all answers after it.
    const auto breaksLine = [](const QString &path) {
        return path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n'));
    };
    if (breaksLine(drawingPath))
        return false;
    // Image paths are written between double quotes, which a quote within the path would end
    // early. The drawing path is written without quotes, so it is tested for line breaks only.
    return std::none_of(tiles.begin(), tiles.end(), [&breaksLine](const ImageTile &tile) {
        return breaksLine(tile.m_FilePath) || tile.m_FilePath.contains(QLatin1Char('"'));
    });
}

QString Data_AutoCadImageExportObject::plotScriptText(const QString &drawingPath, const QList<ImageTile> &tiles,
                                                      const SeparatorConversion &toNative)
{
    CALL_TRACE_GUARD();
    // Twenty significant digits keep the full precision of a double, so the shared edges of
    // neighbouring tiles stay equal in the text. QString::number() writes a decimal point in every
    // locale, which leaves the comma free to separate X from Y.
    const auto corner = [](double x, double y) {
        return QString::number(x, 'g', 20) + QLatin1Char(',') + QString::number(y, 'g', 20);
    };
    QStringList lines{QStringLiteral("open"), toNative(drawingPath)};
    for (const ImageTile &tile : tiles) {
        // Each string answers one prompt of the plot command, so their number and order must match
        // the prompts. QString() gives a blank line that counts as an answer too. A tile takes 19
        // lines; with the two lines before and the two after, a script for 2 tiles has 42.
        lines << QStringLiteral("_.-plot") << QStringLiteral("Y") << QStringLiteral("Model")
              << QStringLiteral("PublishToWeb PNG.pc3") << QStringLiteral("XGA Hi-Res (1600.00 x 1200.00 Pixels)")
              << QStringLiteral("Landscape") << QStringLiteral("N") << QStringLiteral("Window")
              << corner(tile.m_Left, tile.m_Bottom) << corner(tile.m_Right, tile.m_Top) << QStringLiteral("Fit")
              << QStringLiteral("Center") << QStringLiteral("Y") << QStringLiteral("Grayscale.ctb")
              << QStringLiteral("Y") << QString() << QLatin1Char('"') + toNative(tile.m_FilePath) + QLatin1Char('"')
              << QStringLiteral("N") << QStringLiteral("Y");
    }
    lines << QStringLiteral("_.close") << QStringLiteral("quit");
    // The final line break is needed so that "quit" is entered as well.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void Data_AutoCadImageExportObject::exportImagesFromAutoCad()
{
    CALL_TRACE_GUARD();
    const QString folder = imagesFolder();
    if (folder.isEmpty())
        return;
    // mkdir() creates only the last level, which is enough because the folder lies directly in the
    // project directory.
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);

    const QString consoleFolder = Export_ConvertDXFtoDWG::findAutoCadCoreConsoleExeDirectory();
    if (consoleFolder.isEmpty()) {
        PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                                   QStringLiteral("Could not launch accoreconsole.exe to export AutoCAD image"),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        return;
    }
    if (!QFileInfo::exists(m_AutoCadDrawingFilepath)) {
        PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                                   QStringLiteral("The following AutoCAD file could not be found:\n\n") +
                                       m_AutoCadDrawingFilepath,
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        return;
    }

    // Checked before anything is removed: no tiles to plot (the list said why) or a path the
    // script cannot carry changes nothing.
    int tileWidthPixels = 0;
    int tileHeightPixels = 0;
    const QList<ImageTile> tiles = listImageTiles(folder, tileWidthPixels, tileHeightPixels);
    if (tiles.isEmpty())
        return;
    if (!isPlotScriptable(m_AutoCadDrawingFilepath, tiles)) {
        PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                                   QStringLiteral("A path that holds a line break (or, for the images, a "
                                                  "double quote) cannot be plotted:\n\n") +
                                       m_AutoCadDrawingFilepath + QLatin1Char('\n') + folder,
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        return;
    }

    Data_ImageManager *imageManager = ProgramManager::activeProject()->imageManager();
    // The project lets go of its images before their files are deleted, so no image is left
    // pointing at a removed file.
    for (Data_Component_Image *image : imageManager->listImagesOfAutoCadImageExportObject(this))
        imageManager->removeImageFromProject(image);
    m_ListImageFilepaths.clear();
    // The old tiles must be gone before plotting: the existence test after the run would otherwise
    // take a leftover for a newly plotted tile.
    deleteImageFiles();

    const auto toNative = [](const QString &path) { return QDir::toNativeSeparators(path); };
    const QByteArray script = plotScriptText(m_AutoCadDrawingFilepath, tiles, toNative).toLocal8Bit();
    const QString program = consoleFolder + QLatin1Char('/') + QString::fromLatin1(Export_ConvertDXFtoDWG::k_ConsoleProgramName);
    // The viewer gets the address of this flag, so the flag must outlive it; it is read only after
    // the viewer has been deleted.
    bool cancelled = false;
    auto *viewer = new Form_AutoCadImageExportViewer(program, script, folder + QStringLiteral("/plotlog.txt"),
                                                     quint32(tiles.size()), toNative(m_AutoCadDrawingFilepath),
                                                     &cancelled);
    viewer->show();
    DialogSeam::exec(viewer);
    delete viewer;

    // Cancelling removes the tiles plotted so far. The earlier images are already gone by then, so
    // the object ends up without any.
    if (cancelled) {
        deleteImageFiles();
    } else {
        const double unitLength = drawingUnitLengthInMetres(m_DrawingUnits);
        bool tileMissing = false;
        for (const ImageTile &tile : tiles) {
            // A missing tile does not stop the others: those found are added, and one warning at
            // the end covers all that failed.
            if (!QFileInfo::exists(tile.m_FilePath)) {
                tileMissing = true;
                continue;
            }
            m_ListImageFilepaths.append(tile.m_FilePath);
            Data_Component_Image *image =
                imageManager->addImageToProject(tile.m_FilePath, ImageAddedMethodCodes::PlottedFromAutoCad);
            // The tile's lower left corner is the image position, converted to metres. The scale
            // is metres per pixel: at 0.001 metres per unit and 2 pixels per unit it is 0.0005.
            image->setPosition(QPointF(unitLength * tile.m_Left, unitLength * tile.m_Bottom));
            image->setRotation(0.0);
            image->setScale(unitLength / m_Resolution);
            image->setOpacity(m_Opacity);
        }
        if (tileMissing)
            PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                                       QStringLiteral("Error: there was a problem exporting the images from AutoCAD"),
                                       PopUpMessageManager::Warning, __FILE__, __LINE__);
    }
    // Also done after a cancelled run, as the old images have left the project by then.
    SaveLoadManager::autosave();
    GuiManager::refresh();
}

// Only regular files directly inside "<project folder>/Mornvale Images" are touched, and nothing
// when the project has no folder yet or the images folder is a link: a tile path must never lead
// out of the project.
void Data_AutoCadImageExportObject::deleteImageFiles() const
{
    CALL_TRACE_GUARD();
    // The folder may be empty here, but then listImageFilenames() is empty too and no path is
    // built from it.
    const QString folder = imagesFolder();
    for (const QString &name : listImageFilenames())
        QFile::remove(folder + QLatin1Char('/') + name);
}
