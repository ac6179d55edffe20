#pragma once

#include <QList>
#include <QString>

// One plot of an AutoCAD drawing into PNG tiles that the project shows as background images. The
// image manager owns it; the AutoCAD image dialog and the project file read and write the members.
class Data_AutoCadImageExportObject
{
public:
    Data_AutoCadImageExportObject();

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

    // Deletes this object's tile files from the project's images folder; a file that cannot be
    // removed stays silently.
    void deleteImageFiles() const;
    // Whether a file name is exactly one of this object's tile names.
    bool isTileFileName(const QString &fileName) const;
};
