#pragma once

#include <QString>

#include <functional>
#include <memory>

class QIODevice;

// The one road by which the program writes its files (projects, templates, the autosave, side
// files, backups): into a temporary file beside the target that replaces the target only once
// everything was written, flushed and synced. A failure at any point, in the content or on the
// device, leaves the previous file byte for byte as it was.
class AtomicFileWriter
{
public:
    // Runs content on the open device; true when it succeeded and the file was committed.
    static bool write(const QString &path, const std::function<bool(QIODevice *device)> &content);

    // Puts a device between the content and the file, which passes the writes on to the file it
    // is given (tests inject write faults this way). An empty function removes it.
    using DeviceFilter = std::function<std::unique_ptr<QIODevice>(QIODevice *file)>;
    static void setDeviceFilter(const DeviceFilter &filter);
};
