#pragma once

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"

#include <QPointF>

#include <memory>
#include <vector>

// Builds small networks of nodes and conduits, and the catalogs that size them, for tests. With a
// scenario the components go into it (the scenario owns them); without one the fixture owns
// them. The fixture always owns the catalogs it made.
//
// Named components, links and lateral connections make networks that read like their drawing:
//     auto *o = net.node("O");
//     auto *c1 = net.conduit("C1", a, o);
//     net.link(a, net.storageArea("S"));
// Links and lateral connections need a scenario (it keeps the link and lateral maps).
class NetworkFixture
{
public:
    explicit NetworkFixture(Data_Scenario *scenario = nullptr) : m_Scenario(scenario) {}

    NetworkFixture(const NetworkFixture &) = delete;
    NetworkFixture &operator=(const NetworkFixture &) = delete;

    Data_Component_Node *node(const QPointF &position = QPointF(), Data_Catalog *catalog = nullptr,
                              qint64 catalogIndex = 0)
    {
        auto *node = new Data_Component_Node;
        node->setPosition(position);
        node->setCatalog(catalog);
        node->setCatalogIndex(catalogIndex);
        keep(node);
        return node;
    }

    // Attached at both ends, as the creation command does.
    Data_Component_Conduit *conduit(Data_Component_Node *upstream, Data_Component_Node *downstream,
                                    Data_Catalog *catalog = nullptr, qint64 catalogIndex = 0)
    {
        auto *conduit = new Data_Component_Conduit;
        conduit->m_NodeUS = upstream;
        conduit->m_NodeDS = downstream;
        conduit->setCatalog(catalog);
        conduit->setCatalogIndex(catalogIndex);
        upstream->attachConduit(conduit);
        downstream->attachConduit(conduit);
        keep(conduit);
        return conduit;
    }

    // Any other kind, built with its default constructor.
    template <typename Kind> Kind *component()
    {
        auto *component = new Kind;
        keep(component);
        return component;
    }

    Data_Component_Node *node(const QString &name, const QPointF &position = QPointF())
    {
        Data_Component_Node *created = node(position);
        created->setName(name);
        return created;
    }

    Data_Component_Conduit *conduit(const QString &name, Data_Component_Node *upstream,
                                    Data_Component_Node *downstream)
    {
        Data_Component_Conduit *created = conduit(upstream, downstream);
        created->setName(name);
        return created;
    }

    // A lateral node on mainConduit, with no conduit of its own yet.
    Data_Component_Node *lateralNode(const QString &name, Data_Component_Conduit *mainConduit,
                                     const QPointF &position = QPointF())
    {
        Data_Component_Node *created = node(name, position);
        lateralConnection(created, mainConduit);
        return created;
    }

    // Makes an existing node a lateral node on mainConduit (needs a scenario).
    void lateralConnection(Data_Component_Node *lateralNode, Data_Component_Conduit *mainConduit)
    {
        lateralNode->setNodeCategory(NodeCategories::Lateral);
        m_Scenario->addLateralNodeConnection(lateralNode, mainConduit);
    }

    Data_Component_StorageArea *storageArea(const QString &name)
    {
        return named<Data_Component_StorageArea>(name);
    }

    Data_Component_ControlDevice *controlDevice(const QString &name)
    {
        return named<Data_Component_ControlDevice>(name);
    }

    Data_Component_Catchment *catchment(const QString &name)
    {
        return named<Data_Component_Catchment>(name);
    }

    Data_Component_FlowInput *flowInput(const QString &name)
    {
        return named<Data_Component_FlowInput>(name);
    }

    Data_Component_FlowGage *flowGage(const QString &name)
    {
        return named<Data_Component_FlowGage>(name);
    }

    // A link as the assign-link command makes it: the source points back at it and, with a
    // scenario, the scenario's link map knows it. It is named "source>target".
    Data_Component_Link *link(Data_Component *source, Data_Component *target)
    {
        auto *link = new Data_Component_Link;
        link->setName(source->name() + QStringLiteral(">") + target->name());
        link->m_Source = source;
        link->m_Target = target;
        if (source->isNode())
            source->toNode()->m_ListAttachedComponents.append(link);
        else if (source->isStorageArea())
            source->toStorageArea()->m_listLinksDS.append(link);
        else if (source->isCatchment())
            source->toCatchment()->m_Link = link;
        else if (source->isFlowInput())
            source->toFlowInput()->m_Link = link;
        else if (source->isControlDevice())
            source->toControlDevice()->m_Link = link;
        else if (source->isFlowGage())
            source->toFlowGage()->m_ListLinks.append(link);
        keep(link);
        if (m_Scenario)
            m_Scenario->addLink(link, target);
        return link;
    }

    // A catalog with one material (index 0) and no records.
    Data_Catalog_Conduit_Pipe *pipeCatalog(CatalogGeometry geometry = CatalogGeometry::Circular)
    {
        auto *catalog = new Data_Catalog_Conduit_Pipe;
        catalog->m_Name = QStringLiteral("Test pipes");
        catalog->m_Geometry = geometry;
        catalog->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
        m_Catalogs.emplace_back(catalog);
        return catalog;
    }

    Data_Catalog_Node_ManholeAndCatchbasin *
    manholeCatalog(CatalogGeometry geometry = CatalogGeometry::Circular)
    {
        auto *catalog = new Data_Catalog_Node_ManholeAndCatchbasin;
        catalog->m_Name = QStringLiteral("Test manholes");
        catalog->m_Geometry = geometry;
        catalog->m_ListMaterials.append({QStringLiteral("Precast concrete"), QStringLiteral("PC")});
        m_Catalogs.emplace_back(catalog);
        return catalog;
    }

    // One-record catalogs for the common cases.
    Data_Catalog_Conduit_Pipe *circularPipe(double diameter, double wallThickness)
    {
        Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
        catalog->addRecord(0, QStringLiteral("%1mm").arg(diameter * 1000.0), QString(), diameter, 0.0,
                           wallThickness, false, 100.0, 0.005, 0.1, 1.0);
        return catalog;
    }

    Data_Catalog_Node_ManholeAndCatchbasin *circularManhole(double diameter, double wallThickness)
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog();
        catalog->addRecord(0, QStringLiteral("%1mm").arg(diameter * 1000.0), diameter, 0.0, wallThickness,
                           0.0, 0.0, 0.0);
        return catalog;
    }

    Data_Catalog_Node_ManholeAndCatchbasin *rectangularManhole(double length1, double length2,
                                                               double wallThickness)
    {
        Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog(CatalogGeometry::Rectangular);
        catalog->addRecord(0, QStringLiteral("Box"), length1, length2, wallThickness, 0.0, 0.0, 0.0);
        return catalog;
    }

private:
    template <typename Kind> Kind *named(const QString &name)
    {
        Kind *created = component<Kind>();
        created->setName(name);
        return created;
    }

    void keep(Data_Component *component)
    {
        if (m_Scenario)
            m_Scenario->addComponent(component);
        else
            m_Owned.emplace_back(component);
    }

    Data_Scenario *m_Scenario;
    std::vector<std::unique_ptr<Data_Component>> m_Owned;
    std::vector<std::unique_ptr<Data_Catalog>> m_Catalogs;
};
