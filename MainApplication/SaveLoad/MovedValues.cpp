/*
 * Gives the upgrade globals their storage and their zero or null start; they are shared by the
 * whole process, and the FileOperation constructor resets only s_CatalogManagerToUpgrade among
 * them.
 */
#include "SaveLoad/MovedValues.h"

double SaveLoadManager::MovedValue_v5_ConduitLengthMaxFromLayerRulesToPipeCatalogRecord = 0.0;
double SaveLoadManager::MovedValue_v5_ConduitSlopeMaxFromLayerRulesToPipeCatalogRecord = 0.0;
double SaveLoadManager::MovedValue_v5_ConduitSlopeMinFromLayerRulesToPipeCatalogRecord = 0.0;
double SaveLoadManager::MovedValue_v5_ConduitCoverMinFromLayerRulesToPipeCatalogRecord = 0.0;
double SaveLoadManager::MovedValue_v6_MinNodeDropFromLayerRulesToNodeCatalogRecord = 0.0;
double SaveLoadManager::MovedValue_v6_MaxNodeDropFromLayerRulesToNodeCatalogRecord = 0.0;
Data_Catalog_Node_ManholeAndCatchbasin *SaveLoadManager::MovedValue_v13_ManholeCatalogFromLayer = nullptr;
Data_Catalog_Node_ManholeAndCatchbasin *SaveLoadManager::MovedValue_v13_CatchbasinCatalogFromLayer = nullptr;
Data_Catalog_Node_ManholeAndCatchbasin *SaveLoadManager::MovedValue_v13_DoubleCatchbasinCatalogFromLayer =
    nullptr;
Data_Catalog_Conduit_Pipe *SaveLoadManager::MovedValue_v13_PipeCatalogFromLayer = nullptr;
// Set back to null whenever a FileOperation starts, so a manager left over from a read that ended
// early isn't upgraded by the next one.
Data_CatalogManager *SaveLoadManager::s_CatalogManagerToUpgrade = nullptr;
