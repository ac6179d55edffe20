/*
 * Builds one worksheet that shows how much water a storage group can hold at a given HWL, with
 * tables for pipes, nodes and storage areas and a grand total at the foot.
 * writeStorageProvidedSheet sorts the group's components by kind and cross-section and passes a
 * shared StorageProvidedTable through the table writers. That object carries the current row, the
 * HWL as both a number and a cell reference, and the cells of the table totals. Most volumes are
 * written as live formulas over the cells beside them, while pipe fill fractions and some storage
 * area volumes are fixed numbers worked out by the program. The static stage-storage lists must be
 * filled before the storage area table is written, and the static result lists must already have a
 * last entry to append to.
 */
#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "Formulas/Storage/Storage.h"
#include "ProgramManager.h"
#include "Results/Result_StorageGroup.h"
#include "UnitsManager.h"

namespace {

// International feet in a metre, 1 / 0.3048.
constexpr double k_ProvidedFeetPerMetre = 3.280839895013123;

// Joins a label and the user's unit for the role, as in "HWL (m)". Volume and area headings pass
// the result on through Export_Excel::formatText and writeFormula instead of writeString.
QString providedUnitText(const char *label, UnitRole role)
{
    return QString::fromLatin1(label) + QStringLiteral(" (") + UnitsManager::unitString(role) +
           QLatin1Char(')');
}

// Stored values such as elevations, lengths and volumes pass through here before they reach a
// cell, so that the formulas on the sheet work in user units throughout.
double providedUser(double value, UnitRole role)
{
    return UnitsManager::convertUnitsFromInternalToUser(value, role);
}

// Catalog dimensions are kept in metres.
double providedDimension(double metres)
{
    // Converts for Imperial projects and leaves the value alone otherwise: a width of 1.2 becomes
    // about 3.937 in an Imperial project and stays 1.2 in a metric one.
    return Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial
               ? metres * k_ProvidedFeetPerMetre
               : metres;
}

// Thin border all round, text centred both ways.
Export_Format providedBox(const QString &numberFormat = QStringLiteral("0"), bool bold = false)
{
    Export_Format format = Export_Excel_RationalStorageDesignSheets::format_Box(numberFormat, bold);
    format.setVerticalAlignment(Export_Format::AlignVCenter);
    return format;
}

Export_Format providedBoldRight()
{
    Export_Format format = Export_Excel_RationalStorageDesignSheets::format_Bold();
    format.setHorizontalAlignment(Export_Format::AlignRight);
    return format;
}

// Shared by the table totals and the grand total, so they look alike and stand apart from the
// boxed table lines.
Export_Format providedTotal()
{
    Export_Format format;
    format.setNumberFormat(Export_Excel::numberFormat(UnitRoles::Volume));
    format.setFontBold(true);
    format.setHorizontalAlignment(Export_Format::AlignHCenter);
    return format;
}

// Title two rows down and the header line; returns the header's row.
int providedTableFrame(Export_Excel_RationalStorageDesignSheets::StorageProvidedTable &table,
                       const QString &title, const QStringList &headings)
{
    Export_Worksheet *sheet = table.sheet;
    // Moving down two rows from the last used one leaves a blank row between tables. With
    // currentRow at 10 the title lands on row 12, the header on 13 and the first data line on 14.
    table.currentRow += 2;
    sheet->writeString(table.currentRow, 1, title, Export_Excel_RationalStorageDesignSheets::format_Bold());
    ++table.currentRow;
    const Export_Format header = providedBox(QStringLiteral("0"), true);
    // QStringList::value gives an empty string past the end of the list, so a short heading list
    // still yields seven boxed cells. Column 8 is kept for the volume in every table that uses
    // this frame.
    for (int column = 1; column <= 7; ++column)
        sheet->writeString(table.currentRow, column, headings.value(column - 1), header);
    sheet->writeFormula(table.currentRow, 8,
                        Export_Excel::formatText(providedUnitText("Volume", UnitRoles::Volume)), header);
    return table.currentRow;
}

// Adds the total line under the data lines and records its cell for the grand total. At least one
// data line must exist: with none, firstLine would equal t and the range would run from the total
// cell to the row above, taking in the total itself. The callers guard against this by returning
// early on an empty list.
void providedTableTotal(Export_Excel_RationalStorageDesignSheets::StorageProvidedTable &table, int firstLine)
{
    using Export_Excel::CELL;
    const int t = ++table.currentRow;
    table.sheet->writeString(t, 7, QStringLiteral("Total:"), providedBoldRight());
    table.sheet->writeFormula(t, 8,
                              QLatin1Char('=') + Export_Excel::SUM_RANGE(CELL(firstLine, 8), CELL(t - 1, 8)),
                              providedTotal());
    // The grand total adds these cells instead of the data lines, so a table that doesn't register
    // its total here is left out of the sheet's result.
    table.totals.append(CELL(t, 8));
}

} // namespace

// Writes one table of pipes that share a cross-section: geometry 0 means circular, and other
// values are laid out as rectangular. An empty list writes nothing, not even a title, and leaves
// currentRow and totals as they were.
void Export_Excel_RationalStorageDesignSheets::writeStorageProvidedTable_Pipes(
    StorageProvidedTable &table, const QString &title, const QList<Data_Component_Conduit *> &conduits,
    int geometry)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    if (conduits.isEmpty())
        return;
    const QString unit = UnitsManager::unitString(UnitRoles::Elevation);
    const auto heading = [&unit](const char *label) {
        return QString::fromLatin1(label) + QStringLiteral(" (") + unit + QLatin1Char(')');
    };
    // Rectangular pipes need a height as well as a width, so their fill fraction moves from column
    // 6 to column 7. The headings, the cells and the volume formula below must all follow the same
    // layout.
    const bool circular = geometry == 0;
    providedTableFrame(table, title,
                       {QStringLiteral("Location"), heading("Invert DS"), heading("Obvert US"),
                        heading("3D Length"), circular ? heading("Diameter") : heading("Width"),
                        circular ? QStringLiteral("% Full") : heading("Height"),
                        circular ? QString() : QStringLiteral("% Full")});
    // The frame leaves currentRow on the header, so the first data line is the next row. The loop
    // increments the row before writing and so begins exactly there.
    const int first = table.currentRow + 1;
    Export_Worksheet *sheet = table.sheet;
    const Export_Format box = providedBox();
    const Export_Format boxBold = providedBox(QStringLiteral("0"), true);
    const Export_Format boxElevation = providedBox(Export_Excel::numberFormat(UnitRoles::Elevation));
    const Export_Format boxLength = providedBox(Export_Excel::numberFormat(UnitRoles::Length));
    const Export_Format boxVolume = providedBox(Export_Excel::numberFormat(UnitRoles::Volume));
    const Export_Format boxFraction = providedBox(QStringLiteral("0.00"));
    for (const Data_Component_Conduit *conduit : conduits) {
        const int r = ++table.currentRow;
        // A pipe may lack a node at either end. The missing name is then left empty and the
        // location reads, for example, " to B".
        const QString upstream = conduit->nodeUS() ? conduit->nodeUS()->name() : QString();
        const QString downstream = conduit->nodeDS() ? conduit->nodeDS()->name() : QString();
        sheet->writeString(r, 1, upstream + QStringLiteral(" to ") + downstream, box);
        sheet->writeNumeric(r, 2, providedUser(conduit->invertDS(), UnitRoles::Elevation), boxElevation);
        sheet->writeNumeric(r, 3, providedUser(conduit->obvertUS(), UnitRoles::Elevation), boxElevation);
        sheet->writeNumeric(r, 4, providedUser(conduit->length3D(), UnitRoles::Length), boxLength);
        // The program works out how full the pipe is; the sheet multiplies its full volume by that.
        const double full = Storage::storageFull_Conduit(conduit);
        // A pipe with no full volume gets a fraction of 0 instead of a division by zero. The
        // fraction is stored as a plain number based on table.hwlValue, so editing the HWL cell in
        // the finished workbook doesn't change the pipe volumes.
        const double fraction =
            full > 0.0 ? Storage::storageProvided_Conduit(conduit, table.hwlValue) / full : 0.0;
        // Column 5 holds the inner width in both layouts; for a circular pipe it serves as the
        // diameter.
        sheet->writeNumeric(r, 5, providedDimension(conduit->innerWidth()), boxElevation);
        if (circular) {
            sheet->writeNumeric(r, 6, fraction, boxFraction);
            sheet->writeString(r, 7, QString(), boxBold);
            // Length times circular area times fill fraction. A pipe 100 long and 1.2 in diameter
            // at a fraction of 0.5 gives 100 * PI * 0.6^2 * 0.5, about 56.5.
            sheet->writeFormula(r, 8,
                                QLatin1Char('=') + CELL(r, 4) + QStringLiteral("*PI()*(") + CELL(r, 5) +
                                    QStringLiteral("/2)^2*") + CELL(r, 6),
                                boxVolume);
        } else {
            sheet->writeNumeric(r, 6, providedDimension(conduit->innerHeight()), boxElevation);
            sheet->writeNumeric(r, 7, fraction, boxFraction);
            // Length times width times height times fill fraction: 100 * 2 * 1 at 0.5 gives 100.
            sheet->writeFormula(r, 8,
                                QLatin1Char('=') + CELL(r, 4) + QLatin1Char('*') + CELL(r, 5) +
                                    QLatin1Char('*') + CELL(r, 6) + QLatin1Char('*') + CELL(r, 7),
                                boxVolume);
        }
    }
    providedTableTotal(table, first);
}

// Writes one table of nodes that share a cross-section, with the same geometry code and the same
// treatment of an empty list as the pipe table. Unlike there, the water depth is a formula on the
// HWL cell, so these volumes follow that cell when the workbook recalculates.
void Export_Excel_RationalStorageDesignSheets::writeStorageProvidedTable_Nodes(
    StorageProvidedTable &table, const QString &title, const QList<Data_Component_Node *> &nodes,
    int geometry)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    if (nodes.isEmpty())
        return;
    const QString unit = UnitsManager::unitString(UnitRoles::Elevation);
    const auto heading = [&unit](const char *label) {
        return QString::fromLatin1(label) + QStringLiteral(" (") + unit + QLatin1Char(')');
    };
    const bool circular = geometry == 0;
    providedTableFrame(table, title,
                       {QStringLiteral("Name"), heading("Invert"), heading("Top"),
                        circular ? heading("Diameter") : heading("Width"),
                        circular ? heading("Depth") : heading("Length"),
                        circular ? QString() : heading("Depth"), QString()});
    const int first = table.currentRow + 1;
    Export_Worksheet *sheet = table.sheet;
    const Export_Format box = providedBox();
    const Export_Format boxBold = providedBox(QStringLiteral("0"), true);
    const Export_Format boxElevation = providedBox(Export_Excel::numberFormat(UnitRoles::Elevation));
    // Circular nodes have one plan dimension and rectangular ones two, which pushes the depth one
    // column to the right.
    const int depthColumn = circular ? 5 : 6;
    const QString &hwl = table.hwlCell;
    for (const Data_Component_Node *node : nodes) {
        const int r = ++table.currentRow;
        const QString invert = CELL(r, 2);
        sheet->writeString(r, 1, node->name(), box);
        sheet->writeNumeric(r, 2, providedUser(node->invert(), UnitRoles::Elevation), boxElevation);
        sheet->writeNumeric(r, 3, providedUser(node->top(), UnitRoles::Elevation), boxElevation);
        // Depth of water in the node, held between zero and its full height. With an invert of 100
        // and a top of 103, an HWL of 101.5 gives 1.5, an HWL of 105 gives 3, and an HWL at or
        // below 100 gives 0. The comparison holds because the HWL cell and both elevations are in
        // user units.
        sheet->writeFormula(r, depthColumn,
                            QStringLiteral("=IF(") + hwl + QStringLiteral("<=") + invert +
                                QStringLiteral(", 0, MIN(") + hwl + QLatin1Char('-') + invert +
                                QLatin1Char(',') + CELL(r, 3) + QLatin1Char('-') + invert +
                                QStringLiteral("))"),
                            boxElevation);
        // The first inner dimension is the diameter of a circular node or the width of a
        // rectangular one.
        sheet->writeNumeric(r, 4, providedDimension(node->innerDimension1()), boxElevation);
        if (circular) {
            sheet->writeString(r, 6, QString(), boxBold);
            sheet->writeString(r, 7, QString(), boxBold);
            sheet->writeFormula(
                r, 8, QStringLiteral("=PI()*(") + CELL(r, 4) + QStringLiteral("/2)^2*") + CELL(r, 5),
                providedBox(QStringLiteral("0.0")));
        } else {
            sheet->writeNumeric(r, 5, providedDimension(node->innerDimension2()), boxElevation);
            sheet->writeString(r, 7, QString(), boxBold);
            sheet->writeFormula(r, 8,
                                QLatin1Char('=') + CELL(r, 4) + QLatin1Char('*') + CELL(r, 5) +
                                    QLatin1Char('*') + CELL(r, 6),
                                providedBox(Export_Excel::numberFormat(UnitRoles::Volume)));
        }
    }
    providedTableTotal(table, first);
}

// Writes the whole sheet for one group and one event. hwlValue is in internal units, for the
// program's own calculations, while hwlLinkFormula has to yield the same level in user units, for
// the formulas on the sheet. If the two differ, the pipe and node tables describe different water
// levels.
void Export_Excel_RationalStorageDesignSheets::writeStorageProvidedSheet(Data_Scenario *scenario,
                                                                         Result_StorageGroup *group,
                                                                         const QString &eventName,
                                                                         const QString &hwlLinkFormula,
                                                                         double hwlValue, int eventIndex)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    // The sheet needs a name on creation, and assignNameToSheet replaces this placeholder while
    // the title is being written.
    Export_Worksheet *sheet = s_Document->addSheet(QStringLiteral("TEMP NAME"));
    writeSheetHead(sheet);
    sheet->writeString(
        6, 1,
        assignNameToSheet(sheet, QStringLiteral("Storage Volume Provided (") + eventName + QLatin1Char(')'),
                          false, true),
        format_Title());
    sheet->writeString(7, 1, getStorageGroupLabel(group), format_Bold());
    sheet->writeString(8, 1, QStringLiteral("Scenario: ") + scenario->name(), format_Bold());
    // Read after assignNameToSheet has run, so the recorded name is the final one. The matching
    // result row is appended at the end of this method, which keeps both lists in step by index.
    s_StorageProvided_SheetNames.last().append(sheet->sheetName());
    const Export_Format header = providedBox(QStringLiteral("0"), true);
    sheet->writeString(10, 1, providedUnitText("HWL", UnitRoles::Elevation) + QLatin1Char(':'), header);
    sheet->writeFormula(10, 2, hwlLinkFormula,
                        providedBox(Export_Excel::numberFormat(UnitRoles::Elevation), true));
    sheet->setColumnWidth(1, 8, 19.0);

    // One object passes through all the table writers below, and each continues from the row where
    // the previous one stopped. The starting row 10 and the reference B10 both depend on the HWL
    // having been written to row 10, column 2; move one and the others must follow.
    StorageProvidedTable table;
    table.sheet = sheet;
    table.currentRow = 10;
    table.hwlValue = hwlValue;
    table.hwlCell = QStringLiteral("B10");
    QStringList notes;
    // A non-empty note means the event counts no storage. All the tables are then skipped, the
    // note is written and the total comes out as 0.
    const QString neutral = neutralStorageNote(group, eventIndex);
    const QList<Data_Component *> units = group->listComponents_NodesConduitsAndStorageAreas();
    if (!neutral.isEmpty()) {
        // The program counts no storage for the event: no table would agree with it.
        notes.append(neutral);
    } else {
        QList<Data_Component_Conduit *> circularPipes;
        QList<Data_Component_Conduit *> rectangularPipes;
        for (Data_Component *unit : units) {
            if (!unit->isConduit())
                continue;
            Data_Component_Conduit *conduit = unit->toConduit();
            Data_Catalog *sizing = conduit->catalog();
            // The catalog type is checked before the conversion, so a conduit with no catalog or
            // one of another type ends up with a null pointer and falls through to the note below.
            const Data_Catalog_Conduit_Pipe *catalog = sizing && sizing->type() == CatalogType::Conduit_Pipe
                                                           ? Data_Catalog::toCatalog_Conduit_Pipe(sizing)
                                                           : nullptr;
            if (catalog && catalog->geometry() == CatalogGeometry::Circular)
                circularPipes.append(conduit);
            else if (catalog && catalog->geometry() == CatalogGeometry::Rectangular)
                rectangularPipes.append(conduit);
            else
                notes.append(conduit->name() + QStringLiteral(" has no pipe catalog: it holds no storage."));
        }
        writeStorageProvidedTable_Pipes(table, QStringLiteral("Pipes (Circular)"), circularPipes, 0);
        writeStorageProvidedTable_Pipes(table, QStringLiteral("Pipes (Rectangular)"), rectangularPipes, 1);

        const QList<Data_CustomNodeType> types =
            ProgramManager::activeProject()->catalogManager()->listCustomNodeTypes();
        // Notes about nodes are gathered in a pass of their own, ahead of the grouping by type.
        // The lateral note is for information: it doesn't take the node out of the tables.
        for (Data_Component *unit : units) {
            if (!unit->isNode())
                continue;
            Data_Component_Node *node = unit->toNode();
            if (node->isLateral() && !scenario->getMainConduitFromLateralNode(node))
                notes.append(node->name() +
                             QStringLiteral(" is a lateral connection without its main pipe."));
            if (!node->manholeCatalog())
                notes.append(node->name() + QStringLiteral(" has no manhole catalog: it holds no storage."));
        }
        QList<Data_Component_Node *> circularOthers;
        QList<Data_Component_Node *> rectangularOthers;
        // Runs one pass more than there are types. With three types, passes 0 to 2 each gather the
        // nodes of that type, and pass 3 gathers those whose type index is outside the list, such
        // as -1 or 3.
        for (qsizetype t = 0; t <= types.size(); ++t) {
            QList<Data_Component_Node *> circularNodes;
            QList<Data_Component_Node *> rectangularNodes;
            for (Data_Component *unit : units) {
                if (!unit->isNode())
                    continue;
                Data_Component_Node *node = unit->toNode();
                const bool known =
                    node->customNodeTypeIndex() >= 0 && node->customNodeTypeIndex() < types.size();
                // In an ordinary pass this skips nodes of other types; in the extra pass it skips
                // nodes of a known type. Each node therefore gets past this test in exactly one
                // pass and can't be counted twice.
                if (t < types.size() ? node->customNodeTypeIndex() != t : known)
                    continue;
                const Data_Catalog_Node_ManholeAndCatchbasin *catalog = node->manholeCatalog();
                // A node of a type the project no longer has still holds water: it goes in a table of its
                // own.
                QList<Data_Component_Node *> &circularList =
                    t < types.size() ? circularNodes : circularOthers;
                QList<Data_Component_Node *> &rectangularList =
                    t < types.size() ? rectangularNodes : rectangularOthers;
                if (catalog && catalog->geometry() == CatalogGeometry::Circular)
                    circularList.append(node);
                else if (catalog && catalog->geometry() == CatalogGeometry::Rectangular)
                    rectangularList.append(node);
            }
            // The extra pass has no entry in types to take a name from, so its nodes stay in the
            // lists declared outside the loop and are written after it.
            if (t < types.size()) {
                writeStorageProvidedTable_Nodes(
                    table, types.at(t).shortName() + QStringLiteral(" (Circular)"), circularNodes, 0);
                writeStorageProvidedTable_Nodes(
                    table, types.at(t).shortName() + QStringLiteral(" (Rectangular)"), rectangularNodes, 1);
            }
        }
        writeStorageProvidedTable_Nodes(table, QStringLiteral("Other Nodes (Circular)"), circularOthers, 0);
        writeStorageProvidedTable_Nodes(table, QStringLiteral("Other Nodes (Rectangular)"), rectangularOthers,
                                        1);
        writeStorageProvidedStorageAreas(table, units, notes);
    }

    // Notes go on every second row below the last table, and the grand total two rows below the
    // last note. With no tables and one note, the note is on row 12 and the total on row 14.
    int row = table.currentRow;
    for (const QString &note : notes)
        sheet->writeString(row += 2, 1, note, format_Bold());
    row += 2;
    sheet->writeFormula(row, 7,
                        Export_Excel::formatText(providedUnitText("Total Storage Volume", UnitRoles::Volume) +
                                                 QLatin1Char(':')),
                        providedBoldRight());
    // With no tables there are no cells to add, so a plain 0 is written instead of a sum over an
    // empty list.
    if (table.totals.isEmpty())
        sheet->writeNumeric(row, 8, 0.0, providedTotal());
    else
        sheet->writeFormula(row, 8, QLatin1Char('=') + Export_Excel::SUM_LIST(table.totals), providedTotal());
    // Stores the row of the grand total, so that together with the sheet name recorded above the
    // result cell can be located.
    s_StorageProvided_ResultRows.last().append(row);
}

// Writes the storage area table, which has its own headings and so doesn't use providedTableFrame.
// A usable area takes two rows, one for each stage-storage line around the HWL, with the
// calculated cells merged across both. An area without a usable table takes a single row and adds
// a note.
void Export_Excel_RationalStorageDesignSheets::writeStorageProvidedStorageAreas(
    StorageProvidedTable &table, const QList<Data_Component *> &units, QStringList &notes)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    QList<const Data_Component_StorageArea *> storageAreas;
    for (Data_Component *unit : units)
        if (unit->isStorageArea())
            storageAreas.append(unit->toStorageArea());
    if (storageAreas.isEmpty())
        return;
    Export_Worksheet *sheet = table.sheet;
    const Export_Format header = providedBox(QStringLiteral("0"), true);
    const Export_Format cell = providedBox();
    const Export_Format elevation = providedBox(Export_Excel::numberFormat(UnitRoles::Elevation));
    const Export_Format area = providedBox(Export_Excel::numberFormat(UnitRoles::Area));
    const Export_Format volume = providedBox(Export_Excel::numberFormat(UnitRoles::Volume));
    table.currentRow += 2;
    sheet->writeString(table.currentRow, 1, QStringLiteral("Storage Areas"), format_Bold());
    const int h = ++table.currentRow;
    sheet->writeString(h, 1, QStringLiteral("Name"), header);
    sheet->writeString(h, 2, providedUnitText("Bounding Elev.", UnitRoles::Elevation), header);
    sheet->writeFormula(h, 3, Export_Excel::formatText(providedUnitText("Bounding Area", UnitRoles::Area)),
                        header);
    sheet->writeFormula(h, 4, Export_Excel::formatText(providedUnitText("Bounding Vol.", UnitRoles::Volume)),
                        header);
    sheet->writeFormula(h, 5, Export_Excel::formatText(providedUnitText("Area at HWL", UnitRoles::Area)),
                        header);
    sheet->writeFormula(h, 6, Export_Excel::formatText(providedUnitText("Avg. Area", UnitRoles::Area)),
                        header);
    sheet->writeFormula(h, 7, Export_Excel::formatText(providedUnitText("Inc. Volume", UnitRoles::Volume)),
                        header);
    sheet->writeFormula(h, 8, Export_Excel::formatText(providedUnitText("Volume", UnitRoles::Volume)),
                        header);
    const int first = h + 1;
    const QString &hwl = table.hwlCell;
    for (const Data_Component_StorageArea *storageArea : storageAreas) {
        const int r = ++table.currentRow;
        // The position in this list also indexes the sheet names and first entry rows used below,
        // so the three lists must keep the same order. A result of -1 means the area has no
        // stage-storage table on a sheet.
        const qsizetype entry = s_StageStorage_StorageAreas.indexOf(storageArea);
        const QString note = damagedStageStorageNote(storageArea);
        if (entry < 0 || !note.isEmpty()) {
            // No two rising table lines to interpolate between: the volume the program counts.
            sheet->writeString(r, 1, storageArea->name(), cell);
            for (int column = 2; column <= 7; ++column)
                sheet->writeString(r, column, QStringLiteral("-"), cell);
            // This volume is a fixed number taken at table.hwlValue and doesn't follow the HWL
            // cell. It still sits in column 8, so the table total includes it.
            sheet->writeNumeric(
                r, 8, providedUser(storageArea->volumeAtElevation(table.hwlValue), UnitRoles::Volume),
                volume);
            notes.append(
                storageArea->name() + QStringLiteral(": ") +
                (note.isEmpty() ? QStringLiteral("its stage-storage table is not on a sheet.") : note));
            continue;
        }
        const QString &stage = s_StageStorage_SheetNames.at(entry);
        const int f0 = s_StageStorage_FirstEntryRows.at(entry);
        // Line i of the table on the stage sheet is expected at row f0 + i, so this list has to
        // match that table in order and length. The search also relies on rising elevations.
        const QList<double> elevations = storageArea->listElevations_Absolute();
        const qsizetype n = elevations.size();
        // Picks the upper of the two bounding lines; the lower is the one before it, so j must be
        // at least 1. An HWL at or below the bottom takes the first pair, and one at or above the
        // top keeps the last pair. For elevations 100, 101 and 102, an HWL of 101.5 gives j = 2,
        // while exactly 101 gives j = 1.
        qsizetype j = n - 1;
        if (!(table.hwlValue > storageArea->bottom())) {
            j = 1;
        } else if (table.hwlValue < storageArea->top()) {
            for (qsizetype i = 1; i < n; ++i)
                if (elevations.at(i) >= table.hwlValue) {
                    j = i;
                    break;
                }
        }
        // With f0 = 12 and j = 2, the bounding lines are rows 13 and 14 of the stage sheet.
        const int lower = f0 + int(j) - 1;
        const int upper = f0 + int(j);
        const int r1 = r + 1;
        // Claims the second row at once, so that the next area, or the total line, starts below
        // the merged cells.
        table.currentRow = r1;
        sheet->writeString(r, 1, storageArea->name());
        sheet->mergeCells(r, 1, r1, 1, cell);
        // Pairs of source column on the stage sheet and cell format: elevation, area and volume
        // from columns 1, 3 and 6 go into columns 2, 3 and 4 here. They are links, so changes on
        // the stage sheet carry through.
        const QList<QPair<int, Export_Format>> bounds = {{1, elevation}, {3, area}, {6, volume}};
        for (int k = 0; k < bounds.size(); ++k) {
            sheet->writeFormula(r, 2 + k, QLatin1Char('=') + CELL(lower, bounds.at(k).first, stage),
                                bounds.at(k).second);
            sheet->writeFormula(r1, 2 + k, QLatin1Char('=') + CELL(upper, bounds.at(k).first, stage),
                                bounds.at(k).second);
        }
        const QString b = CELL(r, 2);
        const QString b1 = CELL(r1, 2);
        // Shared opening of the four formulas below: 0 when the HWL is under the lower line, then
        // a test for being over the upper one. Each formula must add the value for above, the
        // value for between, and two closing brackets.
        const QString below = QStringLiteral("=IF(") + hwl + QLatin1Char('<') + b + QStringLiteral(",0,IF(") +
                              hwl + QLatin1Char('>') + b1 + QLatin1Char(',');
        sheet->writeFormula(
            r, 5,
            below + CELL(r1, 3) + QLatin1Char(',') +
                Export_Excel::formula_LinearInterpolation(hwl, b, b1, CELL(r, 3), CELL(r1, 3)) +
                QStringLiteral("))"));
        sheet->mergeCells(r, 5, r1, 5, area);
        // Between the lines this is the mean of the area at the HWL and the area at the lower
        // line. Above the upper line it shows the upper area, which the volume doesn't use.
        sheet->writeFormula(r, 6,
                            below + CELL(r1, 3) + QLatin1Char(',') +
                                Export_Excel::formula_AverageOfTwoValues(CELL(r, 5), CELL(r, 3)) +
                                QStringLiteral("))"));
        sheet->mergeCells(r, 6, r1, 6, area);
        // The increment is 0 above the upper line because the volume formula then takes the upper
        // line's volume as a whole.
        sheet->writeFormula(r, 7,
                            below + QStringLiteral("0,(") + hwl + QLatin1Char('-') + b +
                                QStringLiteral(")*") + CELL(r, 6) + QStringLiteral("))"));
        sheet->mergeCells(r, 7, r1, 7, volume);
        // Lower volume plus increment. With lines at 100 and 101, areas of 50 and 70 and a lower
        // volume of 200, an HWL of 100.5 gives an area of 60, an average of 55, an increment of
        // 27.5 and a volume of 227.5. Above 101 the volume stays at that of the upper line.
        sheet->writeFormula(r, 8,
                            below + CELL(r1, 4) + QLatin1Char(',') + CELL(r, 4) + QLatin1Char('+') +
                                CELL(r, 7) + QStringLiteral("))"));
        sheet->mergeCells(r, 8, r1, 8, volume);
    }
    // The range runs over both rows of each area. The volume is written to the upper row of the
    // merged pair, so each area counts once.
    const int t = ++table.currentRow;
    sheet->writeString(t, 7, QStringLiteral("Total:"), providedBoldRight());
    sheet->writeFormula(t, 8, QLatin1Char('=') + Export_Excel::SUM_RANGE(CELL(first, 8), CELL(t - 1, 8)),
                        providedTotal());
    table.totals.append(CELL(t, 8));
}
