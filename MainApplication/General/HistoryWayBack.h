#pragma once

#include "CallTraceGuard.h"

#include <memory>

// The way back through the last step of the history, for what is kept from one state of the
// network to the next (the results, the autosave's records). What stands when a series or an undo
// or redo starts is taken; once the step is known, it is kept as the way back through that step;
// the undo or redo of that same step, in that direction, gets it back instead of working it out
// again. Only one way back is kept: the state the network came from. Its user decides what
// stands, and drops the way back whenever it changes what the way back was taken from.
template <typename State>
class HistoryWayBack
{
public:
    // At the start of the outermost series: what stands now (null when nothing does).
    void seriesStarting(std::unique_ptr<State> now)
    {
        CALL_TRACE_GUARD();
        forget();
        m_Taken = std::move(now);
    }

    // At the start of an undo (undo true) or redo of the step: the way back returns when it leads
    // through that step in that direction and its user finds it still stands; what stands now is
    // taken for the way back the other way.
    void stepStarting(const void *step, bool undo, bool stands, std::unique_ptr<State> now)
    {
        CALL_TRACE_GUARD();
        std::unique_ptr<State> kept = std::move(m_Kept);
        const bool returns = kept && step && m_Step == step && m_Undo == undo && stands;
        forget();
        if (returns)
            m_Returning = std::move(kept);
        m_Taken = std::move(now);
    }

    // After the update that followed the series or step: what was taken, when its user found it
    // filled, is the way back through the step (null when the series pushed none).
    void keep(const void *step, bool undo, bool filled)
    {
        CALL_TRACE_GUARD();
        std::unique_ptr<State> taken = std::move(m_Taken);
        forget();
        if (!taken || !step || !filled)
            return;
        m_Kept = std::move(taken);
        m_Step = step;
        m_Undo = undo;
    }

    State *taken() const
    {
        CALL_TRACE_GUARD();
        return m_Taken.get();
    }

    const State *kept() const
    {
        CALL_TRACE_GUARD();
        return m_Kept.get();
    }

    // The way back the step under way returns to, once: null when it returns to none.
    std::unique_ptr<State> takeReturning()
    {
        CALL_TRACE_GUARD();
        return std::move(m_Returning);
    }

    void dropTaken()
    {
        CALL_TRACE_GUARD();
        m_Taken.reset();
    }

    void dropKept()
    {
        CALL_TRACE_GUARD();
        m_Kept.reset();
        m_Returning.reset();
    }

    void forget()
    {
        CALL_TRACE_GUARD();
        m_Taken.reset();
        m_Kept.reset();
        m_Returning.reset();
        m_Step = nullptr;
    }

private:
    std::unique_ptr<State> m_Taken;
    std::unique_ptr<State> m_Kept;
    std::unique_ptr<State> m_Returning;
    const void *m_Step = nullptr;
    bool m_Undo = false;
};
