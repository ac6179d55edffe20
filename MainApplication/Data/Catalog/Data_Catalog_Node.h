#pragma once

#include "Data/Catalog/Data_Catalog.h"

// Catalogs of node (structure) sizes.
class Data_Catalog_Node : public Data_Catalog
{
};
