#pragma once

class Data_Project;

namespace SaveLoadManager::ReadWrite {

// The project's sections in file order, on the project's managers: v0 the scenario manager, the
// catalogs, the images, the storms, the layers and the land uses; v4 the rating curves.
class Project
{
public:
    static bool exec(Data_Project *project);
    static bool v0(Data_Project *project);
    static bool v4(Data_Project *project);
};

} // namespace SaveLoadManager::ReadWrite
