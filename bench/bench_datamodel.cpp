// Lookups and change tracking on a large scenario: a chain of 100,000 conduits and 100,001 nodes.
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// Builds the chain, then times five things on it: lookups by id, the tracker's spread from one
// node, updating and removing every id in the tracker, taking one component out and back, and
// finding a free name. The id list filled during the build drives the lookups and tracker steps.
// The timer restarts before each step, so none pays for an earlier one, but the tracker's marks
// carry over until they are reset.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int conduits = 100000;

    QElapsedTimer timer;
    timer.start();
    Data_Scenario scenario;
    QList<ComponentID> ids;
    auto *upstream = new Data_Component_Node;
    scenario.addComponent(upstream);
    ids.append(upstream->id());
    for (int i = 0; i < conduits; ++i) {
        auto *downstream = new Data_Component_Node;
        auto *conduit = new Data_Component_Conduit;
        conduit->m_NodeUS = upstream;
        conduit->m_NodeDS = downstream;
        conduit->setName(QStringLiteral("CON.%1").arg(i + 1));
        // The connection is kept on both sides: the conduit points at its nodes and each node is
        // told of the conduit.
        upstream->attachConduit(conduit);
        downstream->attachConduit(conduit);
        scenario.addComponent(conduit);
        scenario.addComponent(downstream);
        // Conduit first, then its downstream node, so the last conduit sits second from the end,
        // at index 199,999 of 200,001 ids, where the removal step picks it up.
        ids.append(conduit->id());
        ids.append(downstream->id());
        upstream = downstream;
    }
    std::printf("build: %d components in %.1f ms\n", int(ids.size()), timer.nsecsElapsed() / 1e6);

    const int rounds = 20;
    qint64 found = 0;
    timer.restart();
    for (int round = 0; round < rounds; ++round)
        for (const ComponentID &id : std::as_const(ids)) {
            Maybe<Data_Component_Conduit *> conduit = DataGetter::Component::conduit(id, &scenario);
            if (conduit.hasValue())
                ++found;
        }
    // 20 rounds over 200,001 ids give 4,000,020 lookups; node ids count too, so the average covers
    // both kinds.
    const double lookups = double(rounds) * ids.size();
    std::printf("DataGetter::Component::conduit: %.0f ns per lookup (%lld conduits found in %.0f lookups)\n",
                timer.nsecsElapsed() / lookups, found, lookups);

    timer.restart();
    ComponentUpdateTracker::componentUpdated(ids.first());
    // Read before the marked components are fetched, which keeps that call out of the figure.
    const qint64 spread = timer.nsecsElapsed();
    std::printf("tracker spread from the top of the chain: %lld components marked in %.1f ms\n",
                qint64(ComponentUpdateTracker::getUpdatedComponents().size()), spread / 1e6);

    ComponentUpdateTracker::reset();
    timer.restart();
    for (const ComponentID &id : std::as_const(ids))
        ComponentUpdateTracker::componentUpdated(id);
    for (const ComponentID &id : std::as_const(ids))
        ComponentUpdateTracker::componentRemoved(id);
    std::printf("tracker: every component updated then removed: %.1f ms (%lld removed)\n",
                timer.nsecsElapsed() / 1e6, qint64(ComponentUpdateTracker::getRemovedComponents().size()));

    // The last conduit out and back in: the list keeps its order, the index follows.
    Data_Component *last = ids.at(ids.size() - 2).rawPointer();
    timer.restart();
    for (int i = 0; i < 1000; ++i) {
        scenario.removeComponent(last);
        scenario.addComponent(last);
    }
    std::printf("remove and re-add one component: %.1f us per pair\n", timer.nsecsElapsed() / 1e3 / 1000);

    // Never added to the scenario, so the chain's own names, CON.1 to CON.100000, are the ones in
    // use.
    Data_Component_Conduit fresh;
    timer.restart();
    const QString name = scenario.getFirstAvailableNameForComponent(&fresh);
    std::printf("first available conduit name among %d: \"%s\" in %.1f ms\n", conduits, qPrintable(name),
                timer.nsecsElapsed() / 1e6);
    return 0;
}
