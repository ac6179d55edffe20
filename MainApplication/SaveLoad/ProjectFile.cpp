/*
 * Sets up the shared save/load state and runs the sections in file order, to write to a device, to
 * write to memory or to read. Both writers go through projectFileWriteSections, so their order
 * cannot drift apart. The file type and the pointer record table are set before the FileOperation
 * is made, and the sections run while it exists. Reading then upgrades and checks the project once
 * all sections are in.
 */
#include "SaveLoad/ProjectFile.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "PopUpMessageManager.h"
#include "SaveLoad/AutosaveRecords.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FileOperation.h"
#include "SaveLoad/OlderFileUpgrades.h"
#include "SaveLoad/ProjectReadCheck.h"
#include "SaveLoad/ReadWrite_FileType.h"
#include "SaveLoad/ReadWrite_FileVersion.h"
#include "SaveLoad/ReadWrite_PointerDeclarations.h"
#include "SaveLoad/ReadWrite_Project.h"
#include "SaveLoad/ReadWrite_ProjectOptions.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QByteArray>

#include <algorithm>

namespace {

// Every section in order, once the operation is set up.
bool projectFileWriteSections(Data_Project *project)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    // Every component of every scenario is declared: their records are made without rehashing.
    if (!AutosaveRecords::keepsPointerRecords()) {
        qsizetype components = 0;
        for (const Data_Scenario *scenario : project->scenarioManager()->listScenarios())
            components += scenario->listComponents().size();
        s_PointerRecordList.reserve(components);
    }
    // The chain stops at the first section that fails; the stream itself is asked last, once
    // everything has been written.
    const bool written = ReadWrite::FileVersion::exec() && ReadWrite::FileType::exec() &&
                         ReadWrite::PointerDeclarations::exec(project) && ReadWrite::ProjectOptions::exec() &&
                         ReadWrite::Project::exec(project) && Buffer::streamOk();
    return written || Section::fail(__LINE__);
}

} // namespace

bool ProjectFile::write(QIODevice *device, Data_Project *project)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    s_FileType = FileTypes::Project;
    s_PointerRecordList.clear();
    const FileOperation operation(device, Mode::Write, project);
    return projectFileWriteSections(project);
}

bool ProjectFile::write(QByteArray *bytes, Data_Project *project, qsizetype expectedSize)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    s_FileType = FileTypes::Project;
    if (AutosaveRecords::keepsPointerRecords())
        s_PointerRecordList = AutosaveRecords::pointerRecords();
    else
        s_PointerRecordList.clear();
    // The caller's memory is reused when it has room.
    MemorySink sink;
    sink.bytes = std::move(*bytes);
    // At least 64 bytes, also for an expectedSize of 0, so the sink starts with some room; next
    // and end mark the free part.
    sink.bytes.resize(std::max<qsizetype>(expectedSize, 64));
    sink.next = sink.bytes.data();
    sink.end = sink.next + sink.bytes.size();
    bool written = false;
    {
        // The inner block ends the operation before the sink's length is taken.
        const FileOperation operation(&sink, project);
        written = projectFileWriteSections(project);
    }
    // next stands just past the last byte written: 40 bytes written into 64 leave an array of 40.
    // After a failure the caller gets the part written so far.
    sink.bytes.truncate(sink.next - sink.bytes.constData());
    *bytes = std::move(sink.bytes);
    return written;
}

bool ProjectFile::read(QIODevice *device, Data_Project *project)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    s_PointerRecordList.clear();
    // A file without a type field (minor version below 7) is a project file.
    s_FileType = FileTypes::Project;
    const FileOperation operation(device, Mode::Read, project);
    if (!ReadWrite::FileVersion::exec())
        return false;
    if (s_FileVersion_Minor >= 7 && !ReadWrite::FileType::exec())
        return false;
    if (s_FileType != FileTypes::Project) {
        PopUpMessageManager::popup(
            QStringLiteral("Mornvale"),
            QStringLiteral("ERROR: Project file could not be loaded. Incorrect file type."),
            PopUpMessageManager::Critical, __FILE__, __LINE__);
        // No pointer declarations have been read at this point, so there is nothing to adopt.
        return false;
    }
    if (!ReadWrite::PointerDeclarations::exec(project) || !ReadWrite::ProjectOptions::exec() ||
        !ReadWrite::Project::exec(project)) {
        // Images and export objects that were declared but are not yet in their lists are put
        // there, so that the project owns them.
        ProjectReadCheck::adoptDeclaredObjects(project);
        return Section::fail(__LINE__);
    }
    // The upgrades walk catalogs, scenarios and conduits, so they follow the last section; the
    // check then sees the upgraded data.
    updateOlderFileVersionOnRead_Catalogs(project);
    updateOlderFileVersionOnRead_ControlDevices(project);
    if (ProjectReadCheck::check(project))
        return true;
    ProjectReadCheck::adoptDeclaredObjects(project);
    return Section::fail(__LINE__);
}
