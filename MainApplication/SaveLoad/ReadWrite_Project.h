#pragma once

class Data_Project;

namespace SaveLoadManager::ReadWrite {

// The project's sections in file order, on the project's managers: v0 begins with the scenario
// manager section; the other managers' sections follow it in this routine.
class Project
{
public:
    static bool exec(Data_Project *project);
    static bool v0(Data_Project *project);
};

} // namespace SaveLoadManager::ReadWrite
