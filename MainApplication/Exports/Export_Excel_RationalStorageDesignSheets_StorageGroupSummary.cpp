/*
 * Builds one summary sheet per storage group: its outflow devices, contributing catchments,
 * constant flows and a storage-discharge table with a row per storm event. Setup lays out the
 * sheet and records its rows; Update comes back later for the cells that link to the device and
 * storage sheets. The s_StorageGroupSummary lists run in parallel, one entry per Setup call, and
 * both Update and the peak flow details find a group by its index there. Event e keeps column 4 +
 * e in the flow tables and row firstEventRow + e in the last table.
 */
#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_Scenario.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "General/Rounding.h"
#include "Results/Result_StorageGroup.h"
#include "UnitsManager.h"

#include <algorithm>

namespace {

QString summaryUnitText(const char *label, UnitRole role)
{
    return QString::fromLatin1(label) + QStringLiteral(" (") + UnitsManager::unitString(role) +
           QLatin1Char(')');
}

} // namespace

// Rows follow from the counts above them. With 2 outflow controls, 2 catchments, 1 flow input and
// no upstream device, the catchment head is at rows 16 and 17, its lines at 18 and 19, the total t
// at 20, the input at 25, the constant flow total k at 26 and the first event at 31. A line
// inserted between two tables shifts the offsets of what follows.
void Export_Excel_RationalStorageDesignSheets::storageGroupSummarySheet_Setup(Data_Scenario *scenario,
                                                                              Result_StorageGroup *group)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    const QString groupLabel = getStorageGroupLabel(group);
    addTableOfContentsSectionLabel(groupLabel, false, true);
    Export_Worksheet *sheet = s_Document->addSheet(QStringLiteral("TEMP NAME"));

    Export_Format box = format_Box();
    box.setVerticalAlignment(Export_Format::AlignVCenter);
    Export_Format header = box;
    header.setFontBold(true);
    header.setTextWrap(true);
    Export_Format boxCoefficient = box;
    boxCoefficient.setNumberFormat(QStringLiteral("0.00"));
    Export_Format boxArea = box;
    boxArea.setNumberFormat(Export_Excel::numberFormat(UnitRoles::LandArea));
    Export_Format boxFlow = box;
    boxFlow.setNumberFormat(Export_Excel::numberFormat(UnitRoles::Flow));
    Export_Format boxElevation = box;
    boxElevation.setNumberFormat(Export_Excel::numberFormat(UnitRoles::Elevation));
    Export_Format areaTotal = boxArea;
    areaTotal.setFontBold(true);
    Export_Format headerCoefficient = header;
    headerCoefficient.setNumberFormat(QStringLiteral("0.00"));
    Export_Format flowTotal = boxFlow;
    flowTotal.setFontBold(true);

    const QList<Data_Component_ControlDevice *> outflows = group->listComponents_OutflowControls();
    const int n = int(outflows.size());
    const int events = numberOfStormEvents();
    // Covers the wider of the tables: the last one ends at column n + 9, the flow tables at events
    // + 3.
    sheet->setColumnWidth(1, std::max(n + 9, events + 3), 15.0);
    writeSheetHead(sheet);
    sheet->writeString(6, 1, assignNameToSheet(sheet, QStringLiteral("Storage Group Summary"), true, false),
                       format_Title());
    sheet->writeString(7, 1, groupLabel, format_Bold());
    sheet->writeString(8, 1, QStringLiteral("Scenario: ") + scenario->name(), format_Bold());
    // Group and sheet name are appended here, the row numbers further down. Each list must get
    // exactly one entry per call; a return in between would shift the index for later groups.
    s_StorageGroupSummary_Groups.append(group);
    s_StorageGroupSummary_SheetNames.append(sheet->sheetName());

    // A header block over columns first..last, merged only when it spans more than one cell.
    const auto block = [&](int row, int first, int lastRow, int last, const QString &formulaOrText,
                           bool formula) {
        // Headings passed through formatText are formulas and need writeFormula; plain text goes
        // through writeString.
        if (formula)
            sheet->writeFormula(row, first, formulaOrText, header);
        else
            sheet->writeString(row, first, formulaOrText, header);
        if (lastRow > row || last > first)
            sheet->mergeCells(row, first, lastRow, last, header);
    };
    // The names are linked from the lower heading row of the peak flow details, which holds event
    // e in the same column 4 + e. Only that sheet's name has to be known at this point; its cells
    // may be filled later.
    const auto eventNames = [&](int row) {
        for (int e = 0; e < events; ++e)
            sheet->writeFormula(row, 4 + e, QLatin1Char('=') + CELL(9, 4 + e, s_SheetName_PeakFlowDetails),
                                header);
    };

    // Associated control devices.
    sheet->writeString(10, 1, QStringLiteral("Associated Control Devices"), format_Bold());
    block(11, 1, 11, 3, QStringLiteral("Name"), false);
    block(11, 4, 11, 6, QStringLiteral("Location"), false);
    // j counts from 1, so that 11 + j is the row directly below the heading for the first device;
    // the list is read at j - 1.
    for (int j = 1; j <= n; ++j) {
        const Data_Component_ControlDevice *device = outflows.at(j - 1);
        sheet->writeString(11 + j, 1, device->name(), box);
        sheet->mergeCells(11 + j, 1, 11 + j, 3, box);
        sheet->writeString(11 + j, 4, getControlLocationLabel(scenario, device), box);
        sheet->mergeCells(11 + j, 4, 11 + j, 6, box);
    }
    const int lastDeviceRow = 11 + n;

    // Contributing unmitigated catchments.
    sheet->writeString(lastDeviceRow + 2, 1, QStringLiteral("Contributing Unmitigated Catchments"),
                       format_Bold());
    const int h = lastDeviceRow + 3;
    block(h, 1, h + 1, 1, QStringLiteral("Name"), false);
    block(h, 2, h + 1, 2, summaryUnitText("Area", UnitRoles::LandArea), false);
    block(h, 3, h + 1, 3, QStringLiteral("R"), false);
    // With no storm event the header stands alone in D.
    block(h, 4, h, events + 3,
          Export_Excel::formatText(summaryUnitText("Unmitigated Peak Flows", UnitRoles::Flow)), true);
    // A heading confined to one cell needs the width that merged event columns would otherwise
    // give it.
    if (events <= 1)
        sheet->setColumnWidth(4, 4, 28.0);
    eventNames(h + 1);
    int row = h + 2;
    const QList<Data_Component_Catchment *> catchments = group->listComponents_Catchments();
    for (const Data_Component_Catchment *catchment : catchments) {
        const qsizetype entry = s_Catchments_Catchments.indexOf(catchment);
        // A catchment without a recorded sheet takes no row, so the lines stay contiguous for the
        // sums below.
        if (entry < 0)
            continue;
        const QString &source = s_Catchments_SheetNames.at(entry);
        const int nameRow = s_Catchments_NameRows.at(entry);
        const int totalRow = s_Catchments_TotalRows.at(entry);
        sheet->writeFormula(row, 1, QLatin1Char('=') + CELL(nameRow, 1, source), box);
        sheet->writeFormula(row, 2, QLatin1Char('=') + CELL(totalRow, 2, source), boxArea);
        sheet->writeFormula(row, 3, QLatin1Char('=') + CELL(totalRow, 3, source), boxCoefficient);
        // On the catchment's sheet the flow of event e is in column 9 at nameRow + 3 + e. The peak
        // flow details rely on the same offsets, so both must change together.
        for (int e = 0; e < events; ++e)
            sheet->writeFormula(row, 4 + e, QLatin1Char('=') + CELL(nameRow + 3 + e, 9, source), boxFlow);
        ++row;
    }
    const int t = row;
    const int f = h + 2;
    sheet->writeString(t, 1, QStringLiteral("Total"), header);
    // No line was written, so t is still the first data row. A sum up to t - 1 would then take in
    // the total cell itself, hence the fixed zeros.
    if (t == f) {
        sheet->writeNumeric(t, 2, 0.0, areaTotal);
        sheet->writeNumeric(t, 3, 0.0, headerCoefficient);
        for (int e = 0; e < events; ++e)
            sheet->writeNumeric(t, 4 + e, 0.0, flowTotal);
    } else {
        // l is the last catchment line. R in the total is weighted by area: areas 1 and 3 with R
        // of 0.9 and 0.5 give (0.9 + 1.5) / 4 = 0.6.
        const int l = t - 1;
        const QString totalArea = CELL(t, 2);
        sheet->writeFormula(t, 2, QLatin1Char('=') + Export_Excel::SUM_RANGE(CELL(f, 2), CELL(l, 2)),
                            areaTotal);
        // Catchments without area leave nothing to weight by: 0 rather than #DIV/0!.
        sheet->writeFormula(t, 3,
                            QStringLiteral("=IF(") + totalArea + QStringLiteral("=0,0,") +
                                Export_Excel::SUMPRODUCT(CELL(f, 2), CELL(l, 2), CELL(f, 3), CELL(l, 3)) +
                                QLatin1Char('/') + totalArea + QLatin1Char(')'),
                            headerCoefficient);
        for (int e = 0; e < events; ++e)
            sheet->writeFormula(t, 4 + e,
                                QLatin1Char('=') + Export_Excel::SUM_RANGE(CELL(f, 4 + e), CELL(l, 4 + e)),
                                flowTotal);
    }
    // Recorded for the peak flow details, which take this row's area and R into the scenario's
    // Controlled Discharge line.
    s_StorageGroupSummary_CatchmentTotalRows.append(t);

    // Contributing constant flows: the group's flow inputs, then what upstream groups discharge in.
    sheet->writeString(t + 2, 1, QStringLiteral("Contributing Constant Flows"), format_Bold());
    block(t + 3, 1, t + 4, 3, QStringLiteral("Name"), false);
    block(t + 3, 4, t + 3, events + 3,
          Export_Excel::formatText(summaryUnitText("Constant Flows", UnitRoles::Flow)), true);
    eventNames(t + 4);
    row = t + 5;
    const QList<Data_Component_FlowInput *> inputs = group->listComponents_ConstantFlowInputs();
    for (const Data_Component_FlowInput *input : inputs) {
        sheet->writeString(row, 1, input->name(), box);
        sheet->mergeCells(row, 1, row, 3, box);
        // Unlike the catchments, flow inputs are written as values: converted to user units once,
        // then repeated for each event because the flow is constant.
        const double flow = UnitsManager::convertUnitsFromInternalToUser(input->flow(), UnitRoles::Flow);
        for (int e = 0; e < events; ++e)
            sheet->writeNumeric(row, 4 + e, flow, boxFlow);
        ++row;
    }
    const QList<Data_Component_ControlDevice *> inflows = group->listComponents_InflowControls();
    for (const Data_Component_ControlDevice *device : inflows) {
        sheet->writeString(row, 1, QStringLiteral("Discharge from ") + device->name(), box);
        sheet->mergeCells(row, 1, row, 3, box);
        // The link can be made only if the upstream device already has its entry, so that device
        // must be recorded before this Setup runs. The labelled row is kept either way, and cells
        // without a link add nothing to the sum.
        const qsizetype entry = s_ControlDevices_Devices.indexOf(device);
        if (entry >= 0)
            for (int e = 0; e < events; ++e)
                sheet->writeFormula(row, 4 + e,
                                    QLatin1Char('=') + CELL(s_ControlDevices_FirstEventRows.at(entry) + e, 7,
                                                            s_ControlDevices_SheetNames.at(entry)),
                                    boxFlow);
        ++row;
    }
    const int k = row;
    sheet->writeString(k, 1, QStringLiteral("Total"), header);
    sheet->mergeCells(k, 1, k, 3, header);
    for (int e = 0; e < events; ++e) {
        // k still at t + 5 means that neither inputs nor inflows were listed; the range would then
        // run backwards over this very cell.
        if (k == t + 5)
            sheet->writeNumeric(k, 4 + e, 0.0, flowTotal);
        else
            sheet->writeFormula(
                k, 4 + e, QLatin1Char('=') + Export_Excel::SUM_RANGE(CELL(t + 5, 4 + e), CELL(k - 1, 4 + e)),
                flowTotal);
    }
    s_StorageGroupSummary_ConstantFlowTotalRows.append(k);

    // Storage-discharge summary.
    sheet->writeString(k + 2, 1, QStringLiteral("Storage-Discharge Summary"), format_Bold());
    // Columns 1 to 4 hold event, depth, HWL and inflow, 5 to 4 + n the devices and 5 + n their
    // total; overflow, mitigated outflow, storage required and storage provided follow up to 9 +
    // n. For n = 2 the total is in column 7 and storage provided in 11.
    const int s = k + 3;
    block(s, 1, s + 1, 1, QStringLiteral("Event"), false);
    block(s, 2, s + 1, 2, summaryUnitText("Depth", UnitRoles::Elevation), false);
    block(s, 3, s + 1, 3, summaryUnitText("HWL", UnitRoles::Elevation), false);
    block(s, 4, s + 1, 4, Export_Excel::formatText(summaryUnitText("Unmitigated Inflow", UnitRoles::Flow)),
          true);
    block(s, 5, s, 5 + n, Export_Excel::formatText(summaryUnitText("Controlled Discharge", UnitRoles::Flow)),
          true);
    // Device j stands in column 4 + j. Update writes the discharges in the same list order but
    // counts from 0, so it uses 5 + j.
    for (int j = 1; j <= n; ++j)
        sheet->writeString(s + 1, 4 + j, outflows.at(j - 1)->name(), header);
    sheet->writeString(s + 1, 5 + n, QStringLiteral("Total"), header);
    block(s, 6 + n, s + 1, 6 + n, Export_Excel::formatText(summaryUnitText("Overflow", UnitRoles::Flow)),
          true);
    block(s, 7 + n, s + 1, 7 + n,
          Export_Excel::formatText(summaryUnitText("Mitigated Outflow", UnitRoles::Flow)), true);
    block(s, 8 + n, s + 1, 8 + n,
          Export_Excel::formatText(summaryUnitText("Storage Required", UnitRoles::Volume)), true);
    block(s, 9 + n, s + 1, 9 + n,
          Export_Excel::formatText(summaryUnitText("Storage Provided", UnitRoles::Volume)), true);
    const int firstEventRow = s + 2;
    // Update and the peak flow details reach the event rows from this number, so the rows must
    // stay contiguous and in event order.
    s_StorageGroupSummary_FirstEventRows.append(firstEventRow);
    const QList<double> hwl = group->listResults_HWL();
    for (int e = 0; e < events; ++e) {
        const int r = firstEventRow + e;
        sheet->writeFormula(
            r, 1,
            QLatin1Char('=') + CELL(s_IDFData_FirstRecordRow + e, s_IDFData_Column_Name, s_SheetName_IDFData),
            box);
        // An event past the end of the result list gets level 0 instead of an index out of range.
        const double level = e < hwl.size() ? hwl.at(e) : 0.0;
        // The level is converted first and rounded in the user's unit; the depth formula written
        // by Update subtracts from this rounded cell.
        sheet->writeNumeric(
            r, 3,
            Round::floatNearest(UnitsManager::convertUnitsFromInternalToUser(level, UnitRoles::Elevation), 2),
            boxElevation);
        // Inflow adds the two totals above, catchments at row t and constant flows at row k.
        // Events run across in those tables and down in this one, so column 4 + e feeds row r.
        sheet->writeFormula(r, 4, QLatin1Char('=') + CELL(t, 4 + e) + QLatin1Char('+') + CELL(k, 4 + e),
                            boxFlow);
        // Without outflow controls nothing is discharged: a range from E back to D would refer to
        // the cell itself.
        if (n == 0)
            sheet->writeNumeric(r, 5, 0.0, boxFlow);
        else
            sheet->writeFormula(
                r, 5 + n, QLatin1Char('=') + Export_Excel::SUM_RANGE(CELL(r, 5), CELL(r, 4 + n)), boxFlow);
        // Storage that equals what is required is adequate, as the program counts it: no overflow
        // (also where the program takes both as 0).
        sheet->writeFormula(r, 6 + n,
                            QStringLiteral("=IF(") + CELL(r, 9 + n) + QStringLiteral(">=") + CELL(r, 8 + n) +
                                QStringLiteral(",0,") + CELL(r, 4) + QLatin1Char('-') + CELL(r, 5 + n) +
                                QLatin1Char(')'),
                            boxFlow);
        // When storage falls short, overflow is the inflow beyond the discharge, so this sum
        // returns to the full inflow: inflow 12 and discharge 5 with 80 provided of 100 required
        // give an overflow of 7 and an outflow of 12. With enough storage the outflow is the
        // discharge alone, 5.
        sheet->writeFormula(r, 7 + n, QLatin1Char('=') + CELL(r, 5 + n) + QLatin1Char('+') + CELL(r, 6 + n),
                            boxFlow);
    }
}

// Runs after the control device, storage required and storage provided sheets are recorded, and
// goes over all summary sheets set up so far. Until then the device and storage columns are blank
// and the overflow formulas have nothing to compare.
void Export_Excel_RationalStorageDesignSheets::storageGroupSummarySheet_Update()
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    Export_Format update = format_Box();
    Export_Format updateFlow = update;
    updateFlow.setNumberFormat(Export_Excel::numberFormat(UnitRoles::Flow));
    Export_Format updateElevation = update;
    updateElevation.setNumberFormat(Export_Excel::numberFormat(UnitRoles::Elevation));
    Export_Format updateVolume = update;
    updateVolume.setNumberFormat(Export_Excel::numberFormat(UnitRoles::Volume));
    const int events = numberOfStormEvents();
    for (qsizetype index = 0; index < s_StorageGroupSummary_SheetNames.size(); ++index) {
        // currentWorksheet() is meant to give the sheet just selected, so the selection has to
        // come first. The last summary sheet stays selected after the loop.
        s_Document->selectSheet(s_StorageGroupSummary_SheetNames.at(index));
        Export_Worksheet *sheet = s_Document->currentWorksheet();
        const Result_StorageGroup *group = s_StorageGroupSummary_Groups.at(index);
        const int firstEventRow = s_StorageGroupSummary_FirstEventRows.at(index);
        const QList<Data_Component_ControlDevice *> outflows = group->listComponents_OutflowControls();
        // n has to equal the count that Setup saw, since the columns from the devices onward are
        // placed by it.
        const int n = int(outflows.size());

        QStringList controlElevations;
        for (int j = 0; j < n; ++j) {
            const Data_Component_ControlDevice *device = outflows.at(j);
            const qsizetype entry = s_ControlDevices_Devices.indexOf(device);
            // Skips the device but not its column: j still advances, so later devices stay under
            // their own headings.
            if (entry < 0)
                continue;
            const QString &source = s_ControlDevices_SheetNames.at(entry);
            const int deviceRow = s_ControlDevices_FirstEventRows.at(entry);
            const Data_RatingCurve *curve = device->ratingCurve();
            // A rating curve given in absolute elevation has its level read from a different cell
            // of the device's sheet than other devices. A null curve falls into the second case.
            // Both offsets are tied to the layout of that sheet.
            const bool absoluteCurve = device->controlType() == ControlTypeCodes::RatingCurve && curve &&
                                       curve->relativeTo() == RatingCurveRelativeToCodes::AbsoluteElevation;
            controlElevations.append(absoluteCurve ? CELL(deviceRow + 4, true, 1, true, source)
                                                   : CELL(deviceRow + 1, true, 2, true, source));
            for (int e = 0; e < events; ++e)
                sheet->writeFormula(firstEventRow + e, 5 + j,
                                    QLatin1Char('=') + CELL(deviceRow + e, 7, source), updateFlow);
        }
        // The storage lists are kept per group under the same index as the summary lists. value()
        // gives an empty list where nothing was recorded, and the size checks below then leave out
        // the link.
        const QList<QString> requiredSheets = s_StorageRequired_SheetNames.value(index);
        const QList<int> requiredRows = s_StorageRequired_ResultRows.value(index);
        const QList<QString> providedSheets = s_StorageProvided_SheetNames.value(index);
        const QList<int> providedRows = s_StorageProvided_ResultRows.value(index);
        for (int e = 0; e < events; ++e) {
            // Depth is the HWL minus the lowest control elevation: an HWL of 101.5 over controls
            // at 99.8 and 100.4 gives 1.7.
            const int r = firstEventRow + e;
            // No control elevation, no depth: MIN() of nothing is no number.
            if (controlElevations.isEmpty())
                sheet->writeString(r, 2, QStringLiteral("-"), updateElevation);
            else
                sheet->writeFormula(r, 2,
                                    QLatin1Char('=') + CELL(r, 3) + QLatin1Char('-') +
                                        Export_Excel::FUNCTION_LIST(QStringLiteral("MIN"), controlElevations),
                                    updateElevation);
            // Without a recorded result the cell stays blank, which the overflow comparison reads
            // as 0.
            if (e < requiredSheets.size() && e < requiredRows.size())
                sheet->writeFormula(r, 8 + n,
                                    QLatin1Char('=') + CELL(requiredRows.at(e),
                                                            s_StorageRequired_ResultColumn,
                                                            requiredSheets.at(e)),
                                    updateVolume);
            // The result column of the storage provided sheet is the literal 8 here, while storage
            // required uses a shared column value; a change to the provided sheet's columns has to
            // be repeated at this spot.
            if (e < providedSheets.size() && e < providedRows.size())
                sheet->writeFormula(r, 9 + n,
                                    QLatin1Char('=') + CELL(providedRows.at(e), 8, providedSheets.at(e)),
                                    updateVolume);
        }
    }
}
