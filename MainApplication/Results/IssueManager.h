#pragma once

#include <QtGlobal>

#include <functional>

// Checks the open project against the design limits and keeps the report. Only the error-check
// flag exists so far: the end of every command series, undo and redo clear it.
namespace IssueManager {

quint16 checkForErrors();
void resetCheckForErrors();

// Called by every resetCheckForErrors; tests use it to see when the checks are reset. An empty
// function removes it.
void setResetObserver(const std::function<void()> &observer);

} // namespace IssueManager
