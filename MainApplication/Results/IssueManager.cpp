#include "IssueManager.h"

#include "CallTraceGuard.h"

namespace {
quint16 s_IssueManagerCheckForErrors = 0;

std::function<void()> &issueResetObserver()
{
    static std::function<void()> observer;
    return observer;
}
} // namespace

quint16 IssueManager::checkForErrors()
{
    CALL_TRACE_GUARD();
    return s_IssueManagerCheckForErrors;
}

void IssueManager::resetCheckForErrors()
{
    CALL_TRACE_GUARD();
    s_IssueManagerCheckForErrors = 0;
    if (issueResetObserver())
        issueResetObserver()();
}

void IssueManager::setResetObserver(const std::function<void()> &observer)
{
    CALL_TRACE_GUARD();
    issueResetObserver() = observer;
}
