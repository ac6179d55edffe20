#include "SaveLoad/ReadWrite_Component.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/Reference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>

#include <array>

namespace {

struct ComponentKindEntry
{
    SaveLoadManager::ReadWrite::Component::KindSection section = nullptr;
    int firstMinorVersion = 0;
};

constexpr int k_ComponentTypeCount = ComponentType::ConduitLabel + 1;

std::array<ComponentKindEntry, k_ComponentTypeCount> &componentKindSections()
{
    CALL_TRACE_GUARD();
    static std::array<ComponentKindEntry, k_ComponentTypeCount> sections;
    return sections;
}

} // namespace

bool SaveLoadManager::ReadWrite::Component::exec(Data_Component *component)
{
    CALL_TRACE_GUARD();
    const quint16 type = component->componentType();
    if (s_BufferLogger.isEnabled())
        s_BufferLogger.addLabel(QStringLiteral(" [") + QString::number(s_ComponentCount) +
                                    QStringLiteral("] ") + typeName(type),
                                __LINE__);
    ++s_ComponentCount;

    const quint64 ownID = quint64(reinterpret_cast<quintptr>(component));
    if (isWriting()) {
        Buffer::bufferAdd_quint64(__LINE__, "component", component);
        Buffer::bufferAdd_QString(__LINE__, "component->m_Name", component->name());
        // Every component carries a layer: one without is written on the current layer.
        Data_Layer *layer = component->layer();
        if (!Reference::strict<Data_Layer>(__LINE__, "component->m_Layer", &layer, "Layer does not exist.",
                                           s_Project ? s_Project->layerManager()->currentLayer() : nullptr))
            return Section::fail(__LINE__);
        s_PointerRecordList.setProcessed(ownID);
    } else {
        quint64 oldID = 0;
        Buffer::bufferTake_quint64(__LINE__, "oldID", &oldID);
        if (!Buffer::streamOk())
            return Section::fail(__LINE__);
        if (!s_PointerRecordList.contains(oldID)) {
            qDebug().noquote() << QStringLiteral("Component does not exist.");
            return Section::fail(__LINE__);
        }
        if (s_PointerRecordList.getNewPointer(oldID) != static_cast<void *>(component)) {
            qDebug().noquote() << QStringLiteral("Component/ID mismatch.");
            return Section::fail(__LINE__);
        }
        s_PointerRecordList.setProcessed(oldID);
        QString name;
        Buffer::bufferTake_QString(__LINE__, "component->m_Name", &name);
        component->setName(name);
        Data_Layer *layer = nullptr;
        if (!Reference::strict<Data_Layer>(__LINE__, "component->m_Layer", &layer, "Layer does not exist.",
                                           nullptr, "oldLayerPointer"))
            return Section::fail(__LINE__);
        component->setLayer(layer);
    }
    if (!Buffer::streamOk())
        return Section::fail(__LINE__);

    const ComponentKindEntry kind =
        type < k_ComponentTypeCount ? componentKindSections()[type] : ComponentKindEntry();
    if (!kind.section) {
        qDebug().noquote() << QStringLiteral("ERROR: Cannot save/load component type:") << typeName(type);
        return Section::fail(__LINE__);
    }
    // A file older than the kind's section carries the header alone.
    if (isReading() && s_FileVersion_Minor < kind.firstMinorVersion)
        return true;
    if (!kind.section(component))
        return Section::fail(__LINE__);
    return true;
}

void SaveLoadManager::ReadWrite::Component::setKindSection(quint16 componentType, KindSection section,
                                                           int firstMinorVersion)
{
    CALL_TRACE_GUARD();
    if (componentType < k_ComponentTypeCount)
        componentKindSections()[componentType] = {section, firstMinorVersion};
}

bool SaveLoadManager::ReadWrite::Component::hasKindSection(quint16 componentType)
{
    CALL_TRACE_GUARD();
    return componentType < k_ComponentTypeCount && componentKindSections()[componentType].section;
}

void SaveLoadManager::ReadWrite::Component::resetKindSections()
{
    CALL_TRACE_GUARD();
    componentKindSections().fill(ComponentKindEntry());
}

QString SaveLoadManager::ReadWrite::Component::typeName(quint16 componentType)
{
    CALL_TRACE_GUARD();
    static const char *const names[k_ComponentTypeCount] = {
        "INVALID", "Catchment", "Conduit", "ControlDevice", "FlowGage",  "FlowInput",
        "Image",   "Link",      "Node",    "StorageArea",   "NodeLabel", "ConduitLabel"};
    return QLatin1String(componentType < k_ComponentTypeCount ? names[componentType] : names[0]);
}
