/*
 * Saves and loads the storm settings and the IDF records, then checks the result as a whole. The
 * manager's v0 handles the settings and the record list, and each record has its own section. The
 * equation form and time unit reach a record in one of three ways: as defaults set when it is
 * created, from the manager's v1 for older files, or from the record's own v7. Range checks wait
 * until the manager's section is done, because the storm indexes can only be judged once the
 * number of records is known.
 */
#include "SaveLoad/ReadWrite_StormManager.h"

#include "CallTraceGuard.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>

#include <cmath>

using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::StormManager::exec(Data_StormManager *manager)
{
    CALL_TRACE_GUARD();
    if (!Section::exec<Data_StormManager>(__LINE__, manager, {{0, &v0}, {1, &v1}},
                                          &updateOlderFileVersionOnRead))
        return false;
    // The check applies in both directions. Valid data ends the expression at once; otherwise
    // writing reports the refusal through refuseWrite, while reading goes straight to
    // Section::fail.
    return isValid(manager) || (isWriting() && Buffer::refuseWrite("values", "lie outside their ranges")) ||
           Section::fail(__LINE__);
}

bool SaveLoadManager::ReadWrite::StormManager::v0(Data_StormManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("STORM MANAGER v0"), __LINE__);
    // The indexes are signed in memory and unsigned in the file, so they pass through locals. An
    // index of -1 is written as 18446744073709551615 and the cast below turns it back into -1.
    quint64 uncontrolled = quint64(manager->m_MinorSystemIDFRecordIndex_UncontrolledFlows);
    quint64 controlled = quint64(manager->m_MinorSystemIDFRecordIndex_ControlledFlows);
    field_quint64(__LINE__, "m_MinorSystemIDFRecordIndex_UncontrolledFlows", &uncontrolled,
                  "minorSystemIDFRecordIndex_UncontrolledFlows");
    field_quint64(__LINE__, "m_MinorSystemIDFRecordIndex_ControlledFlows", &controlled,
                  "minorSystemIDFRecordIndex_ControlledFlows");
    // The locals are copied back only on reading; writing must leave the manager as it is.
    if (isReading()) {
        manager->m_MinorSystemIDFRecordIndex_UncontrolledFlows = qint64(uncontrolled);
        manager->m_MinorSystemIDFRecordIndex_ControlledFlows = qint64(controlled);
    }
    field_bool(__LINE__, "m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled",
               &manager->m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled);
    field_int(__LINE__, "m_ChicagoDistribution_DurationHours", &manager->m_ChicagoDistribution_DurationHours);
    field_int(__LINE__, "m_ChicagoDistribution_TimestepMinutes",
              &manager->m_ChicagoDistribution_TimestepMinutes);
    field_qreal(__LINE__, "m_ChicagoDistribution_PeakRatio", &manager->m_ChicagoDistribution_PeakRatio);
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "m_ListRecords_IDF.size()", quint64(manager->m_ListRecords_IDF.size()));
        for (Data_Storm_IDFRecord *record : std::as_const(manager->m_ListRecords_IDF))
            if (!Storm_IDFRecord::exec(record))
                return Section::fail(__LINE__);
        return true;
    }
    // The least record: a name, A, B and C.
    quint64 count = 0;
    // The sum is 28 bytes: 4 for the name and 8 for each of the three numbers.
    if (!bufferTake_count(__LINE__, "numRecords", 4 + 3 * 8, &count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        auto *record = new Data_Storm_IDFRecord();
        // These defaults remain for files that carry neither field. Both are set before the
        // section is read, so that values from the file replace them and not the reverse.
        record->setIdfEquation(Data_Storm_IDFRecord::Equation_AOverTPlusBPowC);
        record->setIdfEquationTimeUnit(Data_Storm_IDFRecord::TimeUnit_Minutes);
        // The manager receives the record before its section is read, so a failure does not leave
        // it reachable through the local pointer alone.
        manager->addRecord_IDF(record);
        if (!Storm_IDFRecord::exec(record))
            return Section::fail(__LINE__);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::StormManager::v1(Data_StormManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("STORM MANAGER v1"), __LINE__);
    // Nothing is written here, and from minor 7 on each record carries both fields itself. Taking
    // them here as well would consume bytes that belong to what follows.
    if (isWriting() || s_FileVersion_Minor >= 7)
        return true;
    quint16 equation = 0;
    quint16 timeUnit = 0;
    bufferTake_quint16(__LINE__, "idfEquationInt", &equation);
    bufferTake_quint16(__LINE__, "idfTimeUnitInt", &timeUnit);
    // The shared pair is copied into each record, which works only because v0 has already filled
    // the list.
    for (Data_Storm_IDFRecord *record : std::as_const(manager->m_ListRecords_IDF)) {
        record->setIdfEquation(equation);
        record->setIdfEquationTimeUnit(timeUnit);
    }
    return true;
}

// Does nothing; exec passes it to Section::exec as the step for older files.
void SaveLoadManager::ReadWrite::StormManager::updateOlderFileVersionOnRead(Data_StormManager *)
{
    CALL_TRACE_GUARD();
}

bool SaveLoadManager::ReadWrite::StormManager::isValid(const Data_StormManager *manager)
{
    CALL_TRACE_GUARD();
    using Field = FieldDomains::Field;
    // The record count is passed along with both indexes, so whether an index is accepted depends
    // on the list as it stands now.
    const qint64 count = manager->m_ListRecords_IDF.size();
    const qint32 hours = manager->m_ChicagoDistribution_DurationHours;
    const qint32 step = manager->m_ChicagoDistribution_TimestepMinutes;
    // Both bounds on the peak ratio are exclusive, and a NaN fails the comparisons. A duration of
    // 3 hours allows a time step of up to 180 minutes; the product is worked out only for a
    // duration that has passed its own test.
    const double peak = manager->m_ChicagoDistribution_PeakRatio;
    bool valid = FieldDomains::accepts(Field::StormIndexUncontrolledFlows,
                                       manager->m_MinorSystemIDFRecordIndex_UncontrolledFlows, count) &&
                 FieldDomains::accepts(Field::StormIndexControlledFlows,
                                       manager->m_MinorSystemIDFRecordIndex_ControlledFlows, count) &&
                 FieldDomains::accepts(Field::StormChicagoDurationHours, hours) &&
                 FieldDomains::accepts(Field::StormChicagoTimestepMinutes, step);
    // The time step need not divide the duration, but lies within it.
    valid = valid && step <= hours * 60 && peak > 0.0 && peak < 1.0;
    // Once something is invalid the remaining records are not examined, and a single message
    // covers all causes.
    for (const Data_Storm_IDFRecord *record : manager->m_ListRecords_IDF)
        valid = valid && Storm_IDFRecord::isValid(record);
    if (!valid)
        qDebug().noquote() << QStringLiteral("ERROR: The storm settings of the file are out of range.");
    return valid;
}

// The values are not checked here. StormManager::exec does that for the records in its list;
// another caller has to use isValid itself.
bool SaveLoadManager::ReadWrite::Storm_IDFRecord::exec(Data_Storm_IDFRecord *record)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Storm_IDFRecord>(__LINE__, record, {{0, &v0}, {1, &v1}, {7, &v7}});
}

bool SaveLoadManager::ReadWrite::Storm_IDFRecord::v0(Data_Storm_IDFRecord *record)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("IDF RECORD v0"), __LINE__);
    field_QString(__LINE__, "m_Name", &record->m_Name);
    field_qreal(__LINE__, "m_A", &record->m_A);
    field_qreal(__LINE__, "m_B", &record->m_B);
    field_qreal(__LINE__, "m_C", &record->m_C);
    return true;
}

bool SaveLoadManager::ReadWrite::Storm_IDFRecord::v1(Data_Storm_IDFRecord *record)
{
    CALL_TRACE_GUARD();
    field_QString(__LINE__, "m_RModifier", &record->m_RModifier);
    return true;
}

bool SaveLoadManager::ReadWrite::Storm_IDFRecord::v7(Data_Storm_IDFRecord *record)
{
    CALL_TRACE_GUARD();
    field_quint16(__LINE__, "idfEquation", &record->m_IdfEquation, "idfEquationInt");
    field_quint16(__LINE__, "idfEquationTimeUnit", &record->m_IdfEquationTimeUnit, "timeUnitInt");
    return true;
}

bool SaveLoadManager::ReadWrite::Storm_IDFRecord::isValid(const Data_Storm_IDFRecord *record)
{
    CALL_TRACE_GUARD();
    // The coefficients only have to be finite: infinity and NaN are refused, while zero and
    // negative values pass.
    return FieldDomains::accepts(FieldDomains::Field::IdfEquation, record->m_IdfEquation) &&
           FieldDomains::accepts(FieldDomains::Field::IdfEquationTimeUnit, record->m_IdfEquationTimeUnit) &&
           std::isfinite(record->m_A) && std::isfinite(record->m_B) && std::isfinite(record->m_C);
}
