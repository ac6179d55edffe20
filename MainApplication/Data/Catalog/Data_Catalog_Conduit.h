#pragma once

#include "Data/Catalog/Data_Catalog.h"

// Catalogs of conduit sizes.
class Data_Catalog_Conduit : public Data_Catalog
{
};
