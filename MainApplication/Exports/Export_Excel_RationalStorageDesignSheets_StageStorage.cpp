/*
 * Writes a stage-storage sheet for a storage group, with one block for each storage area in it,
 * and records area, sheet and first row of each block in shared lists. damagedStageStorageNote
 * judges a table first: an empty note means that slice formulas can build up the volume, while any
 * other note is printed and switches the whole block to volumes computed by the storage area
 * itself. The blocks are stacked downwards, each placed from the last row of the one before.
 */
#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "Results/Result_StorageGroup.h"
#include "UnitsManager.h"

#include <algorithm>
#include <cmath>

namespace {

QString stageUnitText(const char *label, UnitRole role)
{
    return QString::fromLatin1(label) + QStringLiteral(" (") + UnitsManager::unitString(role) +
           QLatin1Char(')');
}

} // namespace

// Returns the first problem found, or an empty string for a table whose slices can be computed.
// The order matters: equal lengths are settled first, so the loops may use one index for both
// lists, and levels are known to be finite before they are compared.
QString Export_Excel_RationalStorageDesignSheets::damagedStageStorageNote(
    const Data_Component_StorageArea *storageArea)
{
    CALL_TRACE_GUARD();
    const QList<double> elevations = storageArea->listElevations_Absolute();
    const QList<double> areas = storageArea->listAreas();
    if (elevations.size() != areas.size())
        return QStringLiteral(
            "The elevation and area columns differ in length: only the rows with both count.");
    if (elevations.size() < 2)
        return QStringLiteral("The stage-storage table has fewer than two rows: it holds no volume.");
    for (qsizetype i = 0; i < elevations.size(); ++i)
        if (!std::isfinite(elevations.at(i)) || !std::isfinite(areas.at(i)))
            return QStringLiteral("A level or area of the table is not a number: the slices next to it hold "
                                  "nothing.");
    // Equal levels fail as well as falling ones: 100, 101, 101 is caught at the third row, since a
    // slice of no height holds nothing.
    for (qsizetype i = 1; i < elevations.size(); ++i)
        if (!(elevations.at(i) > elevations.at(i - 1)))
            return QStringLiteral("Slices of the table do not rise: they hold nothing.");
    return QString();
}

void Export_Excel_RationalStorageDesignSheets::writeStageStorageSheet(Data_Scenario *scenario,
                                                                      Result_StorageGroup *group)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    Export_Worksheet *sheet = s_Document->addSheet(QStringLiteral("TEMP NAME"));
    const Export_Format header = format_Box(QStringLiteral("0"), true);
    const Export_Format boxElevation = format_Box(Export_Excel::numberFormat(UnitRoles::Elevation));
    const Export_Format boxArea = format_Box(Export_Excel::numberFormat(UnitRoles::Area));
    const Export_Format boxVolume = format_Box(Export_Excel::numberFormat(UnitRoles::Volume));
    const Export_Format box = format_Box();
    sheet->setColumnWidth(1, 6, 20.0);
    writeSheetHead(sheet);
    sheet->writeString(6, 1, assignNameToSheet(sheet, QStringLiteral("Stage-Storage Curves"), true, false),
                       format_Title());
    sheet->writeString(7, 1, getStorageGroupLabel(group), format_Bold());
    sheet->writeString(8, 1, QStringLiteral("Scenario: ") + scenario->name(), format_Bold());
    const QString sheetName = sheet->sheetName();

    // p is the last row used. From 8, the first area's name goes to row 10, its head to 11 and its
    // entries from 12 on; three entries leave p at 14, so the next name is at 16 after one blank
    // row.
    int p = 8;
    const QList<Data_Component *> units = group->listComponents_NodesConduitsAndStorageAreas();
    for (Data_Component *unit : units) {
        if (!unit->isStorageArea())
            continue;
        const Data_Component_StorageArea *storageArea = unit->toStorageArea();
        sheet->writeString(p + 2, 1, storageArea->name(), format_Bold());
        // The note is decided once per table and applies to all its rows. One bad row turns off
        // the formulas of the whole block, because each cumulative volume builds on the row above.
        const QString note = damagedStageStorageNote(storageArea);
        if (!note.isEmpty())
            sheet->writeString(p + 2, 2, note, format_Bold());
        const int h = p + 3;
        sheet->writeString(h, 1, stageUnitText("Elevation", UnitRoles::Elevation), header);
        sheet->writeString(h, 2, stageUnitText("Depth", UnitRoles::Elevation), header);
        sheet->writeFormula(h, 3, Export_Excel::formatText(stageUnitText("Area", UnitRoles::Area)), header);
        sheet->writeFormula(h, 4, Export_Excel::formatText(stageUnitText("Avg. Area", UnitRoles::Area)),
                            header);
        sheet->writeFormula(h, 5, Export_Excel::formatText(stageUnitText("Inc. Volume", UnitRoles::Volume)),
                            header);
        sheet->writeFormula(h, 6, Export_Excel::formatText(stageUnitText("Cum. Volume", UnitRoles::Volume)),
                            header);
        const int f = h + 1;
        // The three lists are appended together, so that one index finds the area, its sheet and
        // its first row.
        s_StageStorage_StorageAreas.append(storageArea);
        s_StageStorage_SheetNames.append(sheetName);
        s_StageStorage_FirstEntryRows.append(f);

        const QList<double> elevations = storageArea->listElevations_Absolute();
        const QList<double> areas = storageArea->listAreas();
        // Lists of unequal length are cut to the shorter one, which keeps both at() calls below in
        // range.
        const qsizetype rows = std::min(elevations.size(), areas.size());
        for (qsizetype i = 0; i < rows; ++i) {
            const int r = f + int(i);
            const double elevation = elevations.at(i);
            const double area = areas.at(i);
            if (std::isfinite(elevation))
                sheet->writeNumeric(
                    r, 1, UnitsManager::convertUnitsFromInternalToUser(elevation, UnitRoles::Elevation),
                    boxElevation);
            else
                sheet->writeString(r, 1, QStringLiteral("-"), box);
            if (std::isfinite(area))
                sheet->writeNumeric(r, 3, UnitsManager::convertUnitsFromInternalToUser(area, UnitRoles::Area),
                                    boxArea);
            else
                sheet->writeString(r, 3, QStringLiteral("-"), box);
            if (!note.isEmpty()) {
                // Slice formulas would give negative or no volumes here: the volume the program
                // counts below each level stands as a number.
                sheet->writeString(r, 2, QStringLiteral("-"), box);
                sheet->writeString(r, 4, QStringLiteral("-"), box);
                sheet->writeString(r, 5, QStringLiteral("-"), box);
                // volumeAtElevation gets the level as stored, in internal units; only the volume
                // it returns is converted.
                if (std::isfinite(elevation))
                    sheet->writeNumeric(r, 6,
                                        UnitsManager::convertUnitsFromInternalToUser(
                                            storageArea->volumeAtElevation(elevation), UnitRoles::Volume),
                                        boxVolume);
                else
                    sheet->writeString(r, 6, QStringLiteral("-"), box);
                continue;
            }
            // Depth is counted from the table's first level, so the first row gives 0.
            sheet->writeFormula(
                r, 2, QLatin1Char('=') + CELL(r, 1) + QLatin1Char('-') + CELL(f, true, 1, true, QString()),
                boxElevation);
            // The first level has no slice below it. Its cumulative volume is written as the
            // number 0 because the next row's formula adds to it.
            if (i == 0) {
                sheet->writeString(r, 4, QStringLiteral("-"), boxArea);
                sheet->writeString(r, 5, QStringLiteral("-"), boxVolume);
                sheet->writeNumeric(r, 6, 0.0, boxVolume);
                continue;
            }
            // A slice uses the mean of its two end areas. Levels 100, 101 and 103 with areas 50,
            // 70 and 90 give means of 60 and 80, increments of 1 * 60 = 60 and 2 * 80 = 160, and
            // cumulative volumes of 60 and 220.
            sheet->writeFormula(r, 4,
                                QStringLiteral("=(") + CELL(r, 3) + QLatin1Char('+') + CELL(r - 1, 3) +
                                    QStringLiteral(")/2"),
                                boxArea);
            // No unit factor is applied, so the product fits its heading only while the user's
            // volume unit is the area unit times the elevation unit.
            sheet->writeFormula(r, 5,
                                QStringLiteral("=(") + CELL(r, 2) + QLatin1Char('-') + CELL(r - 1, 2) +
                                    QStringLiteral(")*") + CELL(r, 4),
                                boxVolume);
            sheet->writeFormula(r, 6, QLatin1Char('=') + CELL(r, 5) + QLatin1Char('+') + CELL(r - 1, 6),
                                boxVolume);
        }
        // An empty table ends at its header row, and the next block is placed from there.
        p = rows > 0 ? f + int(rows) - 1 : h;
    }
}
