#include "AutomatedDesignCalculations.h"

#include "CallTraceGuard.h"

namespace {
std::function<void()> &designObserver()
{
    static std::function<void()> observer;
    return observer;
}
} // namespace

void AutomatedDesignCalculations::updateDesign()
{
    CALL_TRACE_GUARD();
    if (designObserver())
        designObserver()();
}

void AutomatedDesignCalculations::setDesignObserver(const std::function<void()> &observer)
{
    CALL_TRACE_GUARD();
    designObserver() = observer;
}
