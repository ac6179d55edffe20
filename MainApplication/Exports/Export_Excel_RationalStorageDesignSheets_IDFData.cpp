/*
 * Writes the IDF data sheet, one table row for each entry of the project's IDF record list, and
 * publishes where that table stands. The sheet name, the first record row and the column constants
 * are shared state: the peak flow and storage group summary sheets build their event name links
 * from them, so this sheet has to be named before those links are written. Storm event e sits at
 * row 9 + e here, and that index ties the sheets together.
 */
#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "ProgramManager.h"

void Export_Excel_RationalStorageDesignSheets::writeIDFDataSheet()
{
    CALL_TRACE_GUARD();
    Export_Worksheet *sheet = s_Document->addSheet(QStringLiteral("TEMP NAME"));
    writeSheetHead(sheet);
    // The sheet is created under a temporary name and gets its real one from assignNameToSheet, so
    // sheetName() may be stored for the other sheets only after this call.
    sheet->writeString(6, 1, assignNameToSheet(sheet, QStringLiteral("IDF Data"), true, false),
                       format_Title());
    s_SheetName_IDFData = sheet->sheetName();

    Export_Format head = format_Box(QString(), true);
    const struct
    {
        int column;
        const char *text;
    } headings[] = {
        {s_IDFData_Column_Name, "Event"},
        {s_IDFData_Column_A, "A"},
        {s_IDFData_Column_B, "B"},
        {s_IDFData_Column_C, "C"},
        {s_IDFData_Column_Equation, "Equation"},
        {s_IDFData_Column_TimeUnit, "Unit for t"},
        {s_IDFData_Column_RModifier, "R Modifier"},
    };
    for (const auto &heading : headings)
        sheet->writeString(8, heading.column, QString::fromLatin1(heading.text), head);

    s_IDFData_FirstRecordRow = 9;
    const Export_Format cell = format_Box();
    const QList<Data_Storm_IDFRecord *> records =
        ProgramManager::activeProject()->stormManager()->listRecords_IDF();
    int row = s_IDFData_FirstRecordRow;
    for (const Data_Storm_IDFRecord *record : records) {
        // A null entry still takes a row. Skipping it would move later events up and break the
        // links made by index: with a null second record, the third event must stay at row 11.
        if (!record) {
            // The other sheets take the event's name from here and count no rain for it.
            sheet->writeString(row, s_IDFData_Column_Name, eventName(row - s_IDFData_FirstRecordRow), cell);
            // The loop runs from the constant for A to the one for R Modifier, so these columns
            // must stay contiguous; the note goes one column past them.
            for (int column = s_IDFData_Column_A; column <= s_IDFData_Column_RModifier; ++column)
                sheet->writeString(row, column, QStringLiteral("-"), cell);
            sheet->writeString(row, s_IDFData_Column_RModifier + 1,
                               QStringLiteral("This event has no rainfall record: no rain falls in it."),
                               format_Bold());
            ++row;
            continue;
        }
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        record->getParameters_ConvertInternalToUser(a, b, c);
        // B enters only the A/(t+B)^C form; in the other form its cell gets a dash, not a number
        // that the equation ignores.
        const bool withB = record->idfEquation() == Data_Storm_IDFRecord::Equation_AOverTPlusBPowC;
        sheet->writeString(row, s_IDFData_Column_Name, record->name(), cell);
        sheet->writeNumeric(row, s_IDFData_Column_A, a, cell);
        if (withB)
            sheet->writeNumeric(row, s_IDFData_Column_B, b, cell);
        else
            sheet->writeString(row, s_IDFData_Column_B, QStringLiteral("-"), cell);
        sheet->writeNumeric(row, s_IDFData_Column_C, c, cell);
        sheet->writeString(row, s_IDFData_Column_Equation,
                           withB ? QStringLiteral("I = A/(t+B)^C") : QStringLiteral("I = A/t^C"), cell);
        sheet->writeString(row, s_IDFData_Column_TimeUnit,
                           record->idfEquationTimeUnit() == Data_Storm_IDFRecord::TimeUnit_Minutes
                               ? QStringLiteral("minutes")
                               : QStringLiteral("hours"),
                           cell);
        const QString modifier = record->RModifier();
        sheet->writeString(row, s_IDFData_Column_RModifier,
                           modifier.trimmed().isEmpty() ? QStringLiteral("-") : modifier, cell);
        ++row;
    }
    sheet->setColumnWidth(1, 7, 15.0);
}
