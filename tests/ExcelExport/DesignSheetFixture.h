#pragma once

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Data_CatalogManager.h"
#include "Results/ResultsFixture.h"

#include <QString>

// A small storm sewer with every kind of block the design sheet has: two branches joining at MH3
// (one of them in a catalog whose nominal sizes are texts), two catchments entering one node, a
// rectangular pipe, a flow input, and a lateral conduit joining the outlet pipe:
//
//   K1 > MH1 -P1-> MH3 <-P2- MH2 < K2        K3, K4 > MH3 -P3 (box)-> MH4 < F
//   MH4 -P4-> OUT, with lateral node L on P4 that PL drains into from MH5 < K5.
//
// The catalogs belong to the project, as the pipe-size tables are listed from it.
class DesignSheetFixture : public ResultsFixture
{
public:
    DesignSheetFixture() : net(scenario)
    {
        metricPipes = new Data_Catalog_Conduit_Pipe;
        metricPipes->m_Name = QStringLiteral("Concrete \"A\" pipes");
        metricPipes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
        metricPipes->addRecord(0, QStringLiteral("450mm"), QStringLiteral("450"), 0.45, 0.0, 0.05, false,
                               120.0, 0.005, 0.05, 1.2);
        metricPipes->addRecord(0, QStringLiteral("600mm"), QStringLiteral("600"), 0.6, 0.0, 0.06, false,
                               120.0, 0.005, 0.05, 1.2);
        textPipes = new Data_Catalog_Conduit_Pipe;
        textPipes->m_Name = QStringLiteral("PVC");
        textPipes->m_ListMaterials.append({QStringLiteral("PVC"), QStringLiteral("PVC"), 0.011});
        textPipes->addRecord(0, QStringLiteral("15in"), QStringLiteral("15\" PVC"), 0.381, 0.0, 0.02, false,
                             120.0, 0.005, 0.05, 1.2);
        boxes = new Data_Catalog_Conduit_Pipe;
        boxes->m_Name = QStringLiteral("Boxes");
        boxes->m_Geometry = CatalogGeometry::Rectangular;
        boxes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
        boxes->addRecord(0, QStringLiteral("1200x900"), QStringLiteral("1200x900"), 1.2, 0.9, 0.2, false,
                         120.0, 0.005, 0.05, 1.2);
        // The project lists the text catalog first: its table comes first on the data sheet.
        project->catalogManager()->m_ListCatalogs_Conduit_Pipe = {textPipes, metricPipes, boxes};

        auto *mh1 = net.node("MH1", {0, 100});
        auto *mh2 = net.node("MH2", {0, -100});
        auto *mh3 = net.node("MH3", {100, 0});
        auto *mh4 = net.node("MH4", {200, 0});
        auto *out = net.node("OUT", {300, 0});
        auto *mh5 = net.node("MH5", {250, 80});
        p1 = sized(net.conduit("P1", mh1, mh3), metricPipes, 0, 103.0, 102.0);
        p2 = sized(net.conduit("P2", mh2, mh3), textPipes, 0, 103.2, 102.1);
        p3 = sized(net.conduit("P3", mh3, mh4), boxes, 0, 101.9, 101.4);
        p4 = sized(net.conduit("P4", mh4, out), metricPipes, 1, 101.3, 100.1);
        auto *lateral = net.lateralNode("L", p4, {250, 0});
        pl = sized(net.conduit("PL", mh5, lateral), metricPipes, 0, 102.0, 101.5);
        k1 = catchment(net, "K1", 1.2, 0.55, 12.0, mh1);
        catchment(net, "K2", 0.8, 0.7, 9.0, mh2);
        catchment(net, "K3", 0.5, 0.45, 15.0, mh3);
        catchment(net, "K4", 2.0, 0.35, 11.0, mh3);
        catchment(net, "K5", 0.6, 0.6, 10.0, mh5);
        Data_Component_FlowInput *input = net.flowInput("F");
        input->setFlow(0.035);
        net.link(input, mh4);
    }

    Data_Component_Conduit *sized(Data_Component_Conduit *conduit, Data_Catalog_Conduit_Pipe *catalog,
                                  qint64 index, double invertUS, double invertDS)
    {
        conduit->setCatalog(catalog);
        conduit->setCatalogIndex(index);
        conduit->setInvertUS(invertUS);
        conduit->setInvertDS(invertDS);
        return conduit;
    }

    NetworkFixture net;
    Data_Catalog_Conduit_Pipe *metricPipes = nullptr;
    Data_Catalog_Conduit_Pipe *textPipes = nullptr;
    Data_Catalog_Conduit_Pipe *boxes = nullptr;
    Data_Component_Conduit *p1 = nullptr;
    Data_Component_Conduit *p2 = nullptr;
    Data_Component_Conduit *p3 = nullptr;
    Data_Component_Conduit *p4 = nullptr;
    Data_Component_Conduit *pl = nullptr;
    Data_Component_Catchment *k1 = nullptr;
};
