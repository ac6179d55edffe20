/*
 * Hands serialised projects from the calling thread to a single worker thread through a slot for
 * one job, so a job posted while another still waits takes its place. The worker moves a job out
 * of m_Pending, notes its path in m_Writing, writes it, and counts it as completed whether or not
 * the disk write succeeded. m_Mutex guards these fields. m_Changed wakes the worker when there is
 * work or the program ends, and callers of finish when nothing is left.
 */
#include "SaveLoad/AutosaveWriter.h"

#include "CallTraceGuard.h"
#include "SaveLoad/AtomicFileWriter.h"

#include <QDebug>
#include <QIODevice>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

struct AutosaveWriterJob
{
    QString path;
    QByteArray bytes;
};

// The worker starts with the first autosave and ends with the program, after its last write.
class AutosaveWriterWorker
{
public:
    ~AutosaveWriterWorker()
    {
        CALL_TRACE_GUARD();
        {
            // The flag is set under the lock so that the worker cannot miss it between testing its
            // condition and falling asleep; the join below would then wait forever.
            const std::lock_guard lock(m_Mutex);
            m_Stopping = true;
        }
        m_Changed.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }

    void post(AutosaveWriterJob job)
    {
        CALL_TRACE_GUARD();
        {
            const std::lock_guard lock(m_Mutex);
            m_Pending = std::move(job);
            // Tested under the lock, so two first posts cannot both start a thread.
            if (!m_Thread.joinable())
                m_Thread = std::thread([this] { run(); });
        }
        m_Changed.notify_all();
    }

    void finish()
    {
        CALL_TRACE_GUARD();
        std::unique_lock lock(m_Mutex);
        // An empty slot alone is not enough: the worker clears m_Pending before it begins the disk
        // write.
        m_Changed.wait(lock, [this] { return !m_Pending && m_Writing.isEmpty(); });
    }

    bool isWriting(const QString &path)
    {
        CALL_TRACE_GUARD();
        const std::lock_guard lock(m_Mutex);
        return (m_Pending && m_Pending->path == path) || m_Writing == path;
    }

    quint64 completedWrites()
    {
        CALL_TRACE_GUARD();
        const std::lock_guard lock(m_Mutex);
        return m_Completed;
    }

private:
    void run()
    {
        CALL_TRACE_GUARD();
        std::unique_lock lock(m_Mutex);
        for (;;) {
            m_Changed.wait(lock, [this] { return m_Pending || m_Stopping; });
            // A pending autosave is still written when the program ends.
            if (!m_Pending)
                return;
            const AutosaveWriterJob job = std::move(*m_Pending);
            m_Pending.reset();
            m_Writing = job.path;
            // The disk write runs unlocked so that post and isWriting need not wait for it; a job
            // posted meanwhile stays in m_Pending for the next round.
            lock.unlock();
            const bool written = AtomicFileWriter::write(job.path, [&job](QIODevice *device) {
                return device->write(job.bytes) == job.bytes.size();
            });
            if (!written)
                qDebug() << "Autosave could not be written.";
            lock.lock();
            m_Writing.clear();
            ++m_Completed;
            m_Changed.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::optional<AutosaveWriterJob> m_Pending;
    // The path of the write under way; empty when none.
    QString m_Writing;
    quint64 m_Completed = 0;
    bool m_Stopping = false;
    std::thread m_Thread;
};

AutosaveWriterWorker &autosaveWriterWorker()
{
    CALL_TRACE_GUARD();
    static AutosaveWriterWorker worker;
    return worker;
}

} // namespace

void AutosaveWriter::post(const QString &path, const QByteArray &bytes)
{
    CALL_TRACE_GUARD();
    autosaveWriterWorker().post({path, bytes});
}

void AutosaveWriter::finish()
{
    CALL_TRACE_GUARD();
    autosaveWriterWorker().finish();
}

bool AutosaveWriter::isWriting(const QString &path)
{
    CALL_TRACE_GUARD();
    return autosaveWriterWorker().isWriting(path);
}

quint64 AutosaveWriter::completedWrites()
{
    CALL_TRACE_GUARD();
    return autosaveWriterWorker().completedWrites();
}
