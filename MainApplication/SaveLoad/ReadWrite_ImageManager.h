#pragma once

class Data_AutoCadImageExportObject;
class Data_ImageManager;

namespace SaveLoadManager::ReadWrite {

// The images with their component records, then the AutoCAD image export objects; a template
// carries neither. Reading files each declared object in the manager's lists.
class ImageManager
{
public:
    static bool exec(Data_ImageManager *manager);
    static bool v0(Data_ImageManager *manager);
    static bool v11(Data_ImageManager *manager);
};

class AutoCadImageExportObject
{
public:
    static bool exec(Data_AutoCadImageExportObject *object);
    static bool v11(Data_AutoCadImageExportObject *object);
};

} // namespace SaveLoadManager::ReadWrite
