/*
 * Defines the single copy of the state that reading and writing routines share, so a section part
 * over static data needs no context argument, and two operations must not overlap.
 */
#include "SaveLoad/SaveLoadState.h"

#include "CallTraceGuard.h"

int SaveLoadManager::s_Mode = SaveLoadManager::Mode::Read;
QDataStream *SaveLoadManager::s_Stream = nullptr;
SaveLoadManager::MemorySink *SaveLoadManager::s_MemorySink = nullptr;
SaveLoadManager::MemorySource *SaveLoadManager::s_MemorySource = nullptr;
// While this is 0, a read skips any part numbered 1 or higher: skipsPart(1) tests 0 < 1.
int SaveLoadManager::s_FileVersion_Major = 0;
int SaveLoadManager::s_FileVersion_Minor = 0;
int SaveLoadManager::s_FileVersion_Patch = 0;
SaveLoadManager::FileType SaveLoadManager::s_FileType = SaveLoadManager::FileTypes::Project;
bool SaveLoadManager::s_IsSavingTemplate = false;
int SaveLoadManager::s_ComponentCount = 0;
SaveLoadManager::BufferLogger SaveLoadManager::s_BufferLogger;
SaveLoadManager::PointerRecordList SaveLoadManager::s_PointerRecordList;
Data_Project *SaveLoadManager::s_Project = nullptr;
Data_Scenario *SaveLoadManager::s_Scenario = nullptr;
const Data_Component *SaveLoadManager::s_Component = nullptr;
QString SaveLoadManager::s_WriteRefusal;
