#pragma once

#include <QString>

// A pipe material of a catalog; records refer to it by its index.
struct Data_Catalog_Conduit_Pipe_Material
{
    QString m_MaterialNameFull;
    QString m_MaterialNameShort; // shown in the plan and the labels
    double m_Roughness = 0.0;    // Manning's n
};
