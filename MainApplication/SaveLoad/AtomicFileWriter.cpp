#include "SaveLoad/AtomicFileWriter.h"

#include "CallTraceGuard.h"

#include <QDebug>
#include <QSaveFile>

namespace {

AtomicFileWriter::DeviceFilter &atomicFileWriterFilter()
{
    CALL_TRACE_GUARD();
    static AtomicFileWriter::DeviceFilter filter;
    return filter;
}

} // namespace

bool AtomicFileWriter::write(const QString &path, const std::function<bool(QIODevice *device)> &content)
{
    CALL_TRACE_GUARD();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug().noquote() << QStringLiteral("File could not be opened for writing:") << path
                           << file.errorString();
        return false;
    }
    std::unique_ptr<QIODevice> filtered =
        atomicFileWriterFilter() ? atomicFileWriterFilter()(&file) : nullptr;
    QIODevice *device = filtered ? filtered.get() : &file;
    // A device that failed once may have lost bytes even when later writes succeed.
    if (!content(device) || file.error() != QFileDevice::NoError) {
        qDebug().noquote() << QStringLiteral("File not written, the previous one is kept:") << path;
        file.cancelWriting();
        return false;
    }
    filtered.reset();
    if (!file.commit()) {
        qDebug().noquote() << QStringLiteral("File could not be committed, the previous one is kept:") << path
                           << file.errorString();
        return false;
    }
    return true;
}

void AtomicFileWriter::setDeviceFilter(const DeviceFilter &filter)
{
    CALL_TRACE_GUARD();
    atomicFileWriterFilter() = filter;
}
