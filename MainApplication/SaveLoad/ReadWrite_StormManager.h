#pragma once

class Data_StormManager;
class Data_Storm_IDFRecord;

namespace SaveLoadManager::ReadWrite {

// The design-storm indexes, the Chicago storm settings and the IDF records. Reading refuses
// settings the rainfall editor would not accept and indexes outside the record list.
class StormManager
{
public:
    static bool exec(Data_StormManager *manager);
    static bool v0(Data_StormManager *manager);
    // Files of minor 1 to 6 kept one equation form and time unit for all records.
    static bool v1(Data_StormManager *manager);
    static void updateOlderFileVersionOnRead(Data_StormManager *manager);
    static bool isValid(const Data_StormManager *manager);
};

// One IDF record; also the content of the IDF side file.
class Storm_IDFRecord
{
public:
    static bool exec(Data_Storm_IDFRecord *record);
    static bool v0(Data_Storm_IDFRecord *record);
    static bool v1(Data_Storm_IDFRecord *record);
    static bool v7(Data_Storm_IDFRecord *record);
    static bool isValid(const Data_Storm_IDFRecord *record);
};

} // namespace SaveLoadManager::ReadWrite
