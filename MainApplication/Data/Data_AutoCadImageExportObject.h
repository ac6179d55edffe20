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
    // Full paths of the tile images added to the project.
    QList<QString> m_ListImageFilepaths;

    // Deletes this object's tile files from the project's images folder; a file that cannot be
    // removed stays silently.
    void deleteImageFiles() const;
    // Whether a file name is exactly one of this object's tile names.
    bool isTileFileName(const QString &fileName) const;
};
