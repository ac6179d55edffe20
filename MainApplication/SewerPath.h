#pragma once

#include "ComponentPath.h"

#include <QHash>
#include <QList>

class Data_Component;
class Data_Component_Conduit;
class Data_Component_Node;

// A path of nodes and conduits in alternation along the flow, from the most downstream element
// (index 0) to the most upstream one: the path of the automated design, the profile view and the
// searches by condition. It owns nothing, so it must not outlive the components it lists.
class SewerPath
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

    void addComponentAtDownstreamEnd(Data_Component *component);
    // Removes everything from the downstream end up to and including the first occurrence of the
    // component; nothing changes when it is absent.
    void removeDownstreamComponentsUpTo(Data_Component *component);
    // Nearest the upstream end, the first conduit whose downstream end is not locked, or null.
    Data_Component_Conduit *lastUpstreamConduitWithUnlockedElevationDS() const;

private:
    // Drops the elements [from, to) from the list and the counts.
    void removeRange(qsizetype from, qsizetype to);

    QList<Data_Component *> m_ListComponents;
    // How many times each component is in the list, so that contains needs no search.
    QHash<const Data_Component *, qsizetype> m_ComponentCount;
};
