/*
 * Lets a callback fill a QSaveFile, directly or through an optional device in between, and commits
 * only if the callback returned true and the file shows no error. The failing exits share one
 * lambda that reports the stage and returns false. The optional device comes from a filter shared
 * by all writes, which is read and replaced under a mutex.
 */
#include "SaveLoad/AtomicFileWriter.h"

#include "CallTraceGuard.h"

#include <QDebug>
#include <QSaveFile>

#include <mutex>

namespace {

// At namespace scope, so that they outlive the autosave's worker, which may write while the
// program ends; the lock because that worker reads the filter too.
std::mutex s_AtomicFileWriterFilterLock;
AtomicFileWriter::DeviceFilter s_AtomicFileWriterFilter;

// Returns a copy, so the filter is called with the lock released and a long write does not block
// setDeviceFilter.
AtomicFileWriter::DeviceFilter atomicFileWriterFilter()
{
    CALL_TRACE_GUARD();
    const std::lock_guard lock(s_AtomicFileWriterFilterLock);
    return s_AtomicFileWriterFilter;
}

} // namespace

bool AtomicFileWriter::write(const QString &path, const std::function<bool(QIODevice *device)> &content,
                             Failure *failure)
{
    CALL_TRACE_GUARD();
    // Runs only on failure, so after a successful write the caller's Failure keeps whatever it
    // held before.
    const auto failed = [failure](Failure::Stage stage, const QString &errorString) {
        if (failure)
            *failure = {stage, errorString};
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << QStringLiteral("File could not be opened for writing:") << path
                           << file.errorString();
        return failed(Failure::Open, file.errorString());
    }
    const DeviceFilter filter = atomicFileWriterFilter();
    // A filter may return null, in which case content writes straight to the file.
    std::unique_ptr<QIODevice> filtered = filter ? filter(&file) : nullptr;
    QIODevice *device = filtered ? filtered.get() : &file;
    // A device that failed once may have lost bytes even when later writes succeed.
    if (!content(device) || file.error() != QFileDevice::NoError) {
        qDebug().noquote() << QStringLiteral("File not written, the previous one is kept:") << path;
        // Stays empty when content gave up by itself, with no error on the file.
        const QString errorString = file.error() != QFileDevice::NoError ? file.errorString() : QString();
        file.cancelWriting();
        return failed(Failure::Content, errorString);
    }
    // Destroyed before the commit, so that anything the device writes in its destructor still
    // reaches the open file.
    filtered.reset();
    if (!file.commit()) {
        qDebug().noquote() << QStringLiteral("File could not be committed, the previous one is kept:") << path
                           << file.errorString();
        return failed(Failure::Commit, file.errorString());
    }
    return true;
}

// Affects writes that fetch the filter afterwards; one already under way keeps its own copy.
void AtomicFileWriter::setDeviceFilter(const DeviceFilter &filter)
{
    CALL_TRACE_GUARD();
    const std::lock_guard lock(s_AtomicFileWriterFilterLock);
    s_AtomicFileWriterFilter = filter;
}
