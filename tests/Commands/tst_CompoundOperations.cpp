// Operations that set a value together with the values depending on it: the commands each pushes
// (counted as children of its one undo step), the values it leaves, and that one undo restores
// what it changed.
#include "Commands/CommandManager.h"
#include "CommandsFixture.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_RatingCurve.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <memory>

// Slots mostly follow one pattern: put the start values in with setters, which push nothing, run
// one operation, compare the step and the values, then undo. Where a row gives `children`, that
// number tells how many commands the operation pushed, so it shows values that were skipped
// because they did not change.
class tst_CompoundOperations : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    // Type 0 "MH" gives manholes and pipes, type 1 "CB" catchbasins and culverts.
    Data_Catalog_Node_ManholeAndCatchbasin m_Manholes;
    // None of the catalogs here gets any records, as the tests tell them apart by address. They
    // belong to the test object and not to the fixture, so they outlive each project that points
    // at them.
    Data_Catalog_Node_ManholeAndCatchbasin m_Catchbasins;
    // No type uses this one. It stands for a catalog that was chosen for a single node.
    Data_Catalog_Node_ManholeAndCatchbasin m_Chambers;
    Data_Catalog_Conduit_Pipe m_Culverts;

    // Expects the step to be alone on the stack, so setup must not push anything. A failed
    // comparison leaves just this helper, and the calling slot runs on.
    void expectStep(const QString &title, int children)
    {
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(f->stack()->text(0), title);
        QCOMPARE(f->stack()->command(0)->childCount(), children);
    }

    // A node of type 0 with the type's catalog, unlocked.
    Data_Component_Node *typedNode(const QPointF &position = QPointF())
    {
        Data_Component_Node *node = f->node(position);
        // Index 0 and the matching catalog go together: the node then counts as having its type's
        // own catalog.
        node->setCustomNodeTypeIndex(0);
        node->setCatalog(&m_Manholes);
        return node;
    }

    // Two type-0 nodes 100 m apart with inverts 101 and 100: a slope of 0.01.
    Data_Component_Conduit *slopedConduit()
    {
        // The slope is the drop over the distance between the nodes: (101 - 100) / 100 = 0.01.
        Data_Component_Node *upstream = typedNode(QPointF(0.0, 0.0));
        Data_Component_Node *downstream = typedNode(QPointF(100.0, 0.0));
        Data_Component_Conduit *conduit = f->conduit(upstream, downstream);
        conduit->setInvertUS(101.0);
        conduit->setInvertDS(100.0);
        return conduit;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<CommandsFixture>();
        // A static option that the slope depends on, so it is set for each test and not taken over
        // from an earlier one.
        Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = 0;
        // The order of the appends below gives the type indexes: "MH" becomes 0 and "CB" becomes
        // 1. Other indexes, such as -1, 2 or 7, name no type.
        QList<Data_CustomNodeType> &types = f->project->catalogManager()->m_ListCustomNodeTypes;
        Data_CustomNodeType manhole;
        manhole.m_ShortName = QStringLiteral("MH");
        manhole.m_DefaultNodeCatalog = &m_Manholes;
        // Points into the fixture, so the list has to be filled anew for each test.
        manhole.m_DefaultDownstreamPipeCatalog = &f->pipes;
        types.append(manhole);
        Data_CustomNodeType catchbasin;
        catchbasin.m_ShortName = QStringLiteral("CB");
        catchbasin.m_DefaultNodeCatalog = &m_Catchbasins;
        catchbasin.m_DefaultDownstreamPipeCatalog = &m_Culverts;
        types.append(catchbasin);
    }

    void cleanup()
    {
        f.reset();
    }

    void conduitSlopeLock_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<double>("target");
        QTest::addColumn<bool>("force");
        // Counts the commands inside the step. The step itself is there even when this is 0.
        QTest::addColumn<int>("children");
        QTest::addColumn<bool>("lockedAfter");
        QTest::addColumn<double>("targetAfter");
        // The conduit's slope is 0.01; a locked one holds the target 0.02.
        QTest::newRow("unlocked, target equal to the slope")
            << false << true << 0.01 << false << 0 << false << 0.0;
        // The target is rounded to four decimals before it is compared: 0.010049 becomes 0.0100,
        // which is the slope, so nothing is pushed.
        QTest::newRow("unlocked, target rounding to the slope")
            << false << true << 0.010049 << false << 0 << false << 0.0;
        // Forcing skips the comparison with the slope, so both the lock and the target 0.01 are
        // pushed.
        QTest::newRow("unlocked, equal target forced") << false << true << 0.01 << true << 2 << true << 0.01;
        // 0.012345 is stored as 0.0123. The lock and the target make two commands.
        QTest::newRow("unlocked, new target rounded")
            << false << true << 0.012345 << false << 2 << true << 0.0123;
        QTest::newRow("locked, same target") << true << true << 0.02 << false << 0 << true << 0.02;
        // Forcing makes no difference once the slope is locked: the flag and the target already
        // have the wanted values.
        QTest::newRow("locked, same target forced") << true << true << 0.02 << true << 0 << true << 0.02;
        // The flag is on already, so the target is the one thing to push.
        QTest::newRow("locked, new target") << true << true << 0.03 << false << 1 << true << 0.03;
        // A call without a target is a request to unlock. It pushes the flag and leaves 0.02
        // stored.
        QTest::newRow("locked, unlocking keeps the target")
            << true << false << 0.0 << false << 1 << false << 0.02;
        QTest::newRow("unlocked, unlocking") << false << false << 0.0 << false << 0 << false << 0.0;
    }

    void conduitSlopeLock()
    {
        QFETCH(bool, locked);
        QFETCH(bool, withTarget);
        QFETCH(double, target);
        QFETCH(bool, force);
        QFETCH(int, children);
        QFETCH(bool, lockedAfter);
        QFETCH(double, targetAfter);
        Data_Component_Conduit *conduit = slopedConduit();
        // Checks the setup first, since the rows are written for a slope of exactly 0.01.
        QCOMPARE(conduit->slope(), 0.01);
        if (locked) {
            conduit->setFlag_SlopeLocked(true);
            conduit->setTargetSlope(0.02);
        }
        // The rows start with different targets, so the value to expect after the undo is read
        // here.
        const double targetBefore = conduit->targetSlope();
        // An empty Maybe carries the request to unlock, so 0.0 in a row without a target is never
        // passed on.
        CommandManager::Data::Conduit::flagSlopeLocked(
            conduit->id(), withTarget ? Maybe<double>(target) : Maybe<double>(), force);
        // Always one step, empty or not, and always the end of a series.
        expectStep(QStringLiteral("Conduit slope lock"), children);
        // The chain with its design runs even for the rows that push nothing.
        QVERIFY(f->log.contains(QStringLiteral("design")));
        QCOMPARE(conduit->flag_SlopeLocked(), lockedAfter);
        QCOMPARE(conduit->targetSlope(), targetAfter);

        CommandManager::undoCommand();
        QCOMPARE(conduit->flag_SlopeLocked(), locked);
        QCOMPARE(conduit->targetSlope(), targetBefore);
    }

    void conduitCatalog_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("alreadyLocked");
        QTest::addColumn<bool>("implicitLocking");
        QTest::addColumn<int>("children");
        // Catalog, then the catalog lock and the size-row unlock.
        QTest::newRow("locking") << true << false << true << 3;
        // With the lock on already there is nothing to add to the catalog, and the size-row lock
        // is left as it is.
        QTest::newRow("already locked") << true << true << true << 1;
        QTest::newRow("not asked to lock") << false << false << true << 1;
        // The wish to lock is dropped while implicit locking is off, and the size-row unlock that
        // goes with it is dropped too.
        QTest::newRow("implicit locking off") << true << false << false << 1;
    }

    void conduitCatalog()
    {
        QFETCH(bool, lock);
        QFETCH(bool, alreadyLocked);
        QFETCH(bool, implicitLocking);
        QFETCH(int, children);
        Data_Component_Conduit *conduit = slopedConduit();
        // Set in each row so that its clearing can be seen. It goes off just where the operation
        // itself locks the catalog.
        conduit->setFlag_CatalogIndexLocked(true);
        conduit->setFlag_CatalogLocked(alreadyLocked);
        if (!implicitLocking)
            CommandManager::disableImplicitLocking();

        // Choosing the catalog the conduit already has makes no step at all, unlike the slope
        // lock, which leaves an empty one.
        CommandManager::Data::Conduit::catalog(conduit->id(), &f->pipes, lock);
        QCOMPARE(f->stack()->count(), 0);

        CommandManager::Data::Conduit::catalog(conduit->id(), &m_Culverts, lock);
        expectStep(QStringLiteral("Conduit catalog"), children);
        QCOMPARE(conduit->catalog(), &m_Culverts);
        // Three children stand for the one row in which the operation set the lock. In the others
        // the flag keeps its start value.
        QCOMPARE(conduit->flag_CatalogLocked(), alreadyLocked || children == 3);
        // The size-row lock is the mirror image: it is cleared together with setting the catalog
        // lock and otherwise stays on.
        QCOMPARE(conduit->flag_CatalogIndexLocked(), children != 3);

        CommandManager::undoCommand();
        QCOMPARE(conduit->catalog(), &f->pipes);
        QCOMPARE(conduit->flag_CatalogLocked(), alreadyLocked);
        // The size-row lock has to be back as well, which shows that its clearing was part of the
        // same step.
        QVERIFY(conduit->flag_CatalogIndexLocked());
    }

    void conduitCatalogLock_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("clearIndexLock");
        QTest::addColumn<int>("children");
        QTest::addColumn<bool>("indexLockedAfter");
        QTest::newRow("unlocking returns to the type's catalog") << false << false << 3 << false;
        // Unlocking pushes the flag, the size-row unlock and the catalog whatever this argument
        // says.
        QTest::newRow("unlocking, clearIndexLock ignored") << false << true << 3 << false;
        // The catalog is kept when locking, so the two commands are the flag and the size-row
        // unlock.
        QTest::newRow("locking, clearing the size-row lock") << true << true << 2 << false;
        // The flag alone is pushed, and the size-row lock stays on.
        QTest::newRow("locking alone") << true << false << 1 << true;
    }

    void conduitCatalogLock()
    {
        QFETCH(bool, locked);
        QFETCH(bool, clearIndexLock);
        QFETCH(int, children);
        QFETCH(bool, indexLockedAfter);
        Data_Component_Conduit *conduit = slopedConduit();
        // The upstream node is a catchbasin: its pipes are culverts.
        conduit->nodeUS()->setCustomNodeTypeIndex(1);
        // Starts from the opposite flag, so that the call always has something to change.
        conduit->setFlag_CatalogLocked(!locked);
        conduit->setFlag_CatalogIndexLocked(true);
        CommandManager::Data::Conduit::flagCatalogLocked(conduit->id(), locked, clearIndexLock);
        expectStep(QStringLiteral("Conduit catalog lock"), children);
        QCOMPARE(conduit->flag_CatalogLocked(), locked);
        QCOMPARE(conduit->flag_CatalogIndexLocked(), indexLockedAfter);
        // Locking keeps the pipes the conduit had. Unlocking takes the downstream pipe catalog of
        // the upstream node's type, here the culverts.
        QCOMPARE(conduit->catalog(), locked ? &f->pipes : &m_Culverts);

        CommandManager::undoCommand();
        QCOMPARE(conduit->flag_CatalogLocked(), !locked);
        QVERIFY(conduit->flag_CatalogIndexLocked());
        QCOMPARE(conduit->catalog(), &f->pipes);
    }

    // A node whose type index names no type (a damaged file) keeps its pipe catalog on unlocking.
    void conduitCatalogUnlockWithoutAType()
    {
        Data_Component_Conduit *conduit = slopedConduit();
        // The list has two types, so 7 is past its end.
        conduit->nodeUS()->setCustomNodeTypeIndex(7);
        conduit->setFlag_CatalogLocked(true);
        CommandManager::Data::Conduit::flagCatalogLocked(conduit->id(), false, false);
        // One fewer than the three of an ordinary unlock, because there is no type to take a
        // catalog from.
        expectStep(QStringLiteral("Conduit catalog lock"), 2);
        QCOMPARE(conduit->catalog(), &f->pipes);
    }

    void nodeCatalog_data()
    {
        // Names the start state. The slot below compares these strings word for word, so a changed
        // name would silently leave the node in its plain state.
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("toTypeCatalog");
        QTest::addColumn<bool>("implicitLocking");
        QTest::addColumn<int>("children");
        QTest::addColumn<bool>("catalogLockedAfter");
        // Size row 0 and its lock, the size-row unlock, the catalog, the catalog lock.
        QTest::newRow("another catalog") << "type catalog, row 3" << false << true << 5 << true;
        // Setting the row to 0 adds no lock here, so there is none to take off again. The row and
        // the catalog are left: two commands.
        QTest::newRow("another catalog, implicit locking off")
            << "type catalog, row 3" << false << false << 2 << false;
        // The catalog, then its unlock; the row is 0 already.
        QTest::newRow("back to the type's catalog") << "other catalog, locked" << true << true << 2 << false;
        // The rotation only: the node is turned and has no conduits, so it turns to 0.
        QTest::newRow("the same catalog re-rotates") << "type catalog, turned" << true << true << 1 << false;
        // Nothing, but the step stands.
        QTest::newRow("the same catalog, rotation locked")
            << "type catalog, turned and locked" << true << true << 0 << false;
        // A catalog locked while it is the type's is unlocked.
        QTest::newRow("the same catalog unlocks") << "type catalog, locked" << true << true << 1 << false;
    }

    void nodeCatalog()
    {
        QFETCH(QString, start);
        QFETCH(bool, toTypeCatalog);
        QFETCH(bool, implicitLocking);
        QFETCH(int, children);
        QFETCH(bool, catalogLockedAfter);
        // Unlocked, with its type's catalog, on row 0 and not turned. The conditions below change
        // what the row asks for.
        Data_Component_Node *node = typedNode();
        if (start == QLatin1String("type catalog, row 3"))
            node->setCatalogIndex(3);
        if (start == QLatin1String("other catalog, locked")) {
            node->setCatalog(&m_Catchbasins);
            node->setFlag_CatalogLocked(true);
        }
        // Matches both turned states. The locked one gets its flag from the next condition.
        if (start.startsWith(QLatin1String("type catalog, turned")))
            node->setRotation(45.0);
        if (start == QLatin1String("type catalog, turned and locked"))
            node->setFlag_RotationLocked(true);
        if (start == QLatin1String("type catalog, locked"))
            node->setFlag_CatalogLocked(true);
        if (!implicitLocking)
            CommandManager::disableImplicitLocking();
        // The start differs from row to row, so the values the undo has to restore are noted
        // before the operation.
        const Data_Catalog *catalogBefore = node->catalog();
        const qint64 indexBefore = node->catalogIndex();
        const double rotationBefore = node->rotation();
        const bool lockedBefore = node->flag_CatalogLocked();

        // The type's catalog ends unlocked and another one locked, provided implicit locking is
        // on.
        Data_Catalog *chosen = toTypeCatalog ? &m_Manholes : &m_Catchbasins;
        CommandManager::Data::Node::catalog(node->id(), chosen);
        expectStep(QStringLiteral("Node catalog"), children);
        QCOMPARE(node->catalog(), chosen);
        // Row 3 was a row of the former catalog, so the new one starts at row 0.
        QCOMPARE(node->catalogIndex(), 0);
        // Setting the row locks it implicitly for a moment. The unlock in the same step keeps that
        // lock from staying behind.
        QVERIFY(!node->flag_CatalogIndexLocked());
        QCOMPARE(node->flag_CatalogLocked(), catalogLockedAfter);
        // The angle stays at 45 in the row that locks the rotation. In the others it either turned
        // to 0 or was 0 from the start.
        QCOMPARE(node->rotation(), node->flag_RotationLocked() ? 45.0 : 0.0);

        CommandManager::undoCommand();
        QCOMPARE(node->catalog(), catalogBefore);
        // Row 3 comes back together with its catalog, since both changes belong to one step.
        QCOMPARE(node->catalogIndex(), indexBefore);
        QCOMPARE(node->rotation(), rotationBefore);
        QCOMPARE(node->flag_CatalogLocked(), lockedBefore);
        QVERIFY(!node->flag_CatalogIndexLocked());
    }

    void nodeCatalogDuringTheDesign()
    {
        Data_Component_Node *node = typedNode();
        node->setCatalogIndex(3);
        Data_Component_Node *edited = f->node();
        // The catalog change is made by the design and not by the user, so it runs at the end of
        // the series opened by the name edit below.
        f->design = [&] { CommandManager::Data::Node::catalog(node->id(), &m_Catchbasins); };
        CommandManager::Data::Component::name(edited->id(), QStringLiteral("MH.9"));
        // The same change made by a user pushes five commands. Here the three that deal with locks
        // are missing, and the other two join the open name step.
        QCOMPARE(node->catalog(), &m_Catchbasins);
        // No implicit locks while the series ends: neither the size row nor the catalog.
        QVERIFY(!node->flag_CatalogIndexLocked());
        QVERIFY(!node->flag_CatalogLocked());
        // Name; then the size row and the catalog.
        expectStep(QStringLiteral("Component name"), 3);
    }

    void nodeCatalogUnlockResetsTheCatalog_data()
    {
        QTest::addColumn<bool>("resetCatalog");
        QTest::addColumn<int>("children");
        // Unlock, size-row unlock; then the type's catalog: row 0 and its implicit lock, the
        // size-row unlock, the catalog.
        QTest::newRow("reset") << true << 6;
        // Pushes the flag alone: the node keeps the other catalog and its row 2, now unlocked.
        QTest::newRow("no reset") << false << 1;
    }

    void nodeCatalogUnlockResetsTheCatalog()
    {
        QFETCH(bool, resetCatalog);
        QFETCH(int, children);
        Data_Component_Node *node = typedNode();
        // A catalog other than the type's and a row other than 0, so that a reset shows in both.
        node->setCatalog(&m_Catchbasins);
        node->setCatalogIndex(2);
        node->setFlag_CatalogLocked(true);
        CommandManager::Data::Node::flagCatalogLocked(node->id(), false, resetCatalog);
        expectStep(QStringLiteral("Node catalog lock"), children);
        QVERIFY(!node->flag_CatalogLocked());
        QVERIFY(!node->flag_CatalogIndexLocked());
        // With the reset the node ends as if its type's catalog had been chosen. The row goes to
        // 0, because 2 belonged to the catchbasins.
        QCOMPARE(node->catalog(), resetCatalog ? &m_Manholes : &m_Catchbasins);
        QCOMPARE(node->catalogIndex(), resetCatalog ? 0 : 2);

        // One undo takes back the nested catalog change along with the flag, so the row and the
        // lock return too.
        CommandManager::undoCommand();
        QVERIFY(node->flag_CatalogLocked());
        QCOMPARE(node->catalog(), &m_Catchbasins);
        QCOMPARE(node->catalogIndex(), 2);
    }

    void customNodeType_data()
    {
        QTest::addColumn<bool>("catalogLocked");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("children");
        // Type, name, node catalog, the unlocked outlet's catalog.
        QTest::newRow("unlocked catalog") << false << 1 << 4;
        // And the node catalog's unlock.
        QTest::newRow("locked catalog") << true << 1 << 5;
        // The three rows from here on are refused before a step is opened, so the stack stays
        // empty.
        QTest::newRow("same type") << false << 0 << 0;
        // 2 is the number of types and so the first index past the end.
        QTest::newRow("no such type") << false << 2 << 0;
        QTest::newRow("negative index") << false << -1 << 0;
    }

    void customNodeType()
    {
        QFETCH(bool, catalogLocked);
        QFETCH(int, index);
        QFETCH(int, children);
        Data_Component_Node *other = typedNode(QPointF(0, 50));
        // Changes the node from type 0 to type 1 and, with the name below, takes "CB.1", so that
        // the node under test has to get another number.
        other->setCustomNodeTypeIndex(1);
        other->setName(QStringLiteral("CB.1"));
        Data_Component_Node *node = typedNode(QPointF(0, 0));
        node->setName(QStringLiteral("MH.1"));
        if (catalogLocked) {
            // Belongs to neither type, so the start differs both from the old type's catalog and
            // from the new one's.
            node->setCatalog(&m_Chambers);
            node->setFlag_CatalogLocked(true);
        }
        // Three conduits tell the cases apart: one flows into the node, one leaves it unlocked,
        // and one leaves it with its catalog locked.
        Data_Component_Conduit *inlet = f->conduit(typedNode(QPointF(-100, 0)), node);
        Data_Component_Conduit *free = f->conduit(node, typedNode(QPointF(100, 0)));
        Data_Component_Conduit *locked = f->conduit(node, typedNode(QPointF(100, 100)));
        locked->setFlag_CatalogLocked(true);
        const Data_Catalog *catalogBefore = node->catalog();

        CommandManager::Data::Node::customNodeTypeIndex(node->id(), index);
        if (children == 0) {
            QCOMPARE(f->stack()->count(), 0);
            QCOMPARE(node->customNodeTypeIndex(), 0);
            return;
        }
        expectStep(QStringLiteral("Node custom type"), children);
        QCOMPARE(node->customNodeTypeIndex(), 1);
        // The name is made from the new type's short name and a free number. "CB.1" is taken, so
        // "MH.1" becomes "CB.2".
        QCOMPARE(node->name(), QStringLiteral("CB.2"));
        QCOMPARE(node->catalog(), &m_Catchbasins);
        QVERIFY(!node->flag_CatalogLocked());
        // Of the three conduits just the unlocked outlet follows the type. The locked one keeps
        // its own choice, and the inlet depends on the node at its other end.
        QCOMPARE(free->catalog(), &m_Culverts);
        QCOMPARE(locked->catalog(), &f->pipes);
        QCOMPARE(inlet->catalog(), &f->pipes);

        CommandManager::undoCommand();
        QCOMPARE(node->customNodeTypeIndex(), 0);
        QCOMPARE(node->name(), QStringLiteral("MH.1"));
        // In the locked row this is the chamber catalog, so the undo has to bring back a choice
        // made by hand and not the type's catalog.
        QCOMPARE(node->catalog(), catalogBefore);
        QCOMPARE(node->flag_CatalogLocked(), catalogLocked);
        QCOMPARE(free->catalog(), &f->pipes);
    }

    void storageTable_data()
    {
        QTest::addColumn<QList<double>>("elevations");
        QTest::addColumn<QList<double>>("areas");
        QTest::addColumn<bool>("changes");
        // The table holds 0, 1, 2 m with 10, 20, 30 m².
        QTest::newRow("the same table") << QList<double>{0, 1, 2} << QList<double>{10, 20, 30} << false;
        QTest::newRow("an area") << QList<double>{0, 1, 2} << QList<double>{10, 25, 30} << true;
        QTest::newRow("an elevation") << QList<double>{0, 1.5, 2} << QList<double>{10, 20, 30} << true;
        // A longer table is accepted as long as both columns grow together.
        QTest::newRow("a row more") << QList<double>{0, 1, 2, 3} << QList<double>{10, 20, 30, 40} << true;
        // Two empty columns have equal lengths, so clearing the table is a valid edit.
        QTest::newRow("emptied") << QList<double>{} << QList<double>{} << true;
        // Three elevations against two areas cannot be paired, so the edit is refused and the old
        // table stays.
        QTest::newRow("columns of different lengths")
            << QList<double>{0, 1, 2} << QList<double>{10, 20} << false;
    }

    void storageTable()
    {
        QFETCH(QList<double>, elevations);
        QFETCH(QList<double>, areas);
        QFETCH(bool, changes);
        auto *storage = f->add<Data_Component_StorageArea>();
        // Written straight to the lists, so that the stack is still empty when the operation runs.
        storage->m_ListRelativeElevations = {0, 1, 2};
        storage->m_ListAreas = {10, 20, 30};
        CommandManager::Data::StorageArea::editTable(storage->id(), elevations, areas);
        if (!changes) {
            // An unchanged or refused table leaves no step, not even an empty one.
            QCOMPARE(f->stack()->count(), 0);
            QCOMPARE(storage->listAreas(), QList<double>({10, 20, 30}));
            return;
        }
        // Both columns travel in one command, so an undo cannot leave them with different lengths.
        expectStep(QStringLiteral("Edit storage table"), 1);
        QCOMPARE(storage->listElevations_Relative(), elevations);
        QCOMPARE(storage->listAreas(), areas);
        CommandManager::undoCommand();
        QCOMPARE(storage->listElevations_Relative(), QList<double>({0, 1, 2}));
        QCOMPARE(storage->listAreas(), QList<double>({10, 20, 30}));
    }

    void storageBottomReference_data()
    {
        QTest::addColumn<quint16>("from");
        QTest::addColumn<quint16>("to");
        QTest::addColumn<QList<double>>("table");
        QTest::addColumn<int>("children");
        QTest::addColumn<double>("fixedAfter");
        QTest::addColumn<double>("adjustmentAfter");
        // Leaving absolute elevations subtracts the first row: 100.5, 101.5 and 102.0 become 0,
        // 1.0 and 1.5. With a fixed bottom the 100.5 is kept as that bottom, while for the lowest
        // invert the adjustment goes to 0.
        QTest::addColumn<QList<double>>("tableAfter");
        // Fixed bottom 5.0 and adjustment 0.2 to start with.
        const QList<double> absolute{100.5, 101.5, 102.0};
        // Starts at 0 because it is measured from the bottom. Going from fixed to absolute adds
        // the bottom 5.0 to each row, which gives 5, 6 and 7.
        const QList<double> relative{0, 1, 2};
        // The fixed bottom, the table relative to its first row, the reference.
        QTest::newRow("absolute to fixed")
            << quint16(3) << quint16(2) << absolute << 3 << 100.5 << 0.2 << QList<double>{0, 1.0, 1.5};
        // The adjustment, the table, the reference.
        QTest::newRow("absolute to lowest invert")
            << quint16(3) << quint16(0) << absolute << 3 << 5.0 << 0.0 << QList<double>{0, 1.0, 1.5};
        // The table in absolute elevations, the reference.
        QTest::newRow("fixed to absolute")
            << quint16(2) << quint16(3) << relative << 2 << 5.0 << 0.2 << QList<double>{5, 6, 7};
        // The table is relative before and after, so it is not pushed. The adjustment goes to 0
        // and the reference changes: two commands.
        QTest::newRow("fixed to lowest top")
            << quint16(2) << quint16(1) << relative << 2 << 5.0 << 0.0 << relative;
        // There is no first row to take the bottom from, so the fixed bottom goes from 5.0 to 0.0.
        // The adjustment 0.2 has no part in a fixed bottom and stays.
        QTest::newRow("empty table to fixed")
            << quint16(0) << quint16(2) << QList<double>{} << 2 << 0.0 << 0.2 << QList<double>{};
        // An empty table has nothing to convert, so it is not pushed, and the result is the same
        // as in the row above.
        QTest::newRow("empty absolute table to fixed")
            << quint16(3) << quint16(2) << QList<double>{} << 2 << 0.0 << 0.2 << QList<double>{};
    }

    void storageBottomReference()
    {
        QFETCH(quint16, from);
        QFETCH(quint16, to);
        QFETCH(QList<double>, table);
        QFETCH(int, children);
        QFETCH(double, fixedAfter);
        QFETCH(double, adjustmentAfter);
        QFETCH(QList<double>, tableAfter);
        auto *storage = f->add<Data_Component_StorageArea>();
        storage->setBottomRelativeTo(from);
        storage->setFixedBottomElevation(5.0);
        storage->setRelativeBottomElevationAdjustment(0.2);
        storage->m_ListRelativeElevations = table;
        QList<double> areas;
        // Gives as many areas as there are elevations: 10, 20 and 30 for three rows, none for an
        // empty table.
        for (qsizetype row = 0; row < table.size(); ++row)
            areas.append(10.0 * double(row + 1));
        storage->m_ListAreas = areas;

        // Asking for the reference already in use pushes nothing, so the step after it is the
        // first on the stack.
        CommandManager::Data::StorageArea::bottomRelativeTo(storage->id(), from);
        QCOMPARE(f->stack()->count(), 0);
        CommandManager::Data::StorageArea::bottomRelativeTo(storage->id(), to);
        expectStep(QStringLiteral("Edit StorageArea BottomRelativeTo"), children);
        QCOMPARE(storage->bottomRelativeTo(), to);
        QCOMPARE(storage->fixedBottomElevation(), fixedAfter);
        QCOMPARE(storage->relativeBottomElevationAdjustment(), adjustmentAfter);
        QCOMPARE(storage->listElevations_Relative(), tableAfter);
        // The conversion is about elevations. The areas have to stay the same in each row.
        QCOMPARE(storage->listAreas(), areas);

        // The table, the bottom, the adjustment and the reference depend on one another, so a
        // single undo has to restore them together.
        CommandManager::undoCommand();
        QCOMPARE(storage->bottomRelativeTo(), from);
        QCOMPARE(storage->fixedBottomElevation(), 5.0);
        QCOMPARE(storage->relativeBottomElevationAdjustment(), 0.2);
        QCOMPARE(storage->listElevations_Relative(), table);
    }

    void catchmentManualFlag_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<quint16>("areaUnits");
        // Going manual changes the flag, the area, the coefficient and the land-use list. Going
        // back changes the first three and keeps the list.
        QTest::addColumn<int>("children");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("runoffCoef");
        QTest::addColumn<int>("landUses");
        // Area 1.23456 ha, coefficient 0.45678; land areas in hectares show 3 decimals, in square
        // metres 1, coefficients 3.
        QTest::newRow("manual, hectares")
            << true << quint16(LandSurfaceAreaUnitCodes::Hectares) << 4 << 1.235 << 0.457 << 3;
        // The same 1.23456 is cut to 1.2 here, against 1.235 in hectares. The coefficient does not
        // depend on the unit.
        QTest::newRow("manual, square metres")
            << true << quint16(LandSurfaceAreaUnitCodes::SquareMetres) << 4 << 1.2 << 0.457 << 3;
        // The values typed by hand are set to 0, and the two land-use areas are kept.
        QTest::newRow("from land uses")
            << false << quint16(LandSurfaceAreaUnitCodes::Hectares) << 3 << 0.0 << 0.0 << 2;
    }

    void catchmentManualFlag()
    {
        QFETCH(bool, manual);
        QFETCH(quint16, areaUnits);
        QFETCH(int, children);
        QFETCH(double, area);
        QFETCH(double, runoffCoef);
        QFETCH(int, landUses);
        // Static, so each row sets it before the operation rounds the area.
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = areaUnits;
        QList<Data_LandUseRecord> &records = f->project->landUseManager()->m_Records;
        // Three records against the two areas given to the catchment below. Going manual therefore
        // leaves a list of three zeros, one for each record and not one for each old area.
        records = {
            {QStringLiteral("Lawn"), 0.25}, {QStringLiteral("Roof"), 0.9}, {QStringLiteral("Road"), 0.9}};
        auto *catchment = f->add<Data_Component_Catchment>();
        catchment->setArea(1.23456);
        catchment->setRunoffCoef(0.45678);
        catchment->setLandUseAreas({0.5, 0.7});
        // Starts from the opposite flag. The first call below repeats that value and must push
        // nothing.
        catchment->setFlag_AreaAndRunoffCoefSetManually(!manual);

        CommandManager::Data::Catchment::flagAreaAndRunoffCoefSetManually(catchment->id(), !manual);
        QCOMPARE(f->stack()->count(), 0);
        CommandManager::Data::Catchment::flagAreaAndRunoffCoefSetManually(catchment->id(), manual);
        expectStep(QStringLiteral("Catchment flag"), children);
        QCOMPARE(catchment->flag_AreaAndRunoffCoefSetManually(), manual);
        QCOMPARE(catchment->area(), area);
        QCOMPARE(catchment->runoffCoef_Raw(), runoffCoef);
        QCOMPARE(catchment->listLandUseAreas().size(), landUses);
        if (manual)
            QCOMPARE(catchment->listLandUseAreas(), QList<double>({0.0, 0.0, 0.0}));

        CommandManager::undoCommand();
        QCOMPARE(catchment->flag_AreaAndRunoffCoefSetManually(), !manual);
        // The undo has to return the full 1.23456 and not the rounded 1.235 or 1.2.
        QCOMPARE(catchment->area(), 1.23456);
        QCOMPARE(catchment->runoffCoef_Raw(), 0.45678);
        // The list gets its old length of two back as well as its values.
        QCOMPARE(catchment->listLandUseAreas(), QList<double>({0.5, 0.7}));
    }

    void controlType_data()
    {
        QTest::addColumn<quint16>("from");
        QTest::addColumn<quint16>("to");
        // The settings of the type chosen are left out of the sum. A change to a weir resets three
        // orifice settings, the curve and the discharge, which with the type makes 1 + 3 + 1 + 1 =
        // 6.
        QTest::addColumn<int>("children");
        // Every setting starts away from its default: each reset of another type pushes. Orifice
        // three, weir two, rating curve one, constant discharge one, and the type itself.
        QTest::newRow("orifice to weir")
            << quint16(ControlTypeCodes::Orifice) << quint16(ControlTypeCodes::Weir) << 1 + 3 + 1 + 1;
        // The orifice settings stay, so the sum has the two of the weir in place of three: 1 + 2 +
        // 1 + 1 = 5.
        QTest::newRow("weir to orifice")
            << quint16(ControlTypeCodes::Weir) << quint16(ControlTypeCodes::Orifice) << 1 + 2 + 1 + 1;
        // Both the orifice and the weir are reset and the curve is kept, so the last 1 stands for
        // the discharge: 7 in all.
        QTest::newRow("to rating curve")
            << quint16(ControlTypeCodes::Orifice) << quint16(ControlTypeCodes::RatingCurve) << 1 + 3 + 2 + 1;
        // The same sum of 7, but here the discharge is kept and the last 1 stands for the curve.
        QTest::newRow("to constant discharge")
            << quint16(ControlTypeCodes::Orifice) << quint16(ControlTypeCodes::ConstantDischarge)
            << 1 + 3 + 2 + 1;
    }

    void controlType()
    {
        QFETCH(quint16, from);
        QFETCH(quint16, to);
        QFETCH(int, children);
        // The device keeps the address, so the curve has to live until the undo has been checked.
        Data_RatingCurve curve;
        auto *device = f->add<Data_Component_ControlDevice>();
        device->setControlType(from);
        device->setOrificeGeometry(OrificeGeometryCodes::Rectangular);
        device->setOrificeOrientation(OrificeOrientationCodes::Horizontal);
        device->setOrificeCoef(0.6);
        // Differs from the rectangular code that a reset sets, so that the reset counts as a
        // change.
        device->setWeirGeometry(7);
        device->setWeirCoef(1.5);
        device->setRatingCurve(&curve);
        device->setConstantDischarge(0.2);
        device->setDiameter(0.3);
        device->setRelativeOverflowElevationAdjustment(0.4);

        CommandManager::Data::ControlDevice::controlType(device->id(), to);
        expectStep(QStringLiteral("ControlDevice type"), children);
        QCOMPARE(device->controlType(), to);
        // Settings of the type changed to keep their start values. Those of the other types are
        // expected at their defaults.
        const bool orifice = to == ControlTypeCodes::Orifice;
        QCOMPARE(int(device->orificeGeometry()),
                 int(orifice ? OrificeGeometryCodes::Rectangular : OrificeGeometryCodes::Circular));
        QCOMPARE(int(device->orificeOrientation()),
                 int(orifice ? OrificeOrientationCodes::Horizontal : OrificeOrientationCodes::Vertical));
        // 0.63 is the value a reset gives the orifice coefficient, as 1.7 is for the weir
        // coefficient further down.
        QCOMPARE(device->orificeCoef(), orifice ? 0.6 : 0.63);
        const bool weir = to == ControlTypeCodes::Weir;
        QCOMPARE(int(device->weirGeometry()), weir ? 7 : int(WeirGeometryCodes::Rectangular));
        QCOMPARE(device->weirCoef(), weir ? 1.5 : 1.7);
        QCOMPARE(device->ratingCurve(), to == ControlTypeCodes::RatingCurve ? &curve : nullptr);
        QCOMPARE(device->constantDischarge(), to == ControlTypeCodes::ConstantDischarge ? 0.2 : 0.0);
        // Shared settings stay.
        QCOMPARE(device->diameter(), 0.3);
        QCOMPARE(device->relativeOverflowElevationAdjustment(), 0.4);

        CommandManager::undoCommand();
        // The resets and the type are one step, so a single undo also brings back the settings of
        // the types not chosen.
        QCOMPARE(device->controlType(), from);
        QCOMPARE(device->orificeCoef(), 0.6);
        QCOMPARE(device->weirCoef(), 1.5);
        QCOMPARE(device->ratingCurve(), &curve);
        QCOMPARE(device->constantDischarge(), 0.2);
    }

    void ratingCurve_data()
    {
        QTest::addColumn<quint16>("relativeTo");
        // A curve in absolute elevations also moves the invert reference, and that operation's
        // commands land in the same step, though not under a title of its own.
        QTest::addColumn<int>("children");
        // The curve; then the reference's own step: adjustment 0 and the reference.
        QTest::newRow("absolute elevations") << quint16(RatingCurveRelativeToCodes::AbsoluteElevation) << 3;
        // The reference and its adjustment are left alone, so the curve is the one command.
        QTest::newRow("heads above the invert") << quint16(RatingCurveRelativeToCodes::HeadAboveInvert) << 1;
    }

    void ratingCurve()
    {
        QFETCH(quint16, relativeTo);
        QFETCH(int, children);
        Data_RatingCurve curve;
        curve.setRelativeTo(relativeTo);
        auto *device = f->add<Data_Component_ControlDevice>();
        // A fixed reference and an adjustment other than 0, so that both changes made for an
        // absolute curve can be seen.
        device->setInvertRelativeTo(InvertRelativeToCodes::FixedElevation);
        device->setRelativeInvertElevationAdjustment(0.25);
        CommandManager::Data::ControlDevice::ratingCurve(device->id(), &curve);
        expectStep(QStringLiteral("ControlDevice rating curve"), children);
        QCOMPARE(device->ratingCurve(), &curve);
        const bool absolute = children == 3;
        // An absolute curve moves the reference to the lowest linked invert and sets the
        // adjustment to 0. Other curves leave the fixed elevation and 0.25.
        QCOMPARE(int(device->invertRelativeTo()), int(absolute ? InvertRelativeToCodes::LowestLinkedInvert
                                                               : InvertRelativeToCodes::FixedElevation));
        QCOMPARE(device->relativeInvertElevationAdjustment(), absolute ? 0.0 : 0.25);

        CommandManager::undoCommand();
        // No curve was set at the start, so the undo has to return to a null pointer.
        QCOMPARE(device->ratingCurve(), nullptr);
        QCOMPARE(int(device->invertRelativeTo()), int(InvertRelativeToCodes::FixedElevation));
        QCOMPARE(device->relativeInvertElevationAdjustment(), 0.25);
    }

    void invertAndOverflowReferences_data()
    {
        QTest::addColumn<bool>("overflow");
        QTest::addColumn<quint16>("from");
        QTest::addColumn<quint16>("to");
        QTest::addColumn<int>("children");
        // The fixed value already reads the value in use, so only the reference is pushed.
        QTest::newRow("invert to fixed") << false << quint16(InvertRelativeToCodes::LowestLinkedInvert)
                                         << quint16(InvertRelativeToCodes::FixedElevation) << 1;
        // A reference to linked components starts without an adjustment, so setting that to 0 is
        // the second command.
        QTest::newRow("invert to lowest top") << false << quint16(InvertRelativeToCodes::FixedElevation)
                                              << quint16(InvertRelativeToCodes::LowestLinkedTop) << 2;
        QTest::newRow("overflow to fixed") << true << quint16(OverflowRelativeToCodes::Top)
                                           << quint16(OverflowRelativeToCodes::FixedElevation) << 1;
        // The same pattern as for the invert: the overflow adjustment goes from 0.6 to 0, and the
        // reference follows.
        QTest::newRow("overflow to invert") << true << quint16(OverflowRelativeToCodes::FixedElevation)
                                            << quint16(OverflowRelativeToCodes::Invert) << 2;
        // The code 5 is stored as given. The adjustment is not reset for it, so the count is 1 and
        // 0.6 stays.
        QTest::newRow("overflow to an unknown code")
            << true << quint16(OverflowRelativeToCodes::Top) << quint16(5) << 1;
    }

    void invertAndOverflowReferences()
    {
        QFETCH(bool, overflow);
        QFETCH(quint16, from);
        QFETCH(quint16, to);
        QFETCH(int, children);
        auto *device = f->add<Data_Component_ControlDevice>();
        // The two elevations in use. Changing a reference must leave both as they are.
        device->setInvert(97.5);
        device->setOverflowElevation(99.0);
        device->setRelativeInvertElevationAdjustment(0.3);
        device->setRelativeOverflowElevationAdjustment(0.6);
        if (overflow) {
            device->setOverflowRelativeTo(from);
            // Repeating the present reference makes no step, so the next call still finds an empty
            // stack.
            CommandManager::Data::ControlDevice::overflowRelativeTo(device->id(), from);
            QCOMPARE(f->stack()->count(), 0);
            CommandManager::Data::ControlDevice::overflowRelativeTo(device->id(), to);
            expectStep(QStringLiteral("ControlDevice overflow at"), children);
            QCOMPARE(device->overflowRelativeTo(), to);
        } else {
            device->setInvertRelativeTo(from);
            CommandManager::Data::ControlDevice::invertRelativeTo(device->id(), to);
            expectStep(QStringLiteral("ControlDevice invert relative to"), children);
            QCOMPARE(device->invertRelativeTo(), to);
        }
        QCOMPARE(device->invert(), 97.5);
        QCOMPARE(device->overflowElevation(), 99.0);
        // A row changes one side. Its adjustment goes to 0 when two commands were pushed, and the
        // other side keeps its value whatever the row.
        QCOMPARE(device->relativeInvertElevationAdjustment(), !overflow && children == 2 ? 0.0 : 0.3);
        QCOMPARE(device->relativeOverflowElevationAdjustment(), overflow && children == 2 ? 0.0 : 0.6);
        CommandManager::undoCommand();
        QCOMPARE(overflow ? device->overflowRelativeTo() : device->invertRelativeTo(), from);
        // Both adjustments are checked in each row, so the undo may not disturb the side that was
        // not changed.
        QCOMPARE(device->relativeInvertElevationAdjustment(), 0.3);
        QCOMPARE(device->relativeOverflowElevationAdjustment(), 0.6);
    }

    void nodeLabelPositionType_data()
    {
        QTest::addColumn<quint16>("from");
        QTest::addColumn<quint16>("alignment");
        QTest::addColumn<quint16>("to");
        QTest::addColumn<int>("children");
        // Becoming automatic brings the alignment to top right. From 5 that is a second command
        // beside the type.
        QTest::newRow("to automatic, aligned elsewhere")
            << quint16(NodeLabelPositionTypes::Manual) << quint16(5)
            << quint16(NodeLabelPositionTypes::Automatic) << 2;
        // 2 already is top right, so just the type is pushed.
        QTest::newRow("to automatic, aligned top right")
            << quint16(NodeLabelPositionTypes::Manual) << quint16(2)
            << quint16(NodeLabelPositionTypes::Automatic) << 1;
        // Going manual does not touch the alignment: 5 is kept for a later return to automatic.
        QTest::newRow("to manual") << quint16(NodeLabelPositionTypes::Automatic) << quint16(5)
                                   << quint16(NodeLabelPositionTypes::Manual) << 1;
    }

    void nodeLabelPositionType()
    {
        QFETCH(quint16, from);
        QFETCH(quint16, alignment);
        QFETCH(quint16, to);
        QFETCH(int, children);
        Data_Component_NodeLabel *label = f->node()->nodeLabel();
        label->setPositionType(from);
        label->setAutomaticPositionAlignment(alignment);
        CommandManager::Data::NodeLabel::positionType(label->id(), to);
        expectStep(QStringLiteral("Node label position type"), children);
        QCOMPARE(label->positionType(), to);
        // The alignment given in the row survives just when the label is made manual.
        QCOMPARE(label->automaticPositionAlignment(), to == NodeLabelPositionTypes::Automatic
                                                          ? NodeLabelAutomaticPositionAlignments::TopRight
                                                          : alignment);
        CommandManager::undoCommand();
        QCOMPARE(label->positionType(), from);
        QCOMPARE(label->automaticPositionAlignment(), alignment);
    }

    void nodeLabelAlignment_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<quint16>("requested");
        // One entry for each step on the stack, since this operation can leave two of them, or
        // none.
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("children");
        const QString type = QStringLiteral("Node label position type");
        const QString alignment = QStringLiteral("Node label alignment");
        // The label stands manual with the alignment 6.
        QTest::newRow("manual, to bottom right")
            << true << quint16(4) << QStringList({type, alignment}) << QList<int>({2, 1});
        // Becoming automatic already sets the alignment to 2, so the second step is not needed.
        // The two commands of the first are the type and the alignment.
        QTest::newRow("manual, to top right") << true << quint16(2) << QStringList({type}) << QList<int>({2});
        // The label is automatic already, so the alignment makes the one step. A manual label
        // first gets the type step, which takes 6 to 2, and then this one, which takes 2 to 4.
        QTest::newRow("automatic, to bottom right")
            << false << quint16(4) << QStringList({alignment}) << QList<int>({1});
        // Type and alignment are both as asked, so the stack stays empty.
        QTest::newRow("automatic, unchanged") << false << quint16(6) << QStringList() << QList<int>();
    }

    void nodeLabelAlignment()
    {
        QFETCH(bool, manual);
        QFETCH(quint16, requested);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, children);
        Data_Component_NodeLabel *label = f->node()->nodeLabel();
        label->setPositionType(manual ? NodeLabelPositionTypes::Manual : NodeLabelPositionTypes::Automatic);
        label->setAutomaticPositionAlignment(NodeLabelAutomaticPositionAlignments::BottomLeft);
        CommandManager::Data::NodeLabel::automaticPositionAlignment(label->id(), requested);
        // Compares the number of steps first, so that the loop below does not ask for a step that
        // is missing.
        QCOMPARE(f->stack()->count(), titles.size());
        for (int step = 0; step < titles.size(); ++step) {
            QCOMPARE(f->stack()->text(step), titles.at(step));
            QCOMPARE(f->stack()->command(step)->childCount(), children.at(step));
        }
        QCOMPARE(label->positionType(), NodeLabelPositionTypes::Automatic);
        QCOMPARE(label->automaticPositionAlignment(), requested);
    }

    void labelMovesMakeItManual_data()
    {
        QTest::addColumn<bool>("conduitLabel");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("children");
        // Moving an automatic label also makes it manual, which is the second command beside the
        // position.
        QTest::newRow("node label, automatic") << false << false << 2;
        // The type is right already, so the position alone is pushed.
        QTest::newRow("node label, manual") << false << true << 1;
        QTest::newRow("conduit label, automatic") << true << false << 2;
        QTest::newRow("conduit label, manual") << true << true << 1;
    }

    void labelMovesMakeItManual()
    {
        QFETCH(bool, conduitLabel);
        QFETCH(bool, manual);
        QFETCH(int, children);
        const QPointF from(10.0, 20.0);
        const QPointF to(12.5, 21.0);
        // 1 stands for manual and 0 for automatic, for both kinds of label.
        const quint16 type = manual ? 1 : 0;
        Data_Component_NodeLabel *nodeLabel = f->node()->nodeLabel();
        // A conduit needs two end nodes, and these bring labels of their own. Both kinds of label
        // get the same start values, so one set of checks serves either.
        Data_Component_ConduitLabel *pipeLabel = f->conduit(f->node(), f->node())->conduitLabel();
        nodeLabel->setPositionType(type);
        nodeLabel->setRelativePosition(from);
        pipeLabel->setPositionType(type);
        pipeLabel->setRelativePosition(from);
        // The three lambdas hide which kind of label the row is about, so that the checks are
        // written once.
        auto move = [&](const QPointF &point) {
            if (conduitLabel)
                CommandManager::Data::ConduitLabel::relativePosition(pipeLabel->id(), point);
            else
                CommandManager::Data::NodeLabel::relativePosition(nodeLabel->id(), point);
        };
        auto position = [&] {
            return conduitLabel ? pipeLabel->relativePosition() : nodeLabel->relativePosition();
        };
        auto positionType = [&] {
            return conduitLabel ? pipeLabel->positionType() : nodeLabel->positionType();
        };

        // Dropping the label where it was makes no step, so an automatic label is not turned
        // manual by it.
        move(from);
        QCOMPARE(f->stack()->count(), 0);
        move(to);
        expectStep(conduitLabel ? QStringLiteral("Move conduit label") : QStringLiteral("Move node label"),
                   children);
        QCOMPARE(position(), to);
        // Manual after the move in each row, whether or not it was before.
        QCOMPARE(positionType(), quint16(1));
        CommandManager::undoCommand();
        QCOMPARE(position(), from);
        // One undo gives an automatic label back both its place and its automatic type.
        QCOMPARE(positionType(), type);
    }
};

MORNVALE_TEST(tst_CompoundOperations);
#include "tst_CompoundOperations.moc"
