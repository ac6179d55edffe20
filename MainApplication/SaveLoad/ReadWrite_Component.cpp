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

    // The component's own ID: the reader must find it declared as this very component.
    quint64 ownID = quint64(reinterpret_cast<quintptr>(component));
    Buffer::field_quint64(__LINE__, "component", &ownID, "oldID");
    if (!Buffer::streamOk())
        return Section::fail(__LINE__);
    if (isReading() && !s_PointerRecordList.contains(ownID)) {
        qDebug().noquote() << QStringLiteral("Component does not exist.");
        return Section::fail(__LINE__);
    }
    if (isReading() && s_PointerRecordList.getNewPointer(ownID) != static_cast<void *>(component)) {
        qDebug().noquote() << QStringLiteral("Component/ID mismatch.");
        return Section::fail(__LINE__);
    }
    s_PointerRecordList.setProcessed(ownID);

    QString name = component->name();
    Buffer::field_QString(__LINE__, "component->m_Name", &name);
    // Every component carries a layer: one without is written on the current one.
    Data_Layer *layer = component->layer();
    if (!Reference::strict<Data_Layer>(__LINE__, "component->m_Layer", &layer, "Layer does not exist.",
                                       s_Project ? s_Project->layerManager()->currentLayer() : nullptr,
                                       "oldLayerPointer"))
        return Section::fail(__LINE__);
    if (isReading()) {
        component->setName(name);
        component->setLayer(layer);
    }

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
