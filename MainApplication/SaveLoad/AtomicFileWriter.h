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
    // Where a write stopped and the system's word for it, for the message the user gets.
    struct Failure
    {
        enum Stage
        {
            None,
            // The temporary file beside the target could not be made (missing or read-only folder).
            Open,
            // The content or the device failed part way (a full disk).
            Content,
            // The written file could not replace the target.
            Commit,
        };
        Stage stage = None;
        QString errorString;
    };

    // Runs content on the open device; true when it succeeded and the file was committed. On a
    // failure, failure (when given) says where it stopped.
    static bool write(const QString &path, const std::function<bool(QIODevice *device)> &content,
                      Failure *failure = nullptr);

    // Puts a device between the content and the file, which passes the writes on to the file it
    // is given (tests inject write faults this way). An empty function removes it.
    using DeviceFilter = std::function<std::unique_ptr<QIODevice>(QIODevice *file)>;
    static void setDeviceFilter(const DeviceFilter &filter);
};
