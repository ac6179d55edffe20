/*
 * Keeps the stack of open traced calls in a shared memory segment and turns what is left on it
 * into text. One segment object per process serves both sides: the main program attaches and sets
 * the thread's block pointer, which switches its guards on, while the launcher maps the same
 * memory and leaves that pointer null. The key must be set before the segment is created or
 * attached.
 */
#include "CallTraceStack.h"

#include "CallTraceGuard.h"
#include "CallTraceTable.h"

#include <QDebug>
#include <QSharedMemory>

thread_local constinit CallTraceBlock *CallTraceStack::g_Block [[gnu::tls_model("initial-exec")]] = nullptr;

namespace {

QString &segmentKey()
{
    static QString key;
    return key;
}

QSharedMemory &segment()
{
    static QSharedMemory memory;
    return memory;
}

CallTraceBlock *lockedDataPointer()
{
    segment().lock();
    // The address outlives the lock: it stays valid until the segment is detached.
    CallTraceBlock *block = static_cast<CallTraceBlock *>(segment().data());
    segment().unlock();
    return block;
}

bool createSegment()
{
    segment().setKey(CallTraceStack::key());
    // Fails when a segment already exists under the key, which is why the launcher releases a
    // stale one first.
    if (!segment().create(int(sizeof(CallTraceBlock)), QSharedMemory::ReadWrite)) {
        qDebug() << "ERROR: could not create shared memory";
        return false;
    }
    return true;
}

} // namespace

void CallTraceStack::setKey(const QString &key)
{
    segmentKey() = key;
}

QString CallTraceStack::key()
{
    // A key set in this process wins over the environment variable, and that over the default.
    if (!segmentKey().isEmpty())
        return segmentKey();
    const QString fromEnvironment = qEnvironmentVariable(KeyVariable);
    return fromEnvironment.isEmpty() ? QString::fromLatin1(DefaultKey) : fromEnvironment;
}

void CallTraceStack::create()
{
    if (createSegment())
        g_Block = lockedDataPointer();
}

bool CallTraceStack::attach()
{
    segment().setKey(key());
    if (!segment().attach(QSharedMemory::ReadWrite)) {
        qDebug() << "WARNING: could not attach to shared memory";
        return false;
    }
    g_Block = lockedDataPointer();
    return true;
}

CallTraceBlock *CallTraceStack::createUntraced()
{
    return createSegment() ? lockedDataPointer() : nullptr;
}

bool CallTraceStack::releaseStaleSegment()
{
    segment().setKey(key());
    // If nobody else holds the segment, the first detach removes it and the second attach fails,
    // which gives true. If the second attach succeeds, another process is still attached.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!segment().attach(QSharedMemory::ReadOnly))
            return true;
        // The last one to detach removes the segment.
        segment().detach();
    }
    return false;
}

bool CallTraceStack::isAttached()
{
    return g_Block != nullptr;
}

bool CallTraceStack::lock()
{
    return segment().lock();
}

bool CallTraceStack::unlock()
{
    return segment().unlock();
}

CallTraceBlock *CallTraceStack::data()
{
    return g_Block;
}

void CallTraceStack::detach()
{
    // Cleared before the memory is unmapped, so that a later guard on this thread does not write
    // through a dead address.
    g_Block = nullptr;
    if (segment().isAttached())
        segment().detach();
}

void CallTraceStack::push(CallTraceBlock *block, qint32 traceId)
{
    const quint32 d = block->depth;
    // Beyond the capacity only the count grows: at depth 30 nothing is stored and the depth
    // becomes 31, so the matching pop leaves the 30 recorded IDs in place.
    if (d < CallTraceBlock::Capacity)
        block->traceIds[d] = traceId;
    block->depth = d + 1;
}

void CallTraceStack::pop(CallTraceBlock *block)
{
    if (block->depth > 0)
        --block->depth;
}

void CallTraceStack::reset(CallTraceBlock *block)
{
    // The old IDs stay in the array; the depth alone decides which of them count.
    block->depth = 0;
}

quint32 CallTraceStack::depth(const CallTraceBlock *block)
{
    return block->depth;
}

QList<QString> CallTraceStack::traceTexts()
{
    // A text's position in the list is its trace ID, so the table's order must be kept.
    QList<QString> texts;
    texts.reserve(CallTraceTable::size());
    for (int i = 0; i < CallTraceTable::size(); ++i)
        texts.append(QString::fromUtf8(CallTraceTable::entries()[i].text));
    return texts;
}

QString CallTraceStack::toText(const CallTraceBlock *block)
{
    QString text;
    const QList<QString> texts = traceTexts();
    // With a depth of 34, lines [30] down to [1] are written and the four innermost calls are
    // missing.
    const quint32 recorded = qMin(block->depth, CallTraceBlock::Capacity);
    // Signed, so that the loop can end below zero; an empty stack starts at -1 and gives an empty
    // text.
    for (qint64 i = qint64(recorded) - 1; i >= 0; --i) {
        const qint32 id = block->traceIds[i];
        if (id >= 0 && id < texts.size())
            text += u'[' + QString::number(i + 1) + QStringLiteral("] ") + texts.at(id) + u'\n';
        else
            text += u'[' + QString::number(i + 1) + QStringLiteral("] ERROR: missing stack text for ID: ") +
                    QString::number(id) + u'\n';
    }
    return text;
}
