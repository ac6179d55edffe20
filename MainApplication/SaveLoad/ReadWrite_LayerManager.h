#pragma once

class Data_Layer;
class Data_LayerManager;
class Data_LayerRules;

namespace SaveLoadManager::ReadWrite {

// The current layer, then every layer (made by the declarations, in their order) with its rules.
class LayerManager
{
public:
    static bool exec(Data_LayerManager *manager);
    static bool v0(Data_LayerManager *manager);
};

class Layer
{
public:
    static bool exec(Data_Layer *layer);
    static bool v0(Data_Layer *layer);
    // After the first layer of a file older than minor 13: the default custom node types.
    static void updateOlderFileVersionOnRead(Data_Layer *layer);
};

class LayerRules
{
public:
    static bool exec(Data_LayerRules *rules);
    static bool v0(Data_LayerRules *rules);
    static bool v9(Data_LayerRules *rules);
    static void updateOlderFileVersionOnRead(Data_LayerRules *rules);
};

} // namespace SaveLoadManager::ReadWrite
