/*
 * Saves and loads the current-layer reference, then for each layer its names and design rules,
 * through nested sections for manager, layer and rules. Older files held further values among
 * these fields: catalog references in the layer, and conduit and node limits in the rules. These
 * are taken at their old places, to keep later reads aligned, and parked in shared MovedValue
 * variables. After the first layer of such a file, the parked catalogs are used to bring the
 * catalog manager up to date.
 */
#include "SaveLoad/ReadWrite_LayerManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_LayerRules.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/MovedValues.h"
#include "SaveLoad/OlderFileUpgrades.h"
#include "SaveLoad/Reference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::LayerManager::exec(Data_LayerManager *manager)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_LayerManager>(__LINE__, manager, {{0, &v0}});
}

bool SaveLoadManager::ReadWrite::LayerManager::v0(Data_LayerManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("LAYER MANAGER v0"), __LINE__);
    // A local copy carries the reference, so the manager's current layer changes only on reading
    // and only once the reference is resolved. On an empty list, value(0) gives null instead of
    // reaching out of range.
    Data_Layer *current = manager->m_CurrentLayer;
    if (!Reference::strict<Data_Layer>(__LINE__, "m_CurrentLayer", &current, "Current layer does not exist.",
                                       manager->m_ListLayers.value(0), "oldCurrentLayerPointer"))
        return false;
    if (isReading())
        manager->m_CurrentLayer = current;
    // No count is stored here and no layer is created, so on reading the list must already hold
    // the file's layers, in file order. With three records in the file and two layers in the list,
    // the third record would be left for whatever is read next.
    for (Data_Layer *layer : std::as_const(manager->m_ListLayers))
        if (!Layer::exec(layer))
            return Section::fail(__LINE__);
    return true;
}

bool SaveLoadManager::ReadWrite::Layer::exec(Data_Layer *layer)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Layer>(__LINE__, layer, {{0, &v0}}, &updateOlderFileVersionOnRead);
}

bool SaveLoadManager::ReadWrite::Layer::v0(Data_Layer *layer)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("LAYER v0"), __LINE__);
    field_QString(__LINE__, "m_NameFull", &layer->m_NameFull);
    field_QString(__LINE__, "m_NameShort", &layer->m_NameShort);
    // Older files kept the layer's catalogs here; they now belong to the custom node types.
    if (isReading() && s_FileVersion_Minor <= 12) {
        // The order is manhole, catchbasin, double catchbasin, pipe. Every layer of such a file
        // has the four references, so they are read each time, and a later layer overwrites what
        // an earlier one parked.
        if (!Reference::strict<Data_Catalog_Node_ManholeAndCatchbasin>(
                __LINE__, "oldPtr", &MovedValue_v13_ManholeCatalogFromLayer, "Catalog does not exist.") ||
            !Reference::strict<Data_Catalog_Node_ManholeAndCatchbasin>(
                __LINE__, "oldPtr", &MovedValue_v13_CatchbasinCatalogFromLayer, "Catalog does not exist.") ||
            !Reference::strict<Data_Catalog_Node_ManholeAndCatchbasin>(
                __LINE__, "oldPtr", &MovedValue_v13_DoubleCatchbasinCatalogFromLayer,
                "Catalog does not exist.") ||
            !Reference::strict<Data_Catalog_Conduit_Pipe>(
                __LINE__, "oldPtr", &MovedValue_v13_PipeCatalogFromLayer, "Catalog does not exist."))
            return false;
    }
    if (!LayerRules::exec(&layer->m_Rules))
        return Section::fail(__LINE__);
    return true;
}

// Runs after v0 has read the layer, which is when the parked catalog references are filled. The
// layer itself needs no change, hence the unnamed parameter.
void SaveLoadManager::ReadWrite::Layer::updateOlderFileVersionOnRead(Data_Layer *)
{
    CALL_TRACE_GUARD();
    // Once per file, after its first layer: the catalog section left the manager, and the layer
    // named the catalogs of the former node types.
    if (s_FileVersion_Minor <= 12 && s_CatalogManagerToUpgrade) {
        updateOlderFileVersionOnRead_CustomNodeTypes(s_CatalogManagerToUpgrade);
        // Clearing the pointer is what limits the upgrade to one run; the layers that follow find
        // it null and skip it.
        s_CatalogManagerToUpgrade = nullptr;
    }
}

bool SaveLoadManager::ReadWrite::LayerRules::exec(Data_LayerRules *rules)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_LayerRules>(__LINE__, rules, {{0, &v0}, {9, &v9}},
                                          &updateOlderFileVersionOnRead);
}

bool SaveLoadManager::ReadWrite::LayerRules::v0(Data_LayerRules *rules)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("LAYER RULES v0"), __LINE__);
    field_bool(__LINE__, "m_Option_AutomateDesign", &rules->m_Option_AutomateDesign);
    field_bool(__LINE__, "m_Option_HighlightIssues", &rules->m_Option_HighlightIssues);
    // Worked out once because the old limits lie on both sides of the two fields that remain. A
    // file of minor version 4 has nine doubles here: three limits, flow ratio and velocity, cover
    // and an unused value, then two node drops. Version 5 has four, and version 6 on has two.
    const bool keptConduitLimits = isReading() && s_FileVersion_Minor <= 4;
    if (keptConduitLimits) {
        bufferTake_qreal(__LINE__, "MovedValue_v5_ConduitLengthMaxFromLayerRulesToPipeCatalogRecord",
                         &MovedValue_v5_ConduitLengthMaxFromLayerRulesToPipeCatalogRecord);
        bufferTake_qreal(__LINE__, "MovedValue_v5_ConduitSlopeMaxFromLayerRulesToPipeCatalogRecord",
                         &MovedValue_v5_ConduitSlopeMaxFromLayerRulesToPipeCatalogRecord);
        bufferTake_qreal(__LINE__, "MovedValue_v5_ConduitSlopeMinFromLayerRulesToPipeCatalogRecord",
                         &MovedValue_v5_ConduitSlopeMinFromLayerRulesToPipeCatalogRecord);
    }
    field_qreal(__LINE__, "m_Conduit_FlowRatioMax", &rules->m_Conduit_FlowRatioMax);
    field_qreal(__LINE__, "m_Conduit_VelocityMax", &rules->m_Conduit_VelocityMax);
    if (keptConduitLimits) {
        bufferTake_qreal(__LINE__, "MovedValue_v5_ConduitCoverMinFromLayerRulesToPipeCatalogRecord",
                         &MovedValue_v5_ConduitCoverMinFromLayerRulesToPipeCatalogRecord);
        // This value has no place in the present data, but its 8 bytes must be consumed or the
        // node drops would be read from the wrong position.
        double throwawayValue = 0.0;
        bufferTake_qreal(__LINE__, "throwawayValue", &throwawayValue);
    }
    // A separate test with its own limit, since the node drops stayed in the rules one version
    // longer than the conduit limits.
    if (isReading() && s_FileVersion_Minor <= 5) {
        bufferTake_qreal(__LINE__, "MovedValue_v6_MinNodeDropFromLayerRulesToNodeCatalogRecord",
                         &MovedValue_v6_MinNodeDropFromLayerRulesToNodeCatalogRecord);
        bufferTake_qreal(__LINE__, "MovedValue_v6_MaxNodeDropFromLayerRulesToNodeCatalogRecord",
                         &MovedValue_v6_MaxNodeDropFromLayerRulesToNodeCatalogRecord);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::LayerRules::v9(Data_LayerRules *rules)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("LAYER RULES v9"), __LINE__);
    // These two options exist in files from minor version 9 on; for earlier ones the upgrade step
    // sets them.
    field_bool(__LINE__, "m_Option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops",
               &rules->m_Option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops);
    field_bool(__LINE__, "m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign",
               &rules->m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign);
    return true;
}

void SaveLoadManager::ReadWrite::LayerRules::updateOlderFileVersionOnRead(Data_LayerRules *rules)
{
    CALL_TRACE_GUARD();
    // Designs of older files keep the behaviour they were made with.
    if (s_FileVersion_Minor <= 8) {
        // Both options are set to true, whatever the rules object held before. The limit of 8
        // pairs with part v9, so values read from a file are not overwritten.
        rules->m_Option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops = true;
        rules->m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign = true;
    }
}
