// The property operations: their series titles, the tests that leave a value unchanged, and
// implicit locking.
#include "Commands/CommandManager.h"
#include "Commands/Node/Command_Node_Create.h"
#include "CommandsFixture.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Support/TestRegistry.h"

#include <QHash>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One row of operations(). The callbacks are stored, not run, when the table is built, because
// QtTest calls a data function before init() and no fixture exists then. make therefore receives
// the fixture later, from the test body, and same and change receive the ID of the component that
// make returned.
struct OperationCase
{
    // A component in the current scenario.
    std::function<Data_Component *(CommandsFixture &)> make;
    // The operation with the value the component holds already, and with a new one.
    std::function<void(ComponentID)> same;
    std::function<void(ComponentID)> change;
    // The component holds what the change sets (the value, and the lock where one applies).
    std::function<bool(Data_Component *)> changed;
    // Compared with the text of the undo step, so it must match the series title letter for
    // letter.
    QString title;
    // Commands in the step: the value's, then an implicit lock.
    int children;
};

// Turns callbacks written for a concrete Kind into the untyped ones of OperationCase. Callers name
// Kind themselves, because it can't be deduced from a lambda passed for a std::function. setUp
// writes through the component's own setters before the operation runs, to give it a value that
// same can repeat; an empty setUp leaves a row resting on the defaults of a new Kind.
template <typename Kind>
OperationCase operation(const char *title, int children, std::function<void(Kind *)> setUp,
                        std::function<void(ComponentID)> same, std::function<void(ComponentID)> change,
                        std::function<bool(Kind *)> changed)
{
    // The values follow the field order of OperationCase: make, same, change, changed, title,
    // children. setUp and changed are captured by copy, since they run long after this call has
    // returned. The static_cast below holds because changed is handed the component that this make
    // created as a Kind.
    return {[setUp](CommandsFixture &f) -> Data_Component * {
                Kind *component = f.add<Kind>();
                setUp(component);
                return component;
            },
            same,
            change,
            [changed](Data_Component *component) { return changed(static_cast<Kind *>(component)); },
            QString::fromLatin1(title),
            children};
}

// Reports heard per component (the listener stays for the whole run; a test clears the counts).
QHash<const Data_Component *, int> s_PropertyOperationsReports;

// A plain function, given to the tracker by address, so it can't capture anything and counts into
// a file-level hash instead. Changes other than Updated are passed over. The hash operator inserts
// 0 for a component not yet seen, so its first report makes 1.
void propertyOperationsCountReport(const Data_Component *component, ComponentUpdateTracker::Change change)
{
    if (change == ComponentUpdateTracker::Change::Updated)
        ++s_PropertyOperationsReports[component];
}

} // namespace

// QTest::addColumn and QFETCH keep the row in a QVariant-like table, which needs the type known to
// Qt's meta-type system. The macro specialises a Qt template, so it has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(OperationCase)

class tst_PropertyOperations : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    // The conduit that the attachedToConduit row attaches. Its address goes into a lambda while
    // the table is built, when there is no fixture to supply a conduit, so it belongs to the test
    // object and outlives the rows.
    Data_Component_Conduit m_Conduit;

    // Steps made so far on the current scenario's history, and whether an end of series ran.
    void expectNoStep()
    {
        // Holds only while the history is empty, so a test calls this before its first step. The
        // log is checked as well, because an operation could run the end of a series without
        // leaving a step. A failing check returns from this helper alone; the calling test goes
        // on.
        QCOMPARE(f->stack()->count(), 0);
        QVERIFY(f->log.isEmpty());
    }

    // Expects exactly one step in the whole history, so it serves for the first step of a test.
    // The count is checked first: with an empty stack the macro returns here, before command(0)
    // would give a null pointer to read children from.
    void expectStep(const QString &title, int children)
    {
        QCOMPARE(f->stack()->count(), 1);
        QCOMPARE(f->stack()->text(0), title);
        QCOMPARE(f->stack()->command(0)->childCount(), children);
    }

private Q_SLOTS:
    // QtTest runs this before each test function and each data row, after the data function. Tests
    // count steps from 0, so rows must not share a history.
    void init()
    {
        f = std::make_unique<CommandsFixture>();
    }

    // Runs after a failed test too. Without it the assignment in init() would build the next
    // fixture while the old one was still alive, and the two would overlap.
    void cleanup()
    {
        f.reset();
    }

    // Called once for the whole table with f still null, so nothing here may touch the fixture. In
    // each row, same must repeat what the component holds after its set-up and change must differ
    // from it; operations() checks both sides. Doubles are compared with == because the same
    // literal goes in and comes back.
    void operations_data()
    {
        using namespace CommandManager::Data;
        using Catchment_ = Data_Component_Catchment;
        using Conduit_ = Data_Component_Conduit;
        using Device = Data_Component_ControlDevice;
        using Node_ = Data_Component_Node;
        using Storage = Data_Component_StorageArea;
        // A local copy of the pointer lets the lambdas capture it by value instead of capturing
        // this.
        Data_Component_Conduit *attached = &m_Conduit;
        const QPointF here(100.0, 200.0);
        const QPointF there(150.0, 210.0);

        QTest::addColumn<OperationCase>("row");
        QTest::newRow("Component::name") << operation<Catchment_>(
            "Component name", 1, [](Catchment_ *c) { c->setName("SUB.1"); },
            [](ComponentID id) { Component::name(id, "SUB.1"); },
            [](ComponentID id) { Component::name(id, "SUB.2"); },
            [](Catchment_ *c) { return c->name() == "SUB.2"; });
        QTest::newRow("Catchment::move") << operation<Catchment_>(
            "Move catchment", 1, [here](Catchment_ *c) { c->setPosition(here); },
            [here](ComponentID id) { Catchment::move(id, here); },
            [there](ComponentID id) { Catchment::move(id, there); },
            [there](Catchment_ *c) { return c->position() == there; });
        QTest::newRow("Catchment::area") << operation<Catchment_>(
            "Catchment area", 1, [](Catchment_ *c) { c->setArea(1.5); },
            [](ComponentID id) { Catchment::area(id, 1.5); },
            [](ComponentID id) { Catchment::area(id, 2.0); }, [](Catchment_ *c) { return c->area() == 2.0; });
        QTest::newRow("Catchment::runoffCoef") << operation<Catchment_>(
            "Catchment runoff coefficient", 1, [](Catchment_ *c) { c->setRunoffCoef(0.5); },
            [](ComponentID id) { Catchment::runoffCoef(id, 0.5); },
            [](ComponentID id) { Catchment::runoffCoef(id, 0.9); },
            [](Catchment_ *c) { return c->runoffCoef_Raw() == 0.9; });
        // The empty set-up means that 10.0 has to be the time of concentration of a new catchment.
        // If that default changes, the row fails at the step that same then makes.
        QTest::newRow("Catchment::timeOfConc") << operation<Catchment_>(
            "Catchment time of concentration", 1, [](Catchment_ *) {},
            [](ComponentID id) { Catchment::timeOfConc(id, 10.0); },
            [](ComponentID id) { Catchment::timeOfConc(id, 12.0); },
            [](Catchment_ *c) { return c->timeOfConcentration() == 12.0; });
        QTest::newRow("Catchment::listLandUseAreas") << operation<Catchment_>(
            "Catchment land use areas", 1,
            [](Catchment_ *c) {
                c->setLandUseAreas({1.0, 2.0});
            },
            [](ComponentID id) {
                Catchment::listLandUseAreas(id, {1.0, 2.0});
            },
            [](ComponentID id) {
                // An added zero leaves the total at 3.0 but makes the list longer, and that has to
                // count as a change. A comparison of sums, or of the first two entries, would pass
                // it over.
                Catchment::listLandUseAreas(id, {1.0, 2.0, 0.0});
            },
            [](Catchment_ *c) {
                return c->listLandUseAreas() == QList<double>({1.0, 2.0, 0.0});
            });

        QTest::newRow("Conduit::invertUS") << operation<Conduit_>(
            "Conduit invert", 1, [](Conduit_ *c) { c->setInvertUS(98.0); },
            [](ComponentID id) { Conduit::invertUS(id, 98.0); },
            [](ComponentID id) { Conduit::invertUS(id, 97.5); },
            [](Conduit_ *c) { return c->unlockedInvertUS() == 97.5; });
        QTest::newRow("Conduit::invertDS") << operation<Conduit_>(
            "Conduit invert", 1, [](Conduit_ *c) { c->setInvertDS(97.0); },
            [](ComponentID id) { Conduit::invertDS(id, 97.0); },
            [](ComponentID id) { Conduit::invertDS(id, 96.5); },
            [](Conduit_ *c) { return c->unlockedInvertDS() == 96.5; });
        // Two commands: the index goes from 2 to 4 and the catalog index lock goes on with it. The
        // set-up writes the index without locking, so the lock is still there to be added.
        QTest::newRow("Conduit::catalogIndex") << operation<Conduit_>(
            "Conduit catalog index", 2, [](Conduit_ *c) { c->setCatalogIndex(2); },
            [](ComponentID id) { Conduit::catalogIndex(id, 2); },
            [](ComponentID id) { Conduit::catalogIndex(id, 4); },
            [](Conduit_ *c) { return c->catalogIndex() == 4 && c->flag_CatalogIndexLocked(); });
        QTest::newRow("Conduit::flagCatalogIndexLocked") << operation<Conduit_>(
            "Conduit diameter lock", 1, [](Conduit_ *) {},
            [](ComponentID id) { Conduit::flagCatalogIndexLocked(id, false); },
            [](ComponentID id) { Conduit::flagCatalogIndexLocked(id, true); },
            [](Conduit_ *c) { return c->flag_CatalogIndexLocked(); });
        QTest::newRow("Conduit::lockedMinCoverUS") << operation<Conduit_>(
            "Conduit min cover US", 2,
            [](Conduit_ *c) {
                // 1.5 is written under the lock and the lock is then taken off, so the conduit no
                // longer shows the locked value. same passes 0.0, which must make no step: the
                // comparison is with the 0 on show, not with the 1.5 written here. Being unlocked
                // again also gives change its second command, the lock.
                c->setFlag_MinCoverUSLocked(true);
                c->setLockedMinCoverUS(1.5);
                c->setFlag_MinCoverUSLocked(false);
                c->setCatalog(nullptr);
            },
            // Without a catalog an unlocked conduit's minimum cover is 0.
            [](ComponentID id) { Conduit::lockedMinCoverUS(id, 0.0); },
            [](ComponentID id) { Conduit::lockedMinCoverUS(id, 2.0); },
            [](Conduit_ *c) { return c->lockedMinCoverUS() == 2.0 && c->flag_MinCoverUSLocked(); });
        QTest::newRow("Conduit::flagMinCoverUSLocked") << operation<Conduit_>(
            "Conduit min cover US lock", 1, [](Conduit_ *c) { c->setFlag_MinCoverUSLocked(true); },
            [](ComponentID id) { Conduit::flagMinCoverUSLocked(id, true); },
            [](ComponentID id) { Conduit::flagMinCoverUSLocked(id, false); },
            [](Conduit_ *c) { return !c->flag_MinCoverUSLocked(); });
        QTest::newRow("Conduit::lockedMinCoverDS") << operation<Conduit_>(
            "Conduit min cover DS", 1,
            [](Conduit_ *c) {
                c->setFlag_MinCoverDSLocked(true);
                c->setLockedMinCoverDS(1.5);
            },
            [](ComponentID id) { Conduit::lockedMinCoverDS(id, 1.5); },
            [](ComponentID id) { Conduit::lockedMinCoverDS(id, 2.0); },
            // Already locked: the lock is not pushed again.
            [](Conduit_ *c) { return c->lockedMinCoverDS() == 2.0 && c->flag_MinCoverDSLocked(); });
        QTest::newRow("Conduit::flagMinCoverDSLocked") << operation<Conduit_>(
            "Conduit min cover DS lock", 1, [](Conduit_ *) {},
            [](ComponentID id) { Conduit::flagMinCoverDSLocked(id, false); },
            [](ComponentID id) { Conduit::flagMinCoverDSLocked(id, true); },
            [](Conduit_ *c) { return c->flag_MinCoverDSLocked(); });
        // The two commands here are the elevation and its type, not a value and a lock. The set-up
        // writes only the elevation, so same relies on type 0 being the default. change moves
        // both, from 0 and 100.0 to 1 and 99.0.
        QTest::newRow("Conduit::lockedElevationUS") << operation<Conduit_>(
            "Conduit locked elevation US", 2, [](Conduit_ *c) { c->setLockedElevationUS(100.0); },
            [](ComponentID id) { Conduit::lockedElevationUS(id, 0, Maybe<double>(100.0)); },
            [](ComponentID id) { Conduit::lockedElevationUS(id, 1, Maybe<double>(99.0)); },
            [](Conduit_ *c) { return c->lockedElevationTypeUS() == 1 && c->lockedElevationUS() == 99.0; });
        // An empty Maybe gives no elevation to compare or to push. The type alone decides: 2
        // against 2 makes no step, and 2 against 3 makes a step of one command.
        QTest::newRow("Conduit::lockedElevationDS") << operation<Conduit_>(
            "Conduit locked elevation DS", 1, [](Conduit_ *c) { c->setLockedElevationTypeDS(2); },
            [](ComponentID id) { Conduit::lockedElevationDS(id, 2, Maybe<double>()); },
            [](ComponentID id) { Conduit::lockedElevationDS(id, 3, Maybe<double>()); },
            [](Conduit_ *c) { return c->lockedElevationTypeDS() == 3; });
        QTest::newRow("ConduitLabel::positionType") << operation<Data_Component_ConduitLabel>(
            "Conduit label position type", 1, [](Data_Component_ConduitLabel *) {},
            [](ComponentID id) { ConduitLabel::positionType(id, 0); },
            [](ComponentID id) { ConduitLabel::positionType(id, 1); },
            [](Data_Component_ConduitLabel *l) { return l->positionType() == 1; });

        QTest::newRow("Node::position") << operation<Node_>(
            "Move node", 1, [here](Node_ *n) { n->setPosition(here); },
            [here](ComponentID id) { Node::position(id, here); },
            [there](ComponentID id) { Node::position(id, there); },
            [there](Node_ *n) { return n->position() == there; });
        QTest::newRow("Node::invert") << operation<Node_>(
            "Node invert", 2, [](Node_ *n) { n->setInvert(98.0); },
            [](ComponentID id) { Node::invert(id, 98.0); }, [](ComponentID id) { Node::invert(id, 97.0); },
            [](Node_ *n) { return n->invert() == 97.0 && n->flag_InvertLocked(); });
        QTest::newRow("Node::flagInvertLocked") << operation<Node_>(
            "Node invert lock", 1, [](Node_ *) {}, [](ComponentID id) { Node::flagInvertLocked(id, false); },
            [](ComponentID id) { Node::flagInvertLocked(id, true); },
            [](Node_ *n) { return n->flag_InvertLocked(); });
        QTest::newRow("Node::top") << operation<Node_>(
            "Node top", 2, [](Node_ *n) { n->setTop(101.0); }, [](ComponentID id) { Node::top(id, 101.0); },
            [](ComponentID id) { Node::top(id, 102.0); },
            [](Node_ *n) { return n->top() == 102.0 && n->flag_TopLocked(); });
        // Starts locked, so this row covers taking a lock off. A lock flag's own operation brings
        // no implicit lock, hence one command.
        QTest::newRow("Node::flagTopLocked") << operation<Node_>(
            "Node top lock", 1, [](Node_ *n) { n->setFlag_TopLocked(true); },
            [](ComponentID id) { Node::flagTopLocked(id, true); },
            [](ComponentID id) { Node::flagTopLocked(id, false); },
            [](Node_ *n) { return !n->flag_TopLocked(); });
        // The last argument asks for the lock, which makes the second command. The rotation() test
        // below covers calls that pass false, and the tolerance on the angle.
        QTest::newRow("Node::rotation") << operation<Node_>(
            "Node rotation", 2, [](Node_ *n) { n->setRotation(90.0); },
            [](ComponentID id) { Node::rotation(id, 90.0, true); },
            [](ComponentID id) { Node::rotation(id, 45.0, true); },
            [](Node_ *n) { return n->rotation() == 45.0 && n->flag_RotationLocked(); });
        // Goes from unlocked to locked, which is one command. The other way round also pushes a
        // rotation and has its own test, unlockingRotationTurnsBackToTheAutomaticOne().
        QTest::newRow("Node::flagRotationLocked") << operation<Node_>(
            "Node rotation lock", 1, [](Node_ *) {},
            [](ComponentID id) { Node::flagRotationLocked(id, false); },
            [](ComponentID id) { Node::flagRotationLocked(id, true); },
            [](Node_ *n) { return n->flag_RotationLocked(); });
        QTest::newRow("Node::catalogIndex") << operation<Node_>(
            "Node catalog index", 2, [](Node_ *) {}, [](ComponentID id) { Node::catalogIndex(id, 0); },
            [](ComponentID id) { Node::catalogIndex(id, 3); },
            [](Node_ *n) { return n->catalogIndex() == 3 && n->flag_CatalogIndexLocked(); });
        QTest::newRow("Node::flagCatalogIndexLocked") << operation<Node_>(
            "Node diameter lock", 1, [](Node_ *) {},
            [](ComponentID id) { Node::flagCatalogIndexLocked(id, false); },
            [](ComponentID id) { Node::flagCatalogIndexLocked(id, true); },
            [](Node_ *n) { return n->flag_CatalogIndexLocked(); });

        // The braces give a default QPointF, (0, 0), which is where a new gage stands, so no
        // set-up is needed.
        QTest::newRow("FlowGage::position") << operation<Data_Component_FlowGage>(
            "Move FlowGage", 1, [](Data_Component_FlowGage *) {},
            [](ComponentID id) { FlowGage::position(id, {}); },
            [there](ComponentID id) { FlowGage::position(id, there); },
            [there](Data_Component_FlowGage *g) { return g->position() == there; });
        QTest::newRow("FlowInput::move") << operation<Data_Component_FlowInput>(
            "Move", 1, [](Data_Component_FlowInput *) {}, [](ComponentID id) { FlowInput::move(id, {}); },
            [there](ComponentID id) { FlowInput::move(id, there); },
            [there](Data_Component_FlowInput *i) { return i->position() == there; });
        QTest::newRow("FlowInput::flow") << operation<Data_Component_FlowInput>(
            "FlowInput flow", 1, [](Data_Component_FlowInput *i) { i->setFlow(0.02); },
            [](ComponentID id) { FlowInput::flow(id, 0.02); },
            [](ComponentID id) { FlowInput::flow(id, 0.03); },
            [](Data_Component_FlowInput *i) { return i->flow() == 0.03; });

        QTest::newRow("StorageArea::position") << operation<Storage>(
            "Move StorageArea", 1, [](Storage *) {}, [](ComponentID id) { StorageArea::position(id, {}); },
            [there](ComponentID id) { StorageArea::position(id, there); },
            [there](Storage *s) { return s->position() == there; });
        QTest::newRow("StorageArea::relativeBottomElevationAdjustment") << operation<Storage>(
            "StorageArea relative bottom elevation adjustment", 1, [](Storage *) {},
            [](ComponentID id) { StorageArea::relativeBottomElevationAdjustment(id, 0.0); },
            [](ComponentID id) { StorageArea::relativeBottomElevationAdjustment(id, 0.3); },
            [](Storage *s) { return s->relativeBottomElevationAdjustment() == 0.3; });
        QTest::newRow("StorageArea::fixedBottomElevation") << operation<Storage>(
            "Edit StorageArea Fixed Bottom Elevation", 1,
            [](Storage *s) { s->setFixedBottomElevation(95.0); },
            [](ComponentID id) { StorageArea::fixedBottomElevation(id, 95.0); },
            [](ComponentID id) { StorageArea::fixedBottomElevation(id, 94.0); },
            [](Storage *s) { return s->fixedBottomElevation() == 94.0; });

        // The part of a row that differs between control device operations. They share an empty
        // set-up and a step of one command, which the loop below fills in, so each entry relies on
        // the device defaults for its unchanged value.
        struct DeviceRow
        {
            const char *name;
            const char *title;
            std::function<void(ComponentID)> same;
            std::function<void(ComponentID)> change;
            std::function<bool(Device *)> changed;
        };
        // A new device holds the metric defaults: orifice, circular, vertical, diameter 0.075, width
        // 0.5, height 0.2, orifice coefficient 0.63, weir coefficient 1.7, everything else 0.
        const QList<DeviceRow> devices = {
            {"position", "Move ControlDevice", [](ComponentID id) { ControlDevice::position(id, {}); },
             [there](ComponentID id) { ControlDevice::position(id, there); },
             [there](Device *d) { return d->position() == there; }},
            {"orificeGeometry", "ControlDevice geometry",
             [](ComponentID id) { ControlDevice::orificeGeometry(id, 0); },
             [](ComponentID id) { ControlDevice::orificeGeometry(id, 1); },
             [](Device *d) { return d->orificeGeometry() == 1; }},
            {"orificeOrientation", "ControlDevice orientation",
             [](ComponentID id) { ControlDevice::orificeOrientation(id, 0); },
             [](ComponentID id) { ControlDevice::orificeOrientation(id, 1); },
             [](Device *d) { return d->orificeOrientation() == 1; }},
            {"weirGeometry", "ControlDevice type", [](ComponentID id) { ControlDevice::weirGeometry(id, 0); },
             [](ComponentID id) { ControlDevice::weirGeometry(id, 1); },
             [](Device *d) { return d->weirGeometry() == 1; }},
            {"relativeInvertElevationAdjustment", "ControlDevice relative invert elevation adjustment",
             [](ComponentID id) { ControlDevice::relativeInvertElevationAdjustment(id, 0.0); },
             [](ComponentID id) { ControlDevice::relativeInvertElevationAdjustment(id, 0.1); },
             [](Device *d) { return d->relativeInvertElevationAdjustment() == 0.1; }},
            {"invert", "ControlDevice fixed invert", [](ComponentID id) { ControlDevice::invert(id, 0.0); },
             [](ComponentID id) { ControlDevice::invert(id, 99.0); },
             [](Device *d) { return d->invert() == 99.0; }},
            {"diameter", "ControlDevice diameter", [](ComponentID id) { ControlDevice::diameter(id, 0.075); },
             [](ComponentID id) { ControlDevice::diameter(id, 0.1); },
             [](Device *d) { return d->diameter() == 0.1; }},
            {"width", "ControlDevice width", [](ComponentID id) { ControlDevice::width(id, 0.5); },
             [](ComponentID id) { ControlDevice::width(id, 0.6); },
             [](Device *d) { return d->width() == 0.6; }},
            {"height", "ControlDevice height", [](ComponentID id) { ControlDevice::height(id, 0.2); },
             [](ComponentID id) { ControlDevice::height(id, 0.3); },
             [](Device *d) { return d->height() == 0.3; }},
            {"orificeCoef", "ControlDevice orifice coefficient",
             [](ComponentID id) { ControlDevice::orificeCoef(id, 0.63); },
             [](ComponentID id) { ControlDevice::orificeCoef(id, 0.6); },
             [](Device *d) { return d->orificeCoef() == 0.6; }},
            {"weirCoef", "ControlDevice weir coefficient",
             [](ComponentID id) { ControlDevice::weirCoef(id, 1.7); },
             [](ComponentID id) { ControlDevice::weirCoef(id, 1.8); },
             [](Device *d) { return d->weirCoef() == 1.8; }},
            {"relativeOverflowElevationAdjustment", "ControlDevice relative overflow elevation adjustment",
             [](ComponentID id) { ControlDevice::relativeOverflowElevationAdjustment(id, 0.0); },
             [](ComponentID id) { ControlDevice::relativeOverflowElevationAdjustment(id, -0.2); },
             [](Device *d) { return d->relativeOverflowElevationAdjustment() == -0.2; }},
            {"overflowElevation", "ControlDevice fixed overflow elevation",
             [](ComponentID id) { ControlDevice::overflowElevation(id, 0.0); },
             [](ComponentID id) { ControlDevice::overflowElevation(id, 101.0); },
             [](Device *d) { return d->overflowElevation() == 101.0; }},
            {"constantDischarge", "ControlDevice constant discharge",
             [](ComponentID id) { ControlDevice::constantDischarge(id, 0.0); },
             [](ComponentID id) { ControlDevice::constantDischarge(id, 0.05); },
             [](Device *d) { return d->constantDischarge() == 0.05; }},
            {"attachedToConduit", "ControlDevice attached to conduit",
             [](ComponentID id) { ControlDevice::attachedToConduit(id, nullptr); },
             [attached](ComponentID id) { ControlDevice::attachedToConduit(id, attached); },
             [attached](Device *d) { return d->attachedToConduit() == attached; }},
        };
        // addRow builds the row name from a printf-style format, which newRow can't do. The 1
        // states that no control device operation listed here adds a lock.
        for (const DeviceRow &row : devices)
            QTest::addRow("ControlDevice::%s", row.name) << operation<Device>(
                row.title, 1, [](Device *) {}, row.same, row.change, row.changed);
    }

    // The unchanged value makes no step and runs no chain; the new one makes one step of the
    // operation's title that one undo takes back.
    void operations()
    {
        // The component is made here, inside the test body, now that init() has built the fixture.
        // From this point the row's callbacks reach it by its ID, and changed reads it directly.
        QFETCH(OperationCase, row);
        Data_Component *component = row.make(*f);
        // Making and setting up the component may have logged something. expectNoStep() wants an
        // empty log, and the later comparison wants the entries of one change alone.
        f->clearLog();
        row.same(component->id());
        expectNoStep();
        // Also guards the row itself: if changed were true already, its check after the change
        // would prove nothing.
        QVERIFY(!row.changed(component));

        row.change(component->id());
        expectStep(row.title, row.children);
        QVERIFY(row.changed(component));
        // The end of a series runs each stage once and in this order. same must have added
        // nothing, because the log hasn't been cleared since before it ran.
        QCOMPARE(f->log, QStringList({"issues", "design", "autosave", "results", "refresh"}));

        // One undo has to take back the value and, where the row has one, the lock. Many rows
        // check both in changed, so operations that need them separately are followed up in the
        // tests below.
        CommandManager::undoCommand();
        QVERIFY(!row.changed(component));
        // The change again, as the same call would make it now, is one new step.
        row.change(component->id());
        QVERIFY(row.changed(component));
        // The undone step still counts in the stack until a new push discards it. The second
        // change therefore leaves a count of 1, where pushing on top of a step still in force
        // would give 2.
        QCOMPARE(f->stack()->count(), 1);
    }

    void nodeInvertAndItsLockAreOneStep()
    {
        Data_Component_Node *node = f->node();
        Data_Component_Node *downstream = f->node();
        Data_Component_Conduit *conduit = f->conduit(node, downstream);
        // Written through the setter, which makes no step, so the history holds the operation's
        // step alone.
        node->setInvert(98.0);
        CommandManager::Data::Node::invert(node->id(), 97.25);
        expectStep(QStringLiteral("Node invert"), 2);
        QCOMPARE(node->invert(), 97.25);
        QVERIFY(node->flag_InvertLocked());

        // The observer is installed after the edit, so the list comes from the refresh of the undo
        // and not from that of the edit. The order is part of what is checked: the node first,
        // then its conduit, then the node at the far end.
        QList<ComponentID> updated;
        GuiManager::setRefreshObserver([&] { updated = ComponentUpdateTracker::getUpdatedComponents(); });
        CommandManager::undoCommand();
        QCOMPARE(node->invert(), 98.0);
        QVERIFY(!node->flag_InvertLocked());
        // Undone in reverse order, each reporting the node: the node and its run, once each.
        QCOMPARE(updated, QList<ComponentID>({node->id(), conduit->id(), downstream->id()}));
    }

    void implicitLockLeftOut_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("locking off") << "locking off";
        QTest::newRow("already locked") << "already locked";
        QTest::newRow("during the design") << "during the design";
    }

    // Three situations in which changing an invert must not add the lock. Compare the Node::invert
    // row of operations(), where the same operation on an unlocked node makes two commands.
    void implicitLockLeftOut()
    {
        QFETCH(QString, when);
        Data_Component_Node *node = f->node();
        if (when == QLatin1String("locking off"))
            CommandManager::disableImplicitLocking();
        if (when == QLatin1String("already locked"))
            node->setFlag_InvertLocked(true);
        // The design hook runs while the name's series is still being ended, so its invert change
        // joins that step instead of making one of its own. The step keeps the title of the name
        // change and holds two commands, name and invert; a lock would make it three.
        if (when == QLatin1String("during the design")) {
            Data_Component_Node *edited = f->node();
            f->design = [&] { CommandManager::Data::Node::invert(node->id(), 97.0); };
            CommandManager::Data::Component::name(edited->id(), QStringLiteral("MH.9"));
            expectStep(QStringLiteral("Component name"), 2);
            QCOMPARE(node->invert(), 97.0);
            QVERIFY(!node->flag_InvertLocked());
            // The lines below would edit the node again and expect a step of a different title.
            return;
        }
        CommandManager::Data::Node::invert(node->id(), 97.0);
        expectStep(QStringLiteral("Node invert"), 1);
        QCOMPARE(node->invert(), 97.0);
        // A single command doesn't mean an unlocked node: one that was locked before stays locked,
        // while with locking off the flag stays down.
        QCOMPARE(node->flag_InvertLocked(), when == QLatin1String("already locked"));
    }

    // Starting from 90, an angle 0.004 away on either side counts as unchanged and one 0.006 away
    // as turned, so the tolerance lies between the two. children is 0 for no step, 1 for the
    // rotation alone and 2 for the rotation with its lock.
    void rotation_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("lock");
        QTest::addColumn<int>("children");
        QTest::newRow("0.004 away") << 90.004 << true << 0;
        QTest::newRow("0.004 below") << 89.996 << true << 0;
        QTest::newRow("0.006 away") << 90.006 << true << 2;
        QTest::newRow("0.006 away, not locking") << 90.006 << false << 1;
        QTest::newRow("turned, not locking") << 180.0 << false << 1;
    }

    void rotation()
    {
        QFETCH(double, rotation);
        QFETCH(bool, lock);
        QFETCH(int, children);
        Data_Component_Node *node = f->node();
        node->setRotation(90.0);
        CommandManager::Data::Node::rotation(node->id(), rotation, lock);
        // Within the tolerance the node keeps 90 itself and doesn't drift to 90.004. No lock goes
        // on either, although the row asks for one, since an empty history means that no command
        // was pushed.
        if (children == 0) {
            expectNoStep();
            QCOMPARE(node->rotation(), 90.0);
            return;
        }
        expectStep(QStringLiteral("Node rotation"), children);
        QCOMPARE(node->rotation(), rotation);
        // A new node is unlocked, so the flag can only be on when the second command set it.
        QCOMPARE(node->flag_RotationLocked(), children == 2);
    }

    void unlockingRotationTurnsBackToTheAutomaticOne_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::newRow("turned") << 30.0;
        QTest::newRow("already automatic") << 0.0;
    }

    // Taking the lock off hands the angle back to the automatic rule within the same step. From 30
    // and locked, the node goes to 0 and unlocked, and one undo restores both. The second row
    // shows that the rotation command is pushed even where the angle is 0 already, so the step has
    // two commands in either case.
    void unlockingRotationTurnsBackToTheAutomaticOne()
    {
        QFETCH(double, rotation);
        // Without conduits a node's automatic rotation is 0.
        Data_Component_Node *node = f->node();
        node->setRotation(rotation);
        node->setFlag_RotationLocked(true);
        CommandManager::Data::Node::flagRotationLocked(node->id(), false);
        expectStep(QStringLiteral("Node rotation lock"), 2);
        QVERIFY(!node->flag_RotationLocked());
        QCOMPARE(node->rotation(), 0.0);
        CommandManager::undoCommand();
        QVERIFY(node->flag_RotationLocked());
        QCOMPARE(node->rotation(), rotation);
    }

    // The tolerance grows with the coordinate and becomes a fixed one at zero. At 100 a shift of
    // 1e-11 is passed over and 1e-9 moves the node; at 0 the limit lies between 1e-12 and 2e-12. A
    // fixed 1e-12 would fail the first row, and a purely relative test would fail the second. The
    // last row makes sure that y is compared too.
    void fuzzyPositions_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("moves");
        QTest::newRow("1e-11 at 100") << QPointF(100, 200) << QPointF(100.00000000001, 200) << false;
        QTest::newRow("1e-12 at 0") << QPointF(0, 0) << QPointF(1e-12, 0) << false;
        QTest::newRow("2e-12 at 0") << QPointF(0, 0) << QPointF(2e-12, 0) << true;
        QTest::newRow("1e-9 at 100") << QPointF(100, 200) << QPointF(100.000000001, 200) << true;
        QTest::newRow("y only") << QPointF(100, 200) << QPointF(100, 200.001) << true;
    }

    void fuzzyPositions()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, moves);
        Data_Component_Node *node = f->node();
        node->setPosition(from);
        CommandManager::Data::Node::position(node->id(), to);
        QCOMPARE(f->stack()->count(), moves ? 1 : 0);
    }

    // Conduit values are compared with what the conduit shows, not with the stored member.
    void conduitComparesTheEffectiveValue()
    {
        Data_Component_Conduit *conduit = f->conduit(f->node(), f->node());
        // Unlocked: the catalog record's minimum cover of 1.2 stands.
        CommandManager::Data::Conduit::lockedMinCoverUS(conduit->id(), 1.2);
        CommandManager::Data::Conduit::lockedMinCoverDS(conduit->id(), 1.2);
        // The stored invert is 95 but the end is locked by its invert at 96, so the conduit shows
        // 96. Setting 96 must then do nothing and leave the stored 95 alone.
        conduit->setInvertUS(95.0);
        conduit->setLockedElevationTypeUS(LockedElevationTypes::Invert);
        conduit->setLockedElevationUS(96.0);
        CommandManager::Data::Conduit::invertUS(conduit->id(), 96.0);
        expectNoStep();
        QCOMPARE(conduit->unlockedInvertUS(), 95.0);

        // The reverse case: 95 equals the stored invert but not the 96 on show, so it does make a
        // step. A comparison with the stored member would get both cases wrong.
        CommandManager::Data::Conduit::invertUS(conduit->id(), 95.0);
        expectStep(QStringLiteral("Conduit invert"), 1);
    }

    // A design's values in one step: each is passed over as its own operation would pass it over
    // (a conduit's end by its effective invert), undo and redo swap the others back and forth in
    // order, and each component changed is reported once per step.
    void designedValuesStepAsTheirOperations()
    {
        using Designed = CommandManager::Data::DesignedValue;
        Data_Component_Node *upper = f->node();
        Data_Component_Node *lower = f->node(QPointF(50.0, 0.0));
        Data_Component_Conduit *conduit = f->conduit(upper, lower);
        // Sets the upstream end apart: 95 stored, 96 shown through the lock. The downstream end
        // has no such lock, so its stored 91 is what a designed value is compared with.
        conduit->setInvertUS(95.0);
        conduit->setLockedElevationTypeUS(LockedElevationTypes::Invert);
        conduit->setLockedElevationUS(96.0);
        conduit->setInvertDS(91.0);
        upper->setInvert(100.0);
        upper->setTop(105.0);
        lower->setTop(104.0);
        // Cleared after the setters above, so any reports they caused stay out of the counts.
        ComponentUpdateTracker::addListener(&propertyOperationsCountReport);
        s_PropertyOperationsReports.clear();

        // Three of the six values differ: the downstream invert goes from 91 to 90, the upper
        // node's invert from 100 to 99 and the lower node's top from 104 to 103.5. The upstream
        // invert of 96 is on show already, the upper top is 105 already, and a new node's catalog
        // index is 0. An index travels as a double like the other values.
        CommandManager::Data::designedValues({{conduit->id(), Designed::Field::ConduitInvertUS, 96.0},
                                              {conduit->id(), Designed::Field::ConduitInvertDS, 90.0},
                                              {upper->id(), Designed::Field::NodeInvert, 99.0},
                                              {upper->id(), Designed::Field::NodeTop, 105.0},
                                              {upper->id(), Designed::Field::NodeCatalogIndex, 0.0},
                                              {lower->id(), Designed::Field::NodeTop, 103.5}});
        // The whole batch is a single command, however many values it carries, and no locks are
        // added for the inverts and tops it writes.
        expectStep(QStringLiteral("Automated design"), 1);
        // The locked end shows 96 already: its stored invert stays.
        QCOMPARE(conduit->unlockedInvertUS(), 95.0);
        QCOMPARE(conduit->unlockedInvertDS(), 90.0);
        QCOMPARE(upper->invert(), 99.0);
        QCOMPARE(upper->top(), 105.0);
        QCOMPARE(lower->top(), 103.5);
        QCOMPARE(s_PropertyOperationsReports.value(conduit), 1);
        // The batch names the upper node three times, yet it is reported once.
        QCOMPARE(s_PropertyOperationsReports.value(upper), 1);
        QCOMPARE(s_PropertyOperationsReports.value(lower), 1);

        f->stack()->undo();
        QCOMPARE(conduit->unlockedInvertUS(), 95.0);
        QCOMPARE(conduit->unlockedInvertDS(), 91.0);
        QCOMPARE(upper->invert(), 100.0);
        QCOMPARE(lower->top(), 104.0);
        // The counts run on from the step itself: one report for that and one for the undo.
        QCOMPARE(s_PropertyOperationsReports.value(upper), 2);
        f->stack()->redo();
        QCOMPARE(conduit->unlockedInvertDS(), 90.0);
        QCOMPARE(upper->invert(), 99.0);
        QCOMPARE(lower->top(), 103.5);

        // Values that all stand leave no step.
        f->stack()->clear();
        // Clearing the stack drops the steps without undoing them, so the upper node still has 99
        // from the redo and the conduit still shows 96. With both values standing, not even an
        // empty step may appear.
        CommandManager::Data::designedValues({{upper->id(), Designed::Field::NodeInvert, 99.0},
                                              {conduit->id(), Designed::Field::ConduitInvertUS, 96.0}});
        QCOMPARE(f->stack()->count(), 0);
    }

    void lockedElevationWithTheSameType()
    {
        Data_Component_Conduit *conduit = f->conduit(f->node(), f->node());
        // With the type the same and no elevation given, nothing is left to change, so the first
        // call makes no step. The second gives 100.5 against 100.0 and does.
        conduit->setLockedElevationTypeUS(LockedElevationTypes::Obvert);
        conduit->setLockedElevationUS(100.0);
        CommandManager::Data::Conduit::lockedElevationUS(conduit->id(), LockedElevationTypes::Obvert,
                                                         Maybe<double>());
        expectNoStep();
        CommandManager::Data::Conduit::lockedElevationUS(conduit->id(), LockedElevationTypes::Obvert,
                                                         Maybe<double>(100.5));
        // The type is pushed too, unchanged.
        expectStep(QStringLiteral("Conduit locked elevation US"), 2);
        QCOMPARE(conduit->lockedElevationUS(), 100.5);
        QCOMPARE(conduit->lockedElevationTypeUS(), LockedElevationTypes::Obvert);
    }

    void componentsOutsideTheCurrentScenario()
    {
        Data_Component_Node *node = f->node();
        // Another scenario's node.
        f->project->scenarioManager()->m_CurrentScenario = f->second;
        // The node lives in the first scenario while the second is current, so its ID must lead to
        // nothing. The operation has to return quietly, without an empty step.
        CommandManager::Data::Node::invert(node->id(), 97.0);
        expectNoStep();
        // The checks that follow need the first scenario back. Otherwise the node's ID passed to a
        // catchment operation would be refused for its scenario and not for its kind.
        f->project->scenarioManager()->m_CurrentScenario = f->first;

        // A node whose creation stands undone.
        auto *created = new Data_Component_Node;
        // A command pushed by hand needs its series opened and closed around it to become a step
        // that undoCommand() can take back.
        CommandManager::startCommandSeries(QStringLiteral("New node"));
        CommandManager::pushCommand(new Command_Node_Create(created, nullptr));
        CommandManager::endCommandSeries();
        CommandManager::undoCommand();
        // The creation and its undo may have logged entries of their own, and the next check is
        // about the invert operation alone.
        f->clearLog();
        CommandManager::Data::Node::invert(created->id(), 97.0);
        QVERIFY(f->log.isEmpty());
        // expectNoStep() doesn't fit here, because the undone creation still counts as a step.
        // Being able to redo is the sign that nothing was pushed: a new command would have
        // discarded the undone one.
        QVERIFY(CommandManager::canRedo());

        // An ID of another kind, and the invalid ID.
        CommandManager::Data::Catchment::area(node->id(), 1.0);
        CommandManager::Data::Node::invert(ComponentID::INVALID_ID, 1.0);
        QVERIFY(f->log.isEmpty());
        // 0 is the invert of a new node, so neither the 97.0 sent from the other scenario nor the
        // 1.0 sent with the invalid ID has reached it.
        QCOMPARE(node->invert(), 0.0);
    }
};

// The moc output is included at the end because the Q_OBJECT class is defined in this source file,
// and the generated code needs the full class before it.
MORNVALE_TEST(tst_PropertyOperations);
#include "tst_PropertyOperations.moc"
