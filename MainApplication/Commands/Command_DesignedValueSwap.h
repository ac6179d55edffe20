#pragma once

#include "CallTraceGuard.h"
#include "Commands/Command_PropertySwap.h"
#include "Commands/DesignedValueReports.h"

// The exchange of one of the values the automated design writes, reported as such.
template <typename ComponentKind, auto Getter, auto Setter>
class Command_DesignedValueSwap : public Command_PropertySwap<ComponentKind, Getter, Setter>
{
    using Swap = Command_PropertySwap<ComponentKind, Getter, Setter>;

public:
    using Swap::Swap;

protected:
    void report(const ComponentID &id) override
    {
        CALL_TRACE_GUARD();
        const DesignedValueReports designed;
        Swap::report(id);
    }
};
