#pragma once

#include "Support/NetworkGenerator.h"

class Data_Catalog_Conduit_Pipe;
class Data_Catalog_Node_ManholeAndCatchbasin;
class Data_Scenario;

// The project the design benchmarks draw into: a new open project with one current scenario, one
// layer, the default rainfall and the default metric storm sewer catalog, and, when asked for, the
// default circular manhole catalog; its one node type names both.
class BenchProject
{
public:
    static Data_Scenario *createMetricDesign(Data_Catalog_Conduit_Pipe **pipes,
                                             Data_Catalog_Node_ManholeAndCatchbasin **manholes = nullptr);

    // A network of the design benchmarks: dendritic, branching 3, 15 % laterals, catchments on 80 %
    // of the nodes, a control device and storage group per conduitsPerStorageGroup conduits (none
    // at 0), circular manholes and labels.
    struct DesignCase
    {
        const char *name;
        qint64 conduits;
        int outlets;
        // The share of new conduits that continue the newest run: long trunks near 1.
        double extendNewest;
        qint64 conduitsPerStorageGroup;
    };
    struct DesignNetwork
    {
        Data_Scenario *scenario = nullptr;
        NetworkGenerator::Summary network;
        NetworkGenerator::DesignSummary devices;
    };
    // The case's network drawn into a new project made as createMetricDesign makes it.
    static DesignNetwork createDesignNetwork(const DesignCase &designCase);
};
