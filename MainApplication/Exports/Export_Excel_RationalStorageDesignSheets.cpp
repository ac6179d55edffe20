/*
 * Drives the export of the design workbook from the first sheet to the save, and supplies the
 * naming, labelling and format helpers that the sheet writers share. exec clears the static state,
 * sets up the project-wide sheets, lets processScenario add each scenario's sheets, and then
 * completes the sheets that depend on what was recorded on the way. Table ids and titles gather in
 * two parallel lists as sheets are named, and become the list of tables at the very end. The order
 * therefore matters: reset first, the workbook pointer before any sheet is named, setups before
 * scenarios, updates after them.
 */
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsManager.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>

using RationalSheets = Export_Excel_RationalStorageDesignSheets;

Export_Workbook *RationalSheets::s_Document = nullptr;
int RationalSheets::s_TableNumber = 1;
int RationalSheets::s_TableLetterIndex = 0;
QList<QString> RationalSheets::s_ListOfTables_IDs;
QList<QString> RationalSheets::s_ListOfTables_Titles;
const QString RationalSheets::s_SheetName_ListOfTables = QStringLiteral("List of Tables");
QString RationalSheets::s_SheetName_PeakFlowSummary;
QString RationalSheets::s_SheetName_PeakFlowDetails;
QString RationalSheets::s_SheetName_IDFData;
int RationalSheets::s_IDFData_FirstRecordRow = 9;
QList<const Data_Component_Catchment *> RationalSheets::s_Catchments_Catchments;
QList<QString> RationalSheets::s_Catchments_SheetNames;
QList<int> RationalSheets::s_Catchments_NameRows;
QList<int> RationalSheets::s_Catchments_TotalRows;
QList<const Data_Component_FlowInput *> RationalSheets::s_ConstantFlows_FlowInputs;
QList<QString> RationalSheets::s_ConstantFlows_SheetNames;
QList<int> RationalSheets::s_ConstantFlows_Rows;
QList<const Data_Component_StorageArea *> RationalSheets::s_StageStorage_StorageAreas;
QList<QString> RationalSheets::s_StageStorage_SheetNames;
QList<int> RationalSheets::s_StageStorage_FirstEntryRows;
QList<const Result_StorageGroup *> RationalSheets::s_StorageGroupSummary_Groups;
QList<QString> RationalSheets::s_StorageGroupSummary_SheetNames;
QList<int> RationalSheets::s_StorageGroupSummary_FirstEventRows;
QList<int> RationalSheets::s_StorageGroupSummary_CatchmentTotalRows;
QList<int> RationalSheets::s_StorageGroupSummary_ConstantFlowTotalRows;
QList<const Data_Component_ControlDevice *> RationalSheets::s_ControlDevices_Devices;
QList<QString> RationalSheets::s_ControlDevices_SheetNames;
QList<int> RationalSheets::s_ControlDevices_FirstEventRows;
// A scenario appears once for each of its storage groups, so one with three groups fills three
// consecutive positions with the same pointer. The outer position in the two lists below is the
// same one; their inner position is the storm event index.
QList<const Data_Scenario *> RationalSheets::s_StorageRequired_Scenarios;
QList<QList<QString>> RationalSheets::s_StorageRequired_SheetNames;
QList<QList<int>> RationalSheets::s_StorageRequired_ResultRows;
int RationalSheets::s_StorageRequired_ResultColumn = 7;
QList<const Data_Scenario *> RationalSheets::s_StorageProvided_Scenarios;
QList<QList<QString>> RationalSheets::s_StorageProvided_SheetNames;
QList<QList<int>> RationalSheets::s_StorageProvided_ResultRows;
QList<int> RationalSheets::s_PeakFlowDetails_TitleRows;
QList<int> RationalSheets::s_PeakFlowDetails_TotalRows;

// These references copy nothing: a change through either name is seen through both, so reset()
// clears each list once, under its first name.
int &RationalSheets::s_TableLetter = RationalSheets::s_TableLetterIndex;
QList<QList<int>> &RationalSheets::s_StorageRequired_TotalRows = RationalSheets::s_StorageRequired_ResultRows;
int &RationalSheets::s_StorageRequired_TotalColumn = RationalSheets::s_StorageRequired_ResultColumn;
QList<QList<int>> &RationalSheets::s_StorageProvided_TotalRows = RationalSheets::s_StorageProvided_ResultRows;

namespace {

// The markers stand in s_ListOfTables_IDs where a table id would be and turn the entry into a
// section label of that style. Excel allows no asterisk in a sheet name, so a marker cannot equal
// a valid table id.
const QString k_RationalBoldMarker = QStringLiteral("*BOLD*");
const QString k_RationalItalicsMarker = QStringLiteral("*ITALICS*");
const QString k_RationalBoldAndItalicsMarker = QStringLiteral("*BOLD_AND_ITALICS*");

} // namespace

// Returns false when no project is open as well as when the save fails, each after a message. The
// writers share static state, so one export must end before the next starts: a nested call would
// empty the registries and replace the workbook pointer under the outer one.
bool Export_Excel_RationalStorageDesignSheets::exec(const QString &filePath)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!project) {
        PopUpMessageManager::popup(QStringLiteral("Export"), QStringLiteral("No project is open."),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        return false;
    }
    // Must come before the first sheet is set up: writeListOfTablesSheet_Setup already records a
    // section label, which a later reset would erase.
    reset();
    Export_Workbook document;
    s_Document = &document;
    // This sheet keeps its fixed name and does not go through assignNameToSheet, so it takes no
    // table number and does not list itself. The other sheets' heads refer to its cells by that
    // name.
    Export_Worksheet *listOfTables = document.addSheet(s_SheetName_ListOfTables);
    writeListOfTablesSheet_Setup(listOfTables);
    writePeakFlowSummarySheet_Setup(document.addSheet(QStringLiteral("TEMP NAME")));
    writePeakFlowDetailsSheet_Setup(document.addSheet(QStringLiteral("TEMP NAME")));
    writeIDFDataSheet();
    // Every sheet is built from the results as they stand: nothing here may update them.
    const QList<Data_Scenario *> scenarios = project->scenarioManager()->listScenarios();
    for (Data_Scenario *scenario : scenarios)
        processScenario(scenario);
    // Once, after every group's sheets exist: each pass rewrites every summary sheet, so a pass per
    // group would make the export quadratic in the number of groups for the same cells.
    storageGroupSummarySheet_Update();
    // The setup calls ran before any scenario; by now the scenarios' sheets have recorded their
    // cells. The sheet is found by its name, so s_SheetName_PeakFlowDetails must hold the name the
    // workbook finally gave it.
    document.selectSheet(s_SheetName_PeakFlowDetails);
    writePeakFlowDetailsSheet_Update(document.currentWorksheet());
    document.selectSheet(s_SheetName_PeakFlowSummary);
    writePeakFlowSummarySheet_Update(document.currentWorksheet());
    document.selectSheet(s_SheetName_ListOfTables);
    // Comes last because the list is complete only when every table has its id and every section
    // label is recorded.
    writeListOfTablesSheet_Update(document.currentWorksheet());

    // The atomic write replaces the target only with a complete workbook, so the answer the user
    // gets is the save's own.
    const bool saved = document.saveAs(filePath);
    // The workbook is local to this function, so the shared pointer is cleared before either
    // return. The failure message below still reads the local document, which lives until then.
    s_Document = nullptr;
    if (!saved) {
        PopUpMessageManager::popup(QStringLiteral("Export"), Export_Excel::saveFailureText(document),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        return false;
    }
    return true;
}

// Records the section label first, so that the tables named afterwards stand under it in the list.
// The catchments sheet is written before the results are looked up, so a scenario without results
// still gets it. The order within a group matters too: the summary setup must add its registry
// entries before the storage provided sheets link to them.
void Export_Excel_RationalStorageDesignSheets::processScenario(Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    addTableOfContentsSectionLabel(QStringLiteral("Scenario: ") + scenario->name(), true, false);
    writeCatchmentsSheet(scenario);
    const Result_ScenarioRationalStorageAndPeakFlows *result =
        ResultsManager::getResult_RationalStorageAndPeakFlows(scenario);
    // A scenario without stored results has no storage groups to show.
    if (!result)
        return;
    const QList<Result_StorageGroup *> groups = result->listStorageGroups();
    const int events = numberOfStormEvents();
    for (Result_StorageGroup *group : groups) {
        storageGroupSummarySheet_Setup(scenario, group);
        writeControlsSheet(scenario, group);
        const QList<Data_Component *> units = group->listComponents_NodesConduitsAndStorageAreas();
        // A group made up of nodes and conduits alone gets no stage-storage sheet.
        if (std::any_of(units.cbegin(), units.cend(),
                        [](const Data_Component *unit) { return unit->isStorageArea(); }))
            writeStageStorageSheet(scenario, group);

        // One entry per group, so that a group's position is that of its storage entries.
        s_StorageRequired_Scenarios.append(scenario);
        s_StorageRequired_SheetNames.append(QList<QString>());
        s_StorageRequired_ResultRows.append(QList<int>());
        // The number advances here, once per series, and not in assignNameToSheet, so all events
        // of the group share it. If the last table was 5, sheets named with a letter and without a
        // new number become 6-A, 6-B and so on. The number also advances when there are no storm
        // events.
        ++s_TableNumber;
        s_TableLetterIndex = 0;
        for (int e = 0; e < events; ++e)
            writeStorageRequiredSheet(scenario, group, e);

        s_StorageProvided_Scenarios.append(scenario);
        s_StorageProvided_SheetNames.append(QList<QString>());
        s_StorageProvided_ResultRows.append(QList<int>());
        ++s_TableNumber;
        s_TableLetterIndex = 0;
        // Takes the entry that storageGroupSummarySheet_Setup added for this group, so that call
        // must append exactly one entry to each of these lists. The name is a reference into the
        // list itself: nothing called in the loop below may append to that list, or the reference
        // could be left dangling.
        const QString &summary = s_StorageGroupSummary_SheetNames.constLast();
        const int firstEventRow = s_StorageGroupSummary_FirstEventRows.constLast();
        const QList<double> levels = group->listResults_HWL();
        for (int e = 0; e < events; ++e) {
            // Each event links to its own row in column 3 of the group's summary sheet: with a
            // first event row of 12, event index 2 gives a reference to C14. The level itself is
            // passed as a number beside the link, and is 0 where the results hold fewer levels
            // than there are events.
            writeStorageProvidedSheet(scenario, group, eventName(e),
                                      QLatin1Char('=') + Export_Excel::CELL(firstEventRow + e, 3, summary),
                                      levels.value(e, 0.0), e);
        }
    }
}

// The lookup with a default covers both an index outside the list and a null entry in it.
QString Export_Excel_RationalStorageDesignSheets::eventName(int eventIndex)
{
    CALL_TRACE_GUARD();
    const Data_Storm_IDFRecord *record =
        ProgramManager::activeProject()->stormManager()->listRecords_IDF().value(eventIndex, nullptr);
    return record ? record->name() : QStringLiteral("(missing record)");
}

// The checks run in order and the first that applies gives the note, so a group with several
// causes shows one. The storm settings are looked at only for method 2, as the other methods use
// no hyetograph.
QString Export_Excel_RationalStorageDesignSheets::neutralStorageNote(const Result_StorageGroup *group,
                                                                     int eventIndex)
{
    CALL_TRACE_GUARD();
    const Data_StormManager *storms = ProgramManager::activeProject()->stormManager();
    if (!storms->listRecords_IDF().value(eventIndex, nullptr))
        return QStringLiteral("This event has no rainfall record: its storage is taken as 0.");
    double invert = 0.0;
    double overflow = 0.0;
    group->calculateLowestOutflowControlInvertAndOverflowElevation(nullptr, &invert, &overflow);
    if (!std::isfinite(invert) || !std::isfinite(overflow))
        return QStringLiteral("An outflow control's invert or overflow elevation is not a number: the "
                              "group's storage is taken as 0.");
    if (Data_ProjectOptions::requiredSWMStorage_CalculationMethod() == 2) {
        const double peakRatio = storms->chicagoDistribution_PeakRatio();
        // The ratio test is written as a negated range so that a value that is not a number fails
        // it too; separate tests for <= 0 and >= 1 would let it pass. The bounds themselves, 0 and
        // 1, are refused.
        if (storms->chicagoDistribution_DurationHours() < 1 ||
            storms->chicagoDistribution_TimestepMinutes() < 1 || !(peakRatio > 0.0 && peakRatio < 1.0))
            return QStringLiteral("The Chicago storm settings make no hyetograph: the storage required is "
                                  "taken as 0.");
    }
    return QString();
}

// A new registry must be cleared here as well, or the next export would find cells and pointers of
// the previous one. The letter index is left alone because processScenario sets it to 0 before
// each per-event series.
void Export_Excel_RationalStorageDesignSheets::reset()
{
    CALL_TRACE_GUARD();
    s_TableNumber = 1;
    s_ListOfTables_IDs.clear();
    s_ListOfTables_Titles.clear();
    s_Catchments_Catchments.clear();
    s_Catchments_SheetNames.clear();
    s_Catchments_NameRows.clear();
    s_Catchments_TotalRows.clear();
    s_ConstantFlows_FlowInputs.clear();
    s_ConstantFlows_SheetNames.clear();
    s_ConstantFlows_Rows.clear();
    s_StageStorage_StorageAreas.clear();
    s_StageStorage_SheetNames.clear();
    s_StageStorage_FirstEntryRows.clear();
    s_StorageGroupSummary_Groups.clear();
    s_StorageGroupSummary_SheetNames.clear();
    s_StorageGroupSummary_FirstEventRows.clear();
    s_StorageGroupSummary_CatchmentTotalRows.clear();
    s_StorageGroupSummary_ConstantFlowTotalRows.clear();
    s_ControlDevices_Devices.clear();
    s_ControlDevices_SheetNames.clear();
    s_ControlDevices_FirstEventRows.clear();
    s_StorageRequired_Scenarios.clear();
    s_StorageRequired_SheetNames.clear();
    s_StorageRequired_ResultRows.clear();
    s_StorageProvided_Scenarios.clear();
    s_StorageProvided_SheetNames.clear();
    s_StorageProvided_ResultRows.clear();
    s_PeakFlowDetails_TitleRows.clear();
    s_PeakFlowDetails_TotalRows.clear();
}

// The index counts from 0 while column letters count from 1, hence the added 1: index 0 gives A,
// 25 gives Z and 26 gives AA.
QString Export_Excel_RationalStorageDesignSheets::tableLetter(int index)
{
    CALL_TRACE_GUARD();
    return Export_Excel::columnLetters(index + 1);
}

// Needs an export in progress, since it renames through s_Document. With table number 4 and letter
// index 1 the sheet becomes 4-B, the index moves on to 2, and with appendix C the returned line
// starts "Table C.4-B: ". The appendix is in the title only, not in the sheet name.
QString Export_Excel_RationalStorageDesignSheets::assignNameToSheet(Export_Worksheet *sheet,
                                                                    const QString &title, bool newTableNumber,
                                                                    bool withLetter)
{
    CALL_TRACE_GUARD();
    const QString appendix = Data_ProjectOptions::appendixNameForSWMTables();
    // Raised before use: straight after reset() a call with a new number yields 2, one without
    // yields 1. The letter index is not restarted here; whoever begins a lettered series sets it
    // to 0.
    if (newTableNumber)
        ++s_TableNumber;
    QString id = QString::number(s_TableNumber);
    if (withLetter)
        id += QLatin1Char('-') + tableLetter(s_TableLetterIndex++);
    // The workbook keeps the name it finally gave; references and the list use that one.
    id = s_Document->renameSheet(sheet, id);
    s_ListOfTables_IDs.append(id);
    s_ListOfTables_Titles.append(title);
    return QStringLiteral("Table ") + appendix + QLatin1Char('.') + id + QStringLiteral(": ") + title;
}

// Adds to both lists, as assignNameToSheet does, so that an id and its title keep the same
// position. With neither style the marker stays empty, which the list of tables shows as a plain
// label.
void Export_Excel_RationalStorageDesignSheets::addTableOfContentsSectionLabel(const QString &label, bool bold,
                                                                              bool italics)
{
    CALL_TRACE_GUARD();
    QString marker;
    if (bold && italics)
        marker = k_RationalBoldAndItalicsMarker;
    else if (bold)
        marker = k_RationalBoldMarker;
    else if (italics)
        marker = k_RationalItalicsMarker;
    s_ListOfTables_IDs.append(marker);
    s_ListOfTables_Titles.append(label);
}

void Export_Excel_RationalStorageDesignSheets::writeSheetHead(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    // &"" keeps an empty identification line empty: a bare reference to a blank cell shows 0.
    for (int row = 1; row <= 4; ++row)
        sheet->writeFormula(row, 1,
                            QLatin1Char('=') + Export_Excel::CELL(row, 1, s_SheetName_ListOfTables) +
                                QStringLiteral("&\"\""),
                            row == 1 ? format_Bold() : Export_Format());
}

// Rows 1 to 4 of column 1 are the cells that writeSheetHead repeats on the other sheets, so moving
// a line means changing both methods.
void Export_Excel_RationalStorageDesignSheets::writeListOfTablesSheet_Setup(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    sheet->writeString(1, 1, Data_ProjectOptions::companyName(), format_Bold());
    sheet->writeString(2, 1, QStringLiteral("Project: ") + Data_ProjectOptions::projectName());
    sheet->writeString(3, 1, QStringLiteral("File: ") + Data_ProjectOptions::projectFileID());
    // The English locale is named explicitly so that the month does not follow the language of the
    // computer.
    sheet->writeString(
        4, 1,
        QStringLiteral("Date: ") +
            QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy")));
    sheet->writeString(6, 1, QStringLiteral("List of Tables: Quantity Control Calculations"), format_Title());
    // Becomes the first entry of the list, ahead of the project-wide tables that are set up next.
    addTableOfContentsSectionLabel(QStringLiteral("All Scenarios"), true, false);
}

// Turns the two parallel lists into rows in the order of recording. Rows 8 and 9 hold the merged
// heading, so entry 0 goes to row 10 and entry 5 to row 15.
void Export_Excel_RationalStorageDesignSheets::writeListOfTablesSheet_Update(Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    const QString appendix = Data_ProjectOptions::appendixNameForSWMTables();
    sheet->setColumnWidth(1, 1, 12.0);
    sheet->setColumnWidth(2, 2, 65.0);
    const Export_Format head = format_Head();
    sheet->writeString(8, 1, QStringLiteral("Table ID"), head);
    sheet->mergeCells(8, 1, 9, 1, head);
    sheet->writeString(8, 2, QStringLiteral("Title"), head);
    sheet->mergeCells(8, 2, 9, 2, head);

    Export_Format label;
    label.setHorizontalAlignment(Export_Format::AlignLeft);
    label.setBorderStyle(Export_Format::BorderThin);
    Export_Format boldLabel = label;
    boldLabel.setFontBold(true);
    boldLabel.setVerticalAlignment(Export_Format::AlignVCenter);
    Export_Format italicsLabel = label;
    italicsLabel.setFontItalic(true);
    Export_Format boldAndItalicsLabel = boldLabel;
    boldAndItalicsLabel.setFontItalic(true);
    Export_Format id = label;
    id.setHorizontalAlignment(Export_Format::AlignHCenter);
    for (qsizetype i = 0; i < s_ListOfTables_IDs.size(); ++i) {
        const int row = 10 + int(i);
        const QString &entry = s_ListOfTables_IDs.at(i);
        const QString &title = s_ListOfTables_Titles.at(i);
        // Stays null for a real table; otherwise it points to the style of the section label.
        const Export_Format *section = nullptr;
        if (entry.isEmpty())
            section = &label;
        else if (entry == k_RationalBoldMarker)
            section = &boldLabel;
        else if (entry == k_RationalItalicsMarker)
            section = &italicsLabel;
        else if (entry == k_RationalBoldAndItalicsMarker)
            section = &boldAndItalicsLabel;
        if (section) {
            // A label has no id, so its text goes into column 1 and spans both columns.
            sheet->writeString(row, 1, title, *section);
            sheet->mergeCells(row, 1, row, 2, *section);
            continue;
        }
        // The appendix is put in front here because the recorded id is the bare sheet name:
        // appendix C and id 4-B show as C.4-B, matching the title line on the sheet.
        sheet->writeString(row, 1, appendix + QLatin1Char('.') + entry, id);
        sheet->writeString(row, 2, QStringLiteral("  ") + title, label);
    }
}

// Names the group by its outflow controls, in the order the group lists them; without any, only
// the leading words remain.
QString Export_Excel_RationalStorageDesignSheets::getStorageGroupLabel(const Result_StorageGroup *group)
{
    CALL_TRACE_GUARD();
    QStringList names;
    const QList<Data_Component_ControlDevice *> controls = group->listComponents_OutflowControls();
    for (const Data_Component_ControlDevice *device : controls)
        names.append(device->name());
    return QStringLiteral("Storage Group Controlled By: ") + names.join(QStringLiteral(", "));
}

// A control linked in any way other than downstream only is located by the names of its upstream
// components in this scenario. A downstream-only one is located by its target node and, if it is
// attached to a pipe, by the pipe's other end. The result is empty when there is no target or the
// target is not a node.
QString
Export_Excel_RationalStorageDesignSheets::getControlLocationLabel(const Data_Scenario *scenario,
                                                                  const Data_Component_ControlDevice *device)
{
    CALL_TRACE_GUARD();
    if (device->linkConfiguration(scenario) != LinkConfigurationCodes::DownstreamOnly) {
        QStringList names;
        const QList<Data_Component *> sources = device->listComponentsUS(scenario);
        for (const Data_Component *source : sources)
            names.append(source->name());
        return names.join(QStringLiteral(", "));
    }
    const Data_Component *target = device->downstreamControlLocation();
    if (!target || !target->isNode())
        return QString();
    const Data_Component_Conduit *conduit = device->downstreamAttachedToConduit();
    if (!conduit)
        return target->name();
    // The name shown is that of the end that is not the target. For a pipe from N1 to N2, target
    // N2 reads "N2, on pipe from N1" and target N1 reads "N1, on pipe to N2".
    if (conduit->nodeUS() != target)
        return target->name() + QStringLiteral(", on pipe from ") + conduit->nodeUS()->name();
    return target->name() + QStringLiteral(", on pipe to ") + conduit->nodeDS()->name();
}

// The texts are joined without brackets, so each argument must be a single reference or a product,
// or bring its own brackets: an area of A1+A2 would have only A2 multiplied by the rest. The unit
// factor comes last, so the result follows the units it is built for.
QString Export_Excel_RationalStorageDesignSheets::formula_PeakFlow(const QString &area,
                                                                   const QString &coefficient,
                                                                   const QString &intensity)
{
    CALL_TRACE_GUARD();
    return QLatin1Char('=') + area + QLatin1Char('*') + coefficient + QLatin1Char('*') + intensity +
           QLatin1Char('*') + Export_Excel::formula_RationalUnitFactor();
}

Export_Format Export_Excel_RationalStorageDesignSheets::format_Bold()
{
    CALL_TRACE_GUARD();
    Export_Format format;
    format.setFontBold(true);
    return format;
}

Export_Format Export_Excel_RationalStorageDesignSheets::format_Title()
{
    CALL_TRACE_GUARD();
    Export_Format format = format_Bold();
    format.setFontSize(14.0);
    return format;
}

Export_Format Export_Excel_RationalStorageDesignSheets::format_Box(const QString &numberFormat, bool bold)
{
    CALL_TRACE_GUARD();
    Export_Format format;
    format.setBorderStyle(Export_Format::BorderThin);
    format.setHorizontalAlignment(Export_Format::AlignHCenter);
    format.setNumberFormat(numberFormat);
    format.setFontBold(bold);
    return format;
}

// Centred vertically as well because headings can be merged over two rows, as in the list of
// tables.
Export_Format Export_Excel_RationalStorageDesignSheets::format_Head()
{
    CALL_TRACE_GUARD();
    Export_Format format = format_Box(QString(), true);
    format.setVerticalAlignment(Export_Format::AlignVCenter);
    return format;
}

// Counts the same list that eventName and neutralStorageNote index, so indices from 0 to one below
// this count are in range. Null entries count too, and show up as missing records.
int Export_Excel_RationalStorageDesignSheets::numberOfStormEvents()
{
    CALL_TRACE_GUARD();
    return int(ProgramManager::activeProject()->stormManager()->listRecords_IDF().size());
}
