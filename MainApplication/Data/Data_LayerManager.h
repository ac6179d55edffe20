#pragma once

#include <QList>

class Data_Layer;

// The project's layers in the order they were added, and the current one. Owns the layers; the
// project file reader writes the members directly.
class Data_LayerManager
{
public:
    Data_LayerManager();
    ~Data_LayerManager();
    Data_LayerManager(const Data_LayerManager &) = delete;
    Data_LayerManager &operator=(const Data_LayerManager &) = delete;

    // Null until a layer is added.
    Data_Layer *currentLayer() const;
    QList<Data_Layer *> listLayers() const;
    // Stores the layer only; nothing is refreshed or told.
    void setCurrentLayer(Data_Layer *layer);
    // Takes ownership and makes the layer current.
    void addLayer(Data_Layer *layer);
    // Layers cannot be removed yet.
    void removeLayer();

    Data_Layer *m_CurrentLayer = nullptr;
    QList<Data_Layer *> m_ListLayers;
};
