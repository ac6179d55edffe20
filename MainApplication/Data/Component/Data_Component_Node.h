#pragma once

#include "ComponentPath.h"
#include "Data/Component/Data_Component.h"
#include "Maybe.h"
#include "PrimitiveCollisionShape.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QVarLengthArray>

#include <span>

class Data_Catalog;
class Data_Catalog_Node_ManholeAndCatchbasin;
class Data_Scenario;

// What a node is in the network.
using NodeCategory = quint16;
namespace NodeCategories {
constexpr NodeCategory Regular = 0; // a node of a custom node type
constexpr NodeCategory Lateral = 1; // a lateral connection point on a main conduit
} // namespace NodeCategories

// A node of the network: a manhole, catchbasin, headwall, stub or other custom node type, or a
// lateral connection point on a main conduit. Its conduits, sizes, drops and wall geometry are
// derived on every call from the stored fields, the attached list and the catalog record.
class Data_Component_Node : public Data_Component
{
public:
    Data_Component_Node();
    ~Data_Component_Node() override;

    QPointF position() const;
    void setPosition(const QPointF &position);
    double invert() const;
    void setInvert(double invert);
    double top() const;
    void setTop(double top);
    // Degrees; 0 faces +x, angles as QLineF::angle counts them.
    double rotation() const;
    void setRotation(double rotation);
    Data_Catalog *catalog() const;
    void setCatalog(Data_Catalog *catalog);
    qint64 catalogIndex() const;
    void setCatalogIndex(qint64 index);
    NodeCategory nodeCategory() const;
    void setNodeCategory(NodeCategory category);
    qint32 customNodeTypeIndex() const;
    void setCustomNodeTypeIndex(qint32 index);
    Data_Component_NodeLabel *nodeLabel() const;
    bool isLateral() const;

    bool flag_InvertLocked() const;
    void setFlag_InvertLocked(bool set);
    bool flag_TopLocked() const;
    void setFlag_TopLocked(bool set);
    // While clear, the commands give the node its automatic rotation.
    bool flag_RotationLocked() const;
    void setFlag_RotationLocked(bool set);
    bool flag_CatalogLocked() const;
    void setFlag_CatalogLocked(bool set);
    bool flag_CatalogIndexLocked() const;
    void setFlag_CatalogIndexLocked(bool set);
    // Made by the automated design for one run.
    bool flag_Temporary() const;
    void setFlag_Temporary(bool set);

    // The attached conduits, in the order they were attached; rebuilt on every call.
    QList<Data_Component_Conduit *> listConduits(PathDirection direction) const;
    QList<Data_Component_Conduit *> listConduitsAll() const;
    // The same as listConduitsAll, gathered on the stack: the design's value walks and the update
    // tracker's spread ask for it of every node they pass.
    QVarLengthArray<Data_Component_Conduit *, 8> attachedConduits() const;
    QList<Data_Component_Conduit *> listConduitsUS() const;
    QList<Data_Component_Conduit *> listConduitsDS() const;
    qint64 numConduits() const;
    qint64 numConduitsUS() const;
    qint64 numConduitsDS() const;
    qint64 numConduitsUS_NonTemporary() const;
    qint64 numConduitsDS_NonTemporary() const;
    bool isJunction() const;
    bool isConverging() const;
    bool isDiverging() const;
    // The outlet: the first leaving conduit, or null.
    Data_Component_Conduit *primaryDownstreamConduit() const;
    // No duplicate test; detaching removes the first occurrence.
    void attachConduit(Data_Component *component);
    void detachConduit(Data_Component *component);
    // The links that leave this node and their targets, in the order they were attached.
    QList<Data_Component_Link *> listLinksDS() const;
    QList<Data_Component *> listLinkedComponentsDS() const;
    // The scenario's links that end at this node and their sources, in link-map order.
    QList<Data_Component_Link *> listLinksUS(const Data_Scenario *scenario) const;
    QList<Data_Component *> listLinkedComponentsUS(const Data_Scenario *scenario) const;
    QList<Data_Component_Catchment *> listAttachedCatchments(const Data_Scenario *scenario) const;
    QList<Data_Component_FlowInput *> listAttachedFlowInputs(const Data_Scenario *scenario) const;
    // The devices that discharge here, then those this node discharges into; a device linked both
    // ways is listed twice.
    QList<Data_Component_ControlDevice *> listAttachedControlDevices(const Data_Scenario *scenario) const;
    // The conduits that the attached devices control, each once, in order of first appearance.
    QList<Data_Component_Conduit *>
    listConduitsWithControlDeviceAtThisNode(const Data_Scenario *scenario) const;

    // Sizes from the catalog record: 0 ("N/A" for the size text) without a catalog.
    QString nominalSize() const;
    double wallThickness() const;
    double innerDimension1() const;
    double innerDimension2() const;
    double outerDimension1() const;
    double outerDimension2() const;
    double innerHalfDimension1() const;
    double innerHalfDimension2() const;
    double outerHalfDimension1() const;
    double outerHalfDimension2() const;
    // Inner plan area, m2.
    double crossSectionalArea() const;

    // Degrees between a conduit and the outlet: 0 straight through, 180 a full reversal.
    double deflectionAngleOfConduit(const Data_Component_Conduit *conduit) const;
    double minDropForConduit(const Data_Component_Conduit *conduit) const;
    double minDropOfFirstDropRecord() const;
    bool isDropBelowMinForConduit(double drop, const Data_Component_Conduit *conduit) const;
    // The catalog as a manhole/catchbasin catalog; null without one, and null after a debug line
    // when it is of another type.
    const Data_Catalog_Node_ManholeAndCatchbasin *manholeCatalog() const;
    // Half a step of the elevation rounding: drops and inverts closer than this count as equal.
    double elevationTolerance() const;
    bool isDropBelowMin() const;
    bool isDropAboveMax(double drop) const;
    bool hasConduitInvertBelowNodeInvert() const;
    bool hasInvertMismatchWithDSConduits() const;

    // Elevations of the conduit ends at this node, of the entering (Upstream), leaving
    // (Downstream) or all (Both) conduits; no value when no conduit was considered.
    Maybe<double> highestObvertOfAttachedConduits(PathDirection direction) const;
    Maybe<double> highestTopOfAttachedConduits(PathDirection direction) const;
    Maybe<double> highestInvertOfAttachedConduits(PathDirection direction) const;
    // Temporary conduits are left out.
    Maybe<double> lowestInvertOfAttachedConduits(PathDirection direction) const;
    Maybe<double> minimumDropAcrossAttachedConduits() const;
    Maybe<double> maximumDropAcrossAttachedConduits() const;
    Maybe<double> minPipeCover() const;
    Maybe<double> angleOfOnlyConduit() const;

    // Outline with which conduits and the plan collide, at a position and rotation.
    static PrimitiveCollisionShape collisionShape(qint32 customNodeTypeIndex, Data_Catalog *catalog,
                                                  qint64 catalogIndex, const QPointF &position,
                                                  double rotation);
    PrimitiveCollisionShape collisionShape_FromData() const;
    static PrimitiveCollisionShape collisionShape_Preview(qint32 customNodeTypeIndex, Data_Catalog *catalog,
                                                          qint64 catalogIndex, const QPointF &position,
                                                          double rotation);
    // From the node centre to where the conduit passes through the inner wall.
    double distanceFromCenterToWallEntranceOfConduit(const Data_Component_Conduit *conduit) const;
    // The rotation the catalog's single-pipe rule gives a node with one pipe; pipeDirection is
    // Upstream for an entering pipe, Downstream for a leaving one. May reach up to 540.
    static double rotationIfSinglePipe(const QPointF &nodePosition, Data_Catalog *catalog,
                                       PathDirection pipeDirection, const QPointF &farNodePosition);
    double automaticRotation() const;
    // Smallest arc along a circular manhole's inner wall between two neighbouring pipe openings.
    Maybe<double> minManholeInnerSeparationBetweenPipes() const;
    // The same in two steps, for trying one node's pipes against many records: the openings (none
    // where the separation does not apply), then the arc on a wall of the given radius.
    struct PipeOpening
    {
        double angle; // direction in which the pipe leaves the node centre
        double outerWidth;
        const Data_Component_Conduit *conduit;
    };
    Maybe<QList<PipeOpening>> manholePipeOpenings() const;
    // The smallest inner separation between pipe openings, from the arc of wall, in radians,
    // between each opening and the next one round the wall and the half angle each opening spans
    // on the wall: the arcs hold while only the pipe sizes change, and the half angles while a pipe
    // keeps its size and the wall its radius.
    static double arcToNextOpening(const QList<PipeOpening> &openings, qsizetype index);
    static double halfOpeningAngle(double outerWidth, double radius);
    static Maybe<double> minInnerSeparationOfArcs(std::span<const double> arcs,
                                                  std::span<const double> halfAngles, double radius);

    // The conduits that end here and the links that leave here, in the order they were attached.
    QList<Data_Component *> m_ListAttachedComponents;
    // Set by the creator together with the label's node.
    Data_Component_NodeLabel *m_NodeLabel;

private:
    enum FlagBit
    {
        FlagBit_InvertLocked = 0,
        FlagBit_TopLocked = 1,
        FlagBit_RotationLocked = 2,
        FlagBit_CatalogLocked = 3,
        FlagBit_CatalogIndexLocked = 4,
        FlagBit_Temporary = 5,
    };

    bool flag(int bit) const;
    void setFlag(int bit, bool set);

    QPointF m_Position;
    double m_Invert;
    double m_Top;
    double m_Rotation;
    NodeCategory m_NodeCategory;
    qint32 m_CustomNodeTypeIndex;
    Data_Catalog *m_Catalog;
    qint64 m_CatalogIndex;
    quint32 m_Flags;
};

// Read for every pipe end by every geometric question: inline.
inline QPointF Data_Component_Node::position() const
{
    CALL_TRACE_GUARD();
    return m_Position;
}

// Read for every node in every design pass: inline.
inline double Data_Component_Node::invert() const
{
    CALL_TRACE_GUARD();
    return m_Invert;
}

inline double Data_Component_Node::top() const
{
    CALL_TRACE_GUARD();
    return m_Top;
}

inline void Data_Component_Node::setInvert(double invert)
{
    CALL_TRACE_GUARD();
    m_Invert = invert;
}

inline void Data_Component_Node::setTop(double top)
{
    CALL_TRACE_GUARD();
    m_Top = top;
}

inline Data_Catalog *Data_Component_Node::catalog() const
{
    CALL_TRACE_GUARD();
    return m_Catalog;
}

inline qint64 Data_Component_Node::catalogIndex() const
{
    CALL_TRACE_GUARD();
    return m_CatalogIndex;
}

inline void Data_Component_Node::setCatalogIndex(qint64 index)
{
    CALL_TRACE_GUARD();
    m_CatalogIndex = index;
}

inline bool Data_Component_Node::flag(int bit) const
{
    return (m_Flags >> bit) & 1u;
}

// The locks the design reads for every node in every pass: inline.
inline bool Data_Component_Node::flag_InvertLocked() const
{
    CALL_TRACE_GUARD();
    return flag(FlagBit_InvertLocked);
}

inline bool Data_Component_Node::flag_TopLocked() const
{
    CALL_TRACE_GUARD();
    return flag(FlagBit_TopLocked);
}

inline bool Data_Component_Node::flag_CatalogIndexLocked() const
{
    CALL_TRACE_GUARD();
    return flag(FlagBit_CatalogIndexLocked);
}
