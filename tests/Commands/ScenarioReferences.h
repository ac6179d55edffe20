/*
 * Collects each pointer in a scenario whose target the scenario does not contain. The walk goes
 * through the components, choosing by type which pointers to follow, and then through the link map
 * and the lateral connections, which have no holding component. One lambda does the checking and
 * appends to the result. The scenario is only read, so a test can call this between any two steps.
 */
#pragma once

#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"

#include <QStringList>

// Everything in a scenario that points at a component no longer in it, as "holder -> held" (the
// holder is "-" for the link map and the lateral connections). Empty after any edit, undo or redo.
// A control device's stored conduit counts too, even while its link ends elsewhere.
inline QStringList danglingReferences(Data_Scenario *scenario)
{
    QStringList dangling;
    // A null pointer counts as unset, not as dangling. For a dangling one the name is read from
    // the held component itself, so that component must still be allocated although it has left
    // the scenario.
    auto check = [&](const Data_Component *holder, const Data_Component *held) {
        if (held && !scenario->containsComponent(held))
            dangling.append((holder ? holder->name() : QStringLiteral("-")) + QStringLiteral(" -> ") +
                            held->name());
    };
    for (Data_Component *component : scenario->listComponents()) {
        switch (component->componentType()) {
        case ComponentType::Node:
            // A conduit that was removed but is still attached at both its ends gives two entries,
            // one for each node.
            for (const Data_Component *attached : component->toNode()->m_ListAttachedComponents)
                check(component, attached);
            check(component, component->toNode()->m_NodeLabel);
            break;
        case ComponentType::Conduit:
            check(component, component->toConduit()->nodeUS());
            check(component, component->toConduit()->nodeDS());
            check(component, component->toConduit()->m_ConduitLabel);
            break;
        case ComponentType::NodeLabel:
            check(component, component->toNodeLabel()->node());
            break;
        case ComponentType::ConduitLabel:
            check(component, component->toConduitLabel()->conduit());
            break;
        case ComponentType::ControlDevice:
            check(component, component->toControlDevice()->m_Link);
            check(component, component->toControlDevice()->attachedToConduit());
            break;
        case ComponentType::Catchment:
            check(component, component->toCatchment()->m_Link);
            break;
        case ComponentType::FlowInput:
            check(component, component->toFlowInput()->m_Link);
            break;
        case ComponentType::FlowGage:
            for (const Data_Component_Link *link : component->toFlowGage()->m_ListLinks)
                check(component, link);
            break;
        case ComponentType::StorageArea:
            for (const Data_Component_Link *link : component->toStorageArea()->m_listLinksDS)
                check(component, link);
            break;
        case ComponentType::Link:
            check(component, component->toLink()->source());
            check(component, component->toLink()->target());
            break;
        // Other types are not looked at as holders, but pointers to them from the types above are
        // still checked.
        default:
            break;
        }
    }
    // Links and targets are checked apart, so an entry with just one stale half is found too.
    for (const Data_Component_Link *link : scenario->linkMapLinks())
        check(nullptr, link);
    for (const Data_Component *target : scenario->linkMapTargets())
        check(nullptr, target);
    // The lateral connections are likewise checked from both sides, nodes and then conduits.
    for (const Data_Component_Node *node : scenario->lateralMapNodes())
        check(nullptr, node);
    for (const Data_Component_Conduit *conduit : scenario->lateralMapConduits())
        check(nullptr, conduit);
    return dangling;
}
