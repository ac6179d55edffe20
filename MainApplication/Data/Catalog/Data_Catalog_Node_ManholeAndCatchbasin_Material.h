#pragma once

#include <QString>

// A structure material of a manhole/catchbasin catalog; records refer to it by its index.
struct Data_Catalog_Node_ManholeAndCatchbasin_Material
{
    QString m_MaterialNameFull;
    QString m_MaterialNameShort; // shown in the plan and the labels
};
