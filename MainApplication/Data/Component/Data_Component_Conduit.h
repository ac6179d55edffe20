#pragma once

#include "ComponentPath.h"
#include "Data/Component/Data_Component.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QString>

class Data_Catalog;
class Data_Catalog_Conduit_Pipe;
class Data_Scenario;

// What the locked elevation of one conduit end fixes.
using LockedElevationType = quint16;
namespace LockedElevationTypes {
constexpr LockedElevationType None = 0;   // the end takes the invert the design assigned
constexpr LockedElevationType Invert = 1; // the locked elevation is the invert
constexpr LockedElevationType Obvert = 2; // inside top
constexpr LockedElevationType Bottom = 3; // outside bottom
constexpr LockedElevationType Top = 4;    // outside top
} // namespace LockedElevationTypes

// A pipe of the storm sewer: a straight run from an upstream node to a downstream node, sized by
// one record of a pipe catalog. Every elevation, length, slope and cover is derived on each call
// from the stored fields, the end nodes and the catalog record; only the plan angles and length are
// kept, for the end positions they were worked out from.
class Data_Component_Conduit : public Data_Component
{
public:
    Data_Component_Conduit();
    ~Data_Component_Conduit() override;

    // Stored fields; setters notify nothing (the commands report changes).
    void setInvertUS(double invert);
    void setInvertDS(double invert);
    double unlockedInvertUS() const;
    double unlockedInvertDS() const;
    void setLockedElevationUS(double elevation);
    void setLockedElevationDS(double elevation);
    double lockedElevationUS() const;
    double lockedElevationDS() const;
    void setLockedElevationTypeUS(LockedElevationType type);
    void setLockedElevationTypeDS(LockedElevationType type);
    LockedElevationType lockedElevationTypeUS() const;
    LockedElevationType lockedElevationTypeDS() const;
    bool isInvertUSLocked() const;
    bool isInvertDSLocked() const;
    void setTargetSlope(double slope);
    double targetSlope() const;
    void setLockedMinCoverUS(double cover);
    void setLockedMinCoverDS(double cover);
    double lockedMinCoverUS() const;
    double lockedMinCoverDS() const;
    void setCatalog(Data_Catalog *catalog);
    Data_Catalog *catalog() const;
    void setCatalogIndex(qint64 index);
    qint64 catalogIndex() const;
    Data_Component_Node *nodeUS() const;
    Data_Component_Node *nodeDS() const;
    // The upstream node for PathDirections::Upstream, the downstream node for any other value.
    Data_Component_Node *node(PathDirection direction) const;
    QList<Data_Component_Node *> nodes() const;
    Data_Component_ConduitLabel *conduitLabel() const;

    bool flag_SlopeLocked() const;
    void setFlag_SlopeLocked(bool set);
    bool flag_CatalogLocked() const;
    void setFlag_CatalogLocked(bool set);
    bool flag_CatalogIndexLocked() const;
    void setFlag_CatalogIndexLocked(bool set);
    bool flag_MinCoverUSLocked() const;
    void setFlag_MinCoverUSLocked(bool set);
    bool flag_MinCoverDSLocked() const;
    void setFlag_MinCoverDSLocked(bool set);
    // Made by the automated design for one run; several queries leave such conduits out.
    bool flag_Temporary() const;
    void setFlag_Temporary(bool set);

    // Plan geometry from the end nodes' positions (the origin for a missing node).
    QPointF positionUS() const;
    QPointF positionDS() const;
    QLineF lineUpstreamToDownstream() const;
    QLineF lineDownstreamToUpstream() const;
    // Direction of flow as QLineF::angle counts it, and the opposite direction.
    double angle() const;
    double angleDownstreamToUpstream() const;
    double lengthNominal() const;
    // Between the inner walls of the two nodes.
    double lengthActual() const;
    // Nominal or actual as the project measures conduits.
    double length() const;
    double length3D() const;
    // The same for an actual length the caller knows already (the design's storage reads keep it
    // while the manholes keep their sizes).
    double length3D(double lengthActual) const;

    // Cross-section from the catalog record. A missing or wrong catalog gives a debug line and 0
    // (or an empty text); an index outside the catalog gives the catalog's neutral value.
    double wallThickness() const;
    double roughness() const;
    QString nominalSize() const;
    QString materialNameShort() const;
    QString materialNameFull() const;
    double innerWidth() const;
    double innerHeight() const;
    double innerHalfWidth() const;
    double innerHalfHeight() const;
    double outerWidth() const;
    double outerHeight() const;
    double outerHalfWidth() const;
    double outerHalfHeight() const;
    double slopeMin() const;
    double slopeMax() const;
    double lengthMax() const;
    double minCoverUS() const;
    double minCoverDS() const;

    // Elevations in metres.
    double invertUS() const;
    double invertDS() const;
    double obvertUS() const;
    double obvertDS() const;
    double topUS() const;
    double topDS() const;
    double bottomUS() const;
    double bottomDS() const;
    // Never negative; 0 without the end node.
    double coverUS() const;
    double coverDS() const;
    double dropDS() const;
    double slopeNominal() const;
    double slopeActual() const;
    double slope() const;

    bool isLateralConduit() const;
    bool isPrimaryConduit() const;
    bool isSecondaryConduit() const;
    double deflectionAngleDS() const;
    // The control devices at the upstream (downstream) node that discharge only through their
    // downstream link and control this conduit, in the node's order.
    QList<Data_Component_ControlDevice *> upstreamControlDevices(const Data_Scenario *scenario) const;
    QList<Data_Component_ControlDevice *> downstreamControlDevices(const Data_Scenario *scenario) const;

    // -1 below the minimum slope, 1 above the maximum, 2 the locked target slope missed, 0 fine.
    int checkSlope() const;
    bool isLengthAboveMax() const;
    bool isCoverUSBelowMin() const;
    bool isCoverDSBelowMin() const;
    bool isMaxDeflectionAngleExceeded() const;

private:
    // What every design pass reads of every conduit, first and together: a network of thousands
    // of pipes is read from memory, and a pipe's size, inverts and ends then come in one line.
    Data_Catalog *m_Catalog;
    qint64 m_CatalogIndex;
    double m_UnlockedInvertUS;
    double m_UnlockedInvertDS;
    LockedElevationType m_LockedElevationTypeUS;
    LockedElevationType m_LockedElevationTypeDS;
    quint32 m_Flags;

public:
    // The creation and move-end commands and the file reader set the end nodes and the label
    // directly, together with the nodes' attached lists and the label's conduit.
    Data_Component_Node *m_NodeUS;
    Data_Component_Node *m_NodeDS;
    Data_Component_ConduitLabel *m_ConduitLabel;

private:
    // Null after a debug line when the conduit has no pipe catalog.
    const Data_Catalog_Conduit_Pipe *pipeCatalog() const;
    void reportMissingPipeCatalog() const;
    QList<Data_Component_ControlDevice *> controlDevicesAt(const Data_Component_Node *node,
                                                           const Data_Scenario *scenario) const;
    double invertAtEnd(LockedElevationType type, double lockedElevation, double unlockedInvert) const;
    bool flag(int bit) const;
    void setFlag(int bit, bool set);

    static constexpr int k_FlagSlopeLocked = 0;
    static constexpr int k_FlagCatalogLocked = 1;
    static constexpr int k_FlagCatalogIndexLocked = 2;
    static constexpr int k_FlagMinCoverUSLocked = 3;
    static constexpr int k_FlagMinCoverDSLocked = 4;
    static constexpr int k_FlagTemporary = 5;

    // The design asks for angles and lengths many times per conduit while the nodes stay put, and
    // each costs an atan2 or a hypot: they are kept with the end positions they belong to, and
    // worked out again when either end differs in any bit.
    struct PlanGeometry
    {
        QPointF positionUS;
        QPointF positionDS;
        double angleUSToDS = 0.0;
        double angleDSToUS = 0.0;
        double length = 0.0;
        bool known = false;
    };
    const PlanGeometry &planGeometry() const;
    mutable PlanGeometry m_PlanGeometry;

    double m_LockedElevationUS;
    double m_LockedElevationDS;
    double m_TargetSlope;
    double m_LockedMinCoverUS;
    double m_LockedMinCoverDS;
};

// Read and set for every conduit in every design pass: inline, the busiest ones always.
[[gnu::always_inline]] inline void Data_Component_Conduit::setInvertUS(double invert)
{
    CALL_TRACE_GUARD();
    m_UnlockedInvertUS = invert;
}

[[gnu::always_inline]] inline void Data_Component_Conduit::setInvertDS(double invert)
{
    CALL_TRACE_GUARD();
    m_UnlockedInvertDS = invert;
}

inline LockedElevationType Data_Component_Conduit::lockedElevationTypeUS() const
{
    return m_LockedElevationTypeUS;
}

inline LockedElevationType Data_Component_Conduit::lockedElevationTypeDS() const
{
    return m_LockedElevationTypeDS;
}

[[gnu::always_inline]] inline bool Data_Component_Conduit::isInvertUSLocked() const
{
    CALL_TRACE_GUARD();
    return m_LockedElevationTypeUS != LockedElevationTypes::None;
}

[[gnu::always_inline]] inline bool Data_Component_Conduit::isInvertDSLocked() const
{
    CALL_TRACE_GUARD();
    return m_LockedElevationTypeDS != LockedElevationTypes::None;
}

inline void Data_Component_Conduit::setTargetSlope(double slope)
{
    m_TargetSlope = slope;
}

inline double Data_Component_Conduit::targetSlope() const
{
    return m_TargetSlope;
}

[[gnu::always_inline]] inline Data_Catalog *Data_Component_Conduit::catalog() const
{
    CALL_TRACE_GUARD();
    return m_Catalog;
}

[[gnu::always_inline]] inline qint64 Data_Component_Conduit::catalogIndex() const
{
    CALL_TRACE_GUARD();
    return m_CatalogIndex;
}

[[gnu::always_inline]] inline Data_Component_Node *Data_Component_Conduit::nodeUS() const
{
    CALL_TRACE_GUARD();
    return m_NodeUS;
}

[[gnu::always_inline]] inline Data_Component_Node *Data_Component_Conduit::nodeDS() const
{
    CALL_TRACE_GUARD();
    return m_NodeDS;
}

inline bool Data_Component_Conduit::flag(int bit) const
{
    return (m_Flags >> bit) & 1u;
}

inline void Data_Component_Conduit::setFlag(int bit, bool set)
{
    if (set)
        m_Flags |= 1u << bit;
    else
        m_Flags &= ~(1u << bit);
}

[[gnu::always_inline]] inline bool Data_Component_Conduit::flag_SlopeLocked() const
{
    CALL_TRACE_GUARD();
    return flag(k_FlagSlopeLocked);
}

[[gnu::always_inline]] inline void Data_Component_Conduit::setFlag_SlopeLocked(bool set)
{
    CALL_TRACE_GUARD();
    setFlag(k_FlagSlopeLocked, set);
}

// Read for every conduit in every design pass.
[[gnu::always_inline]] inline bool Data_Component_Conduit::flag_CatalogIndexLocked() const
{
    CALL_TRACE_GUARD();
    return flag(k_FlagCatalogIndexLocked);
}

inline bool Data_Component_Conduit::flag_Temporary() const
{
    return flag(k_FlagTemporary);
}

// Most ends are unlocked, and every check and design step reads the inverts.
[[gnu::always_inline]] inline double Data_Component_Conduit::invertUS() const
{
    CALL_TRACE_GUARD();
    if (m_LockedElevationTypeUS == LockedElevationTypes::None)
        return m_UnlockedInvertUS;
    return invertAtEnd(m_LockedElevationTypeUS, m_LockedElevationUS, m_UnlockedInvertUS);
}

[[gnu::always_inline]] inline double Data_Component_Conduit::invertDS() const
{
    CALL_TRACE_GUARD();
    if (m_LockedElevationTypeDS == LockedElevationTypes::None)
        return m_UnlockedInvertDS;
    return invertAtEnd(m_LockedElevationTypeDS, m_LockedElevationDS, m_UnlockedInvertDS);
}
