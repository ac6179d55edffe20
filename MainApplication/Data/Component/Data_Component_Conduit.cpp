/*
 * Works out a conduit's geometry, elevations and design checks from its two end nodes, its pipe
 * catalog record and its locks. Plan angles and lengths come from the node positions through a
 * cache, sizes and limits from the catalog record at m_CatalogIndex. The invert is the base of the
 * elevations: obvert, top, bottom, cover, drop and slope are built on it, and the checks at the
 * end compare these with the limits. Nodes and catalog may be missing; most reads then give 0 or
 * an empty value.
 */
#include "Data_Component_Conduit.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_ProjectOptions.h"
#include "General/Compare.h"
#include "General/Rounding.h"
#include "UnitsManager.h"

#include <QDebug>

#include <bit>
#include <cmath>

namespace {

// Slack for the comparisons in the checks below, so that rounding noise raises no warning. The
// slope value is a ratio, so 5e-5 stands for 0.005 %; the deflection value is in degrees.
const double k_ConduitSlopeTolerance = 5e-5;
const double k_ConduitCoverTolerance = 0.01;
const double k_ConduitDeflectionTolerance = 0.005;

} // namespace

// Starts without nodes, label or catalog and with nothing locked. Until a catalog is set, each
// size read writes a debug line and gives 0.
Data_Component_Conduit::Data_Component_Conduit()
    : Data_Component(CALL_TRACE_INIT(ComponentType::Conduit)), m_Catalog(nullptr), m_CatalogIndex(0),
      m_UnlockedInvertUS(0.0), m_UnlockedInvertDS(0.0), m_LockedElevationTypeUS(LockedElevationTypes::None),
      m_LockedElevationTypeDS(LockedElevationTypes::None), m_Flags(0), m_NodeUS(nullptr), m_NodeDS(nullptr),
      m_ConduitLabel(nullptr), m_LockedElevationUS(0.0), m_LockedElevationDS(0.0), m_TargetSlope(0.0),
      m_LockedMinCoverUS(0.0), m_LockedMinCoverDS(0.0)
{
}

// Nodes, label and catalog are only pointed to, and none of them is deleted here.
Data_Component_Conduit::~Data_Component_Conduit()
{
    CALL_TRACE_GUARD();
}

// The stored value, whatever the lock says. It counts as the end's invert only while the lock type
// is None; see invertAtEnd.
double Data_Component_Conduit::unlockedInvertUS() const
{
    CALL_TRACE_GUARD();
    return m_UnlockedInvertUS;
}

double Data_Component_Conduit::unlockedInvertDS() const
{
    CALL_TRACE_GUARD();
    return m_UnlockedInvertDS;
}

void Data_Component_Conduit::setLockedElevationUS(double elevation)
{
    m_LockedElevationUS = elevation;
}

void Data_Component_Conduit::setLockedElevationDS(double elevation)
{
    m_LockedElevationDS = elevation;
}

double Data_Component_Conduit::lockedElevationUS() const
{
    return m_LockedElevationUS;
}

double Data_Component_Conduit::lockedElevationDS() const
{
    return m_LockedElevationDS;
}

// Changes only how the locked elevation is read; the stored number is not converted to the new
// type.
void Data_Component_Conduit::setLockedElevationTypeUS(LockedElevationType type)
{
    m_LockedElevationTypeUS = type;
}

void Data_Component_Conduit::setLockedElevationTypeDS(LockedElevationType type)
{
    m_LockedElevationTypeDS = type;
}

// Has an effect only while the matching min-cover flag is set; see minCoverUS.
void Data_Component_Conduit::setLockedMinCoverUS(double cover)
{
    m_LockedMinCoverUS = cover;
}

void Data_Component_Conduit::setLockedMinCoverDS(double cover)
{
    m_LockedMinCoverDS = cover;
}

double Data_Component_Conduit::lockedMinCoverUS() const
{
    return m_LockedMinCoverUS;
}

double Data_Component_Conduit::lockedMinCoverDS() const
{
    return m_LockedMinCoverDS;
}

// Keeps the catalog index, which then points into the new catalog, so set a fitting index along
// with it.
void Data_Component_Conduit::setCatalog(Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    m_Catalog = catalog;
}

void Data_Component_Conduit::setCatalogIndex(qint64 index)
{
    CALL_TRACE_GUARD();
    m_CatalogIndex = index;
}

// Any direction other than Upstream gives the downstream node. The result may be null.
Data_Component_Node *Data_Component_Conduit::node(PathDirection direction) const
{
    CALL_TRACE_GUARD();
    return direction == PathDirections::Upstream ? m_NodeUS : m_NodeDS;
}

// Two entries, upstream first; an end without a node is a null entry, so test before use.
QList<Data_Component_Node *> Data_Component_Conduit::nodes() const
{
    CALL_TRACE_GUARD();
    return {m_NodeUS, m_NodeDS};
}

Data_Component_ConduitLabel *Data_Component_Conduit::conduitLabel() const
{
    return m_ConduitLabel;
}

// The lock is only a mark: setCatalog does not look at it, so code that picks a catalog has to ask
// first.
bool Data_Component_Conduit::flag_CatalogLocked() const
{
    CALL_TRACE_GUARD();
    return flag(k_FlagCatalogLocked);
}

void Data_Component_Conduit::setFlag_CatalogLocked(bool set)
{
    CALL_TRACE_GUARD();
    setFlag(k_FlagCatalogLocked, set);
}

void Data_Component_Conduit::setFlag_CatalogIndexLocked(bool set)
{
    CALL_TRACE_GUARD();
    setFlag(k_FlagCatalogIndexLocked, set);
}

bool Data_Component_Conduit::flag_MinCoverUSLocked() const
{
    return flag(k_FlagMinCoverUSLocked);
}

void Data_Component_Conduit::setFlag_MinCoverUSLocked(bool set)
{
    setFlag(k_FlagMinCoverUSLocked, set);
}

bool Data_Component_Conduit::flag_MinCoverDSLocked() const
{
    return flag(k_FlagMinCoverDSLocked);
}

// Clearing the flag keeps the locked cover, so setting it again brings the old value back.
void Data_Component_Conduit::setFlag_MinCoverDSLocked(bool set)
{
    setFlag(k_FlagMinCoverDSLocked, set);
}

void Data_Component_Conduit::setFlag_Temporary(bool set)
{
    setFlag(k_FlagTemporary, set);
}

// An end without a node counts as lying at the origin.
QPointF Data_Component_Conduit::positionUS() const
{
    CALL_TRACE_GUARD();
    return m_NodeUS ? m_NodeUS->position() : QPointF();
}

QPointF Data_Component_Conduit::positionDS() const
{
    CALL_TRACE_GUARD();
    return m_NodeDS ? m_NodeDS->position() : QPointF();
}

// The order of the points sets the direction in which the line's angle is read.
QLineF Data_Component_Conduit::lineUpstreamToDownstream() const
{
    CALL_TRACE_GUARD();
    return QLineF(positionUS(), positionDS());
}

QLineF Data_Component_Conduit::lineDownstreamToUpstream() const
{
    CALL_TRACE_GUARD();
    return QLineF(positionDS(), positionUS());
}

// Returns the cached angles and length, worked out again when an end has moved. The positions are
// compared on every call, so nodes need not report a move. The reference is to the cache itself,
// and a later call may overwrite what it shows.
const Data_Component_Conduit::PlanGeometry &Data_Component_Conduit::planGeometry() const
{
    CALL_TRACE_GUARD();
    // As positionUS() and positionDS() give them, read here directly: this runs on every length.
    const QPointF us = m_NodeUS ? m_NodeUS->position() : QPointF();
    const QPointF ds = m_NodeDS ? m_NodeDS->position() : QPointF();
    // Bit for bit: a signed zero or a NaN changes an angle as much as any other difference.
    const auto same = [](const QPointF &a, const QPointF &b) {
        // With ==, 0.0 and -0.0 would count as the same position, and a NaN would never match
        // itself, so the geometry would be worked out again on each call.
        return std::bit_cast<quint64>(a.x()) == std::bit_cast<quint64>(b.x()) &&
               std::bit_cast<quint64>(a.y()) == std::bit_cast<quint64>(b.y());
    };
    // The known flag covers the first call, when the positions in the cache could equal the real
    // ones by chance although nothing has been worked out.
    if (!m_PlanGeometry.known || !same(us, m_PlanGeometry.positionUS) ||
        !same(ds, m_PlanGeometry.positionDS)) {
        const QLineF line(us, ds);
        m_PlanGeometry.positionUS = us;
        m_PlanGeometry.positionDS = ds;
        // QLineF measures counter-clockwise in degrees with y pointing down. From (0, 0) to (0,
        // 10) the angle is 270, the reverse angle 90 and the length 10.
        m_PlanGeometry.angleUSToDS = line.angle();
        m_PlanGeometry.angleDSToUS = QLineF(ds, us).angle();
        m_PlanGeometry.length = line.length();
        m_PlanGeometry.known = true;
    }
    return m_PlanGeometry;
}

double Data_Component_Conduit::angle() const
{
    CALL_TRACE_GUARD();
    return planGeometry().angleUSToDS;
}

double Data_Component_Conduit::angleDownstreamToUpstream() const
{
    CALL_TRACE_GUARD();
    return planGeometry().angleDSToUS;
}

double Data_Component_Conduit::lengthNominal() const
{
    CALL_TRACE_GUARD();
    return planGeometry().length;
}

// The length between the structures' walls: the centre distance less the way from each centre to
// the wall where this conduit enters. With 50.0 between centres and 0.6 and 0.9 to the walls it is
// 48.5. A missing node takes nothing off.
double Data_Component_Conduit::lengthActual() const
{
    CALL_TRACE_GUARD();
    const double wallUS = m_NodeUS ? m_NodeUS->distanceFromCenterToWallEntranceOfConduit(this) : 0.0;
    const double wallDS = m_NodeDS ? m_NodeDS->distanceFromCenterToWallEntranceOfConduit(this) : 0.0;
    return lengthNominal() - wallUS - wallDS;
}

// The project option picks the measure: 0 is centre to centre, any other value wall to wall.
// slope() follows the same option, so the two must be changed together.
double Data_Component_Conduit::length() const
{
    CALL_TRACE_GUARD();
    return Data_ProjectOptions::howToCalculateConduitLengthAndSlope() != 0 ? lengthActual() : lengthNominal();
}

double Data_Component_Conduit::length3D() const
{
    CALL_TRACE_GUARD();
    return length3D(lengthActual());
}

// The length along the sloping pipe, by Pythagoras: a run of 4.0 and a fall of 3.0 give 5.0. The
// version without an argument takes the wall-to-wall run whatever the project option says.
double Data_Component_Conduit::length3D(double lengthActual) const
{
    CALL_TRACE_GUARD();
    const double run = lengthActual;
    const double fall = invertUS() - invertDS();
    return std::sqrt(run * run + fall * fall);
}

// The gate to the catalog for the size, material and limit reads. The type is tested before the
// static_cast, and null tells the caller to return its neutral value.
inline const Data_Catalog_Conduit_Pipe *Data_Component_Conduit::pipeCatalog() const
{
    CALL_TRACE_GUARD();
    // Asked for by every size and slope read: the usual case stays short enough to inline.
    if (m_Catalog && m_Catalog->type() == CatalogType::Conduit_Pipe)
        return static_cast<const Data_Catalog_Conduit_Pipe *>(m_Catalog);
    reportMissingPipeCatalog();
    return nullptr;
}

// Meant for the failed test in pipeCatalog: a catalog that is present here is therefore of the
// wrong type.
void Data_Component_Conduit::reportMissingPipeCatalog() const
{
    CALL_TRACE_GUARD();
    if (!m_Catalog)
        qDebug() << "ERROR: conduit" << name() << "has no pipe catalog";
    else
        qDebug() << "ERROR: wrong catalog type";
}

double Data_Component_Conduit::wallThickness() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->wallThickness(m_CatalogIndex) : 0.0;
}

double Data_Component_Conduit::roughness() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->roughness(m_CatalogIndex) : 0.0;
}

QString Data_Component_Conduit::nominalSize() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->nominalSize_PlanView(m_CatalogIndex) : QString();
}

QString Data_Component_Conduit::materialNameShort() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->materialNameShort(m_CatalogIndex) : QString();
}

QString Data_Component_Conduit::materialNameFull() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->materialNameFull(m_CatalogIndex) : QString();
}

// A circular pipe has its diameter as both width and height, a rectangular one has separate
// values. Any other geometry gives a debug line and 0, so a new geometry needs a case here and in
// innerHeight.
double Data_Component_Conduit::innerWidth() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    if (!catalog)
        return 0.0;
    switch (catalog->geometry()) {
    case CatalogGeometry::Circular:
        return catalog->ifCircular_Diameter(m_CatalogIndex);
    case CatalogGeometry::Rectangular:
        return catalog->ifRectangular_Width(m_CatalogIndex);
    default:
        qDebug() << "ERROR: wrong catalog type";
        return 0.0;
    }
}

double Data_Component_Conduit::innerHeight() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    if (!catalog)
        return 0.0;
    switch (catalog->geometry()) {
    case CatalogGeometry::Circular:
        return catalog->ifCircular_Diameter(m_CatalogIndex);
    case CatalogGeometry::Rectangular:
        return catalog->ifRectangular_Height(m_CatalogIndex);
    default:
        qDebug() << "ERROR: wrong catalog type";
        return 0.0;
    }
}

double Data_Component_Conduit::innerHalfWidth() const
{
    CALL_TRACE_GUARD();
    return 0.5 * innerWidth();
}

double Data_Component_Conduit::innerHalfHeight() const
{
    CALL_TRACE_GUARD();
    return 0.5 * innerHeight();
}

// The wall counts on both sides: 0.30 inside with a wall of 0.05 gives 0.40, and the outer half
// width is 0.20.
double Data_Component_Conduit::outerWidth() const
{
    CALL_TRACE_GUARD();
    return innerWidth() + 2.0 * wallThickness();
}

double Data_Component_Conduit::outerHeight() const
{
    CALL_TRACE_GUARD();
    return innerHeight() + 2.0 * wallThickness();
}

double Data_Component_Conduit::outerHalfWidth() const
{
    CALL_TRACE_GUARD();
    return 0.5 * outerWidth();
}

double Data_Component_Conduit::outerHalfHeight() const
{
    CALL_TRACE_GUARD();
    return 0.5 * outerHeight();
}

double Data_Component_Conduit::slopeMin() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->slopeMin(m_CatalogIndex) : 0.0;
}

double Data_Component_Conduit::slopeMax() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->slopeMax(m_CatalogIndex) : 0.0;
}

double Data_Component_Conduit::lengthMax() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->lengthMax(m_CatalogIndex) : 0.0;
}

// A locked cover replaces the catalog's minimum, even when it is smaller, and the catalog is then
// not read at all.
double Data_Component_Conduit::minCoverUS() const
{
    CALL_TRACE_GUARD();
    if (flag_MinCoverUSLocked())
        return m_LockedMinCoverUS;
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->coverMin(m_CatalogIndex) : 0.0;
}

double Data_Component_Conduit::minCoverDS() const
{
    CALL_TRACE_GUARD();
    if (flag_MinCoverDSLocked())
        return m_LockedMinCoverDS;
    const Data_Catalog_Conduit_Pipe *catalog = pipeCatalog();
    return catalog ? catalog->coverMin(m_CatalogIndex) : 0.0;
}

// Turns whatever is locked at an end into the invert there. The results worked out from obvert,
// bottom or top are rounded to the elevation precision, towards the side that keeps the locked
// level; a locked or unlocked invert is passed on unrounded.
double Data_Component_Conduit::invertAtEnd(LockedElevationType type, double lockedElevation,
                                           double unlockedInvert) const
{
    CALL_TRACE_GUARD();
    // The precision is asked only where it rounds: most ends are unlocked, and every check of
    // every conduit reads its inverts.
    switch (type) {
    case LockedElevationTypes::None:
        return unlockedInvert;
    case LockedElevationTypes::Invert:
        return lockedElevation;
    case LockedElevationTypes::Obvert:
        // Down, so that the obvert does not rise above the locked level. At two decimals, 100.00
        // less a height of 0.305 is 99.695, which becomes 99.69 and puts the obvert at 99.995.
        return Round::floatDown(lockedElevation - innerHeight(),
                                int(UnitsManager::unitPrecision(UnitRoles::Elevation)),
                                Round::k_SnapTolerance);
    case LockedElevationTypes::Bottom:
        // Up, so that the bottom does not sink below the locked level: 100.00 plus a wall of 0.055
        // is 100.055, which becomes 100.06 and puts the bottom at 100.005.
        return Round::floatUp(lockedElevation + wallThickness(),
                              int(UnitsManager::unitPrecision(UnitRoles::Elevation)), Round::k_SnapTolerance);
    case LockedElevationTypes::Top:
        // The top lies one wall and the inner height above the invert. With 0.052 and 0.305,
        // 100.00 leads to 99.643, rounded down to 99.64, and the top ends at 99.997.
        return Round::floatDown(lockedElevation - wallThickness() - innerHeight(),
                                int(UnitsManager::unitPrecision(UnitRoles::Elevation)),
                                Round::k_SnapTolerance);
    default:
        return 0.0;
    }
}

// The levels stack up from the invert. For an invert of 99.70, an inner height of 0.30 and a wall
// of 0.05, the obvert is 100.00, the top 100.05 and the bottom 99.65.
double Data_Component_Conduit::obvertUS() const
{
    CALL_TRACE_GUARD();
    return invertUS() + innerHeight();
}

double Data_Component_Conduit::obvertDS() const
{
    CALL_TRACE_GUARD();
    return invertDS() + innerHeight();
}

double Data_Component_Conduit::topUS() const
{
    CALL_TRACE_GUARD();
    return invertUS() + innerHeight() + wallThickness();
}

double Data_Component_Conduit::topDS() const
{
    CALL_TRACE_GUARD();
    return invertDS() + innerHeight() + wallThickness();
}

double Data_Component_Conduit::bottomUS() const
{
    CALL_TRACE_GUARD();
    return invertUS() - wallThickness();
}

double Data_Component_Conduit::bottomDS() const
{
    CALL_TRACE_GUARD();
    return invertDS() - wallThickness();
}

// The depth from the node's top to the pipe's outer top: 102.00 over 100.05 gives 1.95. A pipe
// that reaches above the node's top has cover 0, not a negative one.
double Data_Component_Conduit::coverUS() const
{
    CALL_TRACE_GUARD();
    if (!m_NodeUS)
        return 0.0;
    const double cover = m_NodeUS->top() - topUS();
    return cover > 0.0 ? cover : 0.0;
}

double Data_Component_Conduit::coverDS() const
{
    CALL_TRACE_GUARD();
    if (!m_NodeDS)
        return 0.0;
    const double cover = m_NodeDS->top() - topDS();
    return cover > 0.0 ? cover : 0.0;
}

// The height of the conduit's invert above the node's: 99.50 over 99.40 gives 0.10. Unlike the
// cover it is not cut off at 0, so a conduit entering below the node's invert has a negative drop.
double Data_Component_Conduit::dropDS() const
{
    CALL_TRACE_GUARD();
    return m_NodeDS ? invertDS() - m_NodeDS->invert() : 0.0;
}

// A ratio, positive when the conduit falls downstream: 0.20 over 40.0 is 0.005. A conduit that
// rises downstream has a negative slope.
double Data_Component_Conduit::slopeNominal() const
{
    CALL_TRACE_GUARD();
    return (invertUS() - invertDS()) / lengthNominal();
}

double Data_Component_Conduit::slopeActual() const
{
    CALL_TRACE_GUARD();
    return (invertUS() - invertDS()) / lengthActual();
}

double Data_Component_Conduit::slope() const
{
    CALL_TRACE_GUARD();
    return Data_ProjectOptions::howToCalculateConduitLengthAndSlope() != 0 ? slopeActual() : slopeNominal();
}

// The downstream node decides this; without one the conduit is not a lateral.
bool Data_Component_Conduit::isLateralConduit() const
{
    CALL_TRACE_GUARD();
    return m_NodeDS && m_NodeDS->isLateral();
}

// The upstream node chooses its primary conduit, and this only asks whether the choice is this
// very object.
bool Data_Component_Conduit::isPrimaryConduit() const
{
    CALL_TRACE_GUARD();
    return m_NodeUS && m_NodeUS->primaryDownstreamConduit() == this;
}

// The plain opposite, so a conduit without an upstream node counts as secondary.
bool Data_Component_Conduit::isSecondaryConduit() const
{
    CALL_TRACE_GUARD();
    return !isPrimaryConduit();
}

double Data_Component_Conduit::deflectionAngleDS() const
{
    CALL_TRACE_GUARD();
    return m_NodeDS ? m_NodeDS->deflectionAngleOfConduit(this) : 0.0;
}

// Picks from the devices attached to a node those that belong to this conduit, in the node's
// order. A null node gives an empty list.
QList<Data_Component_ControlDevice *>
Data_Component_Conduit::controlDevicesAt(const Data_Component_Node *node, const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    QList<Data_Component_ControlDevice *> devices;
    if (!node)
        return devices;
    // A node's devices may serve other conduits. One is kept only if it is linked on its
    // downstream side alone and that link leads to this conduit; the same test serves both ends.
    for (Data_Component_ControlDevice *device : node->listAttachedControlDevices(scenario))
        if (device->linkConfiguration(scenario) == LinkConfigurationCodes::DownstreamOnly &&
            device->downstreamAttachedToConduit() == this)
            devices.append(device);
    return devices;
}

QList<Data_Component_ControlDevice *>
Data_Component_Conduit::upstreamControlDevices(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    return controlDevicesAt(m_NodeUS, scenario);
}

QList<Data_Component_ControlDevice *>
Data_Component_Conduit::downstreamControlDevices(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    return controlDevicesAt(m_NodeDS, scenario);
}

// Returns 0 for an accepted slope, -1 for too flat, 1 for too steep and 2 for off the locked
// target. The project's rounding tolerances widen the allowed range before the comparison adds its
// own slack.
int Data_Component_Conduit::checkSlope() const
{
    CALL_TRACE_GUARD();
    const double s = slope();
    const double lower = Data_ProjectOptions::slopeRoundingTolerance_LowerBound();
    const double upper = Data_ProjectOptions::slopeRoundingTolerance_UpperBound();
    // A locked slope is measured against its target alone, and the catalog's limits are not asked.
    // With a target of 0.010 and tolerances of 0.0005, a slope of 0.011 gives 2.
    if (flag_SlopeLocked()) {
        if (Compare::Float::isLessThan(s, m_TargetSlope - lower, k_ConduitSlopeTolerance) ||
            Compare::Float::isGreaterThan(s, m_TargetSlope + upper, k_ConduitSlopeTolerance))
            return 2;
        return 0;
    }
    // With a minimum of 0.005 and a lower tolerance of 0.0005 the limit is 0.0045, so a slope of
    // 0.004 gives -1.
    if (Compare::Float::isLessThan(s, slopeMin() - lower, k_ConduitSlopeTolerance))
        return -1;
    if (Compare::Float::isGreaterThan(s, slopeMax() + upper, k_ConduitSlopeTolerance))
        return 1;
    return 0;
}

// Follows the project's length option and has no tolerance. Without a pipe catalog the maximum is
// 0, so any positive length is above it.
bool Data_Component_Conduit::isLengthAboveMax() const
{
    CALL_TRACE_GUARD();
    return length() > lengthMax();
}

// For a minimum of 1.50, a cover of 1.495 still passes, as it is short by less than the tolerance
// of 0.01; 1.45 does not.
bool Data_Component_Conduit::isCoverUSBelowMin() const
{
    CALL_TRACE_GUARD();
    return Compare::Float::isLessThan(coverUS(), minCoverUS(), k_ConduitCoverTolerance);
}

bool Data_Component_Conduit::isCoverDSBelowMin() const
{
    CALL_TRACE_GUARD();
    return Compare::Float::isLessThan(coverDS(), minCoverDS(), k_ConduitCoverTolerance);
}

// The limit is the end of the downstream node's drop table. Other node catalogs have no such
// table, so their type is ruled out before the cast.
bool Data_Component_Conduit::isMaxDeflectionAngleExceeded() const
{
    CALL_TRACE_GUARD();
    if (!m_NodeDS || !m_NodeDS->catalog() ||
        m_NodeDS->catalog()->type() != CatalogType::Node_ManholeAndCatchbasin)
        return false;
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(m_NodeDS->catalog());
    // A catalog without a drop table sets no limit on the deflection.
    if (catalog->m_ListMinDrops.isEmpty())
        return false;
    // With a last end angle of 90, a deflection of 95 is too much, while 90.003 is within the
    // tolerance. An empty table would give an end angle of 0 here and flag almost every bend,
    // hence the early return above.
    return Compare::Float::isGreaterThan(deflectionAngleDS(), catalog->endAngleOfLastDropRecord(),
                                         k_ConduitDeflectionTolerance);
}
