#pragma once

#include "Exports/Export_Format.h"

#include <QList>
#include <QString>
#include <QStringList>

class Data_Component;
class Data_Component_Catchment;
class Data_Component_Conduit;
class Data_Component_ControlDevice;
class Data_Component_FlowInput;
class Data_Component_Node;
class Data_Component_StorageArea;
class Data_Scenario;
class Export_Workbook;
class Export_Worksheet;
class Result_StorageGroup;

// The quantity-control design workbook of the active project: peak flows, rainfall data and, per
// scenario, its catchments and storage groups, every derived number a live formula. The sheet
// writers run one after the other on one shared workbook and meet through the static state below:
// each records where it wrote a component's lines, and later sheets refer to those cells. The
// state describes one export at a time; reset() starts the next one.
class Export_Excel_RationalStorageDesignSheets
{
public:
    // Writes the workbook of every scenario to filePath; false, after telling the user, when it
    // could not be written (the file on disk then stays as it was).
    static bool exec(const QString &filePath);
    static void processScenario(Data_Scenario *scenario);

    static void reset();
    // Renames the sheet to its table id (the table number, with a letter in a per-event series),
    // records it in the list of tables and returns the title line for row 6.
    static QString assignNameToSheet(Export_Worksheet *sheet, const QString &title, bool newTableNumber,
                                     bool withLetter);
    static void addTableOfContentsSectionLabel(const QString &label, bool bold, bool italics);
    static void writeListOfTablesSheet_Setup(Export_Worksheet *sheet);
    static void writeListOfTablesSheet_Update(Export_Worksheet *sheet);
    static QString getStorageGroupLabel(const Result_StorageGroup *group);
    static QString getControlLocationLabel(const Data_Scenario *scenario,
                                           const Data_Component_ControlDevice *device);
    static QString formula_PeakFlow(const QString &area, const QString &coefficient,
                                    const QString &intensity);

    static void writePeakFlowSummarySheet_Setup(Export_Worksheet *sheet);
    static void writePeakFlowSummarySheet_Update(Export_Worksheet *sheet);
    static void writePeakFlowDetailsSheet_Setup(Export_Worksheet *sheet);
    static void writeIDFDataSheet();
    static void writeCatchmentsSheet(Data_Scenario *scenario);
    static void storageGroupSummarySheet_Setup(Data_Scenario *scenario, Result_StorageGroup *group);
    static void storageGroupSummarySheet_Update();
    static void writeControlsSheet(Data_Scenario *scenario, Result_StorageGroup *group);
    static void writeStageStorageSheet(Data_Scenario *scenario, Result_StorageGroup *group);
    // The method the project chose: C for 2, A or B for every other value.
    static void writeStorageRequiredSheet(Data_Scenario *scenario, Result_StorageGroup *group,
                                          int eventIndex);
    static void writeStorageRequiredSheet_ModifiedRationalMethod_AandB(Data_Scenario *scenario,
                                                                       Result_StorageGroup *group,
                                                                       int eventIndex);
    static void writeStorageRequiredSheet_ModifiedRationalMethod_C(Data_Scenario *scenario,
                                                                   Result_StorageGroup *group,
                                                                   int eventIndex);
    static void writeStorageProvidedSheet(Data_Scenario *scenario, Result_StorageGroup *group,
                                          const QString &eventName, const QString &hwlLinkFormula,
                                          double hwlValue, int eventIndex);
    static void writePeakFlowDetailsSheet_Update(Export_Worksheet *sheet);

    // What the storage provided sheet shares with its table writers: they advance the current row
    // and append the reference of each table's total.
    struct StorageProvidedTable
    {
        Export_Worksheet *sheet = nullptr;
        int currentRow = 10;
        double hwlValue = 0.0;
        QString hwlCell;
        QList<QString> totals;
    };
    static void writeStorageProvidedTable_Pipes(StorageProvidedTable &table, const QString &title,
                                                const QList<Data_Component_Conduit *> &conduits,
                                                int geometry);
    static void writeStorageProvidedTable_Nodes(StorageProvidedTable &table, const QString &title,
                                                const QList<Data_Component_Node *> &nodes, int geometry);

    // The name of the event's rainfall record, or "(missing record)" where the list holds none.
    static QString eventName(int eventIndex);
    // Why the program takes a group's storage for the event as 0 (no rainfall record, no finite
    // control elevations, no Chicago storm under method C), or an empty text when it works it out.
    static QString neutralStorageNote(const Result_StorageGroup *group, int eventIndex);
    // Why a storage area's stage-storage table cannot be read as slices, or an empty text.
    static QString damagedStageStorageNote(const Data_Component_StorageArea *storageArea);

    // The head of every table sheet: rows 1 to 4 repeat the first sheet's identification lines.
    static void writeSheetHead(Export_Worksheet *sheet);
    // The sub-table letters of a per-event series: A to Z, then AA, AB and so on.
    static QString tableLetter(int index);

    // Formats shared by the writers: a box is a thin border all round and centred text.
    static Export_Format format_Bold();
    static Export_Format format_Title();
    static Export_Format format_Box(const QString &numberFormat = QString(), bool bold = false);
    static Export_Format format_Head();

    // The workbook of the export in progress; null outside an export.
    static Export_Workbook *s_Document;
    static int s_TableNumber;
    static int s_TableLetterIndex;
    static QList<QString> s_ListOfTables_IDs;
    static QList<QString> s_ListOfTables_Titles;
    static const QString s_SheetName_ListOfTables;
    static QString s_SheetName_PeakFlowSummary;
    static QString s_SheetName_PeakFlowDetails;
    static QString s_SheetName_IDFData;
    static int s_IDFData_FirstRecordRow;
    static const int s_IDFData_Column_Name = 1;
    static const int s_IDFData_Column_A = 2;
    static const int s_IDFData_Column_B = 3;
    static const int s_IDFData_Column_C = 4;
    static const int s_IDFData_Column_Equation = 5;
    static const int s_IDFData_Column_TimeUnit = 6;
    static const int s_IDFData_Column_RModifier = 7;

    // Cell registries: parallel lists, one entry per component as its sheet wrote it. Their keys
    // point into the project and the current results and are valid for one export only.
    static QList<const Data_Component_Catchment *> s_Catchments_Catchments;
    static QList<QString> s_Catchments_SheetNames;
    static QList<int> s_Catchments_NameRows;
    static QList<int> s_Catchments_TotalRows;
    static QList<const Data_Component_FlowInput *> s_ConstantFlows_FlowInputs;
    static QList<QString> s_ConstantFlows_SheetNames;
    static QList<int> s_ConstantFlows_Rows;
    static QList<const Data_Component_StorageArea *> s_StageStorage_StorageAreas;
    static QList<QString> s_StageStorage_SheetNames;
    static QList<int> s_StageStorage_FirstEntryRows;
    static QList<const Result_StorageGroup *> s_StorageGroupSummary_Groups;
    static QList<QString> s_StorageGroupSummary_SheetNames;
    static QList<int> s_StorageGroupSummary_FirstEventRows;
    static QList<int> s_StorageGroupSummary_CatchmentTotalRows;
    static QList<int> s_StorageGroupSummary_ConstantFlowTotalRows;
    static QList<const Data_Component_ControlDevice *> s_ControlDevices_Devices;
    static QList<QString> s_ControlDevices_SheetNames;
    static QList<int> s_ControlDevices_FirstEventRows;
    // One entry per storage group, each with one sheet and row per storm event.
    static QList<const Data_Scenario *> s_StorageRequired_Scenarios;
    static QList<QList<QString>> s_StorageRequired_SheetNames;
    static QList<QList<int>> s_StorageRequired_ResultRows;
    static int s_StorageRequired_ResultColumn;
    static QList<const Data_Scenario *> s_StorageProvided_Scenarios;
    static QList<QList<QString>> s_StorageProvided_SheetNames;
    static QList<QList<int>> s_StorageProvided_ResultRows;
    static QList<int> s_PeakFlowDetails_TitleRows;
    static QList<int> s_PeakFlowDetails_TotalRows;

    // The driver's names for the same state: one copy of each, under both names.
    static int &s_TableLetter;
    static QList<QList<int>> &s_StorageRequired_TotalRows;
    static int &s_StorageRequired_TotalColumn;
    static QList<QList<int>> &s_StorageProvided_TotalRows;

private:
    // The storage areas' block of the storage provided sheet; damaged tables add to notes.
    static void writeStorageProvidedStorageAreas(StorageProvidedTable &table,
                                                 const QList<Data_Component *> &units, QStringList &notes);
    static void writePeakFlowTableHead(Export_Worksheet *sheet, const QString &firstHeading);
    static int numberOfStormEvents();
};
