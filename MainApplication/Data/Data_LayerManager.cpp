/*
 * Keeps the project's layers and the pointer to the current one, and deletes the listed layers
 * when it is destroyed.
 */
#include "Data/Data_LayerManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_Layer.h"

#include <QDebug>

Data_LayerManager::Data_LayerManager()
{
    CALL_TRACE_GUARD();
}

Data_LayerManager::~Data_LayerManager()
{
    CALL_TRACE_GUARD();
    qDeleteAll(m_ListLayers);
}

Data_Layer *Data_LayerManager::currentLayer() const
{
    CALL_TRACE_GUARD();
    return m_CurrentLayer;
}

QList<Data_Layer *> Data_LayerManager::listLayers() const
{
    CALL_TRACE_GUARD();
    return m_ListLayers;
}

void Data_LayerManager::setCurrentLayer(Data_Layer *layer)
{
    CALL_TRACE_GUARD();
    // The list is not consulted, so a layer set here without addLayer is not freed by the
    // destructor.
    m_CurrentLayer = layer;
}

void Data_LayerManager::addLayer(Data_Layer *layer)
{
    CALL_TRACE_GUARD();
    // Add a layer only once, since the destructor deletes every entry.
    m_ListLayers.append(layer);
    m_CurrentLayer = layer;
}

void Data_LayerManager::removeLayer()
{
    CALL_TRACE_GUARD();
    qDebug() << "TO DO: removing layers not yet supported";
}
