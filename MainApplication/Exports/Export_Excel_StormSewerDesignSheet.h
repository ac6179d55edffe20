#pragma once

#include "Exports/Export_Format.h"

#include <QList>
#include <QPair>
#include <QString>

class Data_Catalog_Conduit_Pipe;
class Data_Component_Conduit;
class Export_Workbook;
class Export_Worksheet;

// The storm sewer design sheet of the active project's current scenario: a workbook with the
// design sheet (title block, rainfall parameters, one block of rows per conduit in design order,
// every derived cell a live formula) and the "DataTables" sheet its pipe formulas look up. The
// state of one export lives in static members, reset at the start of every export; one export runs
// at a time.
class Export_Excel_StormSewerDesignSheet
{
public:
    // One per column of the design sheet. Without a runoff-coefficient modifier the raw
    // coefficient has no column of its own: it shares the modified coefficient's.
    enum ColumnRole : int
    {
        Catchment = 0,
        From,
        To,
        Area,
        RawCoefficient,
        ModifiedCoefficient,
        AxR,
        CumAxR,
        InletTc,
        CumTc,
        Intensity,
        Flow,
        IncrConstantFlow,
        CumConstantFlow,
        TotalFlow,
        NominalSize,
        Length,
        InvertUS,
        InvertDS,
        Slope,
        Roughness,
        FullFlowCapacity,
        FullFlowVelocity,
        ActualFlowVelocity,
        TimeInSection,
        TotalTime,
        FlowRatio,
        Notes,
        ColumnRoleCount,
    };

    struct RectangularPipeTable
    {
        double m_Width = 0.0;
        double m_Height = 0.0;
        QString m_WidthCell;
        QString m_HeightCell;
        QString m_TableRange;
        QString m_FlowColumnRange;
    };

    // Writes the workbook to filePath; false, after telling the user, when it could not be written
    // (the file on disk then stays as it was).
    static bool exec(const QString &filePath);

    // The 1-based column of a role in the current export's layout.
    static int column(ColumnRole role);
    // The look of a data cell of the design sheet's column.
    static Export_Format format(int column);
    static void fillEmptyRow(Export_Worksheet *sheet, int row, int firstColumn, int lastColumn);

    static void writeDataSheet(Export_Workbook &document, QList<Data_Component_Conduit *> conduits);
    static void writeDataSheet_TableOfHydraulicElements_CircularPipe(Export_Worksheet *sheet);
    static void writeDataSheet_PipeSizes_CircularPipe(Export_Worksheet *sheet,
                                                      Data_Catalog_Conduit_Pipe *catalog);
    static void writeDataSheet_TableOfHydraulicElements_RectangularPipe(Export_Worksheet *sheet, double width,
                                                                        double height);

    static int s_DataTablesColumn;
    static QString s_CircularPipeTableRange;
    static QList<QPair<Data_Catalog_Conduit_Pipe *, QString>> s_PipeSizeTableRanges;
    static QList<RectangularPipeTable> s_RectangularPipeTables;

private:
    static void setBasicLayout();
    static void buildFormatTable();
    static void writeDesignSheet(Export_Worksheet *sheet, const QList<Data_Component_Conduit *> &conduits);

    static int s_Columns[ColumnRoleCount];
    static QList<Export_Format> s_FormatTable;
};
