// Flow inputs, flow gauges and links: stored fields, outlets and gauged components through links.
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Support/TestRegistry.h"

#include <QtTest>

// Joins flow inputs, gauges and links by hand and reads the connections back. A link holds a
// source and a target; a flow input keeps one link and takes its outlet from that link's target,
// while a gauge keeps a list of links and takes its gauged components from their targets. The
// tests write the m_ fields on both sides, because a link's ends and the component's own record of
// the link are separate fields.
class tst_Data_FlowInputGageLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void link()
    {
        Data_Component_Link link;
        QCOMPARE(link.componentType(), ComponentType::Link);
        QVERIFY(!link.source());
        QVERIFY(!link.target());

        Data_Component_FlowInput source;
        Data_Component_Node node;
        Data_Component_StorageArea storage;
        link.m_Source = &source;
        link.m_Target = &node;
        QCOMPARE(link.source(), &source);
        QCOMPARE(link.target(), &node);
        // A reassignment moves the target at once and leaves the source.
        link.m_Target = &storage;
        QCOMPARE(link.target(), &storage);
        QCOMPARE(link.source(), &source);
    }

    void flowInput()
    {
        Data_Component_FlowInput input;
        QCOMPARE(input.componentType(), ComponentType::FlowInput);
        QCOMPARE(input.position(), QPointF(0.0, 0.0));
        QCOMPARE(input.flow(), 0.0);
        QVERIFY(!input.link());
        // Without a link there is no target to ask, so the outlet is null too; callers must check
        // it before use.
        QVERIFY(!input.outlet());

        input.setPosition(QPointF(4.0, 5.0));
        input.setFlow(0.025);
        Data_Component_StorageArea storage;
        Data_Component_Link link;
        link.m_Source = &input;
        link.m_Target = &storage;
        input.m_Link = &link;
        QCOMPARE(input.position(), QPointF(4.0, 5.0));
        QCOMPARE(input.flow(), 0.025);
        QCOMPARE(input.link(), &link);
        QCOMPARE(input.outlet(), &storage);
    }

    void flowGage()
    {
        Data_Component_FlowGage gage;
        QCOMPARE(gage.componentType(), ComponentType::FlowGage);
        QCOMPARE(gage.position(), QPointF(0.0, 0.0));
        QVERIFY(gage.links().isEmpty());
        QVERIFY(gage.gagedComponents().isEmpty());

        Data_Component_Catchment catchment;
        Data_Component_Node node;
        Data_Component_Link toCatchment;
        Data_Component_Link toNode;
        Data_Component_Link toCatchmentAgain;
        // The casts give the three pairs one type. Without them the braced list would mix
        // catchment and node pointers, its element type could not be deduced, and the loop would
        // not compile.
        for (auto [link, target] :
             {std::pair{&toCatchment, static_cast<Data_Component *>(&catchment)},
              std::pair{&toNode, static_cast<Data_Component *>(&node)},
              std::pair{&toCatchmentAgain, static_cast<Data_Component *>(&catchment)}}) {
            link->m_Source = &gage;
            link->m_Target = target;
            gage.m_ListLinks.append(link);
        }
        gage.setPosition(QPointF(-1.0, 2.0));
        QCOMPARE(gage.position(), QPointF(-1.0, 2.0));
        QCOMPARE(gage.links(), QList<Data_Component_Link *>({&toCatchment, &toNode, &toCatchmentAgain}));
        // One entry per link, in link order and without merging: the catchment is reached by two
        // links and so appears twice.
        QCOMPARE(gage.gagedComponents(), QList<Data_Component *>({&catchment, &node, &catchment}));
    }
};

MORNVALE_TEST(tst_Data_FlowInputGageLink);
#include "tst_Data_FlowInputGageLink.moc"
