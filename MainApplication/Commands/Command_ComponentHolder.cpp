/*
 * Moves components between the current scenario and m_Held, the list of IDs whose objects the
 * command has to delete. Both transfers run in two passes: the first tests every valid ID and
 * returns false before anything has moved, the second makes the change. After that the list is
 * emptied or refilled, so at the end of a successful step it matches what the scenario gave or
 * took.
 */
#include "Command_ComponentHolder.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Data_Scenario.h"

#include <QDebug>

Command_ComponentHolder::Command_ComponentHolder()
{
    CALL_TRACE_GUARD();
}

Command_ComponentHolder::~Command_ComponentHolder()
{
    CALL_TRACE_GUARD();
    // Needs no scenario, since each ID leads straight to its object; after release() the list is
    // empty and nothing is deleted.
    for (const ComponentID &id : std::as_const(m_Held))
        delete id.rawPointer();
}

void Command_ComponentHolder::hold(const QList<Data_Component *> &components)
{
    CALL_TRACE_GUARD();
    // Replaces the list without deleting what was in it, so components held earlier must be back
    // in a scenario by now.
    m_Held.clear();
    for (Data_Component *component : components)
        if (component)
            m_Held.append(component->id());
}

void Command_ComponentHolder::release()
{
    CALL_TRACE_GUARD();
    m_Held.clear();
}

Data_Component *Command_ComponentHolder::heldComponent(ComponentID id) const
{
    CALL_TRACE_GUARD();
    if (!m_Held.contains(id)) {
        qDebug() << "ERROR: a command was asked to put back a component it does not hold";
        return nullptr;
    }
    return id.rawPointer();
}

bool Command_ComponentHolder::putIntoScenario(const QList<ComponentID> &components)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    if (!scenario)
        return false;
    for (const ComponentID &id : components)
        if (id.isValid() && !m_Held.contains(id)) {
            qDebug() << "ERROR: a command was asked to put back a component it does not hold";
            return false;
        }
    for (const ComponentID &id : components)
        if (id.isValid())
            scenario->addComponent(id.rawPointer());
    // Empties the whole list, not only the IDs just added, so a caller passes everything it holds
    // in one call.
    release();
    return true;
}

bool Command_ComponentHolder::takeOutOfScenario(const QList<ComponentID> &components)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = currentScenario();
    if (!scenario)
        return false;
    for (const ComponentID &id : components)
        if (id.isValid() && !scenario->containsComponent(id.rawPointer())) {
            qDebug() << "ERROR: a command was asked to take out a component that is not in the scenario";
            return false;
        }
    QList<Data_Component *> taken;
    for (const ComponentID &id : components)
        if (id.isValid()) {
            scenario->removeComponent(id.rawPointer());
            taken.append(id.rawPointer());
        }
    // Replaces the list only after every removal, with the valid IDs alone.
    hold(taken);
    return true;
}
