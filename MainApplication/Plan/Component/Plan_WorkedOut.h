#pragma once

#include "CallTraceGuard.h"

#include <optional>
#include <utility>

// A value kept with the inputs it was worked out from, read by value: the same inputs again give
// it back without working it out. Inputs compare with their own ==, which must hold only where
// the work gives the same value.
template <typename Inputs, typename Value>
class Plan_WorkedOut
{
public:
    template <typename WorkOut>
    const Value &value(Inputs inputs, WorkOut workOut)
    {
        CALL_TRACE_GUARD();
        if (!m_Inputs || !(*m_Inputs == inputs)) {
            m_Value = workOut();
            m_Inputs = std::move(inputs);
        }
        return m_Value;
    }

private:
    std::optional<Inputs> m_Inputs;
    Value m_Value;
};
