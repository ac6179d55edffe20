#pragma once

#include <QList>

class Data_Component_Image;
class Data_AutoCadImageExportObject;

// The project's background images, which scenarios only show, and its AutoCAD image export
// objects. The image dialogs and the project file reader write the lists directly.
class Data_ImageManager
{
public:
    Data_ImageManager();
    ~Data_ImageManager();
    Data_ImageManager(const Data_ImageManager &) = delete;
    Data_ImageManager &operator=(const Data_ImageManager &) = delete;

    // Owned.
    QList<Data_Component_Image *> m_ListImages;
    QList<Data_AutoCadImageExportObject *> m_ListAutoCadImageExportObjects;
    // Removed since the last save; their tile files go when the project is next saved.
    QList<Data_AutoCadImageExportObject *> m_ListAutoCadImageExportObjectsToDelete;
};
