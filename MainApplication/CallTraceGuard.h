#pragma once

#include "CallTraceBlock.h"
#include "CallTraceTable.h"

namespace CallTraceStack {
// Mapped block, null when neither created nor attached; guards test only this pointer. Each thread
// has its own: only the thread that attached traces its calls, so a worker thread (the autosave's)
// never writes into the GUI thread's stack. Initial-exec: the program is linked statically from
// its libraries, and a guard must not call into the dynamic linker to find its thread's pointer.
extern thread_local constinit CallTraceBlock *g_Block [[gnu::tls_model("initial-exec")]];
} // namespace CallTraceStack

// Pushes a trace ID on construction and pops it on destruction: a pointer test and one or two
// 32-bit writes, so it can sit on every call.
class CallTraceGuard
{
public:
    // Inlined always: the guard sits on every call, and a call to it would cost more than its work.
    [[gnu::always_inline]] explicit CallTraceGuard(CallTraceTable::Site &site) noexcept
    {
        CallTraceBlock *block = CallTraceStack::g_Block;
        if (!block)
            return;
        qint32 traceId = site.id;
        if (traceId == CallTraceTable::Site::Unresolved) [[unlikely]]
            traceId = CallTraceTable::resolve(site);
        const quint32 depth = block->depth;
        if (depth < CallTraceBlock::Capacity)
            block->traceIds[depth] = traceId;
        block->depth = depth + 1;
    }
    explicit CallTraceGuard(qint32 traceId) noexcept
    {
        CallTraceBlock *block = CallTraceStack::g_Block;
        if (!block)
            return;
        const quint32 depth = block->depth;
        if (depth < CallTraceBlock::Capacity)
            block->traceIds[depth] = traceId;
        block->depth = depth + 1;
    }
    [[gnu::always_inline]] ~CallTraceGuard()
    {
        CallTraceBlock *block = CallTraceStack::g_Block;
        // A guard entered before the block was attached must not wrap the depth.
        if (block && block->depth > 0)
            --block->depth;
    }
    CallTraceGuard(const CallTraceGuard &) = delete;
    CallTraceGuard &operator=(const CallTraceGuard &) = delete;
};

// First statement of every traced function body.
#define CALL_TRACE_GUARD()                                                                                   \
    static constinit CallTraceTable::Site callTraceSite_{__FILE__, __LINE__};                                \
    const CallTraceGuard callTraceGuard_(callTraceSite_)

// Wraps the first member initialiser of a constructor that is traced while its members are
// initialised; the guard lives until that initialiser is complete.
#define CALL_TRACE_INIT(...)                                                                                 \
    ((void)CallTraceGuard([]() -> CallTraceTable::Site & {                                                   \
         static constinit CallTraceTable::Site callTraceSite_{__FILE__, __LINE__};                           \
         return callTraceSite_;                                                                              \
     }()),                                                                                                   \
     __VA_ARGS__)
