#include "ResultsManager.h"

#include "CallTraceGuard.h"

namespace {
std::function<void()> &updateObserver()
{
    static std::function<void()> observer;
    return observer;
}
} // namespace

void ResultsManager::updateResults()
{
    CALL_TRACE_GUARD();
    // No result kinds exist yet: recalculating them means telling the observer.
    if (updateObserver())
        updateObserver()();
}

void ResultsManager::setUpdateObserver(const std::function<void()> &observer)
{
    CALL_TRACE_GUARD();
    updateObserver() = observer;
}
