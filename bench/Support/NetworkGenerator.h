#pragma once

#include <QtGlobal>

class Data_Catalog_Conduit_Pipe;
class Data_CatalogManager;
class Data_Scenario;

// Draws dendritic storm sewer networks of any size into a scenario, for the benchmarks: trees of
// conduits growing upstream from their outlets, with lateral connections on main conduits and
// catchments linked to the nodes. The same options and seed always give the same network.
class NetworkGenerator
{
public:
    struct Options
    {
        // Every conduit, lateral conduits included.
        qint64 conduits = 1000;
        // Trees, each draining to its own outlet node; more are started when depth and branching
        // leave no node that can take another conduit.
        int outlets = 1;
        // Most conduits between an outlet and any node upstream of it; 0 leaves depth unbounded.
        int maxDepth = 0;
        // Most conduits entering one node.
        int branching = 3;
        // Chance that the next conduit continues the newest run instead of branching off a node
        // chosen at random: higher values give longer trunks and deeper networks.
        double extendNewest = 0.5;
        // Share of the conduits that are lateral conduits joining a main conduit at a lateral node.
        double lateralShare = 0.1;
        // Chance that a node other than an outlet or lateral node has a catchment linked to it.
        double catchmentShare = 0.8;
        // Least distance in metres between a new node and every node drawn before it, with no new
        // conduit crossing one drawn before: the plan spreads as a town's network does instead of
        // folding over itself. A node that finds no such place takes no more conduits. 0 places
        // nodes anywhere, as the networks drawn before this option did.
        double nodeSpacing = 0.0;
        quint32 seed = 1;
        // The project's catalogs: every node has the first custom node type (index 0), and a
        // manhole type "MH" without catalogs is made when there is none, so that a saved network
        // reads back. Without them the project must provide that type itself.
        Data_CatalogManager *catalogs = nullptr;
    };

    struct Summary
    {
        qint64 nodes = 0;
        qint64 conduits = 0;
        qint64 lateralConduits = 0;
        qint64 catchments = 0;
        qint64 outlets = 0;
        int depth = 0;
    };

    struct DesignOptions
    {
        // Every conduit gets a size of this catalog, chosen at random among its records.
        Data_Catalog_Conduit_Pipe *pipes = nullptr;
        double slope = 0.01;
        // About this many conduits drain into each control device (an orifice linked to the node
        // above a main conduit and controlling it), so every conduit lies in a storage group and
        // groups feed each other down the network. 0 places no devices.
        qint64 conduitsPerStorageGroup = 100;
        quint32 seed = 7;
    };

    struct DesignSummary
    {
        qint64 controlDevices = 0;
    };

    // The scenario owns what is drawn.
    // The subdivision network the benchmarks share: an outlet per 2,000 conduits, long trunks,
    // 15 % laterals and catchments on most nodes.
    static Options subdivision(qint64 conduits);
    static Summary generate(Data_Scenario *scenario, const Options &options);
    // Gives a generated network what the results need: pipe sizes and inverts falling toward the
    // outlets at the slope, node inverts and tops, catchment areas, coefficients and times, and
    // control devices. Draws from a generator of its own, so the network itself is unchanged.
    static DesignSummary addDesignData(Data_Scenario *scenario, const DesignOptions &options);
    // Gives every node and conduit without a label its plan label on its owner's layer, as drawing
    // them does.
    static void addLabels(Data_Scenario *scenario);
};
