/*
 * Builds the peak flow summary and peak flow details sheets in two passes. Setup gives each sheet
 * its head and name, so that other sheets can already refer to it; Update fills the tables once
 * the catchment, constant flow, control device and storage group sheets have their names and rows
 * in the shared s_ lists. The details hold a title, lines and a total per scenario, plus a second
 * such block where mitigated flows exist, and the summary links to those title and total rows. The
 * details Update therefore has to run before the summary Update.
 */
#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Worksheet.h"
#include "ProgramManager.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManager.h"
#include "UnitsManager.h"

#include <QSet>

void Export_Excel_RationalStorageDesignSheets::writePeakFlowSummarySheet_Setup(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    writeSheetHead(sheet);
    // The summary keeps the number reset() set: table 1.
    sheet->writeString(6, 1, assignNameToSheet(sheet, QStringLiteral("Peak Flow Summary"), false, false),
                       format_Title());
    s_SheetName_PeakFlowSummary = sheet->sheetName();
}

// Must run before the storage group summaries are set up: they put s_SheetName_PeakFlowDetails
// into their event heading links while this sheet still has no table.
void Export_Excel_RationalStorageDesignSheets::writePeakFlowDetailsSheet_Setup(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    writeSheetHead(sheet);
    sheet->writeString(6, 1, assignNameToSheet(sheet, QStringLiteral("Peak Flow Details"), true, false),
                       format_Title());
    s_SheetName_PeakFlowDetails = sheet->sheetName();
}

// Shared by both sheets, so event e lies in column 4 + e of each and a link from summary to
// details keeps its column. With 3 events the flows take columns 4 to 6. The storage group
// summaries read the event names from row 9 of the details, so that row and these columns are
// fixed for them too.
void Export_Excel_RationalStorageDesignSheets::writePeakFlowTableHead(Export_Worksheet *sheet,
                                                                      const QString &firstHeading)
{
    CALL_TRACE_GUARD();
    const int events = numberOfStormEvents();
    const int lastColumn = events + 3;
    sheet->setColumnWidth(1, 1, 25.0);
    sheet->setColumnWidth(2, lastColumn, 11.0);
    const Export_Format head = format_Head();
    sheet->writeString(8, 1, firstHeading);
    sheet->writeString(
        8, 2, QStringLiteral("Area (") + UnitsManager::unitString(UnitRoles::LandArea) + QLatin1Char(')'));
    sheet->writeString(8, 3, QStringLiteral("R"));
    // The three headings are written without a format; the merge over rows 8 and 9 brings the head
    // format.
    for (int column = 1; column <= 3; ++column)
        sheet->mergeCells(8, column, 9, column, head);
    sheet->writeFormula(8, 4,
                        Export_Excel::formatText(QStringLiteral("Peak Flows (") +
                                                 UnitsManager::unitString(UnitRoles::Flow) +
                                                 QLatin1Char(')')),
                        head);
    // One event or none leaves a single cell, which needs no merge but must be wide enough for the
    // whole heading.
    if (events >= 2)
        sheet->mergeCells(8, 4, 8, lastColumn, head);
    else
        sheet->setColumnWidth(4, 4, 22.0);
    for (int e = 0; e < events; ++e)
        sheet->writeFormula(9, 4 + e,
                            QLatin1Char('=') + Export_Excel::CELL(s_IDFData_FirstRecordRow + e,
                                                                  s_IDFData_Column_Name, s_SheetName_IDFData),
                            head);
}

// Writes one row per pair of title and total rows that the details recorded, from row 10 on. Run
// before the details Update, it would find no pairs and write nothing below the head.
void Export_Excel_RationalStorageDesignSheets::writePeakFlowSummarySheet_Update(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    writePeakFlowTableHead(sheet, QStringLiteral("Scenario"));
    const int events = numberOfStormEvents();
    const QString &details = s_SheetName_PeakFlowDetails;
    Export_Format name;
    name.setHorizontalAlignment(Export_Format::AlignLeft);
    name.setBorderStyle(Export_Format::BorderThin);
    const Export_Format area = format_Box(Export_Excel::numberFormat(UnitRoles::LandArea));
    const Export_Format coefficient = format_Box(QStringLiteral("0.00"));
    const Export_Format flow = format_Box(Export_Excel::numberFormat(UnitRoles::Flow));
    const auto link = [&](int row, int column) {
        return QLatin1Char('=') + Export_Excel::CELL(row, column, details);
    };
    for (qsizetype k = 0; k < s_PeakFlowDetails_TitleRows.size() && k < s_PeakFlowDetails_TotalRows.size();
         ++k) {
        const int row = 10 + int(k);
        const int title = s_PeakFlowDetails_TitleRows.at(k);
        const int total = s_PeakFlowDetails_TotalRows.at(k);
        // The name comes from the title row and the figures from the total row of the same block.
        // For a first scenario with two catchments and no flow inputs the title is at row 10 and
        // the total at row 13, so summary row 10 links to A10 and to B13, C13 and D13 onward.
        sheet->writeFormula(row, 1, link(title, 1), name);
        sheet->writeFormula(row, 2, link(total, 2), area);
        sheet->writeFormula(row, 3, link(total, 3), coefficient);
        for (int e = 0; e < events; ++e)
            sheet->writeFormula(row, 4 + e, link(total, 4 + e), flow);
    }
}

// Finds catchments, flow inputs, storage groups and devices by their position in the shared lists
// and writes links rather than values, so a change on a source sheet carries through to the
// totals. What it looks up has to be recorded before; a catchment or input with no entry is left
// out and leaves no blank row.
void Export_Excel_RationalStorageDesignSheets::writePeakFlowDetailsSheet_Update(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    writePeakFlowTableHead(sheet, QStringLiteral("Catchment"));
    const int events = numberOfStormEvents();
    const int lastColumn = events + 3;
    const Export_Format cell = format_Box();
    Export_Format blockTitle = format_Bold();
    blockTitle.setHorizontalAlignment(Export_Format::AlignLeft);
    blockTitle.setVerticalAlignment(Export_Format::AlignVCenter);
    blockTitle.setBorderStyle(Export_Format::BorderThin);
    const Export_Format area = format_Box(Export_Excel::numberFormat(UnitRoles::LandArea));
    const Export_Format coefficient = format_Box(QStringLiteral("0.00"));
    const Export_Format flow = format_Box(Export_Excel::numberFormat(UnitRoles::Flow));
    const Export_Format areaTotal = format_Box(Export_Excel::numberFormat(UnitRoles::LandArea), true);
    Export_Format coefficientTotal = format_Head();
    coefficientTotal.setNumberFormat(QStringLiteral("0.00"));
    const Export_Format flowTotal = format_Box(Export_Excel::numberFormat(UnitRoles::Flow), true);

    const auto title = [&](int row, const QString &text) {
        sheet->writeString(row, 1, text, blockTitle);
        if (lastColumn > 1)
            sheet->mergeCells(row, 1, row, lastColumn, blockTitle);
        // Each title below is followed by one total before the next title. The summary pairs the
        // two lists by index and depends on that.
        s_PeakFlowDetails_TitleRows.append(row);
    };
    // Returns whether a line was written, so that the caller moves to the next row only then. The
    // offsets follow the catchment's block on its own sheet: area and R in the total row, the flow
    // of event e in column 9 at nameRow + 3 + e.
    const auto catchmentLine = [&](int row, const Data_Component_Catchment *catchment) {
        const qsizetype entry = s_Catchments_Catchments.indexOf(catchment);
        if (entry < 0)
            return false;
        const QString &source = s_Catchments_SheetNames.at(entry);
        const int nameRow = s_Catchments_NameRows.at(entry);
        const int totalRow = s_Catchments_TotalRows.at(entry);
        sheet->writeFormula(row, 1, QLatin1Char('=') + CELL(nameRow, 1, source), cell);
        sheet->writeFormula(row, 2, QLatin1Char('=') + CELL(totalRow, 2, source), area);
        sheet->writeFormula(row, 3, QLatin1Char('=') + CELL(totalRow, 3, source), coefficient);
        for (int e = 0; e < events; ++e)
            sheet->writeFormula(row, 4 + e, QLatin1Char('=') + CELL(nameRow + 3 + e, 9, source), flow);
        return true;
    };
    // A constant flow is the same for each event, so column 5 of its source row is repeated under
    // all of them. The line has no area or R: it adds to the flow totals but leaves the weighted
    // coefficient alone.
    const auto inputLine = [&](int row, const Data_Component_FlowInput *input) {
        const qsizetype entry = s_ConstantFlows_FlowInputs.indexOf(input);
        if (entry < 0)
            return false;
        const QString &source = s_ConstantFlows_SheetNames.at(entry);
        const int inputRow = s_ConstantFlows_Rows.at(entry);
        sheet->writeFormula(row, 1, QLatin1Char('=') + CELL(inputRow, 1, source), cell);
        sheet->writeString(row, 2, QString(), cell);
        sheet->writeString(row, 3, QString(), cell);
        for (int e = 0; e < events; ++e)
            sheet->writeFormula(row, 4 + e, QLatin1Char('=') + CELL(inputRow, 5, source), flow);
        return true;
    };
    // Areas that add up to nothing weight nothing: 0 rather than #DIV/0!.
    const auto weighted = [](const QString &sum, const QString &totalArea) {
        return QStringLiteral("=IF(") + totalArea + QStringLiteral("=0,0,") + sum + QLatin1Char('/') +
               totalArea + QLatin1Char(')');
    };
    const auto total = [&](int row, int first) {
        const int last = row - 1;
        sheet->writeString(row, 1, QStringLiteral("Total"), format_Head());
        // With no lines first equals row, and a range from first to row - 1 would run backwards
        // over the total cell itself, a circular reference. Plain zeros stand there instead.
        if (last < first) {
            sheet->writeNumeric(row, 2, 0.0, areaTotal);
            sheet->writeNumeric(row, 3, 0.0, coefficientTotal);
            for (int e = 0; e < events; ++e)
                sheet->writeNumeric(row, 4 + e, 0.0, flowTotal);
        } else {
            sheet->writeFormula(
                row, 2, QLatin1Char('=') + Export_Excel::SUM_RANGE(CELL(first, 2), CELL(last, 2)), areaTotal);
            // R is weighted by area: lines with areas 2 and 3 and R of 0.5 and 0.8 give (1.0 +
            // 2.4) / 5 = 0.68. The divisor is the area total just written in this row.
            sheet->writeFormula(row, 3,
                                weighted(Export_Excel::SUMPRODUCT(CELL(first, 2), CELL(last, 2),
                                                                  CELL(first, 3), CELL(last, 3)),
                                         CELL(row, 2)),
                                coefficientTotal);
            for (int e = 0; e < events; ++e)
                sheet->writeFormula(row, 4 + e,
                                    QLatin1Char('=') +
                                        Export_Excel::SUM_RANGE(CELL(first, 4 + e), CELL(last, 4 + e)),
                                    flowTotal);
        }
        s_PeakFlowDetails_TotalRows.append(row);
    };

    // r is the last row in use. Row 9 is the lower heading row, so the first title lands on row
    // 10.
    int r = 9;
    const QList<Data_Scenario *> scenarios =
        ProgramManager::activeProject()->scenarioManager()->listScenarios();
    for (const Data_Scenario *scenario : scenarios) {
        const Result_ScenarioRationalStorageAndPeakFlows *result =
            ResultsManager::getResult_RationalStorageAndPeakFlows(scenario);
        // A scenario without a result counts as unmitigated. The suffix is added only where a
        // second block follows, to tell the two blocks of one scenario apart.
        const bool mitigated = result && result->hasMitigatedFlows();
        const int n = r + 1;
        title(n, mitigated ? scenario->name() + QStringLiteral(" (Unmitigated)") : scenario->name());
        int row = n + 1;
        const QList<Data_Component_Catchment *> catchments = scenario->listCatchments();
        for (const Data_Component_Catchment *catchment : catchments)
            row += catchmentLine(row, catchment) ? 1 : 0;
        const QList<Data_Component_FlowInput *> inputs = scenario->listFlowInputs();
        for (const Data_Component_FlowInput *input : inputs)
            row += inputLine(row, input) ? 1 : 0;
        total(row, n + 1);
        r = row;
        // The note takes the row below the total, and ++r marks that row as used so that the next
        // title cannot overwrite it.
        if (!result) {
            sheet->writeString(
                ++r, 1,
                QStringLiteral("No results are stored for this scenario: it shows no storage or "
                               "mitigated flows."),
                format_Bold());
            continue;
        }
        if (!mitigated)
            continue;

        // The mitigated block replaces the controlled catchments and inputs by a single Controlled
        // Discharge line at row d and lists the others one by one below it.
        title(r + 1, scenario->name() + QStringLiteral(" (Mitigated)"));
        const int d = r + 2;
        const QList<Result_StorageGroup *> groups = result->listStorageGroups();
        QStringList areas;
        QStringList products;
        QList<QStringList> overflows(events);
        QSet<const Data_Component_Catchment *> controlledCatchments;
        QSet<const Data_Component_FlowInput *> controlledInputs;
        for (const Result_StorageGroup *group : groups) {
            // Controlled components are collected before the sheet lookup, so they stay off the
            // uncontrolled lines below whether or not the group has an entry.
            for (const Data_Component_Catchment *catchment : group->listComponents_Catchments())
                controlledCatchments.insert(catchment);
            for (const Data_Component_FlowInput *input : group->listComponents_ConstantFlowInputs())
                controlledInputs.insert(input);
            const qsizetype entry = s_StorageGroupSummary_Groups.indexOf(group);
            if (entry < 0)
                continue;
            const QString &source = s_StorageGroupSummary_SheetNames.at(entry);
            const int catchmentTotal = s_StorageGroupSummary_CatchmentTotalRows.at(entry);
            const int firstEvent = s_StorageGroupSummary_FirstEventRows.at(entry);
            // The overflow column on a group's sheet moves with its number m of outflow controls:
            // with 2 of them, columns 5 and 6 hold the devices, 7 their total and 8 the overflow,
            // which is 6 + m.
            const int m = int(group->listComponents_OutflowControls().size());
            areas.append(CELL(catchmentTotal, 2, source));
            // Area times R for each group, so that the sum of these terms divided by the summed
            // area is again an area-weighted R.
            products.append(CELL(catchmentTotal, 2, source) + QLatin1Char('*') +
                            CELL(catchmentTotal, 3, source));
            for (int e = 0; e < events; ++e)
                overflows[e].append(CELL(firstEvent + e, 6 + m, source));
        }
        QList<QStringList> discharges(events);
        const QList<Data_Component_ControlDevice *> outlets = result->listUltimateOutletControls();
        // Discharge is summed over the result's ultimate outlets, not over each group's outflow
        // controls. The device's sheet holds it for event e in column 7, e rows below its first
        // event row.
        for (const Data_Component_ControlDevice *device : outlets) {
            const qsizetype entry = s_ControlDevices_Devices.indexOf(device);
            if (entry < 0)
                continue;
            for (int e = 0; e < events; ++e)
                discharges[e].append(CELL(s_ControlDevices_FirstEventRows.at(entry) + e, 7,
                                          s_ControlDevices_SheetNames.at(entry)));
        }
        // An empty list gives the term 0, which keeps the formula complete: with no outlets and no
        // overflows the cell reads =0+0.
        const auto sumOf = [](const QStringList &cells) {
            return cells.isEmpty() ? QStringLiteral("0") : Export_Excel::SUM_LIST(cells);
        };
        sheet->writeString(d, 1, QStringLiteral("Controlled Discharge"), cell);
        sheet->writeFormula(d, 2, QLatin1Char('=') + sumOf(areas), area);
        sheet->writeFormula(d, 3, weighted(sumOf(products), CELL(d, 2)), coefficient);
        for (int e = 0; e < events; ++e)
            sheet->writeFormula(
                d, 4 + e,
                QLatin1Char('=') + sumOf(discharges.at(e)) + QLatin1Char('+') + sumOf(overflows.at(e)), flow);
        row = d + 1;
        for (const Data_Component_Catchment *catchment : catchments)
            if (!controlledCatchments.contains(catchment))
                row += catchmentLine(row, catchment) ? 1 : 0;
        for (const Data_Component_FlowInput *input : inputs)
            if (!controlledInputs.contains(input))
                row += inputLine(row, input) ? 1 : 0;
        // The sum starts at d, not d + 1, because the Controlled Discharge line belongs to the
        // mitigated total.
        total(row, d);
        r = row;
    }
}
