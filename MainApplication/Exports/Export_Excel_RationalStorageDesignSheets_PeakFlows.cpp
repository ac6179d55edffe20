#include "CallTraceGuard.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Worksheet.h"
#include "UnitsManager.h"

void Export_Excel_RationalStorageDesignSheets::writePeakFlowSummarySheet_Setup(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    writeSheetHead(sheet);
    // The summary keeps the number reset() set: table 1.
    sheet->writeString(6, 1, assignNameToSheet(sheet, QStringLiteral("Peak Flow Summary"), false, false),
                       format_Title());
    s_SheetName_PeakFlowSummary = sheet->sheetName();
}

void Export_Excel_RationalStorageDesignSheets::writePeakFlowDetailsSheet_Setup(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    writeSheetHead(sheet);
    sheet->writeString(6, 1, assignNameToSheet(sheet, QStringLiteral("Peak Flow Details"), true, false),
                       format_Title());
    s_SheetName_PeakFlowDetails = sheet->sheetName();
}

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
    for (int column = 1; column <= 3; ++column)
        sheet->mergeCells(8, column, 9, column, head);
    sheet->writeFormula(8, 4,
                        Export_Excel::formatText(QStringLiteral("Peak Flows (") +
                                                 UnitsManager::unitString(UnitRoles::Flow) +
                                                 QLatin1Char(')')),
                        head);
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
        sheet->writeFormula(row, 1, link(title, 1), name);
        sheet->writeFormula(row, 2, link(total, 2), area);
        sheet->writeFormula(row, 3, link(total, 3), coefficient);
        for (int e = 0; e < events; ++e)
            sheet->writeFormula(row, 4 + e, link(total, 4 + e), flow);
    }
}
