#pragma once

#include "Maybe.h"

#include <QList>
#include <QString>

#include <functional>


// One plot of an AutoCAD drawing into PNG tiles that the project shows as background images. The
// image manager owns it; the AutoCAD image dialog and the project file read and write the members.
class Data_AutoCadImageExportObject
{
public:
    Data_AutoCadImageExportObject();

    // One tile of a plot: its file and its plot window in drawing units.
    struct ImageTile
    {
        QString m_FileName;
        QString m_FilePath;
        double m_Left = 0.0;
        double m_Bottom = 0.0;
        double m_Right = 0.0;
        double m_Top = 0.0;
    };

    // The tile-set identifier that every tile file name of this object carries.
    QString m_ImageID;
    // The drawing the images were plotted from.
    QString m_AutoCadDrawingFilepath;
    // Full paths of the tile images added to the project.
    QList<QString> m_ListImageFilepaths;
    // Set by whoever makes the object (the AutoCAD image dialog or the project file reader).
    quint16 m_DrawingUnits = 0;
    // Image pixels per drawing unit.
    double m_Resolution = 0.0;
    // The plotted window's top-left corner and extent in drawing units.
    double m_TopLeftCoordinateX = 0.0;
    double m_TopLeftCoordinateY = 0.0;
    double m_MinWidth = 0.0;
    double m_MinHeight = 0.0;
    // Of the images on the plan.
    double m_Opacity = 1.0;

    static constexpr int k_TileWidthPixels = 1600;
    static constexpr int k_TileHeightPixels = 1200;
    // Every tile becomes a picture of the plan, about 7.7 MB once loaded, and takes the console
    // seconds: 2000 tiles (62,000 pixels square, some 3 km at 20 pixels a metre) already hold about
    // 15 GB and hours of plotting. An area past it wants a coarser resolution, and the tile list and
    // script of a larger one would only exhaust memory.
    static constexpr int k_MaxTileCount = 2000;

    // The drawing's file name: the text behind the last "/", or the whole path without one.
    QString autoCadDrawingFilename() const;
    // The tile grid of the plot rectangle; a pixel size beyond the int range gives an empty grid.
    void imageTileDimensions(int &columns, int &rows, int &tileWidthPixels, int &tileHeightPixels,
                             double &tileWidthUnits, double &tileHeightUnits) const;
    // The tiles in plot order (rows from the top, columns from the left), or an empty list after
    // the message "Invalid width or height." or, past k_MaxTileCount tiles, a message that names
    // the limit.
    QList<ImageTile> listImageTiles(const QString &imagesFolder, int &tileWidthPixels,
                                                int &tileHeightPixels) const;
    // The 12-digit identifier a file name of three "_"-separated parts carries in its middle.
    static Maybe<QString> imageIDFromFilename(const QString &fileName);
    // "<project folder>/Mornvale Images", or empty for a project without a file.
    static QString imagesFolder();
    // The names of the "*.png" entries of the images folder.
    static QList<QString> listImageFolderFilenames();
    // Every identifier a PNG entry of the images folder carries, once.
    static QList<QString> listImageIDsInUse();
    // This object's tile files in the images folder (regular files named by isTileFileName).
    QList<QString> listImageFilenames() const;
    // Gives this object an identifier that no PNG file of the images folder carries.
    void generateImageID();
    // Where generateImageID draws its candidates; an empty function restores the random source.
    using ImageIDSource = std::function<QString()>;
    static void setImageIDSource(const ImageIDSource &source);
    // Whether a stored identifier may name files: exactly 12 decimal digits.
    static bool isValidImageID(const QString &imageID);
    // The length of one drawing unit in metres (1.0 for an unknown unit).
    static double drawingUnitLengthInMetres(quint16 drawingUnits);

    // The plot script: open the drawing, one window plot per tile, close and quit; every line ends
    // with a line feed. toNative turns a "/"-separated path into the console platform's form.
    using SeparatorConversion = std::function<QString(const QString &path)>;
    static QString plotScriptText(const QString &drawingPath, const QList<ImageTile> &tiles,
                                  const SeparatorConversion &toNative);
    // False when a path would end or inject a script line: a line break in the drawing's path
    // (which stands unquoted) or in a tile path, or a double quote in a tile path (which stands
    // in double quotes).
    static bool isPlotScriptable(const QString &drawingPath, const QList<ImageTile> &tiles);

    // Plots the drawing's rectangle to PNG tiles with the drawing console and makes every tile it
    // wrote an image of the project; the old images and tiles go first. A cancelled or stopped
    // plot leaves no image and no tile file of this object. A refusal before the run (no console,
    // no drawing, no tiles to plot or too many, a path the script cannot carry) changes nothing.
    void exportImagesFromAutoCad();

    // Deletes this object's tile files from the project's images folder; a file that cannot be
    // removed stays silently.
    void deleteImageFiles() const;
    // Whether a file name is exactly one of this object's tile names; none when the identifier is
    // not a 12-digit token.
    bool isTileFileName(const QString &fileName) const;
};
