// Derived values of conduits and nodes, recomputed on every call, over a run of 10,000 conduits
// between manholes (alternately circular and rectangular), and the path queries along it.
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "SewerPath.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// Builds one straight run in memory, then times four groups of queries on it. Every result is
// added to a sum printed at the end, which keeps the compiler from dropping the calls.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = 1;
    const int count = 10000;

    Data_Catalog_Conduit_Pipe pipes;
    pipes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
    pipes.addRecord(0, QStringLiteral("300mm"), QString(), 0.3, 0.0, 0.05, false, 120.0, 0.005, 0.1, 1.2);
    Data_Catalog_Node_ManholeAndCatchbasin circular;
    circular.m_ListMaterials.append({QStringLiteral("Precast"), QStringLiteral("PC")});
    circular.addRecord(0, QStringLiteral("1200"), 1.2, 0.0, 0.127, 0.9, 0.0, 0.3);
    circular.m_ListMinDrops = {{45.0, 0.03}, {90.0, 0.06}};
    Data_Catalog_Node_ManholeAndCatchbasin rectangular;
    rectangular.m_Geometry = CatalogGeometry::Rectangular;
    rectangular.m_ListMaterials.append({QStringLiteral("Precast"), QStringLiteral("PC")});
    rectangular.addRecord(0, QStringLiteral("Box"), 2.0, 1.0, 0.2, 0.9, 0.9, 0.3);

    // Declared after the catalogs, so it is destroyed before them and its components never outlive
    // the catalogs they refer to.
    Data_Scenario scenario;
    QList<Data_Component_Conduit *> conduits;
    QList<Data_Component_Node *> nodes;
    // Places node i 40 further along and 0.4 lower than the one before, with a small sideways step
    // that repeats every seven nodes. Node 1 is rectangular, at (40, 3), with invert 199.6 and top
    // 202.6, so the depth stays 3 throughout.
    auto node = [&](int i) {
        auto *node = new Data_Component_Node;
        node->setPosition(QPointF(i * 40.0, (i % 7) * 3.0));
        node->setCatalog(i % 2 ? static_cast<Data_Catalog *>(&rectangular) : &circular);
        node->setRotation(i * 13.0);
        node->setInvert(200.0 - i * 0.4);
        node->setTop(203.0 - i * 0.4);
        scenario.addComponent(node);
        nodes.append(node);
        return node;
    };
    Data_Component_Node *upstream = node(0);
    // Conduit i - 1 in the list joins nodes i - 1 and i, which gives 10,000 conduits and 10,001
    // nodes. The path below relies on this offset.
    for (int i = 1; i <= count; ++i) {
        Data_Component_Node *downstream = node(i);
        auto *conduit = new Data_Component_Conduit;
        conduit->m_NodeUS = upstream;
        conduit->m_NodeDS = downstream;
        conduit->setCatalog(&pipes);
        conduit->setInvertUS(upstream->invert());
        // The downstream end sits 0.03 above the node's invert: the first conduit runs from 200.0
        // to 199.63.
        conduit->setInvertDS(downstream->invert() + 0.03);
        // Every third conduit has its upstream obvert locked, at the invert plus the 0.3 diameter,
        // so both the locked and the unlocked case are timed.
        conduit->setLockedElevationTypeUS(i % 3 == 0 ? LockedElevationTypes::Obvert
                                                     : LockedElevationTypes::None);
        conduit->setLockedElevationUS(upstream->invert() + 0.3);
        // The conduit is attached to both nodes as well as pointing at them, because the node
        // queries below work from the attached conduits.
        upstream->attachConduit(conduit);
        downstream->attachConduit(conduit);
        scenario.addComponent(conduit);
        conduits.append(conduit);
        upstream = downstream;
    }

    QElapsedTimer timer;
    double sink = 0.0;
    timer.start();
    // The checks add 0 or 1 each when they are true or false, so their outcomes reach the checksum
    // too.
    for (const Data_Component_Conduit *conduit : std::as_const(conduits))
        sink += conduit->length() + conduit->slope() + conduit->coverUS() + conduit->coverDS() +
                conduit->checkSlope() + conduit->isMaxDeflectionAngleExceeded();
    std::printf("conduit length, slope, covers and checks: %.2f us per conduit\n",
                timer.nsecsElapsed() / 1e3 / count);

    timer.restart();
    for (const Data_Component_Node *node : std::as_const(nodes)) {
        sink += node->isDropBelowMin() + node->hasInvertMismatchWithDSConduits();
        // The drop and the separation may have no value, for instance where a node lacks the
        // conduits to compare, so each is tested before it is read.
        Maybe<double> drop = node->minimumDropAcrossAttachedConduits();
        if (drop.hasValue())
            sink += drop.value();
        Maybe<double> separation = node->minManholeInnerSeparationBetweenPipes();
        if (separation.hasValue())
            sink += separation.value();
    }
    std::printf("node drops, mismatch and pipe separation: %.2f us per node\n",
                timer.nsecsElapsed() / 1e3 / nodes.size());

    timer.restart();
    SewerPath path;
    // Walks from the last node upstream, adding node i and then conduit i - 1, which leads to node
    // i - 1. The loop stops before node 0, which is added afterwards to close the path at 20,001
    // components.
    for (qsizetype i = nodes.size() - 1; i > 0; --i) {
        path.addComponent(nodes.at(i));
        path.addComponent(conduits.at(i - 1));
    }
    path.addComponent(nodes.first());
    qint64 contained = 0;
    // Every conduit was added to the path, so the count found should equal the 10,000 conduits;
    // building and searching share one time.
    for (const Data_Component_Conduit *conduit : std::as_const(conduits))
        contained += path.contains(conduit);
    std::printf("path of %lld components built and searched for every conduit: %.1f ms (%lld found)\n",
                path.numComponents(), timer.nsecsElapsed() / 1e6, contained);

    timer.restart();
    sink += path.totalLengthActual();
    std::printf("total actual length along the path: %.1f ms\n", timer.nsecsElapsed() / 1e6);

    std::printf("(checksum %.3f)\n", sink);
    return 0;
}
