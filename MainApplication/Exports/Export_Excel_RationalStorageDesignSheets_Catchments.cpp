/*
 * Writes one worksheet with a scenario's constant flows and, below them, one block per catchment
 * that works out a peak flow for each storm event. In a block the surfaces stand on the left and
 * end in a total area and a weighted coefficient, while the events stand on the right and refer
 * back to those totals and to the IDF data sheet. The cells hold formulas, so an area edited in
 * the workbook carries through to the flows. The position of each flow input and catchment goes
 * into shared lists, which hold what a formula on another sheet needs to address it.
 */
#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "ProgramManager.h"
#include "UnitsManager.h"

#include <algorithm>

// Needs an active project, and the s_IDFData fields must already describe the IDF data sheet. The
// shared lists are only appended to here, so a second call for the same scenario registers its
// catchments a second time.
void Export_Excel_RationalStorageDesignSheets::writeCatchmentsSheet(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    Data_Project *project = ProgramManager::activeProject();
    Export_Worksheet *sheet = s_Document->addSheet(QStringLiteral("TEMP"));
    sheet->setColumnWidth(1, 9, 12.0);
    // Column 4 is the narrow gap between the two tables. It has to follow the wider call, which
    // would otherwise set it back to 12.
    sheet->setColumnWidth(4, 4, 1.0);
    writeSheetHead(sheet);
    sheet->writeString(6, 1, assignNameToSheet(sheet, QStringLiteral("Unmitigated Peak Flows"), true, false),
                       format_Title());
    sheet->writeString(7, 1, QStringLiteral("Scenario: ") + scenario->name(), format_Bold());
    // Read only after assignNameToSheet has run, because the sheet is created under a placeholder
    // and the lists below must carry the name that formulas will use.
    const QString sheetName = sheet->sheetName();

    const QString flowUnit = UnitsManager::unitString(UnitRoles::Flow);
    const Export_Format box = format_Box();
    const Export_Format boxBold = format_Box(QString(), true);
    const Export_Format boxCoefficient = format_Box(QStringLiteral("0.00"));
    const Export_Format boxArea = format_Box(Export_Excel::numberFormat(UnitRoles::LandArea));
    const Export_Format boxFlow = format_Box(Export_Excel::numberFormat(UnitRoles::Flow));
    const Export_Format boxIntensity =
        format_Box(Export_Excel::numberFormat(UnitRoles::RainfallIntensityText));
    const Export_Format boxAreaBold = format_Box(Export_Excel::numberFormat(UnitRoles::LandArea), true);
    const Export_Format boxBoldCoefficient = format_Box(QStringLiteral("0.00"), true);
    Export_Format right;
    right.setHorizontalAlignment(Export_Format::AlignRight);
    Export_Format centre;
    centre.setHorizontalAlignment(Export_Format::AlignHCenter);

    // Row of the next catchment's name. It stays 9 when there are no constant flows, so the first
    // catchment then takes the place of that table.
    int nameRow = 9;
    const QList<Data_Component_FlowInput *> flowInputs = scenario->listFlowInputs();
    if (!flowInputs.isEmpty()) {
        sheet->writeString(9, 1, QStringLiteral("Constant Flows"), format_Bold());
        sheet->writeString(10, 1, QStringLiteral("Name"), boxBold);
        sheet->mergeCells(10, 1, 10, 3, boxBold);
        sheet->writeFormula(
            10, 5, Export_Excel::formatText(QStringLiteral("Q (") + flowUnit + QLatin1Char(')')), boxBold);
        int row = 10;
        for (const Data_Component_FlowInput *input : flowInputs) {
            ++row;
            sheet->writeString(row, 1, input->name(), box);
            sheet->mergeCells(row, 1, row, 3, box);
            sheet->writeNumeric(row, 5,
                                UnitsManager::convertUnitsFromInternalToUser(input->flow(), UnitRoles::Flow),
                                boxFlow);
            // The three lists run in parallel: one index gives the input, its sheet and its row,
            // so they must be appended together.
            s_ConstantFlows_FlowInputs.append(input);
            s_ConstantFlows_SheetNames.append(sheetName);
            s_ConstantFlows_Rows.append(row);
        }
        // Leaves one blank row. Two inputs fill rows 11 and 12, and the first catchment name goes
        // to row 14.
        nameRow = row + 2;
    }

    const Data_LandUseManager *landUses = project->landUseManager();
    const QList<Data_Storm_IDFRecord *> records = project->stormManager()->listRecords_IDF();
    const int events = int(records.size());
    const QList<Data_Component_Catchment *> catchments = scenario->listCatchments();
    for (const Data_Component_Catchment *catchment : catchments) {
        const int n = nameRow;
        sheet->writeString(n, 1, catchment->name(), format_Bold());
        s_Catchments_Catchments.append(catchment);
        s_Catchments_SheetNames.append(sheetName);
        s_Catchments_NameRows.append(n);

        sheet->writeString(n + 1, 1, QStringLiteral("Land Use"), boxBold);
        sheet->mergeCells(n + 1, 1, n + 1, 3, boxBold);
        sheet->writeString(n + 1, 5, QStringLiteral("Peak Flows"), boxBold);
        sheet->mergeCells(n + 1, 5, n + 1, 9, boxBold);
        sheet->writeString(n + 2, 1, QStringLiteral("Surface"), boxBold);
        sheet->writeString(n + 2, 2,
                           QStringLiteral("Area (") + UnitsManager::unitString(UnitRoles::LandArea) +
                               QLatin1Char(')'),
                           boxBold);
        sheet->writeString(n + 2, 3, QStringLiteral("R"), boxBold);
        sheet->writeString(n + 2, 5, QStringLiteral("Event"), boxBold);
        sheet->writeString(n + 2, 6, QStringLiteral("R Modifier"), boxBold);
        sheet->writeString(n + 2, 7, QStringLiteral("Adjusted R"), boxBold);
        sheet->writeString(n + 2, 8,
                           QStringLiteral("I (") +
                               UnitsManager::unitString(UnitRoles::RainfallIntensityText) + QLatin1Char(')'),
                           boxBold);
        sheet->writeFormula(
            n + 2, 9, Export_Excel::formatText(QStringLiteral("Q (") + flowUnit + QLatin1Char(')')), boxBold);

        const int f = n + 3;
        // Land uses and areas may differ in number, so the longer list decides how many lines the
        // block gets. The explicit qint64 lets the two counts be compared even if their types
        // differ. A manually set catchment ignores both lists.
        const qint64 landUseLines =
            catchment->flag_AreaAndRunoffCoefSetManually()
                ? 0
                : std::max<qint64>(landUses->numRecords(), catchment->listLandUseAreas().size());
        int lines = 1;
        if (landUseLines == 0) {
            // Set by hand, or a project without land uses: the catchment's own area and
            // coefficient, which the design computes with.
            sheet->writeString(f, 1, QString(), box);
            sheet->writeNumeric(
                f, 2, UnitsManager::convertUnitsFromInternalToUser(catchment->area(), UnitRoles::LandArea),
                boxArea);
            sheet->writeNumeric(f, 3, catchment->runoffCoef_Raw(), boxCoefficient);
        } else {
            // Names and coefficients come from the project, areas from the catchment, and they are
            // matched by index alone. Where one list is shorter its cells stay blank, which the
            // sums count as zero.
            for (qint64 i = 0; i < landUses->numRecords(); ++i) {
                sheet->writeString(f + int(i), 1, landUses->landUseName(i), box);
                sheet->writeNumeric(f + int(i), 3, landUses->runoffCoef(i), boxCoefficient);
            }
            const QList<double> areas = catchment->listLandUseAreas();
            for (qsizetype j = 0; j < areas.size(); ++j)
                sheet->writeNumeric(
                    f + int(j), 2,
                    UnitsManager::convertUnitsFromInternalToUser(areas.at(j), UnitRoles::LandArea), boxArea);
            // The totals cover every line written, whichever list is longer.
            lines = int(landUseLines);
        }
        // Last surface line. With f = 17 and three lines, l is 19, the total goes to row 20 and Tc
        // to row 21.
        const int l = f + lines - 1;
        const int t = l + 1;
        sheet->writeString(t, 1, QStringLiteral("Total:"), boxBold);
        const QString totalArea = CELL(t, 2);
        // Areas of 2 and 3 with coefficients 0.9 and 0.2 give a total of 5 and a weighted
        // coefficient of (1.8 + 0.6) / 5 = 0.48.
        sheet->writeFormula(t, 2, QLatin1Char('=') + Export_Excel::SUM_RANGE(CELL(f, 2), CELL(l, 2)),
                            boxAreaBold);
        // A catchment without area has no weighting: its coefficient is the first line's, so that
        // no #DIV/0! reaches the flows and totals built on it.
        sheet->writeFormula(t, 3,
                            QStringLiteral("=IF(") + totalArea + QStringLiteral("=0,") + CELL(f, 3) +
                                QLatin1Char(',') +
                                Export_Excel::SUMPRODUCT(CELL(f, 2), CELL(l, 2), CELL(f, 3), CELL(l, 3)) +
                                QLatin1Char('/') + totalArea + QLatin1Char(')'),
                            boxBoldCoefficient);
        // Appended later than the other catchment lists, but still once on every pass, which keeps
        // all four at the same index.
        s_Catchments_TotalRows.append(t);
        sheet->writeString(t + 1, 2, QStringLiteral("Tc (min):"), right);
        sheet->writeNumeric(t + 1, 3, catchment->timeOfConcentration(), centre);

        const QString weighted = CELL(t, 3);
        // Fixed in row and column, because every event row of the block uses the same time of
        // concentration.
        const QString tc = CELL(t + 1, true, 3, true, QString());
        for (int e = 0; e < events; ++e) {
            const int r = f + e;
            // Row of the same event on the IDF data sheet. This holds only while that sheet has
            // one row per record, in the order of listRecords_IDF, with empty records keeping
            // their row.
            const int p = s_IDFData_FirstRecordRow + e;
            const Data_Storm_IDFRecord *record = records.at(e);
            sheet->writeFormula(r, 5, QLatin1Char('=') + CELL(p, s_IDFData_Column_Name, s_SheetName_IDFData),
                                box);
            if (!record) {
                // No record, no rain: the program's peak flow for the event is 0.
                for (int column = 6; column <= 8; ++column)
                    sheet->writeString(r, column, QStringLiteral("-"), box);
                // A real zero rather than a dash, so that arithmetic on this cell keeps working.
                sheet->writeNumeric(r, 9, 0.0, boxFlow);
                continue;
            }
            const QString modifier = record->RModifier();
            // A modifier made only of blanks counts as none, and the adjusted coefficient is then
            // simply the weighted one.
            if (modifier.trimmed().isEmpty()) {
                sheet->writeString(r, 6, QStringLiteral("-"), box);
                sheet->writeFormula(r, 7, QLatin1Char('=') + weighted, boxCoefficient);
            } else {
                QString content;
                QString adjusted;
                // Fills both output strings: content for the modifier cell and adjusted for the
                // coefficient formula, which may refer to that cell at column 6.
                Export_Excel::getFormulas_RModifier(modifier, weighted, CELL(r, 6), content, adjusted);
                // Only a number becomes a formula; the user's equation stays the text typed.
                if (content == modifier)
                    sheet->writeString(r, 6, content, box);
                else
                    sheet->writeFormula(r, 6, content, box);
                sheet->writeFormula(r, 7, adjusted, boxCoefficient);
            }
            sheet->writeFormula(r, 8,
                                Export_Excel::formula_RainfallIntensity(
                                    *record, CELL(p, s_IDFData_Column_A, s_SheetName_IDFData),
                                    CELL(p, s_IDFData_Column_B, s_SheetName_IDFData),
                                    CELL(p, s_IDFData_Column_C, s_SheetName_IDFData), tc),
                                boxIntensity);
            // Multiplies nothing here; it hands over the total area, the event's adjusted
            // coefficient and its intensity, so columns 7 and 8 of the row must be filled for the
            // flow to come out.
            sheet->writeFormula(r, 9, formula_PeakFlow(CELL(t, 2), CELL(r, 7), CELL(r, 8)), boxFlow);
        }
        // The two tables end independently, so the longer one sets the next start. With f = 17,
        // five events end at row 21 and Tc is also at row 21, which puts the next name at row 23.
        // Without events the Tc row decides.
        nameRow = std::max(f + events - 1, t + 1) + 2;
    }
}
