/*
 * Writes the worksheet that works out the storage one storage group needs for one storm event, as
 * live formulas pointing back at the group's summary sheet and the IDF data sheet. The calculation
 * method option picks one of two writers: a table of storms of growing duration whose largest
 * storage counts, or a table of time steps through one design storm whose storages are added up.
 * Both share the helpers for head, parameter rows and result. The sheets referred to must have
 * recorded their names and rows in the shared static lists beforehand, and each sheet written here
 * appends its own name and result row.
 */
#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "Formulas/RainfallDistributions.h"
#include "General/Rounding.h"
#include "ProgramManager.h"
#include "Results/Result_StorageGroup.h"
#include "Timeseries/Timeseries.h"
#include "UnitsManager.h"

#include <algorithm>

namespace {

// The longest storm the program's own search tries, in minutes.
constexpr int k_RequiredDurationLimit = 1400;

// Starts from 0.0, so a group without catchments yields 0 minutes. The value is needed here to
// count the table rows, while the sheet finds its own maximum with a MAX formula.
double highestTimeOfConcentration(const Result_StorageGroup *group)
{
    double highest = 0.0;
    const QList<Data_Component_Catchment *> catchments = group->listComponents_Catchments();
    for (const Data_Component_Catchment *catchment : catchments)
        highest = std::max(highest, catchment->timeOfConcentration());
    return highest;
}

QString requiredUnitText(const char *label, UnitRole role)
{
    return QString::fromLatin1(label) + QStringLiteral(" (") + UnitsManager::unitString(role) +
           QLatin1Char(')');
}

// Durations are in minutes: litres become cubic metres and gallons cubic feet, and flows per
// second volumes per minute (gpm is already per minute).
QString requiredVolumeConversion()
{
    // The result is formula text appended straight after a flow. A gallon is 231 cubic inches and
    // a cubic foot 1728, so 1000 gallons (100 gpm for 10 minutes) become 1000/(1728/231) = 133.7
    // cubic feet.
    switch (Data_ProjectOptions::projectUnits_Flow()) {
    case FlowUnitCodes::LitresPerSecond:
        return QStringLiteral("/1000");
    case FlowUnitCodes::GallonsPerMinute:
        return QStringLiteral("/(1728/231)");
    default:
        return QString();
    }
}

QString requiredTimeFactor()
{
    // Belongs together with requiredVolumeConversion: 50 litres per second over 10 minutes is
    // 50/1000*10*60 = 30 cubic metres. With gpm the factor must stay out, or volumes would be 60
    // times too large.
    return Data_ProjectOptions::projectUnits_Flow() == FlowUnitCodes::GallonsPerMinute
               ? QString()
               : QStringLiteral("*60");
}

// The sheet's first eight rows, shared by both methods; returns the group's position among the
// storage group summaries.
qsizetype requiredSheetHead(Export_Worksheet *sheet, Data_Scenario *scenario,
                            const Result_StorageGroup *group, const QString &eventName)
{
    using Sheets = Export_Excel_RationalStorageDesignSheets;
    // The caller has added the sheet under a placeholder name, so the name is read back for the
    // list only after assignNameToSheet has run. The last() call needs an outer list that already
    // holds an entry. A group missing from the summaries gives -1, which callers must test before
    // using it as an index.
    Sheets::writeSheetHead(sheet);
    sheet->writeString(
        6, 1,
        Sheets::assignNameToSheet(
            sheet, QStringLiteral("Storage Volume Required (") + eventName + QLatin1Char(')'), false, true),
        Sheets::format_Title());
    sheet->writeString(7, 1, Sheets::getStorageGroupLabel(group), Sheets::format_Bold());
    sheet->writeString(8, 1, QStringLiteral("Scenario: ") + scenario->name(), Sheets::format_Bold());
    Sheets::s_StorageRequired_SheetNames.last().append(sheet->sheetName());
    sheet->setColumnWidth(1, 7, 18.0);
    return Sheets::s_StorageGroupSummary_Groups.indexOf(group);
}

// Where the program takes the storage as 0, the sheet says why and shows that 0 where the summary
// looks for the result.
void requiredNeutralSheet(Export_Worksheet *sheet, const QString &note)
{
    using Sheets = Export_Excel_RationalStorageDesignSheets;
    // The position of the zero is recorded like a normal result. A sheet thus adds one name in
    // requiredSheetHead and one row either here or in requiredResult, which keeps the two lists in
    // step.
    sheet->writeString(10, 1, note, Sheets::format_Bold());
    Export_Format right = Sheets::format_Bold();
    right.setHorizontalAlignment(Export_Format::AlignRight);
    sheet->writeFormula(
        12, 6,
        Export_Excel::formatText(requiredUnitText("Max. Storage Volume Required", UnitRoles::Volume) +
                                 QLatin1Char(':')),
        right);
    sheet->writeNumeric(12, 7, 0.0, Sheets::format_Box(Export_Excel::numberFormat(UnitRoles::Volume), true));
    Sheets::s_StorageRequired_ResultColumn = 7;
    Sheets::s_StorageRequired_ResultRows.last().append(12);
}

// A label over A:B and its value in C.
void requiredParameter(Export_Worksheet *sheet, int row, const QString &label, bool labelIsFormula,
                       const QString &value, bool valueIsFormula, const Export_Format &format)
{
    using Sheets = Export_Excel_RationalStorageDesignSheets;
    // The label goes into column A before A:B is merged, and the value lands in C, the column that
    // the table formulas address by fixed references such as $C$10.
    const Export_Format boxBold = Sheets::format_Box(QStringLiteral("0"), true);
    if (labelIsFormula)
        sheet->writeFormula(row, 1, label, boxBold);
    else
        sheet->writeString(row, 1, label, boxBold);
    sheet->mergeCells(row, 1, row, 2, boxBold);
    if (valueIsFormula)
        sheet->writeFormula(row, 3, value, format);
    else
        sheet->writeString(row, 3, value, format);
}

// Rows 10 to 13: drainage area, R, its modifier and the adjusted R of the event.
void requiredRunoffParameters(Export_Worksheet *sheet, const QString &summary, int catchmentTotalRow,
                              const Data_Storm_IDFRecord &record)
{
    using Export_Excel::CELL;
    using Sheets = Export_Excel_RationalStorageDesignSheets;
    // These row numbers are fixed: both writers take the area from $C$10 and the adjusted R from
    // $C$13, so moving a row means changing those references too.
    const Export_Format coefficient = Sheets::format_Box(QStringLiteral("0.00"));
    requiredParameter(sheet, 10, requiredUnitText("Drainage Area", UnitRoles::LandArea), false,
                      QLatin1Char('=') + CELL(catchmentTotalRow, 2, summary), true,
                      Sheets::format_Box(Export_Excel::numberFormat(UnitRoles::LandArea)));
    requiredParameter(sheet, 11, QStringLiteral("R"), false,
                      QLatin1Char('=') + CELL(catchmentTotalRow, 3, summary), true, coefficient);
    const QString modifier = record.RModifier();
    // An event without a modifier still fills rows 12 and 13, so the rows below keep their numbers
    // and $C$13 holds a usable coefficient, here a copy of $C$11.
    if (modifier.trimmed().isEmpty()) {
        requiredParameter(sheet, 12, QStringLiteral("R Modifier"), false, QStringLiteral("-"), false,
                          coefficient);
        requiredParameter(sheet, 13, QStringLiteral("Adjusted R"), false, QStringLiteral("=$C$11"), true,
                          coefficient);
        return;
    }
    QString content;
    QString adjusted;
    // The helper is given the typed modifier, the cell holding R and the cell where the modifier
    // will stand. It fills in the content for row 12 and the formula for row 13.
    Export_Excel::getFormulas_RModifier(modifier, QStringLiteral("$C$11"), QStringLiteral("C12"), content,
                                        adjusted);
    // Only a number becomes a formula; the user's equation stays the text typed.
    requiredParameter(sheet, 12, QStringLiteral("R Modifier"), false, content, content != modifier,
                      coefficient);
    requiredParameter(sheet, 13, QStringLiteral("Adjusted R"), false, adjusted, true, coefficient);
}

// The label and the maximum (or sum) two rows below the table. The program stores nothing when the
// controls discharge more than flows in at the high water level, so neither does the sheet.
void requiredResult(Export_Worksheet *sheet, int row, const char *label, const QString &peakDischarge,
                    const QString &inflow, const QString &function, int firstRow, int lastRow)
{
    using Export_Excel::CELL;
    using Sheets = Export_Excel_RationalStorageDesignSheets;
    Export_Format right = Sheets::format_Bold();
    right.setHorizontalAlignment(Export_Format::AlignRight);
    sheet->writeFormula(
        row, 6, Export_Excel::formatText(requiredUnitText(label, UnitRoles::Volume) + QLatin1Char(':')),
        right);
    // A table without rows would give a reversed range, so a lastRow smaller than firstRow puts a
    // literal 0 in its place.
    const QString over = lastRow >= firstRow ? function + QLatin1Char('(') + CELL(firstRow, 7) +
                                                   QLatin1Char(':') + CELL(lastRow, 7) + QLatin1Char(')')
                                             : QStringLiteral("0");
    // With a peak discharge of 60 against an inflow of 45 the cell shows 0 whatever the table
    // holds; with 40 against 45 it shows the maximum or sum. Equal values also use the table.
    sheet->writeFormula(row, 7,
                        QStringLiteral("=IF(") + peakDischarge + QLatin1Char('>') + inflow +
                            QStringLiteral(",0,") + over + QLatin1Char(')'),
                        Sheets::format_Box(Export_Excel::numberFormat(UnitRoles::Volume), true));
    Sheets::s_StorageRequired_ResultColumn = 7;
    Sheets::s_StorageRequired_ResultRows.last().append(row);
}

} // namespace

void Export_Excel_RationalStorageDesignSheets::writeStorageRequiredSheet(Data_Scenario *scenario,
                                                                         Result_StorageGroup *group,
                                                                         int eventIndex)
{
    CALL_TRACE_GUARD();
    // Value 2 selects the time-step writer. Other values go to the duration table, which reads the
    // option again and takes 0 as method A and the rest as method B.
    if (Data_ProjectOptions::requiredSWMStorage_CalculationMethod() == 2)
        writeStorageRequiredSheet_ModifiedRationalMethod_C(scenario, group, eventIndex);
    else
        writeStorageRequiredSheet_ModifiedRationalMethod_AandB(scenario, group, eventIndex);
}

// Writes one row per storm duration. Longer storms bring more minutes of inflow but a lower
// intensity, so storage passes through a peak that the result cell picks with MAX. The stored
// critical durations only decide how many rows are written; the volumes come from the formulas.
void Export_Excel_RationalStorageDesignSheets::writeStorageRequiredSheet_ModifiedRationalMethod_AandB(
    Data_Scenario *scenario, Result_StorageGroup *group, int eventIndex)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    const Data_Storm_IDFRecord *record =
        ProgramManager::activeProject()->stormManager()->listRecords_IDF().value(eventIndex, nullptr);
    Export_Worksheet *sheet = s_Document->addSheet(QStringLiteral("TEMP NAME"));
    const qsizetype k = requiredSheetHead(sheet, scenario, group, eventName(eventIndex));
    const QString note = neutralStorageNote(group, eventIndex);
    // The index is tested before at() uses it on the summary lists below. Returning here still
    // leaves a finished sheet with a recorded result of 0.
    if (k < 0 || !note.isEmpty()) {
        requiredNeutralSheet(sheet, k < 0 ? QStringLiteral("The group has no summary sheet.") : note);
        return;
    }
    const QString &summary = s_StorageGroupSummary_SheetNames.at(k);
    const int ct = s_StorageGroupSummary_CatchmentTotalRows.at(k);
    const int cf = s_StorageGroupSummary_ConstantFlowTotalRows.at(k);
    const int fe = s_StorageGroupSummary_FirstEventRows.at(k);
    const int n = int(group->listComponents_OutflowControls().size());
    // Method A has an extra row 14 for the time of concentration, which pushes the rest down by
    // one. Constant inflow, header and first storm stand in rows 15, 19 and 20 for A and in 14, 18
    // and 19 for B.
    const bool methodA = Data_ProjectOptions::requiredSWMStorage_CalculationMethod() == 0;
    const int k0 = methodA ? 14 : 13;

    const Export_Format box0 = format_Box(QStringLiteral("0"));
    const Export_Format boxFlow = format_Box(Export_Excel::numberFormat(UnitRoles::Flow));
    const Export_Format boxVolume = format_Box(Export_Excel::numberFormat(UnitRoles::Volume));
    requiredRunoffParameters(sheet, summary, ct, *record);
    if (methodA) {
        QString tc;
        if (!Data_ProjectOptions::requiredSWMStorage_UseHighestContributingTimeOfConcentration()) {
            tc = QLatin1Char('=') +
                 QString::number(Data_ProjectOptions::requiredSWMStorage_TimeOfConcentration());
        } else {
            // The formula refers to the catchment sheets instead of copying numbers, so an edit
            // there reaches this cell. A catchment without a sheet entry has no cell to refer to
            // and is left out.
            QStringList cells;
            const QList<Data_Component_Catchment *> catchments = group->listComponents_Catchments();
            for (const Data_Component_Catchment *catchment : catchments) {
                const qsizetype entry = s_Catchments_Catchments.indexOf(catchment);
                if (entry >= 0)
                    cells.append(
                        CELL(s_Catchments_TotalRows.at(entry) + 1, 3, s_Catchments_SheetNames.at(entry)));
            }
            // No catchment, no time of concentration: the program starts from 0 minutes.
            tc = cells.isEmpty()
                     ? QStringLiteral("=0")
                     : QLatin1Char('=') + Export_Excel::FUNCTION_LIST(QStringLiteral("MAX"), cells);
        }
        requiredParameter(sheet, 14, QStringLiteral("Time of Concentration (min)"), false, tc, true, box0);
    }
    requiredParameter(sheet, k0 + 1,
                      Export_Excel::formatText(requiredUnitText("Constant Inflow", UnitRoles::Flow)), true,
                      QLatin1Char('=') + CELL(cf, 4 + eventIndex, summary), true, boxFlow);
    // The constant flow above is read across columns, one per event from column 4 on. The peak
    // discharge is read down rows, one per event, in a column that moves with the number of
    // outflow controls: 3 controls put it in column 8.
    requiredParameter(sheet, k0 + 2,
                      Export_Excel::formatText(requiredUnitText("Peak Discharge", UnitRoles::Flow)), true,
                      QLatin1Char('=') + CELL(fe + eventIndex, 5 + n, summary), true, boxFlow);
    // The program takes an increment below one minute as one minute.
    const int increment = std::max(1, int(Data_ProjectOptions::requiredSWMStorage_StormDurationIncrement()));
    // Written without requiredParameter because the value is a number. The duration column refers
    // to this cell, so changing the increment in the sheet shifts the storms.
    sheet->writeFormula(k0 + 3, 1, Export_Excel::formatText(QStringLiteral("Storm Duration Increment (min)")),
                        format_Box(QStringLiteral("0"), true));
    sheet->mergeCells(k0 + 3, 1, k0 + 3, 2, format_Box(QStringLiteral("0"), true));
    sheet->writeNumeric(k0 + 3, 3, increment, box0);

    const int header = k0 + 5;
    const Export_Format boxBold = format_Box(QStringLiteral("0"), true);
    sheet->writeString(header, 1, QStringLiteral("Storm Duration (min)"), boxBold);
    sheet->writeString(header, 2, requiredUnitText("Intensity", UnitRoles::RainfallIntensityText), boxBold);
    sheet->writeFormula(header, 3,
                        Export_Excel::formatText(requiredUnitText("Peak Runoff.", UnitRoles::Flow)), boxBold);
    sheet->writeFormula(header, 4,
                        Export_Excel::formatText(requiredUnitText("Total Inflow", UnitRoles::Flow)), boxBold);
    sheet->writeFormula(
        header, 5, Export_Excel::formatText(requiredUnitText("Inflow Vol.", UnitRoles::Volume)), boxBold);
    sheet->writeFormula(
        header, 6, Export_Excel::formatText(requiredUnitText("Discharged Vol.", UnitRoles::Volume)), boxBold);
    sheet->writeFormula(
        header, 7, Export_Excel::formatText(requiredUnitText("Storage Vol.", UnitRoles::Volume)), boxBold);

    int longest = 0;
    const QList<int> durations = group->listResults_CriticalStormDuration();
    for (int duration : durations)
        longest = std::max(longest, duration);
    // Rows come in multiples of 5 and run more than four increments past the longest critical
    // duration. For 47 minutes and an increment of 5, (9.4 + 10)/5 = 3.88 goes down to 3 and gives
    // 15 rows; without results longest is 0 and 10 rows are written.
    int lines = 5 * Round::floatDownToInt((double(longest) / double(increment) + 10.0) / 5.0);
    // The program tries no storm of k_RequiredDurationLimit minutes or longer (but its first).
    const double inletTime =
        Data_ProjectOptions::requiredSWMStorage_UseHighestContributingTimeOfConcentration()
            ? highestTimeOfConcentration(group)
            : double(Data_ProjectOptions::requiredSWMStorage_TimeOfConcentration());
    // The limit is applied before the cast, so a huge time of concentration cannot overflow the
    // int. The cast drops the fraction just as INT does in the first duration cell: 12.7 minutes
    // starts at 12.
    const int firstDuration = methodA ? int(std::min(inletTime, double(k_RequiredDurationLimit))) : increment;
    // Counts the durations below the limit. A start of 10 and an increment of 10 give (1399 -
    // 10)/10 + 1 = 139 storms, the last at 1390 minutes. A start at the limit still gets one
    // storm.
    const int tried = firstDuration >= k_RequiredDurationLimit
                          ? 1
                          : (k_RequiredDurationLimit - 1 - firstDuration) / increment + 1;
    if (lines > tried) {
        lines = tried;
        sheet->writeString(
            k0 + 4, 1,
            QStringLiteral("Storms of %1 minutes or longer are not tried.").arg(k_RequiredDurationLimit),
            format_Bold());
    }

    // These texts are pasted into the formulas below, so the unit choice is fixed when the sheet
    // is written. The absolute references let the table rows share the same parameter cells.
    const QString q = requiredVolumeConversion();
    const QString m = requiredTimeFactor();
    const QString inflowConstant = CELL(k0 + 1, true, 3, true, QString());
    const QString peakDischarge = CELL(k0 + 2, true, 3, true, QString());
    const QString incrementCell = CELL(k0 + 3, true, 3, true, QString());
    // Relies on the IDF data sheet listing its records in the order of listRecords_IDF, since
    // eventIndex is the offset in both.
    const int p = s_IDFData_FirstRecordRow + eventIndex;
    const QString a = CELL(p, true, s_IDFData_Column_A, true, s_SheetName_IDFData);
    const QString b = CELL(p, true, s_IDFData_Column_B, true, s_SheetName_IDFData);
    const QString c = CELL(p, true, s_IDFData_Column_C, true, s_SheetName_IDFData);
    const Export_Format boxIntensity =
        format_Box(Export_Excel::numberFormat(UnitRoles::RainfallIntensityText));
    const int first = k0 + 6;
    // Traced in litres per second for a 15 minute storm: a total inflow of 120 gives
    // 120/1000*15*60 = 108 cubic metres. Method B with a peak discharge of 40 releases 36 and
    // stores 72. Method A with a time of concentration of 10 releases 40/1000*(15+10)*60/2 = 30
    // and stores 78.
    for (int j = 0; j < lines; ++j) {
        const int r = first + j;
        const QString t = CELL(r, 1);
        QString duration;
        if (j > 0)
            duration = QLatin1Char('=') + CELL(r - 1, 1) + QLatin1Char('+') + incrementCell;
        else if (methodA)
            // The program's durations are whole minutes from the time of concentration down.
            duration = QStringLiteral("=INT($C$14)");
        else
            duration = QLatin1Char('=') + incrementCell;
        sheet->writeFormula(r, 1, duration, box0);
        sheet->writeFormula(r, 2, Export_Excel::formula_RainfallIntensity(*record, a, b, c, t), boxIntensity);
        sheet->writeFormula(
            r, 3, formula_PeakFlow(QStringLiteral("$C$10"), QStringLiteral("$C$13"), CELL(r, 2)), boxFlow);
        sheet->writeFormula(r, 4, QLatin1Char('=') + CELL(r, 3) + QLatin1Char('+') + inflowConstant, boxFlow);
        sheet->writeFormula(r, 5, QLatin1Char('=') + CELL(r, 4) + q + QLatin1Char('*') + t + m, boxVolume);
        if (methodA)
            sheet->writeFormula(r, 6,
                                QLatin1Char('=') + peakDischarge + q + QStringLiteral("*(") + t +
                                    QStringLiteral("+$C$14)") + m + QStringLiteral("/2"),
                                boxVolume);
        else
            sheet->writeFormula(r, 6, QLatin1Char('=') + peakDischarge + q + QLatin1Char('*') + t + m,
                                boxVolume);
        // A storm that releases more than it brings needs no storage, so a negative difference is
        // shown as 0.
        const QString difference = CELL(r, 5) + QLatin1Char('-') + CELL(r, 6);
        sheet->writeFormula(r, 7,
                            QStringLiteral("=IF(") + difference + QStringLiteral("<0,0,") + difference +
                                QLatin1Char(')'),
                            boxVolume);
    }
    requiredResult(sheet, first + lines + 1, "Max. Storage Volume Required", peakDischarge,
                   CELL(fe + eventIndex, 4, summary), QStringLiteral("MAX"), first, first + lines - 1);
}

// Writes one row per time step of a hyetograph and adds up what is left over in the steps. Inflow
// above the volume that can leave in a step is stored. The steps stand alone, so spare discharge
// in one step does not reduce what an earlier one stored.
void Export_Excel_RationalStorageDesignSheets::writeStorageRequiredSheet_ModifiedRationalMethod_C(
    Data_Scenario *scenario, Result_StorageGroup *group, int eventIndex)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    const Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
    const Data_Storm_IDFRecord *record = storms->listRecords_IDF().value(eventIndex, nullptr);
    Export_Worksheet *sheet = s_Document->addSheet(QStringLiteral("TEMP NAME"));
    const qsizetype k = requiredSheetHead(sheet, scenario, group, eventName(eventIndex));
    const QString note = neutralStorageNote(group, eventIndex);
    if (k < 0 || !note.isEmpty()) {
        requiredNeutralSheet(sheet, k < 0 ? QStringLiteral("The group has no summary sheet.") : note);
        return;
    }
    const QString &summary = s_StorageGroupSummary_SheetNames.at(k);
    const int fe = s_StorageGroupSummary_FirstEventRows.at(k);
    const int n = int(group->listComponents_OutflowControls().size());
    const Export_Format box0 = format_Box(QStringLiteral("0"));
    const Export_Format boxFlow = format_Box(Export_Excel::numberFormat(UnitRoles::Flow));
    const Export_Format boxVolume = format_Box(Export_Excel::numberFormat(UnitRoles::Volume));
    const QString q = requiredVolumeConversion();
    const QString m = requiredTimeFactor();

    requiredRunoffParameters(sheet, summary, s_StorageGroupSummary_CatchmentTotalRows.at(k), *record);
    requiredParameter(
        sheet, 14, Export_Excel::formatText(requiredUnitText("Constant Inflow", UnitRoles::Flow)), true,
        QLatin1Char('=') + CELL(s_StorageGroupSummary_ConstantFlowTotalRows.at(k), 4 + eventIndex, summary),
        true, boxFlow);
    requiredParameter(sheet, 15,
                      Export_Excel::formatText(requiredUnitText("Peak Discharge", UnitRoles::Flow)), true,
                      QLatin1Char('=') + CELL(fe + eventIndex, 5 + n, summary), true, boxFlow);
    const int step = storms->chicagoDistribution_TimestepMinutes();
    requiredParameter(sheet, 16, Export_Excel::formatText(QStringLiteral("Time Step (min)")), true,
                      QLatin1Char('=') + QString::number(step), true, box0);
    // This is the most that can leave in one step: 30 litres per second with a 10 minute step give
    // 30*10*60/1000 = 18 cubic metres.
    requiredParameter(
        sheet, 17,
        Export_Excel::formatText(requiredUnitText("Discharged Volume per Time Step", UnitRoles::Volume)),
        true, QStringLiteral("=C15*$C$16") + m + q, true, boxVolume);

    const Export_Format header = format_Box(QStringLiteral("0"), true);
    sheet->writeString(19, 1, QStringLiteral("Time (min)"), header);
    sheet->writeString(19, 2, requiredUnitText("Intensity", UnitRoles::RainfallIntensityText), header);
    sheet->writeFormula(19, 3, Export_Excel::formatText(requiredUnitText("Peak Runoff.", UnitRoles::Flow)),
                        header);
    sheet->writeFormula(19, 4, Export_Excel::formatText(requiredUnitText("Total Inflow", UnitRoles::Flow)),
                        header);
    sheet->writeFormula(19, 5, Export_Excel::formatText(requiredUnitText("Inflow Vol.", UnitRoles::Volume)),
                        header);
    sheet->writeFormula(
        19, 6, Export_Excel::formatText(requiredUnitText("Discharged Vol.", UnitRoles::Volume)), header);
    sheet->writeFormula(19, 7, Export_Excel::formatText(requiredUnitText("Storage Vol.", UnitRoles::Volume)),
                        header);

    // The hyetograph the program's own calculation uses for the event.
    const QSharedPointer<Timeseries> hyetograph = RainfallDistributions::chicago(
        storms->chicagoDistribution_DurationHours(), step, storms->chicagoDistribution_PeakRatio(),
        record->A(), record->B(), record->C());
    const Export_Format boxIntensity =
        format_Box(Export_Excel::numberFormat(UnitRoles::RainfallIntensityText));
    // Starts at the header row. Without a hyetograph it stays at 19, less than the first data row
    // 20, and requiredResult then writes 0 in place of a sum.
    int last = 19;
    if (hyetograph) {
        for (auto it = hyetograph->begin(); it != hyetograph->end(); ++it) {
            const int r = ++last;
            // Time and intensity are plain numbers, so unlike in the duration table they do not
            // follow an edit of the IDF data sheet.
            sheet->writeNumeric(r, 1, it.time(), box0);
            sheet->writeNumeric(r, 2, it.value(), boxIntensity);
            sheet->writeFormula(
                r, 3, formula_PeakFlow(QStringLiteral("$C$10"), QStringLiteral("$C$13"), CELL(r, 2)),
                boxFlow);
            sheet->writeFormula(r, 4, QLatin1Char('=') + CELL(r, 3) + QStringLiteral("+$C$14"), boxFlow);
            sheet->writeFormula(r, 5, QLatin1Char('=') + CELL(r, 4) + QStringLiteral("*$C$16") + m + q,
                                boxVolume);
            // The smaller of the inflow and $C$17 leaves, which keeps the storage column from
            // going negative. With a limit of 18, an inflow of 25 stores 7 and an inflow of 12
            // stores nothing.
            sheet->writeFormula(r, 6,
                                QStringLiteral("=IF(") + CELL(r, 5) + QStringLiteral("<$C$17,") + CELL(r, 5) +
                                    QStringLiteral(",$C$17)"),
                                boxVolume);
            sheet->writeFormula(r, 7, QLatin1Char('=') + CELL(r, 5) + QLatin1Char('-') + CELL(r, 6),
                                boxVolume);
        }
    }
    requiredResult(sheet, last + 2, "Total Storage Volume Required", QStringLiteral("C15"),
                   CELL(fe + eventIndex, 4, summary), QStringLiteral("SUM"), 20, last);
}
