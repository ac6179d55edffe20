/*
 * Saves and loads the rating curve list, with the same section functions serving both directions
 * and isWriting() choosing between them. The manager's section holds a count and then, for each
 * curve, its ID followed by the curve's own section. Reading resolves each ID to a curve object
 * that already exists, so the curves must be declared before this runs. The order of the calls is
 * the order in the file, so a change on the writing side needs the same change on the reading
 * side.
 */
#include "SaveLoad/ReadWrite_RatingCurveManager.h"

#include "CallTraceGuard.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/Reference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>

using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::RatingCurveManager::exec(Data_RatingCurveManager *manager)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_RatingCurveManager>(__LINE__, manager, {{4, &v4}});
}

bool SaveLoadManager::ReadWrite::RatingCurveManager::v4(Data_RatingCurveManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("RATING CURVE MANAGER v4"), __LINE__);
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "m_ListRatingCurves.size()", quint64(manager->m_ListRatingCurves.size()));
        for (Data_RatingCurve *curve : std::as_const(manager->m_ListRatingCurves)) {
            if (!Reference::strict<Data_RatingCurve>(__LINE__, "ratingCurve", &curve,
                                                     "Rating Curve does not exist."))
                return false;
            if (!RatingCurve::exec(curve))
                return Section::fail(__LINE__);
        }
        return true;
    }
    // The least entry: an old ID, a name, a record count and a relative-to code.
    quint64 count = 0;
    // The sum is 22 bytes per entry and has to follow a change in the fields that RatingCurve::v4
    // stores.
    if (!bufferTake_count(__LINE__, "numRatingCurves", 8 + 4 + 8 + 2, &count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        Data_RatingCurve *curve = nullptr;
        if (!Reference::strict<Data_RatingCurve>(__LINE__, "ratingCurve", &curve,
                                                 "Rating Curve does not exist.", nullptr,
                                                 "oldRatingCurvePointer"))
            return false;
        // The ID only selects the curve to fill; its content follows directly, so this call must
        // come before the next ID is taken.
        if (!RatingCurve::exec(curve))
            return Section::fail(__LINE__);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::RatingCurve::exec(Data_RatingCurve *curve)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_RatingCurve>(__LINE__, curve, {{4, &v4}});
}

bool SaveLoadManager::ReadWrite::RatingCurve::v4(Data_RatingCurve *curve)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("RATING CURVE v4"), __LINE__);
    field_QString(__LINE__, "m_Name", &curve->m_Name);
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "m_ListRatingCurveRecords.size()",
                          quint64(curve->m_ListRatingCurveRecords.size()));
        for (const Data_RatingCurveRecord &record : std::as_const(curve->m_ListRatingCurveRecords)) {
            bufferAdd_qreal(__LINE__, "m_Elevation", record.m_Elevation);
            bufferAdd_qreal(__LINE__, "m_Discharge", record.m_Discharge);
        }
    } else {
        quint64 count = 0;
        if (!bufferTake_count(__LINE__, "numRecords", 8 + 8, &count))
            return false;
        // The streamOk() test ends the loop after the first failed take, so a broken stream does
        // not append count records of unread values.
        for (quint64 i = 0; i < count && streamOk(); ++i) {
            Data_RatingCurveRecord record;
            bufferTake_qreal(__LINE__, "elevation", &record.m_Elevation);
            bufferTake_qreal(__LINE__, "discharge", &record.m_Discharge);
            curve->m_ListRatingCurveRecords.append(record);
        }
    }
    // The code is stored in the curve before it is tested, so a refusal leaves the curve with the
    // name, the records and the refused code.
    field_quint16(__LINE__, "m_RelativeTo", &curve->m_RelativeTo, "relativeTo");
    if (FieldDomains::readAccepts(FieldDomains::Field::RatingCurveRelativeTo, curve->m_RelativeTo))
        return true;
    qDebug().noquote() << QStringLiteral("ERROR: Unknown rating curve relative-to code.");
    return false;
}
