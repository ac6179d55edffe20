#pragma once

#include "CallTraceGuard.h"

#include <QHash>
#include <QList>

class Data_Component;
class Data_Component_Node;

// Direction argument of the network walks, of a node's conduit listing and of a conduit's node.
using PathDirection = int;
namespace PathDirections {
constexpr PathDirection Upstream = 0;   // a node's entering conduits; a conduit's upstream node
constexpr PathDirection Downstream = 1; // a node's leaving conduits; a conduit's downstream node
constexpr PathDirection Both = 2;       // only a node's conduit listing takes it
} // namespace PathDirections

// Which elevation is fixed at one end of a path.
using InvertLockType = int;
namespace InvertLockTypes {
constexpr InvertLockType None = 0;
constexpr InvertLockType NodeInvert = 1;      // the end is a node whose invert is locked
constexpr InvertLockType ConduitUpstream = 2; // the end is a conduit locked at its upstream end
constexpr InvertLockType ConduitDownstream = 3;
} // namespace InvertLockTypes

// The list and queries that ComponentPath and SewerPath share: index 0 is the most downstream
// element and each following one lies upstream of the one before. It owns nothing, so a path must
// not outlive the components it lists.
class ComponentPathBase
{
public:
    using const_iterator = QList<Data_Component *>::const_iterator;
    using const_reverse_iterator = QList<Data_Component *>::const_reverse_iterator;

    // Grows the path upstream.
    void addComponent(Data_Component *component);
    qint64 numComponents() const;
    qint64 numNodes() const;
    qint64 numConduits() const;
    Data_Component_Node *firstDownstreamNode() const;
    double totalLengthNominal() const;
    double totalLengthActual() const;

    // These read the end elements: the path must not be empty, and an end that is not a node is
    // taken as a conduit (a wrong kind aborts through the checked cast).
    InvertLockType invertLockTypeUS() const;
    InvertLockType invertLockTypeDS() const;
    bool isFirstDownstreamComponentALateralNode() const;
    // The path reaches upstream into a diverging node along one of its secondary outlets.
    bool isLastUpstreamComponentADivergingNodeOnASecondaryPath() const;

    void clear();
    bool contains(const Data_Component *component) const;
    Data_Component *firstDownstreamComponent() const;
    Data_Component *lastUpstreamComponent() const;
    const_iterator begin() const;
    const_iterator end() const;
    const_reverse_iterator rbegin() const;
    const_reverse_iterator rend() const;
    Data_Component *operator[](qint32 index) const;
    // Keeps elements 0 to index; the index must lie within the path.
    void truncate(qint64 index);

protected:
    // Drops the elements [from, to) from the list and the counts.
    void removeRange(qsizetype from, qsizetype to);

    QList<Data_Component *> m_ListComponents;
    // How many times each component is in the list, so that contains needs no search. Counted at
    // the first contains and kept from then on: the many paths that are only copied, grown and
    // walked never count.
    mutable QHash<const Data_Component *, qsizetype> m_ComponentCount;
    mutable bool m_ComponentCountKnown = false;
};

// The design walks its paths in every pass: the plain reads are always inline.
[[gnu::always_inline]] inline qint64 ComponentPathBase::numComponents() const
{
    CALL_TRACE_GUARD();
    return m_ListComponents.size();
}

[[gnu::always_inline]] inline Data_Component *ComponentPathBase::firstDownstreamComponent() const
{
    CALL_TRACE_GUARD();
    return m_ListComponents.first();
}

[[gnu::always_inline]] inline Data_Component *ComponentPathBase::lastUpstreamComponent() const
{
    CALL_TRACE_GUARD();
    return m_ListComponents.last();
}

[[gnu::always_inline]] inline ComponentPathBase::const_iterator ComponentPathBase::begin() const
{
    CALL_TRACE_GUARD();
    return m_ListComponents.cbegin();
}

[[gnu::always_inline]] inline ComponentPathBase::const_iterator ComponentPathBase::end() const
{
    CALL_TRACE_GUARD();
    return m_ListComponents.cend();
}

[[gnu::always_inline]] inline Data_Component *ComponentPathBase::operator[](qint32 index) const
{
    CALL_TRACE_GUARD();
    return m_ListComponents.at(index);
}
