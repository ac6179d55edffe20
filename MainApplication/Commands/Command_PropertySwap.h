#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command.h"
#include "ComponentUpdateTracker.h"

#include <type_traits>
#include <utility>

// The exchange that every command of one stored property performs: the command keeps the value
// that the component does not hold at the moment (the new value before the first redo, the
// previous one after it) and redo swaps it with the component's. The exchange is its own inverse,
// so undo is redo. Getter and Setter are the component kind's accessors of that property.
template <typename ComponentKind, auto Getter, auto Setter> class Command_PropertySwap : public Command
{
public:
    using Value = std::remove_cvref_t<std::invoke_result_t<decltype(Getter), const ComponentKind *>>;

    Command_PropertySwap(const ComponentKind *component, Value value)
        : m_Component(component->id()), m_Value(std::move(value))
    {
        CALL_TRACE_GUARD();
    }

    void redo() override
    {
        CALL_TRACE_GUARD();
        Data_Component *found = componentInCurrentScenario(m_Component);
        if (!found)
            return;
        // The ID was taken from a component of this kind, and the scenario holds that very object.
        auto *component = static_cast<ComponentKind *>(found);
        m_Value = exchange(component, std::move(m_Value));
        report(m_Component);
        reportDrawnFrom(component);
    }

    void undo() override
    {
        CALL_TRACE_GUARD();
        redo();
    }

    // What the command does to the property, unreported: sets it and gives back what it held.
    static Value exchange(ComponentKind *component, Value value)
    {
        CALL_TRACE_GUARD();
        Value current = (component->*Getter)();
        (component->*Setter)(value);
        return current;
    }

protected:
    // Reports the component changed.
    virtual void report(const ComponentID &id)
    {
        CALL_TRACE_GUARD();
        ComponentUpdateTracker::componentUpdated(id);
    }
    // Reports the components drawn from this one that the change moves as well; none by default.
    virtual void reportDrawnFrom(ComponentKind *) {}

private:
    const ComponentID m_Component;
    Value m_Value;
};
