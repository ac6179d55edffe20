#pragma once

#include "CallTraceGuard.h"
#include "Plan/PlanManager.h"

#include <utility>

// A part of what an item draws (a label's lines, a node's outline), as last worked out from the
// data and as it was before the last refresh that reached the item. A refresh that returns through
// the way back of the history (PlanManager::refreshTakenBack) takes it back instead of working it
// out again: what that refresh reached returns to what it was before it, the rest stays.
template <typename Value>
class Plan_DrawnFromData
{
public:
    // The value now, from workOut() unless it is taken back.
    template <typename WorkOut>
    Value value(WorkOut workOut)
    {
        CALL_TRACE_GUARD();
        const quint64 takenBack = PlanManager::refreshTakenBack();
        const bool reached = takenBack != 0 && m_ReachedIn == takenBack;
        Value now = takenBack != 0 && (reached ? m_BeforeKnown : m_Known) ? (reached ? m_Before : m_Value)
                                                                          : workOut();
        // The value before a refresh is kept once, however often the refresh reaches the item.
        const quint64 serial = PlanManager::refreshSerial();
        if (m_ReachedIn != serial) {
            m_Before = std::exchange(m_Value, Value());
            m_BeforeKnown = m_Known;
            m_ReachedIn = serial;
        }
        m_Value = std::move(now);
        m_Known = true;
        return m_Value;
    }

    // The value the last call gave (a default one before any).
    const Value &last() const
    {
        CALL_TRACE_GUARD();
        return m_Value;
    }

private:
    Value m_Value;
    Value m_Before;
    quint64 m_ReachedIn = 0;
    bool m_Known = false;
    bool m_BeforeKnown = false;
};
