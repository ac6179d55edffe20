#pragma once

#include "CallTraceGuard.h"
#include "SaveLoad/BufferLogger.h"
#include "SaveLoad/PointerRecordList.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class Data_Component;
class Data_Project;
class Data_Scenario;
class QDataStream;

// The state of the file operation in progress. Every operation sets it in its preamble
// (FileOperation) and leaves it as it is when it ends; only the next operation resets it.
namespace SaveLoadManager {

// Direction of the operation in progress (s_Mode).
namespace Mode {
constexpr int Read = 0;
constexpr int Write = 1;
} // namespace Mode

// The version this program writes; a section part vN holds what version 1.N added.
namespace Version {
constexpr int Major = 1;
constexpr int Minor = 13;
constexpr int Patch = 7;
} // namespace Version

// What a file holds, stored from minor version 7 on; files without it are project files.
using FileType = quint16;
namespace FileTypes {
constexpr FileType Project = 0; // also a project template
constexpr FileType LandUse = 1;
constexpr FileType IDF = 2;
constexpr FileType Catalog = 3;
constexpr FileType RatingCurve = 4;
} // namespace FileTypes

extern int s_Mode;
extern QDataStream *s_Stream;
// Where a write into memory (the autosave's) puts its bytes, in the stream's form but without a
// device call per value: the bytes before next are written, those from next to end are room,
// grown by doubling.
struct MemorySink
{
    QByteArray bytes;
    char *next = nullptr;
    char *end = nullptr;
};
// Set while a write into memory is in progress; null otherwise, when the stream takes the values.
extern MemorySink *s_MemorySink;
// What a read takes its bytes from: the device's bytes, read whole when the read starts, those
// from next to end still to take. Set while a read is in progress.
struct MemorySource
{
    const char *next = nullptr;
    const char *end = nullptr;
};
extern MemorySource *s_MemorySource;
// The version of the last file read; writing never changes them.
extern int s_FileVersion_Major;
extern int s_FileVersion_Minor;
extern int s_FileVersion_Patch;
extern FileType s_FileType;
// Set while a project template is written: the sections write their template form.
extern bool s_IsSavingTemplate;
// Counts the component records of the operation for the log labels.
extern int s_ComponentCount;
extern BufferLogger s_BufferLogger;
extern PointerRecordList s_PointerRecordList;
// The project a project-file operation writes or fills; null for side files.
extern Data_Project *s_Project;
// The scenario whose section is in progress; null outside one (images, side files).
extern Data_Scenario *s_Scenario;
// The component whose record is in progress; null outside one. A refused write names it.
extern const Data_Component *s_Component;
// Why the write in progress was refused (its first reason); empty while none was.
extern QString s_WriteRefusal;

// Inline, as every field of every file asks.
inline bool isWriting()
{
    CALL_TRACE_GUARD();
    return s_Mode == Mode::Write;
}
inline bool isReading()
{
    CALL_TRACE_GUARD();
    return s_Mode != Mode::Write;
}

} // namespace SaveLoadManager
