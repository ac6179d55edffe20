#pragma once

class Data_CatalogManager;
class Data_Catalog_Conduit_Pipe;
class Data_Catalog_Node_ManholeAndCatchbasin;

// Values that older files kept in the layer rules or the layer and that this version keeps in
// the catalogs and custom node types. Each layer read overwrites them (so after a read they hold
// the last layer's values) for the upgrades that move them to their new place.
namespace SaveLoadManager {

extern double MovedValue_v5_ConduitLengthMaxFromLayerRulesToPipeCatalogRecord;
extern double MovedValue_v5_ConduitSlopeMaxFromLayerRulesToPipeCatalogRecord;
extern double MovedValue_v5_ConduitSlopeMinFromLayerRulesToPipeCatalogRecord;
extern double MovedValue_v5_ConduitCoverMinFromLayerRulesToPipeCatalogRecord;
extern double MovedValue_v6_MinNodeDropFromLayerRulesToNodeCatalogRecord;
extern double MovedValue_v6_MaxNodeDropFromLayerRulesToNodeCatalogRecord;
extern Data_Catalog_Node_ManholeAndCatchbasin *MovedValue_v13_ManholeCatalogFromLayer;
extern Data_Catalog_Node_ManholeAndCatchbasin *MovedValue_v13_CatchbasinCatalogFromLayer;
extern Data_Catalog_Node_ManholeAndCatchbasin *MovedValue_v13_DoubleCatchbasinCatalogFromLayer;
extern Data_Catalog_Conduit_Pipe *MovedValue_v13_PipeCatalogFromLayer;

// The catalog manager of a project file older than minor 13 that is being read, set by its
// catalog section; the first layer's section builds the default custom node types in it once and
// clears it.
extern Data_CatalogManager *s_CatalogManagerToUpgrade;

} // namespace SaveLoadManager
