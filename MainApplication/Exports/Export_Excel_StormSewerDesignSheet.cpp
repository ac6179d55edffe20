/*
 * Exports the storm sewer design of the current scenario as a workbook with two sheets: a design
 * table with one block of rows per conduit, and a sheet of pipe tables its formulas look values up
 * in. The data sheet is filled first, because it records cell ranges in static members that the
 * design rows then build into their formulas. Conduits are written in walkthrough order, and a row
 * refers to the cumulative cells of rows already written for upstream and lateral conduits. Column
 * positions and formats are static too and are set up anew in each export, before anything looks
 * them up.
 */
#include "Exports/Export_Excel_StormSewerDesignSheet.h"

#include "CallTraceGuard.h"
#include "ComponentID.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "DataWalker.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "Formulas/Rational.h"
#include "General/Rounding.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/ResultsManager.h"
#include "UnitsManager.h"

#include <QDate>
#include <QDebug>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <cmath>

using Sheet = Export_Excel_StormSewerDesignSheet;

// Column that separates the table last written on the data sheet from the next one. A table starts
// one column to the right of it and then moves it past its own width.
int Export_Excel_StormSewerDesignSheet::s_DataTablesColumn = 1;
QString Export_Excel_StormSewerDesignSheet::s_CircularPipeTableRange;
// Pairs a circular pipe catalog with the range that translates its nominal sizes into diameters.
// Entries hold plain pointers, and exec empties the list before it is filled again.
QList<QPair<Data_Catalog_Conduit_Pipe *, QString>> Export_Excel_StormSewerDesignSheet::s_PipeSizeTableRanges;
QList<Export_Excel_StormSewerDesignSheet::RectangularPipeTable>
    Export_Excel_StormSewerDesignSheet::s_RectangularPipeTables;
// Spreadsheet column for a role, counted from 1. The zeros stand until setBasicLayout has run.
int Export_Excel_StormSewerDesignSheet::s_Columns[ColumnRoleCount] = {};
// Indexed by column number and not by role. Entry 0 is a filler, as the columns start at 1.
QList<Export_Format> Export_Excel_StormSewerDesignSheet::s_FormatTable;

namespace {

// gpm in one cfs, as a literal: 1728/231*60 worked out in doubles prints differently.
const double k_GallonsPerMinutePerCfs = 448.83116883116907;

// What one export keeps for its design rows.
struct DesignSheetContext
{
    // The pointers are borrowed from the workbook and the active project, and the context lives no
    // longer than one writeDesignSheet call.
    Export_Worksheet *sheet = nullptr;
    Data_Scenario *scenario = nullptr;
    Data_StormManager *storms = nullptr;
    const Data_Storm_IDFRecord *record = nullptr;
    // The three parameter cells are absolute references into the IDF block. The one for B stays
    // empty when the event's equation has no B.
    QString aCell;
    QString bCell;
    QString cCell;
    QString modifierText;
    // Cell in the head of the sheet that shows the modifier, so that the adjusted coefficients of
    // the rows can refer to one shared place.
    QString modifierCell;
    bool hasModifier = false;
    // The three factors are formula text rather than numbers, worked out once before the rows. The
    // Manning and flow factors bring their own leading multiplication sign and may be empty, so
    // they can be appended to a formula without a test.
    QString rationalFactor;
    QString manningText;
    QString flowFactor;
    // Last row already used. It starts at the header row, and a block or a separator row moves it
    // down.
    int currentRow = 0;
};

// Gives a relative reference, unlike the absolute ones used for the IDF block. The column comes
// from the present layout, so the result is valid only once the modifier column has been settled.
QString designCell(int row, Sheet::ColumnRole role)
{
    return Export_Excel::CELL(row, Sheet::column(role));
}

Export_Format designFormat(Sheet::ColumnRole role)
{
    return Sheet::format(Sheet::column(role));
}

// Common ground for header, data and fallback formats: centred both ways with thin borders on the
// four sides. Callers change their own copy.
Export_Format designHeaderBase()
{
    Export_Format format;
    format.setHorizontalAlignment(Export_Format::AlignHCenter);
    format.setVerticalAlignment(Export_Format::AlignVCenter);
    format.setBorderStyle(Export_Format::BorderThin);
    return format;
}

// Data-table formats: header (bold, wrapped), value with a number format, plain value.
Export_Format dataTableHeader(bool wrap)
{
    Export_Format format = designHeaderBase();
    format.setFontBold(true);
    format.setTextWrap(wrap);
    return format;
}

Export_Format dataTableValue(const QString &numberFormat = QString())
{
    Export_Format format = designHeaderBase();
    format.setNumberFormat(numberFormat);
    return format;
}

// The nominal size passes through here both in the pipe table and in the design row, so "300" is a
// number in both places and "600x900" a text in both. An exact VLOOKUP does not match the number
// 300 with the text "300", so the two must keep using the same conversion.
void writeTextOrNumber(Export_Worksheet *sheet, int row, int column, const QString &text,
                       const Export_Format &format)
{
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    // "inf" and "nan" read as numbers but are names to a spreadsheet: they stay texts.
    if (isNumber && std::isfinite(number))
        sheet->writeNumeric(row, column, number, format);
    else
        sheet->writeString(row, column, text, format);
}

// Manning's formula yields cubic metres or cubic feet per second, and this text turns them into
// the project's flow unit. A flow of 0.0967 becomes 96.7 with litres per second; units without a
// case need no factor.
QString designFlowFactor()
{
    if (Data_ProjectOptions::projectUnits_Flow() == FlowUnitCodes::LitresPerSecond)
        return QLatin1Char('*') + QString::number(1000.0, 'g', 6);
    if (Data_ProjectOptions::projectUnits_Flow() == FlowUnitCodes::GallonsPerMinute)
        return QLatin1Char('*') + QString::number(k_GallonsPerMinutePerCfs, 'f', 15);
    return QString();
}

// The imperial form of Manning's formula carries a constant, while the metric one has the factor 1
// and so gets no text at all.
QString designManningText()
{
    if (Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial)
        return QLatin1Char('*') + QString::number(Rational::manningConstant_Imperial(), 'f', 15);
    return QString();
}

// The Runoff cells of a row that carries a catchment, or the zeros of a conduit row without one.
void writeRunoffCells(const DesignSheetContext &context, int row, const Data_Component_Catchment *catchment)
{
    // The catchment may be null. The row then still gets a numeric 0 for area, coefficient and
    // inlet time, so the products and maxima that refer to these cells keep working.
    Export_Worksheet *sheet = context.sheet;
    const double area =
        catchment ? UnitsManager::convertUnitsFromInternalToUser(catchment->area(), UnitRoles::LandArea)
                  : 0.0;
    const double coefficient = catchment ? catchment->runoffCoef_Raw() : 0.0;
    sheet->writeNumeric(row, Sheet::column(Sheet::Area), area, designFormat(Sheet::Area));
    const Export_Format coefficientFormat = designFormat(Sheet::ModifiedCoefficient);
    // With a modifier the raw coefficient has its own column and the modified one is a formula on
    // it. Without a modifier both roles share a column, so writing twice would overwrite; one
    // number is enough there.
    if (context.hasModifier) {
        sheet->writeNumeric(row, Sheet::column(Sheet::RawCoefficient), coefficient, coefficientFormat);
        QString content;
        QString adjusted;
        Export_Excel::getFormulas_RModifier(context.modifierText, designCell(row, Sheet::RawCoefficient),
                                            context.modifierCell, content, adjusted);
        sheet->writeFormula(row, Sheet::column(Sheet::ModifiedCoefficient), adjusted, coefficientFormat);
    } else {
        sheet->writeNumeric(row, Sheet::column(Sheet::ModifiedCoefficient), coefficient, coefficientFormat);
    }
    // The product uses the modified coefficient in both layouts, because that role points at the
    // shared column when there is no modifier.
    sheet->writeFormula(row, Sheet::column(Sheet::AxR),
                        QLatin1Char('=') + designCell(row, Sheet::Area) + QLatin1Char('*') +
                            designCell(row, Sheet::ModifiedCoefficient),
                        designFormat(Sheet::AxR));
    sheet->writeNumeric(row, Sheet::column(Sheet::InletTc),
                        catchment ? catchment->timeOfConcentration() : 0.0, designFormat(Sheet::InletTc));
}

// The intensity is taken at the cumulative time and the flow from the cumulative AxR. Rows
// therefore need both of those cells, which the callers write just before this.
void writeIntensityAndFlow(const DesignSheetContext &context, int row)
{
    Export_Worksheet *sheet = context.sheet;
    sheet->writeFormula(row, Sheet::column(Sheet::Intensity),
                        Export_Excel::formula_RainfallIntensity(*context.record, context.aCell, context.bCell,
                                                                context.cCell, designCell(row, Sheet::CumTc)),
                        designFormat(Sheet::Intensity));
    sheet->writeFormula(row, Sheet::column(Sheet::Flow),
                        QLatin1Char('=') + designCell(row, Sheet::CumAxR) + QLatin1Char('*') +
                            designCell(row, Sheet::Intensity) + QLatin1Char('*') + context.rationalFactor,
                        designFormat(Sheet::Flow));
}

double controlDeviceDischarge(const DesignSheetContext &context, const Data_Component_ControlDevice *device)
{
    const Result_ScenarioRationalStorageAndPeakFlows *result =
        ResultsManager::getResult_RationalStorageAndPeakFlows(context.scenario);
    // Without stored results (they follow every command series) nothing is known to flow.
    if (!result)
        return 0.0;
    // The index belongs to the event chosen for controlled flows, which can differ from the event
    // used for the intensities in the design rows.
    const double discharge = result->peakDischargeFromControlDevice(
        int(context.storms->minorSystemEvent_ControlledFlows_IdfIndex()), device);
    return UnitsManager::convertUnitsFromInternalToUser(discharge, UnitRoles::Flow);
}

} // namespace

// The role is used as an index without a check. The answer changes when writeDesignSheet inserts
// the raw coefficient column, so a column number must not be kept across that step.
int Export_Excel_StormSewerDesignSheet::column(ColumnRole role)
{
    CALL_TRACE_GUARD();
    return s_Columns[role];
}

// Numbers the roles from left to right as if there were no R modifier. Running it at the start of
// an export also removes the extra column that a former export with a modifier left in the static
// array.
void Export_Excel_StormSewerDesignSheet::setBasicLayout()
{
    CALL_TRACE_GUARD();
    int next = 1;
    for (int role = 0; role < ColumnRoleCount; ++role) {
        // Takes the column of the raw coefficient and uses up no number of its own. This needs the
        // raw role to come earlier in the enumeration, so that its column is already known.
        if (role == ModifiedCoefficient) {
            s_Columns[role] = s_Columns[RawCoefficient];
            continue;
        }
        s_Columns[role] = next++;
    }
}

// Falls back to the plain bordered cell for a column outside the table, which also covers a call
// before the table has been built.
Export_Format Export_Excel_StormSewerDesignSheet::format(int column)
{
    CALL_TRACE_GUARD();
    if (column >= 0 && column < s_FormatTable.size())
        return s_FormatTable.at(column);
    return designHeaderBase();
}

// Builds one format per column up to the notes. It reads the column array, so it must run after a
// modifier has shifted the columns, or borders and number formats would sit one column off.
void Export_Excel_StormSewerDesignSheet::buildFormatTable()
{
    CALL_TRACE_GUARD();
    struct Rule
    {
        ColumnRole role;
        bool mediumLeft;
        int unitRole;
        bool bold;
    };
    // The medium left border marks the start of a column group, and a unit role of -1 means no
    // number format. Columns without a rule, such as From and To, keep the base format. The flow
    // ratio and the notes need settings that a rule cannot hold and are handled after the search.
    const Rule rules[] = {
        {Catchment, true, -1, false},
        {Area, true, UnitRoles::LandArea, false},
        {RawCoefficient, false, UnitRoles::Coefficient2Decimals, false},
        {ModifiedCoefficient, false, UnitRoles::Coefficient2Decimals, false},
        {AxR, false, UnitRoles::LandArea, false},
        {CumAxR, false, UnitRoles::LandArea, false},
        {InletTc, false, UnitRoles::Time, false},
        {CumTc, false, UnitRoles::Time, false},
        {Intensity, false, UnitRoles::RainfallIntensityText, false},
        {Flow, false, UnitRoles::Flow, false},
        {IncrConstantFlow, true, UnitRoles::Flow, false},
        {CumConstantFlow, false, UnitRoles::Flow, false},
        {TotalFlow, true, UnitRoles::Flow, true},
        {NominalSize, true, -1, false},
        {Length, false, UnitRoles::Length, false},
        {InvertUS, false, UnitRoles::Length, false},
        {InvertDS, false, UnitRoles::Length, false},
        {Slope, false, UnitRoles::Length, false},
        {Roughness, false, UnitRoles::Coefficient3Decimals, false},
        {FullFlowCapacity, true, UnitRoles::Flow, false},
        {FullFlowVelocity, false, UnitRoles::Velocity, false},
        {ActualFlowVelocity, false, UnitRoles::Velocity, false},
        {TimeInSection, false, UnitRoles::Time, false},
        {TotalTime, false, UnitRoles::Time, false},
    };
    const int last = s_Columns[Notes];
    s_FormatTable.clear();
    for (int c = 0; c <= last; ++c) {
        Export_Format made = designHeaderBase();
        bool matched = false;
        // The first rule that fits a column wins. Without a modifier the raw and modified
        // coefficients share one column; their rules are alike, so it makes no difference which is
        // found.
        for (const Rule &rule : rules) {
            if (s_Columns[rule.role] != c)
                continue;
            if (rule.mediumLeft)
                made.setLeftBorderStyle(Export_Format::BorderMedium);
            if (rule.unitRole >= 0)
                made.setNumberFormat(Export_Excel::numberFormat(UnitRole(rule.unitRole)));
            if (rule.bold)
                made.setFontBold(true);
            matched = true;
            break;
        }
        if (!matched && c == s_Columns[FlowRatio]) {
            made.setNumberFormat(QStringLiteral("0.0"));
            made.setFontBold(true);
        } else if (!matched && c == s_Columns[Notes]) {
            made.setLeftBorderStyle(Export_Format::BorderMedium);
            made.setRightBorderStyle(Export_Format::BorderMedium);
        }
        s_FormatTable.append(made);
    }
}

// Writes empty texts so that unused cells still get their borders and formats; lastColumn is
// included. Callers fill first and write values afterwards, because a later write to the same cell
// replaces the filler.
void Export_Excel_StormSewerDesignSheet::fillEmptyRow(Export_Worksheet *sheet, int row, int firstColumn,
                                                      int lastColumn)
{
    CALL_TRACE_GUARD();
    for (int c = firstColumn; c <= lastColumn; ++c)
        sheet->writeString(row, c, QString(), format(c));
}

// Returns true once the workbook has been saved. On failure the user has already been told by a
// popup, so the caller need not report it again.
bool Export_Excel_StormSewerDesignSheet::exec(const QString &filePath)
{
    CALL_TRACE_GUARD();
    setBasicLayout();
    s_PipeSizeTableRanges.clear();
    s_RectangularPipeTables.clear();

    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    const Data_Storm_IDFRecord *record =
        scenario ? project->stormManager()->minorSystemEvent_UncontrolledFlows_IdfRecord() : nullptr;
    // A missing project or scenario also ends up here, as the record is then null. The check comes
    // before a workbook is created, and the writers below rely on it when they dereference the
    // record.
    if (!record) {
        PopUpMessageManager::popup(
            QStringLiteral("Export"),
            QStringLiteral("The design sheet needs a rainfall event for the storm sewer "
                           "design; none is chosen."),
            PopUpMessageManager::Critical, __FILE__, __LINE__);
        return false;
    }
    const QList<Data_Component_Conduit *> conduits =
        DataWalker::getWalkthroughList_RationalDesignSheet_NEW(scenario);

    Export_Workbook document;
    // This sheet is added ahead of the data tables but filled after them, because its formulas
    // need the ranges that writeDataSheet records. That method selects its own sheet, so the
    // design sheet is selected again before it is written.
    Export_Worksheet *sheet = document.addSheet(QStringLiteral("Sheet1"));
    document.renameSheet(sheet, Export_Workbook::validSheetName(record->name(), QStringLiteral(" STM")));
    writeDataSheet(document, conduits);
    document.selectSheet(sheet->sheetName());
    writeDesignSheet(sheet, conduits);

    if (!document.saveAs(filePath)) {
        PopUpMessageManager::popup(QStringLiteral("Export"), Export_Excel::saveFailureText(document),
                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
        return false;
    }
    return true;
}

// Writes the title, the IDF and equation blocks, the two header rows and then a block of rows per
// conduit. The active project must have an event for uncontrolled flows, and the pipe tables must
// already be recorded. The order of the conduits matters: a row can refer only to conduits that
// came earlier in the list.
void Export_Excel_StormSewerDesignSheet::writeDesignSheet(Export_Worksheet *sheet,
                                                          const QList<Data_Component_Conduit *> &conduits)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    DesignSheetContext context;
    context.sheet = sheet;
    context.scenario = project->currentScenario();
    context.storms = project->stormManager();
    context.record = context.storms->minorSystemEvent_UncontrolledFlows_IdfRecord();
    const Data_Storm_IDFRecord &record = *context.record;
    const QString eventName = record.name();

    // Title block.
    Export_Format bold;
    bold.setFontBold(true);
    Export_Format title = bold;
    title.setFontSize(14);
    sheet->writeString(1, 1, Data_ProjectOptions::companyName(), bold);
    sheet->writeString(2, 1, QStringLiteral("Project: ") + Data_ProjectOptions::projectName());
    sheet->writeString(3, 1, QStringLiteral("File: ") + Data_ProjectOptions::projectFileID());
    sheet->writeString(
        4, 1,
        QStringLiteral("Date: ") +
            QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy")));
    sheet->writeString(6, 1, eventName + QStringLiteral(" Storm Sewer Design Sheet"), title);

    // Layout: a modifier gives the raw coefficient a column of its own.
    context.modifierText = record.RModifier();
    context.hasModifier = !context.modifierText.trimmed().isEmpty();
    // Renumbers from the modified coefficient to the end, each role one to the right of the role
    // before it. If the raw coefficient is in column 5, the modified one moves from 5 to 6 and the
    // following roles move along.
    if (context.hasModifier)
        for (int role = ModifiedCoefficient; role < ColumnRoleCount; ++role)
            s_Columns[role] = s_Columns[role - 1] + 1;
    // Has to follow the renumbering above, as the formats are stored by column number.
    buildFormatTable();
    const int notes = column(Notes);
    sheet->setColumnWidth(1, 1, 32.0);
    sheet->setColumnWidth(2, notes, 11.0);

    // IDF block.
    const bool withB = record.idfEquation() == Data_Storm_IDFRecord::Equation_AOverTPlusBPowC;
    const int lastParameterRow = withB ? 6 : 5;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    // Turns the stored parameters into the user's units. The cells written here feed the intensity
    // formulas, so a change in them recalculates the table.
    record.getParameters_ConvertInternalToUser(a, b, c);
    const int p = column(FullFlowCapacity);
    Export_Format idfTitle;
    idfTitle.setFontBold(true);
    idfTitle.setHorizontalAlignment(Export_Format::AlignHCenter);
    idfTitle.setVerticalAlignment(Export_Format::AlignVCenter);
    idfTitle.setTopBorderStyle(Export_Format::BorderMedium);
    idfTitle.setLeftBorderStyle(Export_Format::BorderMedium);
    idfTitle.setRightBorderStyle(Export_Format::BorderMedium);
    idfTitle.setBottomBorderStyle(Export_Format::BorderDouble);
    sheet->writeString(3, p, eventName + QStringLiteral(" IDF Data"), idfTitle);
    // The right half gets the format as well before the merge, so the block keeps its border on
    // that side.
    sheet->writeString(3, p + 1, QString(), idfTitle);
    sheet->mergeCells(3, p, 3, p + 1);
    QList<QPair<QString, double>> parameters{{QStringLiteral("A:"), a}};
    if (withB)
        parameters.append({QStringLiteral("B:"), b});
    parameters.append({QStringLiteral("C:"), c});
    for (int i = 0; i < parameters.size(); ++i) {
        const int row = 4 + i;
        // The last parameter row closes the block with a medium line, and the rows before it are
        // divided by thin ones.
        const Export_Format::BorderStyle bottom =
            row == lastParameterRow ? Export_Format::BorderMedium : Export_Format::BorderThin;
        Export_Format label;
        label.setHorizontalAlignment(Export_Format::AlignHCenter);
        label.setVerticalAlignment(Export_Format::AlignVCenter);
        label.setLeftBorderStyle(Export_Format::BorderMedium);
        label.setRightBorderStyle(Export_Format::BorderThin);
        label.setBottomBorderStyle(bottom);
        Export_Format value = label;
        value.setLeftBorderStyle(Export_Format::BorderThin);
        value.setRightBorderStyle(Export_Format::BorderMedium);
        sheet->writeString(row, p, parameters.at(i).first, label);
        sheet->writeNumeric(row, p + 1, parameters.at(i).second, value);
    }
    // C sits in row 6 or row 5 depending on B, which is why lastParameterRow is used here instead
    // of a fixed number.
    context.aCell = Export_Excel::CELL(4, true, p + 1, true, QString());
    context.bCell = withB ? Export_Excel::CELL(5, true, p + 1, true, QString()) : QString();
    context.cCell = Export_Excel::CELL(lastParameterRow, true, p + 1, true, QString());

    // Equation block.
    const int x = column(TimeInSection);
    Export_Format equationLabel;
    equationLabel.setFontBold(true);
    equationLabel.setHorizontalAlignment(Export_Format::AlignRight);
    Export_Format equationValue;
    equationValue.setHorizontalAlignment(Export_Format::AlignHCenter);
    sheet->writeString(3, x, QStringLiteral("IDF Equation:"), equationLabel);
    sheet->writeString(3, x + 1, withB ? QStringLiteral("I = A/(t+B)^C") : QStringLiteral("I = A/t^C"),
                       equationValue);
    sheet->writeString(4, x, QStringLiteral("Units for t:"), equationLabel);
    sheet->writeString(4, x + 1,
                       record.idfEquationTimeUnit() == Data_Storm_IDFRecord::TimeUnit_Minutes
                           ? QStringLiteral("minutes")
                           : QStringLiteral("hours"),
                       equationValue);
    // Row 5 is free in both layouts, because the IDF block stands in other columns and the header
    // starts in row 7 at the earliest.
    if (context.hasModifier) {
        context.modifierCell = Export_Excel::CELL(5, true, x + 1, true, QString());
        QString content;
        QString adjusted;
        // Only the content is wanted at this point; the adjusted formula is built later for each
        // row that has a coefficient.
        Export_Excel::getFormulas_RModifier(context.modifierText, QString(), context.modifierCell, content,
                                            adjusted);
        sheet->writeString(5, x, QStringLiteral("R Modifier:"), equationLabel);
        // Only a modifier read as a number becomes a formula; the typed text stays text.
        if (content.startsWith(QLatin1Char('=')) && content != context.modifierText)
            sheet->writeFormula(5, x + 1, content, equationValue);
        else
            sheet->writeString(5, x + 1, context.modifierText, equationValue);
    }

    // Group and header rows.
    const int groupRow = lastParameterRow + 2;
    const int headerRow = groupRow + 1;
    sheet->setRowHeight(groupRow, groupRow, 28.8);
    sheet->setRowHeight(headerRow, headerRow, 60.0);
    Export_Format group;
    group.setFontBold(true);
    group.setTextWrap(true);
    group.setHorizontalAlignment(Export_Format::AlignHCenter);
    group.setVerticalAlignment(Export_Format::AlignVCenter);
    group.setTopBorderStyle(Export_Format::BorderMedium);
    group.setLeftBorderStyle(Export_Format::BorderMedium);
    group.setRightBorderStyle(Export_Format::BorderMedium);
    // The lambda captures group by reference, so a change made to that format between two calls
    // applies to the later ones.
    const auto writeGroup = [&](const QString &name, ColumnRole first, ColumnRole last) {
        sheet->writeString(groupRow, column(first), name);
        sheet->mergeCells(groupRow, column(first), groupRow, column(last), group);
    };
    writeGroup(QStringLiteral("Location"), Catchment, To);
    writeGroup(QStringLiteral("Runoff"), Area, Flow);
    writeGroup(QStringLiteral("Constant Flow"), IncrConstantFlow, CumConstantFlow);
    const QString flowUnit = UnitsManager::unitString(UnitRoles::Flow);
    // Total Flow has no header of its own in the list below. Its cell spans the group row and the
    // header row, which calls for the double line at the bottom.
    Export_Format totalFlowGroup = group;
    totalFlowGroup.setBottomBorderStyle(Export_Format::BorderDouble);
    sheet->writeFormula(
        groupRow, column(TotalFlow),
        Export_Excel::formatText(QStringLiteral("Total Flow\n(") + flowUnit + QLatin1Char(')')),
        totalFlowGroup);
    sheet->mergeCells(groupRow, column(TotalFlow), headerRow, column(TotalFlow), totalFlowGroup);
    // From here on the groups get a thin lower border, as writeGroup and the formats copied later
    // see the changed group.
    group.setBottomBorderStyle(Export_Format::BorderThin);
    writeGroup(QStringLiteral("Pipe Data"), NominalSize, Roughness);
    writeGroup(QStringLiteral("Pipe Results"), FullFlowCapacity, FlowRatio);
    sheet->writeString(groupRow, notes, QStringLiteral("Notes"), group);

    const QString areaUnit = UnitsManager::unitString(UnitRoles::LandArea);
    const QString lengthUnit = UnitsManager::unitString(UnitRoles::Length);
    const QString elevationUnit = UnitsManager::unitString(UnitRoles::Elevation);
    const QString velocityUnit = UnitsManager::unitString(UnitRoles::Velocity);
    struct Header
    {
        ColumnRole role;
        QString text;
    };
    QList<Header> headers{
        {Catchment, QStringLiteral("Catchment")},
        {From, QStringLiteral("From")},
        {To, QStringLiteral("To")},
        {Area, QStringLiteral("Area\n(") + areaUnit + QLatin1Char(')')},
    };
    // The shared column may get one heading only, so the raw role is left out when there is no
    // modifier, and the modified one is simply called R.
    if (context.hasModifier) {
        headers.append({RawCoefficient, QStringLiteral("R")});
        headers.append({ModifiedCoefficient, QStringLiteral("Mod. R")});
    } else {
        headers.append({ModifiedCoefficient, QStringLiteral("R")});
    }
    headers.append({
        {AxR, QStringLiteral("AxR")},
        {CumAxR, QStringLiteral("Cum. AxR")},
        {InletTc, QStringLiteral("Inlet Tc\n(min)")},
        {CumTc, QStringLiteral("Cum. Tc\n(min)")},
        {Intensity, QStringLiteral("I\n(") + UnitsManager::unitString(UnitRoles::RainfallIntensityText) +
                        QLatin1Char(')')},
        {Flow, QStringLiteral("Q\n(") + flowUnit + QLatin1Char(')')},
        {IncrConstantFlow, QStringLiteral("Incr. Constant Flow\n(") + flowUnit + QLatin1Char(')')},
        {CumConstantFlow, QStringLiteral("Cum. Constant Flow\n(") + flowUnit + QLatin1Char(')')},
        {NominalSize, QStringLiteral("Nominal Size")},
        {Length, QStringLiteral("Length\n(") + lengthUnit + QLatin1Char(')')},
        {InvertUS, QStringLiteral("Invert U/S\n(") + elevationUnit + QLatin1Char(')')},
        {InvertDS, QStringLiteral("Invert D/S\n(") + elevationUnit + QLatin1Char(')')},
        {Slope, QStringLiteral("Slope\n(%)")},
        {Roughness, QStringLiteral("n")},
        {FullFlowCapacity, QStringLiteral("Full Flow Capacity\n(") + flowUnit + QLatin1Char(')')},
        {FullFlowVelocity, QStringLiteral("Full Flow Velocity\n(") + velocityUnit + QLatin1Char(')')},
        {ActualFlowVelocity, QStringLiteral("Actual Flow Velocity\n(") + velocityUnit + QLatin1Char(')')},
        {TimeInSection, QStringLiteral("Time in Sect.\n(min)")},
        {TotalTime, QStringLiteral("Total Time\n(min)")},
        {FlowRatio, QStringLiteral("Q Total/ Capacity\n(%)")},
    });
    Export_Format header = group;
    header.setTopBorderStyle(Export_Format::BorderThin);
    header.setRightBorderStyle(Export_Format::BorderThin);
    header.setBottomBorderStyle(Export_Format::BorderDouble);
    // One header format is reused, and its left border is set afresh for each entry so that a
    // medium line does not carry over to the next column.
    for (const Header &entry : std::as_const(headers)) {
        const bool groupStart = entry.role == Catchment || entry.role == Area ||
                                entry.role == IncrConstantFlow || entry.role == NominalSize ||
                                entry.role == FullFlowCapacity;
        header.setLeftBorderStyle(groupStart ? Export_Format::BorderMedium : Export_Format::BorderThin);
        // Texts with a line break pass through formatText and are written as formulas; one-line
        // headings go in as plain strings.
        if (entry.text.contains(QLatin1Char('\n')))
            sheet->writeFormula(headerRow, column(entry.role), Export_Excel::formatText(entry.text), header);
        else
            sheet->writeString(headerRow, column(entry.role), entry.text, header);
    }
    Export_Format notesFormat = group;
    notesFormat.setBottomBorderStyle(Export_Format::BorderDouble);
    sheet->mergeCells(groupRow, notes, headerRow, notes, notesFormat);

    // Design rows.
    context.rationalFactor = Export_Excel::formula_RationalUnitFactor();
    context.manningText = designManningText();
    context.flowFactor = designFlowFactor();
    context.currentRow = headerRow;
    // The controlled event may be missing. Its name then stays empty, which affects only the label
    // of the control device rows.
    const Data_Storm_IDFRecord *controlledRecord =
        context.storms->minorSystemEvent_ControlledFlows_IdfRecord();
    const QString controlledName = controlledRecord ? controlledRecord->name() : QString();
    Data_Scenario *scenario = context.scenario;
    // Remembers the row of each conduit already placed, so that conduits further down can refer to
    // its cumulative cells.
    QHash<const Data_Component_Conduit *, int> conduitRows;
    conduitRows.reserve(conduits.size());

    for (qsizetype i = 0; i < conduits.size(); ++i) {
        Data_Component_Conduit *conduit = conduits.at(i);
        Data_Component_Node *upstream = conduit->nodeUS();
        Data_Component_Node *downstream = conduit->nodeDS();

        // Collects the rows of the laterals that join this conduit. They must have been written
        // before the main conduit; a lateral without a row is reported and left out of the sums,
        // while the export goes on.
        QList<int> lateralRows;
        for (Data_Component_Node *lateral : scenario->getLateralNodesFromMainConduit(conduit)) {
            const QList<Data_Component_Conduit *> attached = lateral->listConduitsAll();
            if (attached.isEmpty())
                continue;
            const auto found = conduitRows.constFind(attached.first());
            if (found != conduitRows.cend())
                lateralRows.append(found.value());
            else
                PopUpMessageManager::popup(QStringLiteral("ERROR"),
                                           QStringLiteral("Missing lateral conduit row"),
                                           PopUpMessageManager::Critical, __FILE__, __LINE__);
        }

        // For a conduit that is not primary these lists stay empty. It then gets a single row with
        // zero runoff of its own, plus whatever its laterals bring.
        QList<QPair<Data_Component_Conduit *, int>> upstreamConduits;
        QList<Data_Component_ControlDevice *> devices;
        QList<Data_Component_FlowInput *> flowInputs;
        QList<Data_Component_Catchment *> catchments;
        bool flag = false;
        if (conduit->isPrimaryConduit()) {
            QList<Data_Component *> found;
            QList<Data_Component *> visited;
            // The search starts at the upstream node and collects the conduits, catchments, flow
            // inputs and control devices it meets first. What lies beyond an upstream conduit is
            // already contained in that conduit's cumulative cells.
            DataWalker::getFirstUpstreamComponentsOfGivenType(
                scenario, upstream,
                {ComponentType::Conduit, ComponentType::Catchment, ComponentType::FlowInput,
                 ComponentType::ControlDevice},
                found, visited, false);
            for (Data_Component *component : std::as_const(found)) {
                if (component->isConduit()) {
                    Data_Component_Conduit *upstreamConduit = component->toConduit();
                    const auto row = conduitRows.constFind(upstreamConduit);
                    if (row == conduitRows.cend())
                        PopUpMessageManager::popup(QStringLiteral("ERROR"),
                                                   QStringLiteral("Missing upstream conduit row"),
                                                   PopUpMessageManager::Critical, __FILE__, __LINE__);
                    // A conduit without a row is kept with -1. The sums below take only positive
                    // rows, so it adds nothing to them.
                    upstreamConduits.append({upstreamConduit, row == conduitRows.cend() ? -1 : row.value()});
                } else if (component->isCatchment()) {
                    catchments.append(component->toCatchment());
                } else if (component->isFlowInput()) {
                    flowInputs.append(component->toFlowInput());
                } else if (component->isControlDevice()) {
                    devices.append(component->toControlDevice());
                }
            }
            // Control devices at the head of this conduit decide what counts as its inflow. The
            // two branches keep water from being counted both as a controlled discharge and as the
            // runoff behind it.
            const QList<Data_Component_ControlDevice *> own = conduit->upstreamControlDevices(scenario);
            if (own.isEmpty()) {
                // A device found upstream may belong to another conduit. Its discharge gets a row
                // in this block, so that conduit leaves the upstream list; otherwise its
                // cumulative flow would be added as well.
                for (Data_Component_ControlDevice *device : std::as_const(devices)) {
                    Data_Component_Conduit *attached = device->downstreamAttachedToConduit();
                    if (!attached || attached == conduit)
                        continue;
                    for (qsizetype k = 0; k < upstreamConduits.size(); ++k)
                        if (upstreamConduits.at(k).first == attached) {
                            // The removal shifts the later entries, and the loop stops here
                            // because the index no longer matches.
                            upstreamConduits.removeAt(k);
                            break;
                        }
                }
            } else {
                // With devices of its own the conduit receives just their discharge. Catchments
                // and flow inputs are dropped, and the flag keeps the upstream conduits out of the
                // AxR, time and constant flow lists. Laterals are still added.
                flag = true;
                // Runs backwards so that a removal does not move entries that are still to be
                // tested.
                for (qsizetype k = devices.size() - 1; k >= 0; --k)
                    if (!own.contains(devices.at(k)))
                        devices.removeAt(k);
                flowInputs.clear();
                catchments.clear();
            }
        }

        // Place the block: devices, flow inputs, catchments; the conduit row is the last.
        const int firstRow = context.currentRow + 1;
        // An example: with the last used row 9, one device, one flow input and two catchments, the
        // block covers rows 10 to 13. The device is in 10, the input in 11 and the catchments in
        // 12 and 13, and row 13 also carries the conduit.
        const int deviceRows = int(devices.size());
        const int inputRows = int(flowInputs.size());
        const int catchmentRows = int(catchments.size());
        const int blockRows = qMax(1, deviceRows + inputRows + catchmentRows);
        const int row = firstRow + blockRows - 1;
        // The row is entered before the formulas are written, so that later conduits find it even
        // if this one ends early for want of a pipe table.
        conduitRows.insert(conduit, row);
        context.currentRow = row;
        const auto deviceRow = [&](int k) { return firstRow + k; };
        const auto inputRow = [&](int k) { return firstRow + deviceRows + k; };
        const auto catchmentRow = [&](int k) { return firstRow + deviceRows + inputRows + k; };

        const int area = column(Area);
        const int flow = column(Flow);
        const int increment = column(IncrConstantFlow);
        const int cumulative = column(CumConstantFlow);
        // Used for the rows above the conduit row. The cumulative cell repeats the row's own flow,
        // so the conduit row can sum the cumulative column throughout.
        const auto writeConstantFlow = [&](int at, double value) {
            sheet->writeNumeric(at, increment, value, format(increment));
            sheet->writeFormula(at, cumulative,
                                QStringLiteral("=SUM(") + designCell(at, IncrConstantFlow) + QLatin1Char(')'),
                                format(cumulative));
        };
        // On the conduit row only the name is written here, as From and To are filled in later
        // with the conduit's own nodes. Rows above it lead into the upstream node.
        const auto writeInflowName = [&](int at, const QString &name) {
            sheet->writeString(at, column(Catchment), name, format(column(Catchment)));
            if (at == row)
                return;
            sheet->writeString(at, column(From), QString(), format(column(From)));
            sheet->writeString(at, column(To), upstream->name(), format(column(To)));
        };
        for (int k = 0; k < deviceRows; ++k) {
            const int at = deviceRow(k);
            writeInflowName(at, devices.at(k)->name() + QStringLiteral(" (") + controlledName +
                                    QStringLiteral(" Q)"));
            // If there are no flow inputs or catchments, the last device shares the conduit row.
            // Its discharge is then written there as the increment, together with the pipe data.
            if (at == row)
                continue;
            // The filler covers the cumulative column too, so it has to come before
            // writeConstantFlow puts the formula there.
            fillEmptyRow(sheet, at, area, flow);
            fillEmptyRow(sheet, at, cumulative, notes);
            writeConstantFlow(at, controlDeviceDischarge(context, devices.at(k)));
        }
        for (int k = 0; k < inputRows; ++k) {
            const int at = inputRow(k);
            writeInflowName(at, flowInputs.at(k)->name());
            if (at == row)
                continue;
            fillEmptyRow(sheet, at, area, flow);
            fillEmptyRow(sheet, at, cumulative, notes);
            writeConstantFlow(
                at, UnitsManager::convertUnitsFromInternalToUser(flowInputs.at(k)->flow(), UnitRoles::Flow));
        }
        for (int k = 0; k < catchmentRows; ++k) {
            const int at = catchmentRow(k);
            writeInflowName(at, catchments.at(k)->name());
            if (at == row)
                continue;
            writeRunoffCells(context, at, catchments.at(k));
            // A catchment above the conduit row stands for itself, so its cumulative values equal
            // its own AxR and inlet time. The conduit row then picks up these cumulative cells.
            sheet->writeFormula(at, column(CumAxR), QLatin1Char('=') + designCell(at, AxR),
                                format(column(CumAxR)));
            sheet->writeFormula(at, column(CumTc),
                                QStringLiteral("=MAX(") + designCell(at, InletTc) + QLatin1Char(')'),
                                format(column(CumTc)));
            writeIntensityAndFlow(context, at);
            fillEmptyRow(sheet, at, increment, notes);
            // Replaces the filler just written. The increment cell holds an empty text, which SUM
            // ignores, so the result is 0; a plain reference would hand the text on.
            sheet->writeFormula(at, cumulative,
                                QStringLiteral("=SUM(") + designCell(at, IncrConstantFlow) + QLatin1Char(')'),
                                format(cumulative));
        }

        // The conduit row.
        const bool rowIsCatchment = catchmentRows > 0;
        // At most one of the three flags is true: the conduit row is shared with the last item of
        // the block, in the order catchment, flow input, device.
        const bool rowIsInput = !rowIsCatchment && inputRows > 0;
        const bool rowIsDevice = !rowIsCatchment && !rowIsInput && deviceRows > 0;
        if (!rowIsCatchment && !rowIsInput && !rowIsDevice)
            sheet->writeString(row, column(Catchment), QString(), format(column(Catchment)));
        sheet->writeString(row, column(From), upstream->name(), format(column(From)));
        QString toName = downstream->name();
        // A lateral joins its main conduit between two manholes, so the target is named after both
        // ends: a main from MH1 to MH2 reads "MH1-MH2". Without a main conduit the node's own name
        // stays.
        if (conduit->isLateralConduit()) {
            const Data_Component_Conduit *main = scenario->getMainConduitFromLateralNode(downstream);
            if (main)
                toName = main->nodeUS()->name() + QLatin1Char('-') + main->nodeDS()->name();
        }
        sheet->writeString(row, column(To), toName, format(column(To)));
        writeRunoffCells(context, row, rowIsCatchment ? catchments.last() : nullptr);

        // Both lists begin with the conduit row itself and grow with what flows into it. AxR
        // values are added up, while for the time the longest arrival counts: an inlet time of 10,
        // an upstream total of 12.5 and a lateral total of 11 give 12.5 minutes.
        QStringList axrList{designCell(row, AxR)};
        QStringList timeList{designCell(row, InletTc)};
        if (!flag)
            for (const auto &entry : std::as_const(upstreamConduits))
                if (entry.second > 0) {
                    axrList.append(designCell(entry.second, CumAxR));
                    timeList.append(designCell(entry.second, TotalTime));
                }
        for (int lateralRow : std::as_const(lateralRows)) {
            axrList.append(designCell(lateralRow, CumAxR));
            timeList.append(designCell(lateralRow, TotalTime));
        }
        if (rowIsCatchment)
            for (int k = 0; k < catchmentRows - 1; ++k) {
                // The last catchment is left out because it stands on the conduit row, whose own
                // cells already head the lists.
                axrList.append(designCell(catchmentRow(k), CumAxR));
                timeList.append(designCell(catchmentRow(k), CumTc));
            }
        sheet->writeFormula(row, column(CumAxR),
                            axrList.size() == 1 ? QLatin1Char('=') + axrList.first()
                                                : QLatin1Char('=') + Export_Excel::FUNCTION_LIST(
                                                                         QStringLiteral("SUM"), axrList),
                            format(column(CumAxR)));
        sheet->writeFormula(row, column(CumTc),
                            QLatin1Char('=') + Export_Excel::FUNCTION_LIST(QStringLiteral("MAX"), timeList),
                            format(column(CumTc)));
        writeIntensityAndFlow(context, row);

        // The increment on the conduit row belongs to the item that shares it. A catchment brings
        // no constant flow, so the cell then gets an empty text.
        if (rowIsInput)
            sheet->writeNumeric(
                row, increment,
                UnitsManager::convertUnitsFromInternalToUser(flowInputs.last()->flow(), UnitRoles::Flow),
                format(increment));
        else if (rowIsDevice)
            sheet->writeNumeric(row, increment, controlDeviceDischarge(context, devices.last()),
                                format(increment));
        else
            sheet->writeString(row, increment, QString(), format(increment));
        QStringList flowList{designCell(row, IncrConstantFlow)};
        if (!flag)
            for (const auto &entry : std::as_const(upstreamConduits))
                if (entry.second > 0)
                    flowList.append(designCell(entry.second, CumConstantFlow));
        for (int lateralRow : std::as_const(lateralRows))
            flowList.append(designCell(lateralRow, CumConstantFlow));
        // An input or device on the conduit row must be skipped. Its increment is already the
        // first entry, and its cumulative cell is the very cell being written, which would make
        // the formula refer to itself.
        for (int k = 0; k < inputRows; ++k)
            if (inputRow(k) != row)
                flowList.append(designCell(inputRow(k), CumConstantFlow));
        for (int k = 0; k < deviceRows; ++k)
            if (deviceRow(k) != row)
                flowList.append(designCell(deviceRow(k), CumConstantFlow));
        sheet->writeFormula(row, cumulative, QLatin1Char('=') + Export_Excel::SUM_LIST(flowList),
                            format(cumulative));
        sheet->writeFormula(row, column(TotalFlow),
                            QLatin1Char('=') + designCell(row, Flow) + QLatin1Char('+') +
                                designCell(row, CumConstantFlow),
                            format(column(TotalFlow)));

        // Pipe data.
        Data_Catalog *catalog = conduit->catalog();
        // Stays null for a conduit without a catalog or with another kind of catalog. The size,
        // roughness and result cells are then left empty, while length and inverts are still
        // written.
        Data_Catalog_Conduit_Pipe *pipes = catalog && catalog->type() == CatalogType::Conduit_Pipe
                                               ? Data_Catalog::toCatalog_Conduit_Pipe(catalog)
                                               : nullptr;
        const qint64 index = conduit->catalogIndex();
        if (pipes)
            writeTextOrNumber(sheet, row, column(NominalSize), pipes->nominalSize_DesignSheet(index),
                              format(column(NominalSize)));
        else
            sheet->writeString(row, column(NominalSize), QString(), format(column(NominalSize)));
        sheet->writeNumeric(
            row, column(Length),
            UnitsManager::convertUnitsFromInternalToUser(conduit->length(), UnitRoles::Length),
            format(column(Length)));
        sheet->writeNumeric(
            row, column(InvertUS),
            UnitsManager::convertUnitsFromInternalToUser(conduit->invertUS(), UnitRoles::Elevation),
            format(column(InvertUS)));
        sheet->writeNumeric(
            row, column(InvertDS),
            UnitsManager::convertUnitsFromInternalToUser(conduit->invertDS(), UnitRoles::Elevation),
            format(column(InvertDS)));
        // The slope is a percentage: inverts of 100.50 and 100.00 over a length of 50 give 1. The
        // hydraulic formulas divide it by 100 again.
        sheet->writeFormula(row, column(Slope),
                            QStringLiteral("=(") + designCell(row, InvertUS) + QLatin1Char('-') +
                                designCell(row, InvertDS) + QStringLiteral(")/") + designCell(row, Length) +
                                QStringLiteral("*100"),
                            format(column(Slope)));
        if (pipes)
            sheet->writeNumeric(row, column(Roughness), conduit->roughness(), format(column(Roughness)));
        else
            sheet->writeString(row, column(Roughness), QString(), format(column(Roughness)));

        // Pipe results.
        const QString slopeRoot =
            QStringLiteral("((") + designCell(row, Slope) + QStringLiteral("/100)^0.5)");
        const QString n = designCell(row, Roughness);
        // An empty capacity after the two branches below means that no table was found, so each
        // branch must set the three texts together.
        QString capacity;
        QString fullVelocity;
        QString actualVelocity;
        if (pipes && pipes->geometry() == CatalogGeometry::Circular) {
            // The range belongs to the catalog, not to one size. The design row's nominal size is
            // then looked up in it with an exact match to get the actual diameter.
            QString range;
            for (const auto &entry : std::as_const(s_PipeSizeTableRanges))
                if (entry.first == pipes) {
                    range = entry.second;
                    break;
                }
            if (!range.isEmpty()) {
                const QString diameter = Export_Excel::VLOOKUP(designCell(row, NominalSize), range, 2, false);
                // Manning's formula for a full circle, with area PI*D^2/4 and hydraulic radius D/4
                // drawn together into D^(8/3)/4^(5/3). For D = 0.3 m, n = 0.013 and a slope of 1 %
                // it gives 0.0967 cubic metres per second, or 96.7 litres per second.
                capacity = QLatin1Char('=') + slopeRoot + QStringLiteral("*PI()*((") + diameter +
                           QStringLiteral("^(8/3))/") + n + QStringLiteral("/(4^(5/3)))") +
                           context.manningText + context.flowFactor;
                fullVelocity = QLatin1Char('=') + slopeRoot + QStringLiteral("*((") + diameter +
                               QStringLiteral("/4)^(2/3))/") + n + context.manningText;
                // The full-flow velocity is scaled by v/V, the second column of the hydraulic
                // table. Leaving out VLOOKUP's last argument asks for an approximate match, so a
                // ratio between two rows takes a listed value without interpolation. The ratio
                // cell is a percentage and is divided by 100 first.
                actualVelocity = QLatin1Char('=') + designCell(row, FullFlowVelocity) +
                                 QStringLiteral("*VLOOKUP(") + designCell(row, FlowRatio) +
                                 QStringLiteral("/100,") + s_CircularPipeTableRange + QStringLiteral(",2)");
            }
        } else if (pipes) {
            const double width = pipes->ifRectangular_Width(index);
            const double height = pipes->ifRectangular_Height(index);
            for (const RectangularPipeTable &table : std::as_const(s_RectangularPipeTables)) {
                // Comparing doubles exactly works because the table keeps the unconverted sizes
                // that came from the same catalog calls. Converted or rounded sizes would not be
                // certain to match.
                if (table.m_Width != width || table.m_Height != height)
                    continue;
                const QString &w = table.m_WidthCell;
                const QString &h = table.m_HeightCell;
                // The hydraulic radius of the full section is w*h/(2*w + 2*h), with the top wall
                // counted as wetted. The capacity formula then refers to the velocity cell, so the
                // two share one calculation.
                fullVelocity = QLatin1Char('=') + slopeRoot + QStringLiteral("*(((") + w + QLatin1Char('*') +
                               h + QStringLiteral(")/(2*") + w + QStringLiteral("+2*") + h +
                               QStringLiteral("))^(2/3))/") + n + context.manningText;
                capacity = QStringLiteral("=(") + w + QLatin1Char('*') + h + QStringLiteral(")*") +
                           designCell(row, FullFlowVelocity) + context.flowFactor;
                // At 100 % or more the pipe counts as full. Below that the flow is multiplied by n
                // and divided by the root of the slope, which makes it comparable with the table
                // computed without either. MATCH with -1 needs descending flows and picks the
                // smallest one not below the target; column 4 of that row is the hydraulic radius
                // for the velocity.
                actualVelocity = QStringLiteral("=IF(") + designCell(row, FlowRatio) +
                                 QStringLiteral(">=100,") + designCell(row, FullFlowVelocity) +
                                 QLatin1Char(',') + slopeRoot + QStringLiteral("*(INDEX(") +
                                 table.m_TableRange + QStringLiteral(",MATCH(") + designCell(row, TotalFlow) +
                                 QLatin1Char('*') + n + QLatin1Char('/') + slopeRoot + QLatin1Char(',') +
                                 table.m_FlowColumnRange + QStringLiteral(",-1),4)^(2/3))/") + n +
                                 context.manningText + QLatin1Char(')');
                break;
            }
        }
        // Also reached by a conduit that has no pipe catalog. Its result cells get borders but no
        // formulas, and the loop moves on to the next conduit.
        if (capacity.isEmpty()) {
            qDebug() << "ERROR: vlookup catalog not found (should not be possible)";
            fillEmptyRow(sheet, row, column(FullFlowCapacity), notes);
            continue;
        }
        sheet->writeFormula(row, column(FullFlowCapacity), capacity, format(column(FullFlowCapacity)));
        sheet->writeFormula(row, column(FullFlowVelocity), fullVelocity, format(column(FullFlowVelocity)));
        sheet->writeFormula(row, column(ActualFlowVelocity), actualVelocity,
                            format(column(ActualFlowVelocity)));
        sheet->writeFormula(row, column(FlowRatio),
                            QLatin1Char('=') + designCell(row, TotalFlow) + QLatin1Char('/') +
                                designCell(row, FullFlowCapacity) + QStringLiteral("*100"),
                            format(column(FlowRatio)));
        // Length over velocity gives seconds and the division by 60 minutes: 60 m at 1.25 m/s take
        // 0.8 minutes. A velocity of 0 gives 0 instead of a division error.
        sheet->writeFormula(row, column(TimeInSection),
                            QStringLiteral("=IF(") + designCell(row, ActualFlowVelocity) +
                                QStringLiteral("=0,0,") + designCell(row, Length) + QLatin1Char('/') +
                                designCell(row, ActualFlowVelocity) + QStringLiteral("/60)"),
                            format(column(TimeInSection)));
        // This is the time that downstream rows read for their own cumulative time, and so the
        // travel time builds up along the sewer.
        sheet->writeFormula(row, column(TotalTime),
                            QLatin1Char('=') + designCell(row, CumTc) + QLatin1Char('+') +
                                designCell(row, TimeInSection),
                            format(column(TotalTime)));
        sheet->writeString(row, notes, QString(), format(notes));

        // A blank row ends a branch.
        bool separator = i != conduits.size() - 1 && downstream->listConduitsDS().isEmpty() &&
                         !conduit->isLateralConduit();
        if (!separator) {
            // The other reasons for a gap: more than one conduit or node found upstream of the
            // downstream node, more than one conduit leaving it, a lateral with conduits above it,
            // or a control device attached there.
            QList<Data_Component *> found;
            QList<Data_Component *> visited;
            DataWalker::getFirstUpstreamComponentsOfGivenType(
                scenario, downstream, {ComponentType::Conduit, ComponentType::Node}, found, visited, false);
            separator = found.size() > 1 || downstream->listConduitsDS().size() > 1 ||
                        (conduit->isLateralConduit() && !upstream->listConduitsUS().isEmpty()) ||
                        !downstream->listAttachedControlDevices(scenario).isEmpty();
        }
        if (separator) {
            // The separator uses up a row of its own, so the next block begins below it.
            context.currentRow += 1;
            fillEmptyRow(sheet, context.currentRow, column(Catchment), notes);
        }
    }

    // A medium rule under the table.
    Export_Format rule;
    // The line is drawn as the top border of the row after the last used one, which leaves the
    // bottom borders of the final row alone.
    rule.setTopBorderStyle(Export_Format::BorderMedium);
    for (int c = column(Catchment); c <= notes; ++c)
        sheet->writeBlank(context.currentRow + 1, c, rule);
}

// Writes just the tables that the conduits need: one hydraulic table shared by the circular pipes,
// one size table per circular catalog in use, and one table per distinct rectangular size. It must
// run after exec has cleared the lists and before the design sheet reads them.
void Export_Excel_StormSewerDesignSheet::writeDataSheet(Export_Workbook &document,
                                                        QList<Data_Component_Conduit *> conduits)
{
    CALL_TRACE_GUARD();
    Export_Worksheet *sheet = document.addSheet(QStringLiteral("DataTables"));
    document.selectSheet(sheet->sheetName());
    sheet->setRowHeight(2, 2, 70.0);
    // Returns to the left edge, since the static member still holds the position that an earlier
    // export reached.
    s_DataTablesColumn = 1;
    QSet<const Data_Catalog_Conduit_Pipe *> circular;
    // Sizes are compared in internal units, so pipes with the same width and height share a table
    // even if they come from different catalogs.
    QList<QPair<double, double>> rectangular;
    for (Data_Component_Conduit *conduit : std::as_const(conduits)) {
        Data_Catalog *catalog = conduit->catalog();
        if (!catalog || catalog->type() != CatalogType::Conduit_Pipe)
            continue;
        const Data_Catalog_Conduit_Pipe *pipes = Data_Catalog::toCatalog_Conduit_Pipe(catalog);
        if (pipes->geometry() == CatalogGeometry::Circular) {
            circular.insert(pipes);
            continue;
        }
        const QPair<double, double> size{pipes->ifRectangular_Width(conduit->catalogIndex()),
                                         pipes->ifRectangular_Height(conduit->catalogIndex())};
        if (!rectangular.contains(size))
            rectangular.append(size);
    }
    if (!circular.isEmpty()) {
        writeDataSheet_TableOfHydraulicElements_CircularPipe(sheet);
        // Runs over the project's catalog list instead of the set, because a QSet has no
        // dependable order and the tables should stand in a stable sequence.
        for (Data_Catalog_Conduit_Pipe *catalog :
             ProgramManager::activeProject()->catalogManager()->listCatalogs_Conduit_Pipe())
            if (circular.contains(catalog))
                writeDataSheet_PipeSizes_CircularPipe(sheet, catalog);
    }
    for (const auto &size : std::as_const(rectangular))
        writeDataSheet_TableOfHydraulicElements_RectangularPipe(sheet, size.first, size.second);
    sheet->setColumnWidth(1, s_DataTablesColumn, 11.0);
}

// Writes q/Q, v/V and d/D for a circular pipe. The values are ratios, so one table serves circular
// pipes of whatever diameter, slope and roughness.
void Export_Excel_StormSewerDesignSheet::writeDataSheet_TableOfHydraulicElements_CircularPipe(
    Export_Worksheet *sheet)
{
    CALL_TRACE_GUARD();
    // The first table starts in column 2 and fills 2 to 4. The counter then stands at 5, which
    // stays empty as a gap, and the next table starts in 6.
    const int c1 = s_DataTablesColumn + 1;
    s_DataTablesColumn += 4;
    sheet->writeFormula(2, c1,
                        Export_Excel::formatText(
                            QStringLiteral("Table of Hydraulic Elements\nCircular Pipe\n(n, s = constant)")),
                        dataTableHeader(true));
    sheet->mergeCells(2, c1, 2, c1 + 2, dataTableHeader(true));
    const Export_Format header = dataTableHeader(false);
    sheet->writeString(3, c1, QStringLiteral("q/Q"), header);
    sheet->writeString(3, c1 + 1, QStringLiteral("v/V"), header);
    sheet->writeString(3, c1 + 2, QStringLiteral("d/D"), header);
    const Export_Format ratio = dataTableValue(QStringLiteral("0.000000"));
    const Export_Format depth = dataTableValue(QStringLiteral("0.00"));
    // The row for zero depth is written as plain numbers. It also gives the approximate lookup a
    // row to land on when the ratio is smaller than the first computed one.
    sheet->writeNumeric(4, c1, 0, ratio);
    sheet->writeNumeric(4, c1 + 1, 0, ratio);
    sheet->writeNumeric(4, c1 + 2, 0, depth);
    const int count = Rational::numDepthRatios_CircularPipe();
    for (int i = 1; i <= count; ++i) {
        // Depth steps evenly from 1/count to 1: with a count of 100, i = 25 is a depth of 0.25 in
        // row 29. The flow and velocity are divided by their full-flow constants to turn them into
        // shares of the full pipe.
        const double r = double(i) / double(count);
        sheet->writeNumeric(4 + i, c1,
                            Rational::CircularPipe::NonDimensional::flowRatio(r) /
                                Rational::CircularPipe::NonDimensional::fullFlowConstant(),
                            ratio);
        sheet->writeNumeric(4 + i, c1 + 1,
                            Rational::CircularPipe::NonDimensional::velocityRatio(r) /
                                Rational::CircularPipe::NonDimensional::fullVelocityConstant(),
                            ratio);
        sheet->writeNumeric(4 + i, c1 + 2, r, depth);
    }
    // The range leaves out the two header rows and begins with q/Q, the column that is searched;
    // v/V is the second column, as the design formula expects.
    s_CircularPipeTableRange = Export_Excel::CELL_RANGE(
        Export_Excel::CELL(4, true, c1, true, QString()),
        Export_Excel::CELL(4 + count, true, c1 + 2, true, QString()), sheet->sheetName());
}

// Lists nominal against actual diameters for one catalog. The design sheet shows the nominal size,
// while the formulas need the true diameter in the project's unit.
void Export_Excel_StormSewerDesignSheet::writeDataSheet_PipeSizes_CircularPipe(
    Export_Worksheet *sheet, Data_Catalog_Conduit_Pipe *catalog)
{
    CALL_TRACE_GUARD();
    const int c1 = s_DataTablesColumn + 1;
    // Two columns of data and one for the gap.
    s_DataTablesColumn += 3;
    sheet->writeFormula(
        2, c1,
        Export_Excel::formatText(QStringLiteral("Table of Nominal vs. Actual Pipe Diameters:\n") +
                                 catalog->name()),
        dataTableHeader(true));
    sheet->mergeCells(2, c1, 2, c1 + 1, dataTableHeader(true));
    const Export_Format header = dataTableHeader(false);
    sheet->writeString(3, c1, QStringLiteral("Nominal"), header);
    sheet->writeString(3, c1 + 1,
                       QStringLiteral("Actual (") + UnitsManager::unitString(UnitRoles::Elevation) +
                           QLatin1Char(')'),
                       header);
    const Export_Format plain = dataTableValue();
    const Export_Format diameter = dataTableValue(QStringLiteral("0.0000"));
    const int count = int(catalog->numRecords());
    for (int i = 0; i < count; ++i) {
        writeTextOrNumber(sheet, 4 + i, c1, catalog->nominalSize_DesignSheet(i), plain);
        sheet->writeNumeric(4 + i, c1 + 1,
                            UnitsManager::convertUnitsFromInternalToUser(catalog->ifCircular_Diameter(i),
                                                                         UnitRoles::Elevation),
                            diameter);
    }
    // The records begin in row 4, so the last one is in row 3 + count: 12 sizes fill rows 4 to 15.
    // Both corners are absolute because the range is pasted into many rows.
    s_PipeSizeTableRanges.append(
        {catalog, Export_Excel::CELL_RANGE(Export_Excel::CELL(4, true, c1, true, QString()),
                                           Export_Excel::CELL(3 + count, true, c1 + 1, true, QString()),
                                           sheet->sheetName())});
}

// Tabulates flow, depth, area, hydraulic radius and velocity for one rectangular size at a slope
// and roughness of 1. One table then serves conduits of this size with different slopes and
// roughness, as the design formula scales its flow to match.
void Export_Excel_StormSewerDesignSheet::writeDataSheet_TableOfHydraulicElements_RectangularPipe(
    Export_Worksheet *sheet, double width, double height)
{
    CALL_TRACE_GUARD();
    const int c1 = s_DataTablesColumn + 1;
    s_DataTablesColumn += 6;
    // The sheet works in the user's units, whereas the unconverted width and height are kept for
    // finding the table again.
    const double w = UnitsManager::convertUnitsFromInternalToUser(width, UnitRoles::Length);
    const double h = UnitsManager::convertUnitsFromInternalToUser(height, UnitRoles::Length);
    sheet->writeFormula(
        2, c1,
        Export_Excel::formatText(QStringLiteral("Table of Hydraulic Elements\nRectangular Pipe (") +
                                 QString::number(w, 'f', 3) + QLatin1Char('x') + QString::number(h, 'f', 3) +
                                 QStringLiteral(")\n(n, s = constant)")),
        dataTableHeader(true));
    sheet->mergeCells(2, c1, 2, c1 + 4, dataTableHeader(true));
    const Export_Format header = dataTableHeader(false);
    const QString lengthUnit = UnitsManager::unitString(UnitRoles::Length);
    const Export_Format dimension = dataTableValue(QStringLiteral("0.000"));
    sheet->writeString(3, c1, QStringLiteral("Width (") + lengthUnit + QStringLiteral("):"), header);
    sheet->writeNumeric(3, c1 + 1, w, dimension);
    sheet->writeString(3, c1 + 2, QStringLiteral("Height (") + lengthUnit + QStringLiteral("):"), header);
    sheet->writeNumeric(3, c1 + 3, h, dimension);
    sheet->writeString(3, c1 + 4, QString(), header);
    sheet->writeString(
        4, c1, QStringLiteral("q (") + UnitsManager::unitString(UnitRoles::Flow) + QLatin1Char(')'), header);
    sheet->writeString(4, c1 + 1, QStringLiteral("d (") + lengthUnit + QLatin1Char(')'), header);
    sheet->writeString(
        4, c1 + 2, QStringLiteral("A (") + UnitsManager::unitString(UnitRoles::AreaText) + QLatin1Char(')'),
        header);
    sheet->writeString(4, c1 + 3, QStringLiteral("R (") + lengthUnit + QLatin1Char(')'), header);
    sheet->writeString(
        4, c1 + 4, QStringLiteral("v (") + UnitsManager::unitString(UnitRoles::Velocity) + QLatin1Char(')'),
        header);

    // Number of depth steps of 0.01. The height is cut to two decimals first, so 1.229 gives 122.
    // Rounding the product guards against results such as 0.29*100 coming out just under 29, which
    // a plain cast would turn into 28.
    const int hundredths = qRound(Round::floatDown(h, 2) * 100.0);
    const QString widthCell = Export_Excel::CELL(3, true, c1 + 1, true, QString());
    const QString manning = designManningText();
    const QString flowFactor = designFlowFactor();
    const Export_Format depthFormat = dataTableValue(QStringLiteral("0.00"));
    const Export_Format fourDecimals = dataTableValue(QStringLiteral("0.0000"));
    const Export_Format sixDecimals = dataTableValue(QStringLiteral("0.000000"));
    // Depth runs from the top down to 0, so the flows descend as MATCH with -1 requires. A height
    // of 1.22 fills rows 5 to 127. Reversing the order would break the lookup in the design sheet.
    for (int k = 0; k <= hundredths; ++k) {
        const int row = 5 + k;
        const QString d = Export_Excel::CELL(row, c1 + 1);
        const QString a = Export_Excel::CELL(row, c1 + 2);
        const QString r = Export_Excel::CELL(row, c1 + 3);
        const QString v = Export_Excel::CELL(row, c1 + 4);
        sheet->writeNumeric(row, c1 + 1, double(hundredths - k) / 100.0, depthFormat);
        sheet->writeFormula(row, c1 + 2, QLatin1Char('=') + widthCell + QLatin1Char('*') + d, fourDecimals);
        // The wetted perimeter is the width plus twice the depth, without the top wall. For a
        // width of 1.2 and a depth of 0.5 the area is 0.6 and the radius 0.6/2.2 = 0.2727.
        sheet->writeFormula(row, c1 + 3,
                            QLatin1Char('=') + a + QStringLiteral("/(") + widthCell + QStringLiteral("+2*") +
                                d + QLatin1Char(')'),
                            fourDecimals);
        sheet->writeFormula(row, c1 + 4, QLatin1Char('=') + r + QStringLiteral("^(2/3)") + manning,
                            fourDecimals);
        // Continuing that example in metric units, the velocity is 0.2727^(2/3) = 0.4205 and the
        // flow 0.2523 cubic metres per second, shown as 252.3 in litres per second. The flow
        // column carries the project's unit because it is matched against the total flow.
        sheet->writeFormula(row, c1, QLatin1Char('=') + a + QLatin1Char('*') + v + flowFactor, sixDecimals);
    }
    const QString name = sheet->sheetName();
    RectangularPipeTable table;
    table.m_Width = width;
    table.m_Height = height;
    // These two references include the sheet name, since they are used in formulas on the design
    // sheet; the width reference used inside the table does without it.
    table.m_WidthCell = Export_Excel::CELL(3, true, c1 + 1, true, name);
    table.m_HeightCell = Export_Excel::CELL(3, true, c1 + 3, true, name);
    table.m_TableRange =
        Export_Excel::CELL_RANGE(Export_Excel::CELL(5, true, c1, true, QString()),
                                 Export_Excel::CELL(5 + hundredths, true, c1 + 4, true, QString()), name);
    // Just the first column of the table, over the same rows, so that the position MATCH returns
    // can be used directly as the row for INDEX.
    table.m_FlowColumnRange =
        Export_Excel::CELL_RANGE(Export_Excel::CELL(5, true, c1, true, QString()),
                                 Export_Excel::CELL(5 + hundredths, true, c1, true, QString()), name);
    s_RectangularPipeTables.append(table);
}
