/*
 * Keeps an ordered list of components, downstream end first, and answers questions about it:
 * counts, lengths, membership and the state of its two ends. Membership rests on a count per
 * component that the first call of contains builds. From then on addComponent and removeRange
 * change the list and the counts together, and clear drops both; an edit that bypassed them would
 * make contains answer wrongly. The queries on the ends read the first or last element directly.
 */
#include "ComponentPathBase.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"

#include <algorithm>

void ComponentPathBase::addComponent(Data_Component *component)
{
    CALL_TRACE_GUARD();
    m_ListComponents.append(component);
    // Before the first contains there are no counts to keep up, and counting here would leave them
    // partial.
    if (m_ComponentCountKnown)
        ++m_ComponentCount[component];
}

qint64 ComponentPathBase::numNodes() const
{
    CALL_TRACE_GUARD();
    return std::count_if(m_ListComponents.cbegin(), m_ListComponents.cend(),
                         [](const Data_Component *component) { return component->isNode(); });
}

qint64 ComponentPathBase::numConduits() const
{
    CALL_TRACE_GUARD();
    return std::count_if(m_ListComponents.cbegin(), m_ListComponents.cend(),
                         [](const Data_Component *component) { return component->isConduit(); });
}

Data_Component_Node *ComponentPathBase::firstDownstreamNode() const
{
    CALL_TRACE_GUARD();
    for (Data_Component *component : m_ListComponents)
        if (component->isNode())
            return component->toNode();
    return nullptr;
}

double ComponentPathBase::totalLengthNominal() const
{
    CALL_TRACE_GUARD();
    double total = 0.0;
    for (Data_Component *component : m_ListComponents)
        if (component->isConduit())
            total += component->toConduit()->lengthNominal();
    return total;
}

double ComponentPathBase::totalLengthActual() const
{
    CALL_TRACE_GUARD();
    double total = 0.0;
    for (Data_Component *component : m_ListComponents)
        if (component->isConduit())
            total += component->toConduit()->lengthActual();
    return total;
}

InvertLockType ComponentPathBase::invertLockTypeUS() const
{
    CALL_TRACE_GUARD();
    Data_Component *last = lastUpstreamComponent();
    if (last->isNode())
        return last->toNode()->flag_InvertLocked() ? InvertLockTypes::NodeInvert : InvertLockTypes::None;
    // The conduit end that faces the rest of the path is reported first.
    const Data_Component_Conduit *conduit = last->toConduit();
    if (conduit->isInvertDSLocked())
        return InvertLockTypes::ConduitDownstream;
    if (conduit->isInvertUSLocked())
        return InvertLockTypes::ConduitUpstream;
    return InvertLockTypes::None;
}

InvertLockType ComponentPathBase::invertLockTypeDS() const
{
    CALL_TRACE_GUARD();
    Data_Component *first = firstDownstreamComponent();
    if (first->isNode())
        return first->toNode()->flag_InvertLocked() ? InvertLockTypes::NodeInvert : InvertLockTypes::None;
    const Data_Component_Conduit *conduit = first->toConduit();
    // This mirrors invertLockTypeUS: at the downstream end of the path it is the conduit's
    // upstream end that faces the rest. A conduit locked at both ends thus gives ConduitUpstream
    // here and ConduitDownstream there.
    if (conduit->isInvertUSLocked())
        return InvertLockTypes::ConduitUpstream;
    if (conduit->isInvertDSLocked())
        return InvertLockTypes::ConduitDownstream;
    return InvertLockTypes::None;
}

bool ComponentPathBase::isFirstDownstreamComponentALateralNode() const
{
    CALL_TRACE_GUARD();
    Data_Component *first = firstDownstreamComponent();
    return first->isNode() && first->toNode()->isLateral();
}

bool ComponentPathBase::isLastUpstreamComponentADivergingNodeOnASecondaryPath() const
{
    CALL_TRACE_GUARD();
    Data_Component *last = lastUpstreamComponent();
    // A path of one node has no element before it, so there is no outlet to compare with the
    // primary one.
    if (!last->isNode() || numComponents() <= 1)
        return false;
    const Data_Component_Node *node = last->toNode();
    if (!node->isDiverging())
        return false;
    // The element just downstream of the last node must be the conduit by which the path reaches
    // it; toConduit relies on that.
    Data_Component *before = m_ListComponents.at(numComponents() - 2);
    return before->toConduit() != node->primaryDownstreamConduit();
}

void ComponentPathBase::clear()
{
    CALL_TRACE_GUARD();
    m_ListComponents.clear();
    m_ComponentCount.clear();
    // With the flag down, later additions go uncounted until contains counts the list afresh.
    m_ComponentCountKnown = false;
}

bool ComponentPathBase::contains(const Data_Component *component) const
{
    CALL_TRACE_GUARD();
    if (!m_ComponentCountKnown) {
        m_ComponentCount.reserve(m_ListComponents.size());
        for (const Data_Component *listed : m_ListComponents)
            ++m_ComponentCount[listed];
        m_ComponentCountKnown = true;
    }
    // Presence of the key is the answer, so a count that reaches zero must be erased and not left
    // at 0.
    return m_ComponentCount.contains(component);
}

ComponentPathBase::const_reverse_iterator ComponentPathBase::rbegin() const
{
    CALL_TRACE_GUARD();
    return m_ListComponents.crbegin();
}

ComponentPathBase::const_reverse_iterator ComponentPathBase::rend() const
{
    CALL_TRACE_GUARD();
    return m_ListComponents.crend();
}

// Removes the elements after the index: with five elements, index 2 drops elements 3 and 4. An
// index of -1 or lower empties the path.
void ComponentPathBase::truncate(qint64 index)
{
    CALL_TRACE_GUARD();
    // An index past the last element keeps the whole path.
    removeRange(qMax<qint64>(index + 1, 0), m_ListComponents.size());
}

void ComponentPathBase::removeRange(qsizetype from, qsizetype to)
{
    CALL_TRACE_GUARD();
    if (from >= to)
        return;
    // The counts are lowered before the list shrinks, because the loop still reads the elements to
    // be removed. In a path A, B, A with counts 2 and 1, rebasing to B removes the first A; its
    // count falls to 1 and contains still finds it.
    if (m_ComponentCountKnown)
        for (qsizetype i = from; i < to; ++i) {
            const auto count = m_ComponentCount.find(m_ListComponents.at(i));
            if (--count.value() == 0)
                m_ComponentCount.erase(count);
        }
    m_ListComponents.remove(from, to - from);
}
