// The commands of one stored property and the position commands: the exchange, its undo and redo,
// and what each reports to the change tracker.
#include "Commands/Catchment/Command_Catchment_Area.h"
#include "Commands/Catchment/Command_Catchment_FlagAreaAndRunoffCoefSetManually.h"
#include "Commands/Catchment/Command_Catchment_ListLandUseAreas.h"
#include "Commands/Catchment/Command_Catchment_Position.h"
#include "Commands/Catchment/Command_Catchment_RunoffCoef.h"
#include "Commands/Catchment/Command_Catchment_TimeOfConc.h"
#include "Commands/Command_Component_Name.h"
#include "Commands/Conduit/Command_ConduitLabel_PositionType.h"
#include "Commands/Conduit/Command_ConduitLabel_RelativePosition.h"
#include "Commands/Conduit/Command_Conduit_Catalog.h"
#include "Commands/Conduit/Command_Conduit_CatalogIndex.h"
#include "Commands/Conduit/Command_Conduit_FlagCatalogIndexLocked.h"
#include "Commands/Conduit/Command_Conduit_FlagCatalogLocked.h"
#include "Commands/Conduit/Command_Conduit_FlagMinCoverDSLocked.h"
#include "Commands/Conduit/Command_Conduit_FlagMinCoverUSLocked.h"
#include "Commands/Conduit/Command_Conduit_FlagSlopeLocked.h"
#include "Commands/Conduit/Command_Conduit_LockedElevationDS.h"
#include "Commands/Conduit/Command_Conduit_LockedElevationTypeDS.h"
#include "Commands/Conduit/Command_Conduit_LockedElevationTypeUS.h"
#include "Commands/Conduit/Command_Conduit_LockedElevationUS.h"
#include "Commands/Conduit/Command_Conduit_LockedMinCoverDS.h"
#include "Commands/Conduit/Command_Conduit_LockedMinCoverUS.h"
#include "Commands/Conduit/Command_Conduit_TargetSlope.h"
#include "Commands/Conduit/Command_Conduit_UnlockedInvertDS.h"
#include "Commands/Conduit/Command_Conduit_UnlockedInvertUS.h"
#include "Commands/ControlDevice/Command_ControlDevice_AttachedToConduit.h"
#include "Commands/ControlDevice/Command_ControlDevice_ConstantDischarge.h"
#include "Commands/ControlDevice/Command_ControlDevice_ControlType.h"
#include "Commands/ControlDevice/Command_ControlDevice_Diameter.h"
#include "Commands/ControlDevice/Command_ControlDevice_Height.h"
#include "Commands/ControlDevice/Command_ControlDevice_Invert.h"
#include "Commands/ControlDevice/Command_ControlDevice_InvertRelativeTo.h"
#include "Commands/ControlDevice/Command_ControlDevice_OrificeCoef.h"
#include "Commands/ControlDevice/Command_ControlDevice_OrificeGeometry.h"
#include "Commands/ControlDevice/Command_ControlDevice_OrificeOrientation.h"
#include "Commands/ControlDevice/Command_ControlDevice_OverflowElevation.h"
#include "Commands/ControlDevice/Command_ControlDevice_OverflowRelativeTo.h"
#include "Commands/ControlDevice/Command_ControlDevice_Position.h"
#include "Commands/ControlDevice/Command_ControlDevice_RatingCurve.h"
#include "Commands/ControlDevice/Command_ControlDevice_RelativeInvertElevationAdjustment.h"
#include "Commands/ControlDevice/Command_ControlDevice_RelativeOverflowElevationAdjustment.h"
#include "Commands/ControlDevice/Command_ControlDevice_WeirCoef.h"
#include "Commands/ControlDevice/Command_ControlDevice_WeirGeometry.h"
#include "Commands/ControlDevice/Command_ControlDevice_Width.h"
#include "Commands/FlowGage/Command_FlowGage_Position.h"
#include "Commands/FlowInput/Command_FlowInput_Flow.h"
#include "Commands/FlowInput/Command_FlowInput_Position.h"
#include "Commands/Node/Command_NodeLabel_AutomaticPositionAlignment.h"
#include "Commands/Node/Command_NodeLabel_PositionType.h"
#include "Commands/Node/Command_NodeLabel_RelativePosition.h"
#include "Commands/Node/Command_Node_Catalog.h"
#include "Commands/Node/Command_Node_CatalogIndex.h"
#include "Commands/Node/Command_Node_FlagCatalogIndexLocked.h"
#include "Commands/Node/Command_Node_FlagCatalogLocked.h"
#include "Commands/Node/Command_Node_FlagInvertLocked.h"
#include "Commands/Node/Command_Node_FlagRotationLocked.h"
#include "Commands/Node/Command_Node_FlagTopLocked.h"
#include "Commands/Node/Command_Node_Invert.h"
#include "Commands/Node/Command_Node_Position.h"
#include "Commands/Node/Command_Node_Rotation.h"
#include "Commands/Node/Command_Node_Top.h"
#include "Commands/StorageArea/Command_StorageArea_BottomRelativeTo.h"
#include "Commands/StorageArea/Command_StorageArea_FixedBottomElevation.h"
#include "Commands/StorageArea/Command_StorageArea_Position.h"
#include "Commands/StorageArea/Command_StorageArea_RelativeBottomElevationAdjustment.h"
#include "CommandsFixture.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_RatingCurve.h"
#include "Support/TestRegistry.h"

#include <QDataStream>
#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// A stored value as exact bytes: doubles bit for bit, pointers by address.
template <typename T> QByteArray propertyBytes(const T &value)
{
    // Each call opens a new stream with the same default settings, so the bytes of a stored value
    // and of an expected one can be compared directly. Comparing bytes is stricter than QCOMPARE
    // on doubles or == on QPointF, both of which are fuzzy: 0.1 + 0.2 and 0.3 would pass as equal
    // there, and 0.0 equals -0.0, while here both pairs differ.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The branch is picked at compile time, so a pointer type does not have to compile the plain
    // streaming below. The address is widened to 64 bits, and a null pointer becomes zero. What
    // the pointer refers to is not looked at, so a row proves identity and says nothing about
    // content.
    if constexpr (std::is_pointer_v<T>)
        out << quint64(quintptr(value));
    else
        out << value;
    return bytes;
}

// A table row with the types erased, so that one test body can run commands of unrelated classes.
// The functions cast the component down without a check, so command and read must be given a
// component that came from the make of the same row.
struct SwapCase
{
    // A component in the current scenario holding the old value.
    std::function<Data_Component *(CommandsFixture &)> make;
    // The command that sets the new value.
    std::function<Command *(Data_Component *)> command;
    // Reads through the row's getter in the same encoding as before and after, so the results
    // compare byte for byte.
    std::function<QByteArray(Data_Component *)> read;
    // The encoded old value, expected after make and after an undo. It has to differ from after,
    // which exchange() checks.
    QByteArray before;
    QByteArray after;
};

// One row: the class under test, the kind's accessors of the member the class must exchange, the
// old and the new value. Made is the kind to create when the accessors belong to a base.
template <typename CommandType, typename Made = void, typename Kind, typename Value, typename Arg>
SwapCase swapCase(Value (Kind::*get)() const, void (Kind::*set)(Arg), Value before, Value after)
{
    using Maker = std::conditional_t<std::is_void_v<Made>, Kind, Made>;
    // Value is deduced from the getter, the old value and the new value at once, so the three
    // types must match exactly; that is why rows spell out qint64(3) or a typed null pointer. Arg
    // is deduced apart from it, so a setter may take its parameter by value or by const reference.
    // CommandType is the one argument that a row has to name.
    SwapCase row;
    // The lambdas capture by value because they run long after this function has returned. The old
    // value goes in through the setter directly and not through a command, so it leaves nothing on
    // the undo stack.
    row.make = [set, before](CommandsFixture &f) -> Data_Component * {
        // Maker is Made when a row gives it and Kind otherwise. A setter of a base can still be
        // applied to the derived component through the member pointer.
        Maker *component = f.add<Maker>();
        (component->*set)(before);
        return component;
    };
    // The downcast holds because make created a Maker, which is Kind itself or derives from it.
    // The command comes back as a raw pointer, which exchange() passes straight to push and does
    // not touch again.
    row.command = [after](Data_Component *component) -> Command * {
        return new CommandType(static_cast<Kind *>(component), after);
    };
    row.read = [get](Data_Component *component) {
        return propertyBytes((static_cast<Kind *>(component)->*get)());
    };
    // Both expected values are encoded here, once, by the function that also encodes what is read
    // later, so a difference in bytes can come just from the value.
    row.before = propertyBytes(before);
    row.after = propertyBytes(after);
    return row;
}

// Not the same bits as 0.3, so a rounding exchange would show.
const double k_Odd = 0.1 + 0.2;

} // namespace

// Needed for the row to travel through QTest::addColumn and QFETCH. The macro specialises a Qt
// template, so it must stand at global scope, outside the unnamed namespace, and ahead of the
// first use of the type as a column.
Q_DECLARE_METATYPE(SwapCase)

class tst_PropertyCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<CommandsFixture> f;
    // Values of the pointer-valued members.
    Data_Catalog_Conduit_Pipe m_PipeCatalog;
    // The catalogs are members and not locals of exchange_data() because the rows keep their
    // addresses until exchange() runs, after the data function has returned.
    Data_Catalog_Node_ManholeAndCatchbasin m_ManholeCatalog;
    // Shared by the whole test object and not renewed by init(). The invert test fills it with
    // records, which does not disturb the exchange row that uses it, since that row compares the
    // address alone.
    Data_RatingCurve m_Curve;
    // Serves as an address to attach to. It is not added to a scenario, unlike the conduits that
    // the fixture creates.
    Data_Component_Conduit m_Conduit;

    // Returns the tracker's list as it is. The tests compare it with QCOMPARE, so the order of the
    // ids and any repeated id count as well as which ids are present.
    static QList<ComponentID> updated()
    {
        return ComponentUpdateTracker::getUpdatedComponents();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and also before each data row, so a row starts
    // with its own components and undo history and cannot depend on the row before it.
    void init()
    {
        // The assignment builds the new fixture before it would destroy an old one. Because
        // cleanup() has already emptied the pointer, two fixtures are not alive at the same time.
        f = std::make_unique<CommandsFixture>();
    }

    // Also runs when a check in the test has failed and returned early, so a failing row does not
    // hand its fixture on to the next one.
    void cleanup()
    {
        f.reset();
    }

    // Qt Test calls this once, ahead of init(), so the fixture pointer is still null here. Rows
    // therefore must not touch it; they carry functions that receive the fixture later, when
    // exchange() runs.
    void exchange_data()
    {
        using Catchment = Data_Component_Catchment;
        using Conduit = Data_Component_Conduit;
        using ConduitLabel = Data_Component_ConduitLabel;
        using Device = Data_Component_ControlDevice;
        using FlowGage = Data_Component_FlowGage;
        using FlowInput = Data_Component_FlowInput;
        using Node = Data_Component_Node;
        using NodeLabel = Data_Component_NodeLabel;
        using Storage = Data_Component_StorageArea;
        // Held as base pointers because the value type is deduced from the getter as well as the
        // arguments: the address of the pipe catalog taken directly would have the derived type
        // and the deduction would fail.
        Data_Catalog *pipes = &m_PipeCatalog;
        Data_Catalog *manholes = &m_ManholeCatalog;
        // A bare nullptr has a type of its own and would clash with the pointer type of the
        // getter, so the empty values are typed variables.
        Data_Catalog *noCatalog = nullptr;
        Data_RatingCurve *noCurve = nullptr;
        Data_Component_Conduit *noConduit = nullptr;

        // The column name must equal the variable name in the QFETCH of exchange(), and the type
        // must be the same there.
        QTest::addColumn<SwapCase>("row");
        // The name accessors belong to Data_Component, so the kind is deduced as the base.
        // Catchment is passed as the second argument to say which component to create for it.
        QTest::newRow("Component_Name") << swapCase<Command_Component_Name, Catchment>(
            &Data_Component::name, &Data_Component::setName, QStringLiteral("SUB.1"), QStringLiteral("Pond"));
        // The uneven value is the old one here, so it is the undo that has to bring back
        // 0.30000000000000004 to the last bit. Rows with it as the new value put the same demand
        // on push and redo.
        QTest::newRow("Catchment_Area")
            << swapCase<Command_Catchment_Area>(&Catchment::area, &Catchment::setArea, k_Odd, 2.5);
        QTest::newRow("Catchment_RunoffCoef") << swapCase<Command_Catchment_RunoffCoef>(
            &Catchment::runoffCoef_Raw, &Catchment::setRunoffCoef, 0.65, k_Odd);
        QTest::newRow("Catchment_TimeOfConc") << swapCase<Command_Catchment_TimeOfConc>(
            &Catchment::timeOfConcentration, &Catchment::setTimeOfConcentration, 10.0, 15.25);
        // The list goes from two entries to one. The encoding holds the count before the entries,
        // so a leftover second entry would show after push, and undo has to grow the list again.
        QTest::newRow("Catchment_ListLandUseAreas, shorter") << swapCase<Command_Catchment_ListLandUseAreas>(
            &Catchment::listLandUseAreas, &Catchment::setLandUseAreas, QList<double>{1.5, k_Odd},
            QList<double>{0.5});
        // Starts from an empty list, which undo must restore as empty. The new list ends in 0.0
        // and -0.0, which compare equal as numbers and differ in the sign bit, so the bytes reveal
        // an entry that lost its sign.
        QTest::newRow("Catchment_ListLandUseAreas, from none")
            << swapCase<Command_Catchment_ListLandUseAreas>(&Catchment::listLandUseAreas,
                                                            &Catchment::setLandUseAreas, QList<double>{},
                                                            QList<double>{3.0, 0.0, -0.0});
        QTest::newRow("Catchment_FlagAreaAndRunoffCoefSetManually")
            << swapCase<Command_Catchment_FlagAreaAndRunoffCoefSetManually>(
                   &Catchment::flag_AreaAndRunoffCoefSetManually,
                   &Catchment::setFlag_AreaAndRunoffCoefSetManually, false, true);
        // The new point pairs a tiny fraction with a coordinate of a million, and both must
        // survive exactly. The catchment has no link in this row, so the expected report is the
        // catchment alone; positionCommandsReportWhatIsDrawnFromThem() covers the linked case.
        QTest::newRow("Catchment_Position") << swapCase<Command_Catchment_Position>(
            &Catchment::position, &Catchment::setPosition, QPointF(100.5, -20.25), QPointF(k_Odd, 1e6));

        QTest::newRow("Conduit_UnlockedInvertUS") << swapCase<Command_Conduit_UnlockedInvertUS>(
            &Conduit::unlockedInvertUS, &Conduit::setInvertUS, 98.0, 97.75);
        QTest::newRow("Conduit_UnlockedInvertDS") << swapCase<Command_Conduit_UnlockedInvertDS>(
            &Conduit::unlockedInvertDS, &Conduit::setInvertDS, k_Odd, 96.5);
        QTest::newRow("Conduit_LockedElevationUS") << swapCase<Command_Conduit_LockedElevationUS>(
            &Conduit::lockedElevationUS, &Conduit::setLockedElevationUS, 0.0, 101.125);
        QTest::newRow("Conduit_LockedElevationDS") << swapCase<Command_Conduit_LockedElevationDS>(
            &Conduit::lockedElevationDS, &Conduit::setLockedElevationDS, 99.0, k_Odd);
        // The codes are given as numbers converted to the type, so the row checks that the stored
        // code goes from 0 to 2 and back unchanged.
        QTest::newRow("Conduit_LockedElevationTypeUS") << swapCase<Command_Conduit_LockedElevationTypeUS>(
            &Conduit::lockedElevationTypeUS, &Conduit::setLockedElevationTypeUS, LockedElevationType(0),
            LockedElevationType(2));
        QTest::newRow("Conduit_LockedElevationTypeDS") << swapCase<Command_Conduit_LockedElevationTypeDS>(
            &Conduit::lockedElevationTypeDS, &Conduit::setLockedElevationTypeDS, LockedElevationType(4),
            LockedElevationType(1));
        // The two values are equal under ==, so a command that skipped the write for an equal
        // value would leave -0.0 in place and fail the byte comparison after push. Undo has to
        // bring the minus sign back.
        QTest::newRow("Conduit_TargetSlope, signed zero") << swapCase<Command_Conduit_TargetSlope>(
            &Conduit::targetSlope, &Conduit::setTargetSlope, -0.0, 0.0);
        QTest::newRow("Conduit_LockedMinCoverUS") << swapCase<Command_Conduit_LockedMinCoverUS>(
            &Conduit::lockedMinCoverUS, &Conduit::setLockedMinCoverUS, 1.2, 2.0);
        QTest::newRow("Conduit_LockedMinCoverDS") << swapCase<Command_Conduit_LockedMinCoverDS>(
            &Conduit::lockedMinCoverDS, &Conduit::setLockedMinCoverDS, k_Odd, 1.5);
        // Goes from null to an address, so undo has to write null again and not treat it as
        // nothing to restore. Node_Catalog covers the opposite direction.
        QTest::newRow("Conduit_Catalog, from none")
            << swapCase<Command_Conduit_Catalog>(&Conduit::catalog, &Conduit::setCatalog, noCatalog, pipes);
        // Without the casts the literals would be deduced as int and not match the getter. The new
        // value is negative, so a command that refused or altered -1 would fail.
        QTest::newRow("Conduit_CatalogIndex") << swapCase<Command_Conduit_CatalogIndex>(
            &Conduit::catalogIndex, &Conduit::setCatalogIndex, qint64(3), qint64(-1));
        QTest::newRow("Conduit_FlagSlopeLocked") << swapCase<Command_Conduit_FlagSlopeLocked>(
            &Conduit::flag_SlopeLocked, &Conduit::setFlag_SlopeLocked, false, true);
        // Starts set and is cleared, while the row above starts cleared. With both directions in
        // the table, a command that merely set its flag would not pass throughout.
        QTest::newRow("Conduit_FlagCatalogLocked") << swapCase<Command_Conduit_FlagCatalogLocked>(
            &Conduit::flag_CatalogLocked, &Conduit::setFlag_CatalogLocked, true, false);
        QTest::newRow("Conduit_FlagCatalogIndexLocked") << swapCase<Command_Conduit_FlagCatalogIndexLocked>(
            &Conduit::flag_CatalogIndexLocked, &Conduit::setFlag_CatalogIndexLocked, false, true);
        QTest::newRow("Conduit_FlagMinCoverUSLocked") << swapCase<Command_Conduit_FlagMinCoverUSLocked>(
            &Conduit::flag_MinCoverUSLocked, &Conduit::setFlag_MinCoverUSLocked, false, true);
        QTest::newRow("Conduit_FlagMinCoverDSLocked") << swapCase<Command_Conduit_FlagMinCoverDSLocked>(
            &Conduit::flag_MinCoverDSLocked, &Conduit::setFlag_MinCoverDSLocked, true, false);
        QTest::newRow("ConduitLabel_PositionType") << swapCase<Command_ConduitLabel_PositionType>(
            &ConduitLabel::positionType, &ConduitLabel::setPositionType, ConduitLabelPositionType(0),
            ConduitLabelPositionType(1));
        QTest::newRow("ConduitLabel_RelativePosition") << swapCase<Command_ConduitLabel_RelativePosition>(
            &ConduitLabel::relativePosition, &ConduitLabel::setRelativePosition, QPointF(),
            QPointF(12.5, k_Odd));

        QTest::newRow("ControlDevice_ControlType") << swapCase<Command_ControlDevice_ControlType>(
            &Device::controlType, &Device::setControlType, ControlType(0), ControlType(3));
        QTest::newRow("ControlDevice_OrificeGeometry") << swapCase<Command_ControlDevice_OrificeGeometry>(
            &Device::orificeGeometry, &Device::setOrificeGeometry, OrificeGeometry(0), OrificeGeometry(1));
        QTest::newRow("ControlDevice_OrificeOrientation")
            << swapCase<Command_ControlDevice_OrificeOrientation>(
                   &Device::orificeOrientation, &Device::setOrificeOrientation, OrificeOrientation(1),
                   OrificeOrientation(0));
        // The command has to store 7 as given. Clamping it or mapping it to a listed geometry
        // would change the bytes read after push.
        QTest::newRow("ControlDevice_WeirGeometry, code outside the list")
            << swapCase<Command_ControlDevice_WeirGeometry>(&Device::weirGeometry, &Device::setWeirGeometry,
                                                            WeirGeometry(0), WeirGeometry(7));
        QTest::newRow("ControlDevice_InvertRelativeTo") << swapCase<Command_ControlDevice_InvertRelativeTo>(
            &Device::invertRelativeTo, &Device::setInvertRelativeTo, InvertRelativeTo(0),
            InvertRelativeTo(1));
        QTest::newRow("ControlDevice_OverflowRelativeTo")
            << swapCase<Command_ControlDevice_OverflowRelativeTo>(
                   &Device::overflowRelativeTo, &Device::setOverflowRelativeTo, OverflowRelativeTo(2),
                   OverflowRelativeTo(0));
        // Reads invert_Stored() and not invert(), because the latter may answer with a value taken
        // from a rating curve, as controlDeviceInvertRestoresTheStoredInvert() shows. The exchange
        // concerns the member alone.
        QTest::newRow("ControlDevice_Invert") << swapCase<Command_ControlDevice_Invert>(
            &Device::invert_Stored, &Device::setInvert, k_Odd, 99.5);
        QTest::newRow("ControlDevice_Diameter")
            << swapCase<Command_ControlDevice_Diameter>(&Device::diameter, &Device::setDiameter, 0.075, 0.1);
        QTest::newRow("ControlDevice_Width")
            << swapCase<Command_ControlDevice_Width>(&Device::width, &Device::setWidth, 0.5, k_Odd);
        QTest::newRow("ControlDevice_Height")
            << swapCase<Command_ControlDevice_Height>(&Device::height, &Device::setHeight, 0.2, 0.35);
        QTest::newRow("ControlDevice_OrificeCoef") << swapCase<Command_ControlDevice_OrificeCoef>(
            &Device::orificeCoef, &Device::setOrificeCoef, 0.63, 0.61);
        QTest::newRow("ControlDevice_WeirCoef")
            << swapCase<Command_ControlDevice_WeirCoef>(&Device::weirCoef, &Device::setWeirCoef, 1.7, k_Odd);
        // The new value is negative, so a command that kept the adjustment at zero or above would
        // fail after push.
        QTest::newRow("ControlDevice_RelativeInvertElevationAdjustment")
            << swapCase<Command_ControlDevice_RelativeInvertElevationAdjustment>(
                   &Device::relativeInvertElevationAdjustment, &Device::setRelativeInvertElevationAdjustment,
                   0.0, -0.15);
        QTest::newRow("ControlDevice_RelativeOverflowElevationAdjustment")
            << swapCase<Command_ControlDevice_RelativeOverflowElevationAdjustment>(
                   &Device::relativeOverflowElevationAdjustment,
                   &Device::setRelativeOverflowElevationAdjustment, k_Odd, 0.25);
        QTest::newRow("ControlDevice_OverflowElevation") << swapCase<Command_ControlDevice_OverflowElevation>(
            &Device::overflowElevation, &Device::setOverflowElevation, 100.0, 101.5);
        QTest::newRow("ControlDevice_ConstantDischarge") << swapCase<Command_ControlDevice_ConstantDischarge>(
            &Device::constantDischarge, &Device::setConstantDischarge, 0.0, 0.045);
        // The reverse of the rows that start from none: push stores null, and undo must return the
        // very same address and not another curve with equal records.
        QTest::newRow("ControlDevice_RatingCurve, to none") << swapCase<Command_ControlDevice_RatingCurve>(
            &Device::ratingCurve, &Device::setRatingCurve, &m_Curve, noCurve);
        // The report is still expected to hold the device alone, so attaching a conduit must not
        // report that conduit.
        QTest::newRow("ControlDevice_AttachedToConduit, from none")
            << swapCase<Command_ControlDevice_AttachedToConduit>(
                   &Device::attachedToConduit, &Device::setAttachedToConduit, noConduit, &m_Conduit);
        QTest::newRow("ControlDevice_Position") << swapCase<Command_ControlDevice_Position>(
            &Device::position, &Device::setPosition, QPointF(1.0, 2.0), QPointF(-3.0, k_Odd));

        QTest::newRow("FlowGage_Position") << swapCase<Command_FlowGage_Position>(
            &FlowGage::position, &FlowGage::setPosition, QPointF(k_Odd, 0.0), QPointF(7.0, 8.0));
        QTest::newRow("FlowInput_Flow")
            << swapCase<Command_FlowInput_Flow>(&FlowInput::flow, &FlowInput::setFlow, 0.01, k_Odd);
        QTest::newRow("FlowInput_Position") << swapCase<Command_FlowInput_Position>(
            &FlowInput::position, &FlowInput::setPosition, QPointF(5.0, 5.0), QPointF(6.0, 4.0));

        // The node stands alone in this row. With conduits attached its report would spread to
        // them, and the single id that exchange() expects would no longer match.
        QTest::newRow("Node_Invert") << swapCase<Command_Node_Invert>(&Node::invert, &Node::setInvert, k_Odd,
                                                                      98.0);
        QTest::newRow("Node_Top") << swapCase<Command_Node_Top>(&Node::top, &Node::setTop, 101.0, 102.25);
        QTest::newRow("Node_Rotation")
            << swapCase<Command_Node_Rotation>(&Node::rotation, &Node::setRotation, 359.5, k_Odd);
        QTest::newRow("Node_Catalog, to none")
            << swapCase<Command_Node_Catalog>(&Node::catalog, &Node::setCatalog, manholes, noCatalog);
        QTest::newRow("Node_CatalogIndex") << swapCase<Command_Node_CatalogIndex>(
            &Node::catalogIndex, &Node::setCatalogIndex, qint64(0), qint64(5));
        QTest::newRow("Node_FlagInvertLocked") << swapCase<Command_Node_FlagInvertLocked>(
            &Node::flag_InvertLocked, &Node::setFlag_InvertLocked, false, true);
        QTest::newRow("Node_FlagTopLocked") << swapCase<Command_Node_FlagTopLocked>(
            &Node::flag_TopLocked, &Node::setFlag_TopLocked, true, false);
        QTest::newRow("Node_FlagRotationLocked") << swapCase<Command_Node_FlagRotationLocked>(
            &Node::flag_RotationLocked, &Node::setFlag_RotationLocked, false, true);
        QTest::newRow("Node_FlagCatalogLocked") << swapCase<Command_Node_FlagCatalogLocked>(
            &Node::flag_CatalogLocked, &Node::setFlag_CatalogLocked, false, true);
        QTest::newRow("Node_FlagCatalogIndexLocked") << swapCase<Command_Node_FlagCatalogIndexLocked>(
            &Node::flag_CatalogIndexLocked, &Node::setFlag_CatalogIndexLocked, true, false);
        // No conduit or link is attached, so a moved node is expected to report itself alone here.
        // The wider report has its own test below.
        QTest::newRow("Node_Position") << swapCase<Command_Node_Position>(
            &Node::position, &Node::setPosition, QPointF(10.0, 20.0), QPointF(11.0, k_Odd));
        QTest::newRow("NodeLabel_PositionType")
            << swapCase<Command_NodeLabel_PositionType>(&NodeLabel::positionType, &NodeLabel::setPositionType,
                                                        NodeLabelPositionType(1), NodeLabelPositionType(0));
        QTest::newRow("NodeLabel_RelativePosition") << swapCase<Command_NodeLabel_RelativePosition>(
            &NodeLabel::relativePosition, &NodeLabel::setRelativePosition, QPointF(k_Odd, 1.0),
            QPointF(2.0, 3.0));
        QTest::newRow("NodeLabel_AutomaticPositionAlignment")
            << swapCase<Command_NodeLabel_AutomaticPositionAlignment>(
                   &NodeLabel::automaticPositionAlignment, &NodeLabel::setAutomaticPositionAlignment,
                   NodeLabelAutomaticPositionAlignment(2), NodeLabelAutomaticPositionAlignment(6));

        QTest::newRow("StorageArea_BottomRelativeTo") << swapCase<Command_StorageArea_BottomRelativeTo>(
            &Storage::bottomRelativeTo, &Storage::setBottomRelativeTo, BottomRelativeTo(0),
            BottomRelativeTo(3));
        QTest::newRow("StorageArea_FixedBottomElevation")
            << swapCase<Command_StorageArea_FixedBottomElevation>(
                   &Storage::fixedBottomElevation, &Storage::setFixedBottomElevation, 95.0, k_Odd);
        // The sign changes between the two values, so an exchange that dropped it would be caught
        // on push, at -0.25.
        QTest::newRow("StorageArea_RelativeBottomElevationAdjustment")
            << swapCase<Command_StorageArea_RelativeBottomElevationAdjustment>(
                   &Storage::relativeBottomElevationAdjustment,
                   &Storage::setRelativeBottomElevationAdjustment, 0.5, -0.25);
        QTest::newRow("StorageArea_Position") << swapCase<Command_StorageArea_Position>(
            &Storage::position, &Storage::setPosition, QPointF(-1.0, -1.0), QPointF(1.0, 1.0));
    }

    // Push sets the new value, undo restores the old one bit for bit, and the two alternate; each
    // step reports the component itself and nothing else.
    void exchange()
    {
        // Copies the row. Its functions hold their values by copy, so nothing in it refers back to
        // locals of exchange_data().
        QFETCH(SwapCase, row);
        Data_Component *component = row.make(*f);
        // Proves, before a command is involved, that the row's setter and getter reach the same
        // member and that the old value went in unaltered. Otherwise a mismatched pair would look
        // like a broken command further on.
        QCOMPARE(row.read(component), row.before);
        // Guards the table itself: with equal values, a command that did nothing would pass. The
        // comparison is on bytes, so -0.0 against 0.0 counts as different.
        QVERIFY(row.before != row.after);

        // Creating the component and setting its old value may have left reports of their own.
        // Clearing them here makes the lists below belong to the push alone.
        ComponentUpdateTracker::reset();
        // Pushing also carries the command out, which is why the new value is expected on the next
        // line without a call to redo.
        f->stack()->push(row.command(component));
        QCOMPARE(row.read(component), row.after);
        QCOMPARE(updated(), QList<ComponentID>({component->id()}));
        // A changed property must count as an update; a command that removed the component and
        // added it again would be caught here.
        QVERIFY(ComponentUpdateTracker::getAddedComponents().isEmpty());
        QVERIFY(ComponentUpdateTracker::getRemovedComponents().isEmpty());

        // One round would not show whether redo puts the old value back into the command. For
        // Catchment_Area the member holds 2.5 after push, then k_Odd, 2.5, k_Odd, 2.5; the second
        // undo can yield k_Odd only if the first redo kept it.
        for (int round = 0; round < 2; ++round) {
            // Clears the reports of the push or of the previous redo, so the list compared after
            // undo comes from the undo itself.
            ComponentUpdateTracker::reset();
            f->stack()->undo();
            QCOMPARE(row.read(component), row.before);
            QCOMPARE(updated(), QList<ComponentID>({component->id()}));
            f->stack()->redo();
            QCOMPARE(row.read(component), row.after);
        }
    }

    // A device whose absolute rating curve decides its invert still gets its own stored invert back.
    void controlDeviceInvertRestoresTheStoredInvert()
    {
        // The setup makes the visible invert differ from the stored one: the curve is absolute,
        // its first record begins at 101.0, and the device's own invert is 99.0.
        auto *device = f->add<Data_Component_ControlDevice>();
        m_Curve.m_RelativeTo = RatingCurveRelativeToCodes::AbsoluteElevation;
        m_Curve.m_ListRatingCurveRecords = {{101.0, 0.0}, {102.0, 0.5}};
        device->setControlType(ControlTypeCodes::RatingCurve);
        device->setRatingCurve(&m_Curve);
        device->setInvert(99.0);
        // Confirms that the curve decides the visible invert. If it gave 99.0 here, the steps
        // below could not tell the two values apart.
        QCOMPARE(device->invert(), 101.0);

        // This goes through CommandManager with the component's id instead of pushing a command by
        // hand. The visible invert must stay at 101.0 while the stored one becomes 100.0.
        CommandManager::Data::ControlDevice::invert(device->id(), 100.0);
        QCOMPARE(device->invert(), 101.0);
        QCOMPARE(device->invert_Stored(), 100.0);
        CommandManager::undoCommand();
        // A command that remembered its old value from invert() would have saved 101.0 and written
        // that into the member on undo. The expected 99.0 shows that it saved the stored value.
        QCOMPARE(device->invert_Stored(), 99.0);
        // Once the curve no longer decides, the device has the invert it had before the edit.
        device->setControlType(ControlTypeCodes::Orifice);
        // The control type was set directly and not by a command, so the undo history is as it was
        // and the redo below is still available.
        QCOMPARE(device->invert(), 99.0);
        CommandManager::redoCommand();
        // With the curve out of play, the redone value of 100.0 shows in invert() too.
        QCOMPARE(device->invert(), 100.0);
    }

    // A label has an id of its own, so editing it must not report the node or conduit that owns
    // it. The label is taken from a node with a conduit attached, where a report of the node would
    // spread and be easy to see.
    void labelCommandsReportTheLabelOnly()
    {
        Data_Component_Node *upstream = f->node();
        Data_Component_Node *downstream = f->node();
        Data_Component_Conduit *conduit = f->conduit(upstream, downstream);

        // Follows the building of the network, since the nodes and the conduit may have been
        // reported when they were added.
        ComponentUpdateTracker::reset();
        f->stack()->push(new Command_NodeLabel_PositionType(upstream->nodeLabel(), 1));
        f->stack()->push(
            new Command_ConduitLabel_RelativePosition(conduit->conduitLabel(), QPointF(4.0, 4.0)));
        // There is no reset between the two pushes, so the list collects both reports in the order
        // of the pushes: the node's label first, then the conduit's.
        QCOMPARE(updated(), QList<ComponentID>({upstream->nodeLabel()->id(), conduit->conduitLabel()->id()}));
    }

    // A node's report spreads over its conduits through the tracker; the moved components' outgoing
    // links are reported by the commands, the links into them are not.
    void positionCommandsReportWhatIsDrawnFromThem()
    {
        // Creates a link, sets both ends and registers it in the scenario with its target. The
        // source's own record of the link is not set here, because the kinds keep it in different
        // members; the caller has to fill that in after each call.
        auto link = [this](Data_Component *source, Data_Component *target) {
            auto *link = f->add<Data_Component_Link>();
            link->m_Source = source;
            link->m_Target = target;
            f->project->currentScenario()->addLink(link, target);
            return link;
        };
        // The node sits between two conduits, so its report has to reach a conduit and a far node
        // on both sides. The links built below run from gage to catchment, node, storage, device
        // and downstream, with the input and the gage also linked straight to the node.
        Data_Component_Node *node = f->node();
        Data_Component_Node *upstream = f->node();
        Data_Component_Node *downstream = f->node();
        Data_Component_Conduit *in = f->conduit(upstream, node);
        Data_Component_Conduit *out = f->conduit(node, downstream);
        auto *catchment = f->add<Data_Component_Catchment>();
        auto *storage = f->add<Data_Component_StorageArea>();
        auto *gage = f->add<Data_Component_FlowGage>();
        auto *device = f->add<Data_Component_ControlDevice>();
        auto *input = f->add<Data_Component_FlowInput>();
        // Ends at the node, so it belongs to the catchment's report and must be absent from the
        // node's. The links from the input and the gage to the node are the same case.
        Data_Component_Link *catchmentLink = link(catchment, node);
        catchment->m_Link = catchmentLink;
        Data_Component_Link *nodeLink = link(node, storage);
        // A node keeps its outgoing link among its attached components, whereas the catchment, the
        // device and the input hold a single link pointer.
        node->m_ListAttachedComponents.append(nodeLink);
        Data_Component_Link *storageLink = link(storage, device);
        storage->m_listLinksDS.append(storageLink);
        // Ends at the downstream node. Moving the middle node reports that downstream node through
        // the conduit, but this link must not follow from it.
        Data_Component_Link *deviceLink = link(device, downstream);
        device->m_Link = deviceLink;
        Data_Component_Link *inputLink = link(input, node);
        input->m_Link = inputLink;
        // The gage has two outgoing links, so its command has to report the whole list and not
        // just the first entry. The link into the catchment must also stay out of the catchment's
        // report.
        Data_Component_Link *gageLink1 = link(gage, catchment);
        Data_Component_Link *gageLink2 = link(gage, node);
        gage->m_ListLinks = {gageLink1, gageLink2};

        // Takes base pointers so that nodes, conduits and links can share a list, and keeps their
        // order, which matters when the reports are compared.
        auto idsOf = [](const QList<Data_Component *> &components) {
            QList<ComponentID> ids;
            for (Data_Component *component : components)
                ids.append(component->id());
            return ids;
        };
        // Pairs a move with the ids it must report. The same list serves for push and undo, as a
        // move back affects what is drawn just as the move did.
        struct Move
        {
            Command *command;
            QList<ComponentID> reported;
        };
        // The six commands are created before any is pushed, each for a different component. The
        // node's expected order is the node, the incoming conduit with its far node, the outgoing
        // conduit with its far node, and then the link to the storage area. The other components
        // have no conduits, so they report themselves and their outgoing links.
        const QList<Move> moves = {
            {new Command_Node_Position(node, QPointF(1.0, 1.0)),
             idsOf({node, in, upstream, out, downstream, nodeLink})},
            {new Command_Catchment_Position(catchment, QPointF(1.0, 1.0)), idsOf({catchment, catchmentLink})},
            {new Command_StorageArea_Position(storage, QPointF(1.0, 1.0)), idsOf({storage, storageLink})},
            {new Command_ControlDevice_Position(device, QPointF(1.0, 1.0)), idsOf({device, deviceLink})},
            {new Command_FlowInput_Position(input, QPointF(1.0, 1.0)), idsOf({input, inputLink})},
            {new Command_FlowGage_Position(gage, QPointF(1.0, 1.0)), idsOf({gage, gageLink1, gageLink2})},
        };
        // A move is undone before the next is pushed, so the component it moved is back in place
        // by then.
        for (const Move &move : moves) {
            ComponentUpdateTracker::reset();
            f->stack()->push(move.command);
            QCOMPARE(updated(), move.reported);
            // Without this second reset the reports of the push would still be in the list, and an
            // undo that reported nothing would pass.
            ComponentUpdateTracker::reset();
            f->stack()->undo();
            QCOMPARE(updated(), move.reported);
        }
    }
};

// The .moc include has to come after the class: a Q_OBJECT class defined in a source file gets its
// meta-object code from there, and Qt Test finds the test slots and their _data functions through
// it.
MORNVALE_TEST(tst_PropertyCommands);
#include "tst_PropertyCommands.moc"
