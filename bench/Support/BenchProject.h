#pragma once

class Data_Catalog_Conduit_Pipe;
class Data_Catalog_Node_ManholeAndCatchbasin;
class Data_Scenario;

// The project the design benchmarks draw into: a new open project with one current scenario, one
// layer, the default rainfall and the default metric storm sewer catalog, and, when asked for, the
// default circular manhole catalog.
class BenchProject
{
public:
    static Data_Scenario *createMetricDesign(Data_Catalog_Conduit_Pipe **pipes,
                                             Data_Catalog_Node_ManholeAndCatchbasin **manholes = nullptr);
};
