#pragma once

#include "CallTraceBlock.h"

#include <QList>
#include <QString>

// The call-trace stack in named shared memory. The launcher creates the block, the main program
// attaches to it, and after a crash the launcher reports the IDs left on it.
namespace CallTraceStack {

inline constexpr const char *DefaultKey = "MornvaleSharedMemoryIpcKey";

// Key of the segment; tests use their own so that they never touch a real launcher's block.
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

void push(CallTraceBlock *block, qint32 traceId);
void pop(CallTraceBlock *block);
void reset(CallTraceBlock *block);
quint32 depth(const CallTraceBlock *block);

QList<QString> traceTexts();
QString toText(const CallTraceBlock *block);

} // namespace CallTraceStack
