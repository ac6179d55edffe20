#pragma once

class Data_ScenarioManager;

namespace SaveLoadManager::ReadWrite {

// Which scenario is current, then every scenario's section in list order (a template: the first
// one only). Reading sets the current scenario in the manager's member alone; the file operation
// makes it current once the whole file is read.
class ScenarioManager
{
public:
    static bool exec(Data_ScenarioManager *manager);
    static bool v0(Data_ScenarioManager *manager);
};

} // namespace SaveLoadManager::ReadWrite
