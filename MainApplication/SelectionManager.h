#pragma once

#include "ComponentID.h"
#include "Maybe.h"

#include <QList>
#include <QSet>

class Data_Component;

// The components picked on the plan, in pick order, each at most once. Every change reports the
// newly selected and newly unselected components to ComponentUpdateTracker and refreshes the GUI;
// a request that changes nothing does neither. The selection holds the components themselves:
// whatever can make a component disappear clears it first.
class SelectionManager
{
public:
    static void clearSelection();
    // A plain click: the component alone.
    static void selectComponent_Single_Reset(ComponentID id);
    // A Ctrl-click: in or out.
    static void selectComponent_Single_Toggle(ComponentID id);
    // A selection box: exactly these, in this order (no ID twice).
    static void selectComponents_Group_Reset(const QList<ComponentID> &ids);
    // A selection box with Ctrl: adds the ones not selected; when all are selected, removes them all.
    static void selectComponents_Group_Toggle(const QList<ComponentID> &ids);
    // A Shift-click on a node: the shortest route from the node to the selected node-conduit path.
    static void selectComponents_ShortestPath(ComponentID id);

    static QList<ComponentID> currentSelection_All();
    static QList<ComponentID> currentSelection_Catchments();
    static QList<ComponentID> currentSelection_Conduits();
    static QList<ComponentID> currentSelection_ControlDevices();
    static QList<ComponentID> currentSelection_FlowGages();
    static QList<ComponentID> currentSelection_FlowInputs();
    static QList<ComponentID> currentSelection_Links();
    static QList<ComponentID> currentSelection_Nodes();
    static QList<ComponentID> currentSelection_StorageAreas();
    static QList<ComponentID> currentSelection_Images();
    static QList<ComponentID> currentSelection_NodeLabels();
    static QList<ComponentID> currentSelection_ConduitLabels();
    // The selected nodes and conduits chained into one path (with the end nodes of its end
    // conduits), in the reverse of the chain's order; no value when they form none.
    static Maybe<QList<ComponentID>> currentSelection_Path();

    // Forgets the selection without reporting it (tests start from a known state).
    static void reset();

private:
    static QList<ComponentID> currentSelection_OfType(quint16 type);
    static Maybe<QList<Data_Component *>> selectedPath();
    static void append(Data_Component *component);
    static void removeAll(const QList<Data_Component *> &components);

    static QList<Data_Component *> m_SelectedComponents;
    // Membership beside the list, so that group operations stay linear in the selection's size.
    static QSet<const Data_Component *> m_SelectedSet;
};
