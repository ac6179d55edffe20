#pragma once

#include "CallTraceBlock.h"

#include <QList>
#include <QString>

// The call-trace stack in named shared memory. The launcher creates the block, the main program
// attaches to it, and after a crash the launcher reports the IDs left on it.
namespace CallTraceStack {

// The one key under which the launcher creates the block and the main program attaches to it.
inline constexpr const char *DefaultKey = "MornvaleSharedMemoryIpcKey";

// The environment variable that names the segment in both programs, so that every test run (and
// every parallel one) meets its own launcher's block; unset, the programs use DefaultKey.
inline constexpr const char *KeyVariable = "MORNVALE_SHARED_MEMORY_KEY";

// Key of the segment for this process alone (tests, benchmarks); an empty key goes back to the
// environment's or the default one.
void setKey(const QString &key);
QString key();

void create();
bool attach();
bool isAttached();
bool lock();
bool unlock();
CallTraceBlock *data();
// Releases the segment and stops tracing (tests, and the launcher before it exits).
void detach();

// The launcher's side: it maps the block without tracing into it, so that its own traced calls
// (messages, file locations) never push on the stack that the main program left. Null, after the
// debug line, when the segment cannot be created.
CallTraceBlock *createUntraced();
// Attaches to and detaches from a segment under the key, without tracing: a segment that no
// process uses any more (one left by a killed launcher outlives it) is then removed. False when a
// segment is still there afterwards, because a process still uses it.
bool releaseStaleSegment();

void push(CallTraceBlock *block, qint32 traceId);
void pop(CallTraceBlock *block);
void reset(CallTraceBlock *block);
quint32 depth(const CallTraceBlock *block);

QList<QString> traceTexts();
QString toText(const CallTraceBlock *block);

} // namespace CallTraceStack
