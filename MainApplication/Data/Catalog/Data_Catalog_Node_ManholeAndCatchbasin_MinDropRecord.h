#pragma once

// A row of the minimum-drop table: it covers the deflection angles from the previous row's end
// angle (0 for the first row) up to its own.
struct Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord
{
    double m_EndAngle = 0.0; // degrees of deflection; 0 straight through, 180 a full reversal
    double m_MinDrop = 0.0;  // m
};
