/*
 * Saves and loads a conduit as a base section plus sections added at versions 5, 8, 9 and 12. The
 * sections pass values through the buffer in a fixed order and, when reading, store them on the
 * component. For an older file the upgrade step fills in what the later sections would have
 * brought, working from values v0 has already stored. Two static flags carry the former invert
 * locks from v0 to that step, since v0 does not put them on the component.
 */
#include "SaveLoad/ReadWrite_Component_Conduit.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Scenario.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

// Set by v0 and used by updateOlderFileVersionOnRead for the same conduit. Being static, they hold
// one conduit's locks at a time, so a record's upgrade step has to run before the next record's
// v0.
bool SaveLoadManager::ReadWrite::Component::Conduit::s_MovedValue_v8_FlagInvertUSLockedToLockedElevationUS =
    false;
bool SaveLoadManager::ReadWrite::Component::Conduit::s_MovedValue_v8_FlagInvertDSLockedToLockedElevationDS =
    false;

// The numbers are the minor versions at which the sections joined the format. A version 8 file
// holds v0, v5 and v8, and the upgrade step supplies the fields of v9 and v12.
bool SaveLoadManager::ReadWrite::Component::Conduit::exec(Data_Component_Conduit *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_Conduit>(__LINE__, component,
                                                 {{0, &v0}, {5, &v5}, {8, &v8}, {9, &v9}, {12, &v12}},
                                                 &updateOlderFileVersionOnRead);
}

// The order of the buffer calls is the file layout, so changing it breaks existing files. The
// setters wait until the references and the catalog index are accepted, but the two end nodes go
// straight into the component's members.
bool SaveLoadManager::ReadWrite::Component::Conduit::v0(Data_Component_Conduit *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONDUIT v0"), __LINE__);
    double invertUS = component->unlockedInvertUS();
    double invertDS = component->unlockedInvertDS();
    field_qreal(__LINE__, "conduit->m_UnlockedInvertUS", &invertUS);
    field_qreal(__LINE__, "conduit->m_UnlockedInvertDS", &invertDS);
    // Both end nodes are required, and the downstream one is tried only after the upstream one has
    // resolved.
    if (!ComponentReference::strict<Data_Component_Node>(__LINE__, "conduit->m_NodeUS", &component->m_NodeUS,
                                                         "US node does not exist.", "oldNodeUSPointer") ||
        !ComponentReference::strict<Data_Component_Node>(__LINE__, "conduit->m_NodeDS", &component->m_NodeDS,
                                                         "DS node does not exist.", "oldNodeDSPointer"))
        return false;
    Data_Catalog *catalog = component->catalog();
    // A conduit may have no pipe catalog (its node type names none): written as 0, read as none.
    if (!ComponentReference::catalogStrictOrNull(__LINE__, "conduit->m_Catalog", &catalog,
                                                 ReferenceTraits<Data_Catalog_Conduit_Pipe>::accept(),
                                                 "Catalog does not exist", "oldCatalogPointer"))
        return false;
    // The index travels as an unsigned 64-bit number and is cast back for the check and the
    // setter. An index of -1 would be stored as 18446744073709551615 and come back as -1, so the
    // check sees the signed value.
    quint64 catalogIndex = quint64(component->catalogIndex());
    field_quint64(__LINE__, "conduit->m_CatalogIndex", &catalogIndex, "catalogIndex");
    if (!FieldDomains::readAccepts(FieldDomains::Field::ConduitCatalogIndex, qint64(catalogIndex)))
        return false;
    // Files older than 8 hold two more flags at this spot. They must be taken here although they
    // are used later, or the slope lock below would be read from the wrong place. Writing skips
    // them, as v8 stores locked elevations instead.
    if (isReading() && s_FileVersion_Minor < 8) {
        bufferTake_bool(__LINE__, "MovedValue_v8_FlagInvertUSLockedToLockedElevationUS",
                        &s_MovedValue_v8_FlagInvertUSLockedToLockedElevationUS);
        bufferTake_bool(__LINE__, "MovedValue_v8_FlagInvertDSLockedToLockedElevationDS",
                        &s_MovedValue_v8_FlagInvertDSLockedToLockedElevationDS);
    }
    bool slopeLocked = component->flag_SlopeLocked();
    bool catalogLocked = component->flag_CatalogLocked();
    bool catalogIndexLocked = component->flag_CatalogIndexLocked();
    field_bool(__LINE__, "conduit->flag_SlopeLocked()", &slopeLocked);
    field_bool(__LINE__, "conduit->flag_CatalogLocked()", &catalogLocked);
    field_bool(__LINE__, "conduit->flag_CatalogIndexLocked()", &catalogIndexLocked);
    if (isReading()) {
        component->setInvertUS(invertUS);
        component->setInvertDS(invertDS);
        component->setCatalog(catalog);
        component->setCatalogIndex(qint64(catalogIndex));
        component->setFlag_SlopeLocked(slopeLocked);
        component->setFlag_CatalogLocked(catalogLocked);
        component->setFlag_CatalogIndexLocked(catalogIndexLocked);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::Component::Conduit::v5(Data_Component_Conduit *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONDUIT v5"), __LINE__);
    double targetSlope = component->targetSlope();
    field_qreal(__LINE__, "conduit->m_TargetSlope", &targetSlope);
    if (isReading())
        component->setTargetSlope(targetSlope);
    return true;
}

bool SaveLoadManager::ReadWrite::Component::Conduit::v8(Data_Component_Conduit *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONDUIT v8"), __LINE__);
    double elevationUS = component->lockedElevationUS();
    double elevationDS = component->lockedElevationDS();
    quint16 typeUS = component->lockedElevationTypeUS();
    quint16 typeDS = component->lockedElevationTypeDS();
    field_qreal(__LINE__, "conduit->m_LockedElevationUS", &elevationUS);
    field_qreal(__LINE__, "conduit->m_LockedElevationDS", &elevationDS);
    field_quint16(__LINE__, "(quint16)conduit->m_LockedElevationTypeUS", &typeUS, "lockedElevationTypeUS");
    field_quint16(__LINE__, "(quint16)conduit->m_LockedElevationTypeDS", &typeDS, "lockedElevationTypeDS");
    // Both codes are checked before the setters, so a refused code leaves the locked elevations
    // and their types as they were.
    if (!FieldDomains::readAccepts(FieldDomains::Field::ConduitLockedElevationTypeUS, typeUS) ||
        !FieldDomains::readAccepts(FieldDomains::Field::ConduitLockedElevationTypeDS, typeDS))
        return false;
    if (isReading()) {
        component->setLockedElevationUS(elevationUS);
        component->setLockedElevationDS(elevationDS);
        component->setLockedElevationTypeUS(typeUS);
        component->setLockedElevationTypeDS(typeDS);
    }
    return true;
}

// The cover values are stored whether or not their locks are on, so a value survives a save while
// its lock is off.
bool SaveLoadManager::ReadWrite::Component::Conduit::v9(Data_Component_Conduit *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONDUIT v9"), __LINE__);
    bool coverUSLocked = component->flag_MinCoverUSLocked();
    bool coverDSLocked = component->flag_MinCoverDSLocked();
    double coverUS = component->lockedMinCoverUS();
    double coverDS = component->lockedMinCoverDS();
    field_bool(__LINE__, "conduit->flag_MinCoverUSLocked()", &coverUSLocked);
    field_bool(__LINE__, "conduit->flag_MinCoverDSLocked()", &coverDSLocked);
    field_qreal(__LINE__, "conduit->m_LockedMinCoverUS", &coverUS);
    field_qreal(__LINE__, "conduit->m_LockedMinCoverDS", &coverDS);
    if (isReading()) {
        component->setFlag_MinCoverUSLocked(coverUSLocked);
        component->setFlag_MinCoverDSLocked(coverDSLocked);
        component->setLockedMinCoverUS(coverUS);
        component->setLockedMinCoverDS(coverDS);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::Component::Conduit::v12(Data_Component_Conduit *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" CONDUIT v12"), __LINE__);
    // A conduit made without a label keeps none.
    return ComponentReference::strictOrNull<Data_Component_ConduitLabel>(
        __LINE__, "conduit->m_ConduitLabel", &component->m_ConduitLabel, "Conduit Label does not exist.",
        "oldConduitLabelPointer");
}

// Gives defaults to the fields the file is too old to hold. The tests are separate, not chained: a
// version 4 file passes through all four blocks, a version 8 file through the last two. It must
// run after v0, whose inverts and former lock flags the second block uses.
void SaveLoadManager::ReadWrite::Component::Conduit::updateOlderFileVersionOnRead(
    Data_Component_Conduit *component)
{
    CALL_TRACE_GUARD();
    const int minor = s_FileVersion_Minor;
    if (minor < 5)
        component->setTargetSlope(0.0);
    if (minor < 8) {
        // A former invert lock becomes a locked elevation of type invert at the unlocked invert.
        const bool lockedUS = s_MovedValue_v8_FlagInvertUSLockedToLockedElevationUS;
        const bool lockedDS = s_MovedValue_v8_FlagInvertDSLockedToLockedElevationDS;
        // With the upstream lock set and an unlocked invert of 101.5, the type becomes Invert and
        // the locked elevation 101.5. Without the lock they become None and 0.0.
        component->setLockedElevationTypeUS(lockedUS ? LockedElevationTypes::Invert
                                                     : LockedElevationTypes::None);
        component->setLockedElevationUS(lockedUS ? component->unlockedInvertUS() : 0.0);
        component->setLockedElevationTypeDS(lockedDS ? LockedElevationTypes::Invert
                                                     : LockedElevationTypes::None);
        component->setLockedElevationDS(lockedDS ? component->unlockedInvertDS() : 0.0);
    }
    if (minor < 9) {
        component->setFlag_MinCoverUSLocked(false);
        component->setFlag_MinCoverDSLocked(false);
        component->setLockedMinCoverUS(0.0);
        component->setLockedMinCoverDS(0.0);
    }
    // Without a current scenario no label is made, and the conduit's label pointer is left alone.
    if (minor < 12 && s_Scenario) {
        auto *label = new Data_Component_ConduitLabel();
        label->setPositionType(ConduitLabelPositionTypes::Automatic);
        label->setRelativePosition(QPointF(0.0, 0.0));
        label->setLayer(component->layer());
        // Label and conduit point at each other, so both pointers are set here. In newer files the
        // two records each bring their own side.
        label->m_ConduitComponent = component;
        component->m_ConduitLabel = label;
        s_Scenario->addComponent(label);
    }
}
