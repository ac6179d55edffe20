/*
 * Writes or reads the record of one component: a header common to every kind, then the section
 * that belongs to its type. The type is asked of the existing object, so a read needs the
 * component to be created and declared in s_PointerRecordList beforehand. The header's ID is
 * checked against that list before name and layer are set. A table indexed by type code picks the
 * section and gives the minor version from which files hold it; setKindSection can replace an
 * entry, and resetKindSections restores the program's own table.
 */
#include "SaveLoad/ReadWrite_Component.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ReadWrite_Component_Catchment.h"
#include "SaveLoad/ReadWrite_Component_Conduit.h"
#include "SaveLoad/ReadWrite_Component_ConduitLabel.h"
#include "SaveLoad/ReadWrite_Component_ControlDevice.h"
#include "SaveLoad/ReadWrite_Component_FlowInput.h"
#include "SaveLoad/ReadWrite_Component_Image.h"
#include "SaveLoad/ReadWrite_Component_Link.h"
#include "SaveLoad/ReadWrite_Component_Node.h"
#include "SaveLoad/ReadWrite_Component_NodeLabel.h"
#include "SaveLoad/ReadWrite_Component_StorageArea.h"
#include "SaveLoad/Reference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>

#include <array>

namespace {

// A null section marks a type that cannot be saved or loaded; exec refuses it.
struct ComponentKindEntry
{
    SaveLoadManager::ReadWrite::Component::KindSection section = nullptr;
    int firstMinorVersion = 0;
};

// Sizes both the section table and the name table, so ConduitLabel has to remain the highest type
// code.
constexpr int k_ComponentTypeCount = ComponentType::ConduitLabel + 1;

// The program's sections by type code, with the minor version that introduced each.
std::array<ComponentKindEntry, k_ComponentTypeCount> programComponentKindSections()
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager::ReadWrite;
    // Entries not assigned below, such as the one for code 0, keep their null section.
    std::array<ComponentKindEntry, k_ComponentTypeCount> sections;
    sections[ComponentType::Catchment] = {
        [](Data_Component *c) { return Component::Catchment::exec(c->toCatchment()); }, 0};
    sections[ComponentType::Conduit] = {
        [](Data_Component *c) { return Component::Conduit::exec(c->toConduit()); }, 0};
    sections[ComponentType::ControlDevice] = {
        [](Data_Component *c) { return Component::ControlDevice::exec(c->toControlDevice()); }, 0};
    sections[ComponentType::FlowInput] = {
        [](Data_Component *c) { return Component::FlowInput::exec(c->toFlowInput()); }, 3};
    sections[ComponentType::Image] = {[](Data_Component *c) { return Component::Image::exec(c->toImage()); },
                                      0};
    sections[ComponentType::Link] = {[](Data_Component *c) { return Component::Link::exec(c->toLink()); }, 0};
    sections[ComponentType::Node] = {[](Data_Component *c) { return Component::Node::exec(c->toNode()); }, 0};
    sections[ComponentType::StorageArea] = {
        [](Data_Component *c) { return Component::StorageArea::exec(c->toStorageArea()); }, 0};
    sections[ComponentType::NodeLabel] = {
        [](Data_Component *c) { return Component::NodeLabel::exec(c->toNodeLabel()); }, 12};
    sections[ComponentType::ConduitLabel] = {
        [](Data_Component *c) { return Component::ConduitLabel::exec(c->toConduitLabel()); }, 12};
    return sections;
}

// The table is built on first use and handed out by reference, so a replaced entry stays in force
// for later components until it is reset.
std::array<ComponentKindEntry, k_ComponentTypeCount> &componentKindSections()
{
    CALL_TRACE_GUARD();
    static std::array<ComponentKindEntry, k_ComponentTypeCount> sections = programComponentKindSections();
    return sections;
}

// The component named by a refused write, for as long as its record is in progress.
class SaveLoadComponentInProgress
{
public:
    // Keeps the previous pointer instead of assuming null, so that a record begun inside another
    // gives the outer component back when it ends.
    explicit SaveLoadComponentInProgress(const Data_Component *component)
        : m_Outer(SaveLoadManager::s_Component)
    {
        CALL_TRACE_GUARD();
        SaveLoadManager::s_Component = component;
    }
    // Runs on every way out of exec, including the failures, so s_Component does not go on
    // pointing at a finished component.
    ~SaveLoadComponentInProgress()
    {
        CALL_TRACE_GUARD();
        SaveLoadManager::s_Component = m_Outer;
    }
    SaveLoadComponentInProgress(const SaveLoadComponentInProgress &) = delete;
    SaveLoadComponentInProgress &operator=(const SaveLoadComponentInProgress &) = delete;

private:
    const Data_Component *m_Outer;
};

} // namespace

// On a read, the component must be the very object that the stream's next record belongs to; the
// ID test confirms this before anything is stored in it. A false result can leave the component
// partly filled.
bool SaveLoadManager::ReadWrite::Component::exec(Data_Component *component)
{
    CALL_TRACE_GUARD();
    const quint16 type = component->componentType();
    const SaveLoadComponentInProgress inProgress(component);
    if (s_BufferLogger.isEnabled())
        s_BufferLogger.addLabel(QStringLiteral(" [") + QString::number(s_ComponentCount) +
                                    QStringLiteral("] ") + typeName(type),
                                __LINE__);
    ++s_ComponentCount;

    // The component's own ID: the reader must find it declared as this very component.
    quint64 ownID = quint64(reinterpret_cast<quintptr>(component));
    // A write stores the component's present address. A read replaces ownID with the address from
    // the time of saving, which serves only as a key into s_PointerRecordList.
    Buffer::field_quint64(__LINE__, "component", &ownID, "oldID");
    if (!Buffer::streamOk())
        return Section::fail(__LINE__);
    if (isReading() && !s_PointerRecordList.contains(ownID)) {
        qDebug().noquote() << QStringLiteral("Component does not exist.");
        return Section::fail(__LINE__);
    }
    // A known ID is not enough: it may belong to another declared object, which would mean the
    // records and the components are out of step.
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

    // The bounds test comes before the indexing, and a code beyond the table gets a blank entry
    // that is refused below. With a first version of 12, a NodeLabel from a minor 11 file ends
    // after the header, while one from minor 12 goes on to its section.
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

// Replaces the entry for one type; a code outside the table is ignored without a message.
void SaveLoadManager::ReadWrite::Component::setKindSection(quint16 componentType, KindSection section,
                                                           int firstMinorVersion)
{
    CALL_TRACE_GUARD();
    if (componentType < k_ComponentTypeCount)
        componentKindSections()[componentType] = {section, firstMinorVersion};
}

void SaveLoadManager::ReadWrite::Component::resetKindSections()
{
    CALL_TRACE_GUARD();
    componentKindSections() = programComponentKindSections();
}

// The names are picked by position, so their order must match the type codes. A code beyond the
// table yields "INVALID", which lets exec name an unknown type in its messages.
QString SaveLoadManager::ReadWrite::Component::typeName(quint16 componentType)
{
    CALL_TRACE_GUARD();
    static const char *const names[k_ComponentTypeCount] = {
        "INVALID", "Catchment", "Conduit", "ControlDevice", "FlowGage",  "FlowInput",
        "Image",   "Link",      "Node",    "StorageArea",   "NodeLabel", "ConduitLabel"};
    return QLatin1String(componentType < k_ComponentTypeCount ? names[componentType] : names[0]);
}
