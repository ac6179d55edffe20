/*
 * Saves and loads one kind of design data by wrapping a caller's content callback in a shared
 * header. Both save routes end in writeFrame and both load routes in readFrame, so a disk file and
 * an in-memory device carry the same layout. The header and content functions receive no device;
 * it goes only to FileOperation, which must therefore exist before the first of them runs. Data
 * travels through the callbacks, and the kind supplies the expected type and the messages.
 */
#include "SaveLoad/SideFile.h"

#include "CallTraceGuard.h"
#include "PopUpMessageManager.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FileOperation.h"
#include "SaveLoad/ReadWrite_FileType.h"
#include "SaveLoad/ReadWrite_FileVersion.h"
#include "SaveLoad/Section.h"

#include <QFile>

namespace {

// QLatin1String reads the text as Latin-1, so the messages below must stay within it. The file and
// line passed on are those of this helper, not of the function that refused.
void sideFileRefuse(const char *text)
{
    CALL_TRACE_GUARD();
    PopUpMessageManager::popup(QStringLiteral("Mornvale"), QLatin1String(text), PopUpMessageManager::Critical,
                               __FILE__, __LINE__);
}

} // namespace

// The initialisers are positional: type, save error, load error, wrong-type error. Two swapped
// messages would still compile.
const SideFile::Kind SideFile::LandUse = {SaveLoadManager::FileTypes::LandUse,
                                          "ERROR: Land Use file could not be saved.",
                                          "ERROR: Land Use file could not be loaded.",
                                          "ERROR: Land Use file could not be loaded.. Incorrect file type."};
const SideFile::Kind SideFile::IDF = {SaveLoadManager::FileTypes::IDF,
                                      "ERROR: IDF Data file could not be saved.",
                                      "ERROR: IDF Data file could not be loaded.",
                                      "ERROR: IDF Data file could not be loaded. Incorrect file type."};
const SideFile::Kind SideFile::Catalog = {SaveLoadManager::FileTypes::Catalog,
                                          "ERROR: Catalog file could not be saved.",
                                          "ERROR: Catalog file could not be loaded.",
                                          "ERROR: Catalog file could not be loaded. Incorrect file type."};
const SideFile::Kind SideFile::RatingCurve = {
    SaveLoadManager::FileTypes::RatingCurve, "ERROR: Rating Curve file could not be saved.",
    "ERROR: Rating Curve file could not be loaded.",
    "ERROR: Rating Curve file could not be loaded. Incorrect file type."};

// Each early false before the content leaves *contentFailed as the caller set it, which is how
// save knows that nobody has told the user yet.
bool SideFile::writeFrame(QIODevice *device, const Kind &kind, const std::function<bool()> &writeContent,
                          bool *contentFailed)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    // A named local lives until the function returns, so it covers the final streamOk() too; an
    // unnamed temporary would end at this semicolon.
    const FileOperation operation(device, Mode::Write, nullptr);
    if (!ReadWrite::FileVersion::exec())
        return false;
    // The type goes out through shared state, as FileType::exec() takes no argument, so it must be
    // set before that call.
    s_FileType = kind.fileType;
    if (!ReadWrite::FileType::exec())
        return false;
    if (!writeContent()) {
        *contentFailed = true;
        return Section::fail(__LINE__);
    }
    // Content may return true although a write failed on the way. The stream state catches that,
    // and with *contentFailed still false the save error is shown.
    return Buffer::streamOk();
}

bool SideFile::save(const QString &path, const Kind &kind, const std::function<bool()> &writeContent)
{
    CALL_TRACE_GUARD();
    bool contentFailed = false;
    const bool written =
        AtomicFileWriter::write(path, [&kind, &writeContent, &contentFailed](QIODevice *device) {
            return writeFrame(device, kind, writeContent, &contentFailed);
        });
    // If the file never opened, the callback did not run and contentFailed is still false, so that
    // case gets the message too.
    if (!written && !contentFailed)
        sideFileRefuse(kind.saveError);
    return written;
}

bool SideFile::save(QIODevice *device, const Kind &kind, const std::function<bool()> &writeContent)
{
    CALL_TRACE_GUARD();
    bool contentFailed = false;
    // The short circuit keeps the frame off a device that is not writable; that refusal counts as
    // a failed write and shows the save error.
    const bool written = device->isWritable() && writeFrame(device, kind, writeContent, &contentFailed);
    if (!written && !contentFailed)
        sideFileRefuse(kind.saveError);
    return written;
}

bool SideFile::load(const QString &path, const Kind &kind, const std::function<bool()> &readContent,
                    const std::function<void()> &commit)
{
    CALL_TRACE_GUARD();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        sideFileRefuse(kind.loadError);
        return false;
    }
    // The local QFile stays open for the whole read and closes when this function returns.
    return readFrame(&file, kind, readContent, commit);
}

bool SideFile::load(QIODevice *device, const Kind &kind, const std::function<bool()> &readContent,
                    const std::function<void()> &commit)
{
    CALL_TRACE_GUARD();
    if (!device->isReadable()) {
        sideFileRefuse(kind.loadError);
        return false;
    }
    return readFrame(device, kind, readContent, commit);
}

// Version, type and content are checked in stream order, and each refusal returns before commit.
bool SideFile::readFrame(QIODevice *device, const Kind &kind, const std::function<bool()> &readContent,
                         const std::function<void()> &commit)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    // Starting value for files without a type field. At minor version 6 the type read below is
    // skipped, and the comparison then meets Project rather than what an earlier operation left
    // here.
    s_FileType = FileTypes::Project;
    const FileOperation operation(device, Mode::Read, nullptr);
    if (!ReadWrite::FileVersion::exec()) {
        // A refused version has said why; a header cut short has not.
        if (!Buffer::streamOk())
            sideFileRefuse(kind.loadError);
        return false;
    }
    if (s_FileVersion_Minor >= 7 && !ReadWrite::FileType::exec()) {
        sideFileRefuse(kind.loadError);
        return false;
    }
    if (s_FileType != kind.fileType) {
        sideFileRefuse(kind.wrongTypeError);
        return false;
    }
    // Both tests are needed: content can report success after a read ran past the end, which only
    // the stream state shows.
    if (!readContent() || !Buffer::streamOk()) {
        sideFileRefuse(kind.loadError);
        return Section::fail(__LINE__);
    }
    commit();
    return true;
}
