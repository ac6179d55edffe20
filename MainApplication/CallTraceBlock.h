#pragma once

#include <QtGlobal>

#include <cstddef>

// The block that the launcher creates and the main program writes: byte for byte the same in
// both programs.
struct CallTraceBlock
{
    static constexpr quint32 Capacity = 30;

    quint32 depth;             // open traced calls, may exceed Capacity
    qint32 traceIds[Capacity]; // outermost first
};

static_assert(sizeof(CallTraceBlock) == 124, "the shared call-trace block is 124 bytes");
static_assert(offsetof(CallTraceBlock, depth) == 0);
static_assert(offsetof(CallTraceBlock, traceIds) == 4);
