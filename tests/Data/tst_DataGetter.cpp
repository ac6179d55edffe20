// ComponentID values and the lookup of IDs in a scenario: found only when valid, of the asked
// kind and in that scenario's list at the time of the call.
#include "ComponentID.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "Support/TestRegistry.h"

#include <QtTest>

// Checks how ComponentID values compare and how DataGetter::Component resolves them against a
// scenario. A lookup yields a Maybe that holds the component only if the ID is valid, fits the
// requested kind and is in the scenario's list at that moment. The tests change the list by adding
// and removing components and repeat the lookup with the same ID, which shows that the ID alone
// does not decide the result.
class tst_DataGetter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void componentIdValues()
    {
        QVERIFY(!ComponentID::INVALID_ID.isValid());
        QCOMPARE(ComponentID::INVALID_ID.pointer(), quint64(0));
        QCOMPARE(int(ComponentID::INVALID_ID.componentType()), 0);

        // The kind tests read the code only, validity the address only.
        const ComponentID nullNode(nullptr, 8);
        // Code 8 makes this a node ID although there is no node behind it, so isNode() is no
        // substitute for isValid().
        QVERIFY(nullNode.isNode());
        QVERIFY(!nullNode.isValid());
        QVERIFY(nullNode == ComponentID::INVALID_ID);

        Data_Component_Node node;
        const ComponentID asNode(&node, 8);
        const ComponentID asConduit(&node, 2);
        // Equality compares addresses and leaves the type code out, so one object under two codes
        // is one ID. The hashes must then agree as well, or hashed containers would treat equal
        // IDs as different keys.
        QVERIFY(asNode == asConduit);
        QVERIFY(asConduit.isConduit() && !asConduit.isNode());
        QCOMPARE(qHash(asNode), qHash(asConduit));
        QVERIFY(!(asNode == ComponentID::INVALID_ID));
    }

    void invalidIdIsNeverFound()
    {
        Data_Scenario scenario;
        scenario.addComponent(new Data_Component_Node);
        QVERIFY(!DataGetter::Component::any(ComponentID::INVALID_ID, &scenario).hasValue());
        // The scenario does hold a node, so a lookup by kind alone would wrongly find it.
        QVERIFY(!DataGetter::Component::node(ComponentID(nullptr, 8), &scenario).hasValue());
        // A missing scenario (no current one) finds nothing either.
        QVERIFY(!DataGetter::Component::any(scenario.listComponents().first()->id(), nullptr).hasValue());
    }

    void kindMustMatch()
    {
        Data_Scenario scenario;
        auto *conduit = new Data_Component_Conduit;
        scenario.addComponent(conduit);

        // node() refuses the conduit's ID even though the component is listed, while any() accepts
        // each kind and conduit() returns the same pointer with its own type.
        Maybe<Data_Component_Node *> asNode = DataGetter::Component::node(conduit->id(), &scenario);
        QVERIFY(!asNode.hasValue());
        Maybe<Data_Component *> asAny = DataGetter::Component::any(conduit->id(), &scenario);
        QVERIFY(asAny.hasValue());
        QCOMPARE(asAny.value(), conduit);
        Maybe<Data_Component_Conduit *> asConduit = DataGetter::Component::conduit(conduit->id(), &scenario);
        QVERIFY(asConduit.hasValue());
        QCOMPARE(asConduit.value(), conduit);
    }

    void foundOnlyWhileInTheScenarioList()
    {
        Data_Scenario scenario;
        Data_Scenario other;
        auto *catchment = new Data_Component_Catchment;
        auto *node = new Data_Component_Node;
        scenario.addComponent(catchment);
        scenario.addComponent(node);
        // The ID is taken once and used before the removal, after it and after the second
        // addition.
        const ComponentID id = catchment->id();

        QVERIFY(DataGetter::Component::catchment(id, &scenario).hasValue());
        QVERIFY(!DataGetter::Component::catchment(id, &other).hasValue());

        // Removal takes the catchment off the list without destroying it, which is why it can be
        // added again below.
        scenario.removeComponent(catchment);
        QVERIFY(!DataGetter::Component::any(id, &scenario).hasValue());
        QVERIFY(!DataGetter::Component::catchment(id, &scenario).hasValue());
        QVERIFY(DataGetter::Component::node(node->id(), &scenario).hasValue());

        scenario.addComponent(catchment);
        Maybe<Data_Component_Catchment *> again = DataGetter::Component::catchment(id, &scenario);
        QVERIFY(again.hasValue());
        QCOMPARE(again.value(), catchment);
        // The catchment was first before its removal; adding it again puts it at the end.
        QCOMPARE(scenario.listComponents(), QList<Data_Component *>({node, catchment}));
    }

    // addComponent() does not filter repeats and removeComponent() drops one entry per call, so
    // the node stays findable until the second removal.
    void listedTwiceNeedsTwoRemovals()
    {
        Data_Scenario scenario;
        auto *node = new Data_Component_Node;
        scenario.addComponent(node);
        scenario.addComponent(node);
        scenario.removeComponent(node);
        QVERIFY(DataGetter::Component::node(node->id(), &scenario).hasValue());
        scenario.removeComponent(node);
        QVERIFY(!DataGetter::Component::node(node->id(), &scenario).hasValue());
        scenario.removeComponent(node); // absent: nothing happens
        QVERIFY(scenario.listComponents().isEmpty());
        // The node is in no scenario any more, so the test has to delete it.
        delete node;
    }

    void imagesAreFoundOnlyInScenariosThatShowThem()
    {
        // Declared before the scenarios, the image is destroyed after them, so no list outlives
        // what it points to.
        Data_Component_Image image;
        Data_Scenario showing;
        Data_Scenario notShowing;
        showing.addComponent(&image); // scenarios never delete images
        QVERIFY(DataGetter::Component::image(image.id(), &showing).hasValue());
        QVERIFY(!DataGetter::Component::image(image.id(), &notShowing).hasValue());
    }
};

MORNVALE_TEST(tst_DataGetter);
#include "tst_DataGetter.moc"
