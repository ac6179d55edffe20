/*
 * Builds the default pipe, manhole, catchbasin, headwall and stub catalogs in a metric and an
 * imperial edition. The public methods merely choose the unit system; builders taking it turn
 * constant size tables into catalog records, except for the metric-only pipes, whose sizes are
 * passed in as a list. Dimensions are stored in metres in both editions, so the imperial one
 * differs in its labels and in values that are round in feet or inches. Every call allocates a new
 * catalog and keeps no pointer to it, so the caller owns the result and may change it without
 * affecting later calls.
 */
#include "DefaultCatalogs.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"

#include <QPainterPath>

namespace {

// Selects labels and rounding, not the unit of the stored numbers, which are metres either way.
enum class Units
{
    Metric,
    Imperial,
};

// Appended to the imperial labels that give inches, such as 10\" for the smallest storm sewer.
const QString InchMark = QStringLiteral("\"");

// ---- Pipe catalogs

// Design criteria shared by every size of a default pipe catalog.
struct PipeCriteria
{
    // The order of these fields matters, since pipeCriteria fills them by position. Length and
    // cover are in metres; the slopes are the same numbers in both unit systems.
    double lengthMax;
    double slopeMin;
    double slopeMax;
    double coverMin;
};

PipeCriteria pipeCriteria(Units units)
{
    if (units == Units::Metric)
        return {100.0, 0.005, 0.05, 1.2};
    // Round imperial figures, not conversions of the metric ones: 91.44 m is 300 ft, where the
    // metric limit of 100 m would be about 328 ft, and 1.2192 m is 4 ft.
    return {91.44, 0.005, 0.05, 1.2192};
}

// Returns a catalog without records. The order of the materials matters to the callers, because
// each record names its material by position in this list.
Data_Catalog_Conduit_Pipe *newPipeCatalog(const QString &name, CatalogGeometry geometry,
                                          const QList<Data_Catalog_Conduit_Pipe_Material> &materials)
{
    auto *catalog = new Data_Catalog_Conduit_Pipe;
    catalog->setName(name);
    catalog->m_Geometry = geometry;
    catalog->m_ListMaterials = materials;
    return catalog;
}

// Shared by several catalogs, so a change here reaches storm sewers, box culverts and the New pipe
// catalog. It is set up during static initialisation, so a catalog built by a static initialiser
// in another source file could meet it too early.
const Data_Catalog_Conduit_Pipe_Material Concrete{QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013};

// Both unit systems share the physical sizes: the metric names are the inch sizes times 25.
struct StormSewerRow
{
    int millimetres;
    int inches;
    // In metres, from the inch size: 10 x 0.0254 = 0.254. The metric catalog uses it too, so its
    // 250 mm pipe is stored as 0.254 and not 0.25.
    double diameter;
    double wallThickness;
};

// The rows must stay in ascending size with the PVC sizes first, because the material is chosen by
// row position and not by diameter.
const StormSewerRow StormSewerRows[] = {
    {250, 10, 0.254, 0.0076},   {300, 12, 0.3048, 0.0091},  {375, 15, 0.381, 0.0111},
    {450, 18, 0.4572, 0.0136},  {525, 21, 0.5334, 0.0889},  {600, 24, 0.6096, 0.0953},
    {675, 27, 0.6858, 0.1016},  {750, 30, 0.762, 0.108},    {825, 33, 0.8382, 0.1143},
    {900, 36, 0.9144, 0.1207},  {975, 39, 0.9906, 0.127},   {1050, 42, 1.0668, 0.133},
    {1200, 48, 1.2192, 0.146},  {1350, 54, 1.3716, 0.159},  {1500, 60, 1.524, 0.152},
    {1650, 66, 1.6764, 0.165},  {1800, 72, 1.8288, 0.178},  {1950, 78, 1.9812, 0.191},
    {2100, 84, 2.1336, 0.203},  {2250, 90, 2.286, 0.216},   {2400, 96, 2.4384, 0.229},
    {2550, 102, 2.5908, 0.241}, {2700, 108, 2.7432, 0.254}, {3000, 120, 3.048, 0.279},
};

// The small sizes are PVC and drawn as lines; from 525 mm (21 inches) on they are concrete.
constexpr int StormSewerPvcRows = 4;

// Rows 0 to 3, up to 450 mm or 18 inches, are PVC; the rest are concrete.
Data_Catalog_Conduit_Pipe *stormSewer(Units units)
{
    const PipeCriteria criteria = pipeCriteria(units);
    Data_Catalog_Conduit_Pipe *catalog =
        newPipeCatalog(QStringLiteral("Storm Sewer"), CatalogGeometry::Circular,
                       {{QStringLiteral("PVC"), QStringLiteral("PVC"), 0.013}, Concrete});
    int row = 0;
    for (const StormSewerRow &size : StormSewerRows) {
        // The counter advances whatever the outcome of the comparison, so it stays in step with
        // the table.
        const bool pvc = row++ < StormSewerPvcRows;
        QString planView;
        QString designSheet;
        if (units == Units::Metric) {
            designSheet = QString::number(size.millimetres);
            // For the first row the metric plan view reads 250mm DIA. and the design sheet 250;
            // the imperial edition shows the same inch label in both places.
            planView = designSheet + QStringLiteral("mm DIA.");
        } else {
            designSheet = QString::number(size.inches) + InchMark;
            planView = designSheet;
        }
        // 0 and 1 are the positions of PVC and Concrete in the material list above. The 0.0 fills
        // the second dimension, which a circular pipe does not use; the pvc flag after the wall
        // thickness makes the small sizes drawn as lines.
        catalog->addRecord(pvc ? 0 : 1, planView, designSheet, size.diameter, 0.0, size.wallThickness, pvc,
                           criteria.lengthMax, criteria.slopeMin, criteria.slopeMax, criteria.coverMin);
    }
    return catalog;
}

// Here the two editions differ in real size as well as in name, unlike the storm sewers: a 6 ft
// span is 1.8288 m, while its metric partner is exactly 1.8 m. Hence separate columns for each.
struct BoxCulvertRow
{
    const char *metricPlanView;
    const char *metricDesignSheet;
    const char *imperialPlanView;
    const char *imperialDesignSheet;
    double metricSpan;
    double metricRise;
    double imperialSpan;
    double imperialRise;
    double metricWallThickness;
    double imperialWallThickness;
};

// The labels are plain text and are not computed from the numbers, so a changed span or rise needs
// its labels changed too. Imperial labels count feet: 8x5 is 2.4384 by 1.524 m.
const BoxCulvertRow BoxCulvertRows[] = {
    {"1800x900mm RECT.", "1800x900", "6x3' RECT.", "6x3", 1.8, 0.9, 1.8288, 0.9144, 0.2, 0.2032},
    {"1800x1200mm RECT.", "1800x1200", "6x4' RECT.", "6x4", 1.8, 1.2, 1.8288, 1.2192, 0.2, 0.2032},
    {"2400x1200mm RECT.", "2400x1200", "8x4' RECT.", "8x4", 2.4, 1.2, 2.4384, 1.2192, 0.2, 0.2032},
    {"2400x1500mm RECT.", "2400x1500", "8x5' RECT.", "8x5", 2.4, 1.5, 2.4384, 1.524, 0.2, 0.2032},
    {"2400x1800mm RECT.", "2400x1800", "8x6' RECT.", "8x6", 2.4, 1.8, 2.4384, 1.8288, 0.2, 0.2032},
    {"3000x1500mm RECT.", "3000x1500", "10x5' RECT.", "10x5", 3.0, 1.5, 3.048, 1.524, 0.25, 0.254},
    {"3000x1800mm RECT.", "3000x1800", "10x6' RECT.", "10x6", 3.0, 1.8, 3.048, 1.8288, 0.25, 0.254},
    {"3000x2100mm RECT.", "3000x2100", "10x7' RECT.", "10x7", 3.0, 2.1, 3.048, 2.1336, 0.25, 0.254},
    {"3000x2400mm RECT.", "3000x2400", "10x8' RECT.", "10x8", 3.0, 2.4, 3.048, 2.4384, 0.25, 0.254},
};

Data_Catalog_Conduit_Pipe *boxCulvert(Units units)
{
    const PipeCriteria criteria = pipeCriteria(units);
    Data_Catalog_Conduit_Pipe *catalog =
        newPipeCatalog(QStringLiteral("Box Culvert"), CatalogGeometry::Rectangular, {Concrete});
    // Span goes in as the first dimension and rise as the second. Material 0 is the single
    // concrete entry, and no box culvert is drawn as lines.
    for (const BoxCulvertRow &size : BoxCulvertRows) {
        if (units == Units::Metric)
            catalog->addRecord(0, QString::fromLatin1(size.metricPlanView),
                               QString::fromLatin1(size.metricDesignSheet), size.metricSpan, size.metricRise,
                               size.metricWallThickness, false, criteria.lengthMax, criteria.slopeMin,
                               criteria.slopeMax, criteria.coverMin);
        else
            catalog->addRecord(0, QString::fromLatin1(size.imperialPlanView),
                               QString::fromLatin1(size.imperialDesignSheet), size.imperialSpan,
                               size.imperialRise, size.imperialWallThickness, false, criteria.lengthMax,
                               criteria.slopeMin, criteria.slopeMax, criteria.coverMin);
    }
    return catalog;
}

// One size of a plain metric pipe; its labels and its diameter are all derived from the whole
// millimetres, so they cannot disagree.
struct MetricPipeRow
{
    int millimetres;
    double wallThickness;
};

// Plain metric pipes: the diameter is the size itself, and sizes up to the schematic limit are drawn as
// lines.
Data_Catalog_Conduit_Pipe *metricPipes(const QString &name,
                                       const Data_Catalog_Conduit_Pipe_Material &material,
                                       const QList<MetricPipeRow> &rows, int schematicUpToMillimetres)
{
    // The criteria are fixed to metric, since the sizes arrive as millimetres.
    const PipeCriteria criteria = pipeCriteria(Units::Metric);
    Data_Catalog_Conduit_Pipe *catalog = newPipeCatalog(name, CatalogGeometry::Circular, {material});
    for (const MetricPipeRow &size : rows) {
        const QString designSheet = QString::number(size.millimetres);
        // Dividing by 1000.0 keeps the fraction: 375 becomes 0.375, where integer division would
        // give 0. The limit itself is included, so with 400 the 400 mm pipe is still drawn as
        // lines and the 500 mm pipe is not.
        catalog->addRecord(0, designSheet + QStringLiteral("mm DIA."), designSheet, size.millimetres / 1000.0,
                           0.0, size.wallThickness, size.millimetres <= schematicUpToMillimetres,
                           criteria.lengthMax, criteria.slopeMin, criteria.slopeMax, criteria.coverMin);
    }
    return catalog;
}

// A starting point for a catalog still to be filled in: one concrete record with N/A labels, so
// that the list of sizes is not empty. The imperial values are 1 ft for the diameter and 1 inch
// for the wall.
Data_Catalog_Conduit_Pipe *newPipe(Units units)
{
    const PipeCriteria criteria = pipeCriteria(units);
    Data_Catalog_Conduit_Pipe *catalog =
        newPipeCatalog(QStringLiteral("New"), CatalogGeometry::Circular, {Concrete});
    const QString notApplicable = QStringLiteral("N/A");
    // Both dimensions are given although the geometry is circular, where the other circular
    // catalogs pass 0.0 for the second.
    if (units == Units::Metric)
        catalog->addRecord(0, notApplicable, notApplicable, 0.1, 0.1, 0.01, false, criteria.lengthMax,
                           criteria.slopeMin, criteria.slopeMax, criteria.coverMin);
    else
        catalog->addRecord(0, notApplicable, notApplicable, 0.3048, 0.3048, 0.0254, false, criteria.lengthMax,
                           criteria.slopeMin, criteria.slopeMax, criteria.coverMin);
    return catalog;
}

// ---- Manhole and catchbasin catalogs

// Rotation rules of nodes with a single pipe.
constexpr quint16 FaceAwayFromPipe = 2;
// These two numbers are stored in the catalog as they are, so they have to agree with the codes
// its users read from m_DefaultRotationIfSinglePipe.
constexpr quint16 FaceTowardsPipe = 3;

// One concrete material, one drop row for every deflection, and the unit system's maximum drop.
Data_Catalog_Node_ManholeAndCatchbasin *newNodeCatalog(const QString &name, CatalogGeometry geometry,
                                                       Units units, double minDrop)
{
    auto *catalog = new Data_Catalog_Node_ManholeAndCatchbasin;
    catalog->setName(name);
    catalog->m_Geometry = geometry;
    // The single material takes position 0, the position that all node records in these catalogs
    // refer to.
    catalog->m_ListMaterials.append(
        Data_Catalog_Node_ManholeAndCatchbasin_Material{QStringLiteral("Concrete"), QStringLiteral("CONC")});
    catalog->m_ListMinDrops.append(Data_Catalog_Node_ManholeAndCatchbasin_MinDropRecord{180.0, minDrop});
    // 2.4384 m is 8 ft, the imperial neighbour of 2.4 m.
    catalog->m_MaxNodeDrop = units == Units::Metric ? 2.4 : 2.4384;
    return catalog;
}

// Structures the design sizes for drops: 30 mm (0.1 ft) across every deflection.
Data_Catalog_Node_ManholeAndCatchbasin *newStructureCatalog(const QString &name, CatalogGeometry geometry,
                                                            Units units)
{
    // 0.03048 m is exactly 0.1 ft. Settings that pipe ends override, such as the rotation rule,
    // keep the catalog's own defaults here.
    return newNodeCatalog(name, geometry, units, units == Units::Metric ? 0.03 : 0.03048);
}

// Pipe ends: no drop, labels without size, and a fixed way of facing their one pipe.
Data_Catalog_Node_ManholeAndCatchbasin *newPipeEndCatalog(const QString &name, Units units, quint16 rotation)
{
    // Custom geometry, because the shape of a pipe end comes from the linework of its records and
    // not from a diameter or side lengths.
    Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        newNodeCatalog(name, CatalogGeometry::Custom, units, 0.0);
    // Works together with the minimum drop of 0.0 above: the drop may not exceed zero, so the node
    // has none.
    catalog->m_AllowDropToExceedMinDrop = false;
    catalog->m_DefaultRotationIfSinglePipe = rotation;
    catalog->m_ShowNominalSizeInLabel = false;
    return catalog;
}

// A pipe-end size: no dimensions, only the largest pipe it takes and its linework.
void addPipeEndRecord(Data_Catalog_Node_ManholeAndCatchbasin *catalog, const char *name, double maxPipe,
                      const QPainterPath &linework)
{
    catalog->addRecord(0, QString::fromLatin1(name), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    // The record just added is reached through last(), so nothing may be added between these
    // lines, or the pipe limit and the linework would land on another size.
    catalog->m_ListRecords.last().m_MaxAllowablePipeOuterDiameter1 = maxPipe;
    catalog->m_ListRecords.last().m_Linework = linework;
}

// Circular manholes are inch sizes in both unit systems; the metric names round them.
struct CircularManholeRow
{
    int millimetres;
    int inches;
    // Used by both editions: the manhole named 1200mm in metric is 48 inches, stored as 1.2192 m.
    // The pipe limits and separations below have a column for each unit system.
    double diameter;
    double wallThickness;
    double metricMaxPipe;
    double imperialMaxPipe;
    double metricSeparation;
    double imperialSeparation;
};

// The metric pipe limits are rounded neighbours of whole inches: in the first row 0.8636 m is 34
// inches and its metric partner is 0.85 m.
const CircularManholeRow CircularManholeRows[] = {
    {1200, 48, 1.2192, 0.127, 0.85, 0.8636, 0.3, 0.3048},
    {1500, 60, 1.524, 0.171, 1.0, 1.016, 0.35, 0.3556},
    {1800, 72, 1.8288, 0.197, 1.35, 1.3462, 0.4, 0.4064},
    {2100, 84, 2.1336, 0.222, 1.55, 1.5494, 0.45, 0.4572},
    {2400, 96, 2.4384, 0.248, 1.85, 1.8542, 0.5, 0.508},
    {3000, 120, 3.048, 0.305, 2.0, 2.0066, 0.4, 0.5588},
};

Data_Catalog_Node_ManholeAndCatchbasin *manholeCircular(Units units)
{
    Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        newStructureCatalog(QStringLiteral("Manhole"), CatalogGeometry::Circular, units);
    // Each call passes 0.0 for the second length and for the second pipe limit, since a circular
    // wall has one diameter and one limit all round.
    for (const CircularManholeRow &size : CircularManholeRows) {
        if (units == Units::Metric)
            catalog->addRecord(0, QString::number(size.millimetres) + QStringLiteral("mm DIA."),
                               size.diameter, 0.0, size.wallThickness, size.metricMaxPipe, 0.0,
                               size.metricSeparation);
        else
            catalog->addRecord(0, QString::number(size.inches) + InchMark + QStringLiteral(" DIA."),
                               size.diameter, 0.0, size.wallThickness, size.imperialMaxPipe, 0.0,
                               size.imperialSeparation);
    }
    return catalog;
}

// The largest pipe of a wall follows the wall's inner length, the same in both unit systems.
struct BoxManholeRow
{
    const char *metricName;
    const char *imperialName;
    double metricLength1;
    double metricLength2;
    double imperialLength1;
    double imperialLength2;
    // Limit for the wall given by the first length; maxPipe2 belongs to the second. Swapping the
    // lengths of a row means swapping these too.
    double maxPipe1;
    double maxPipe2;
};

// A wall of 6 ft takes a pipe of 1.0668 m, 8 ft takes 1.524 and 10 ft takes 1.9812. So the
// 1800x2400 box has 1.0668 on its short wall and 1.524 on its long one.
const BoxManholeRow BoxManholeRows[] = {
    {"1800x1800mm RECT.", "6x6' RECT.", 1.8, 1.8, 1.8288, 1.8288, 1.0668, 1.0668},
    {"1800x2400mm RECT.", "6x8' RECT.", 1.8, 2.4, 1.8288, 2.4384, 1.0668, 1.524},
    {"1800x3000mm RECT.", "6x10' RECT.", 1.8, 3.0, 1.8288, 3.048, 1.0668, 1.9812},
    {"2400x2400mm RECT.", "8x8' RECT.", 2.4, 2.4, 2.4384, 2.4384, 1.524, 1.524},
    {"2400x3000mm RECT.", "8x10' RECT.", 2.4, 3.0, 2.4384, 3.048, 1.524, 1.9812},
    {"3000x3000mm RECT.", "10x10' RECT.", 3.0, 3.0, 3.048, 3.048, 1.9812, 1.9812},
};

Data_Catalog_Node_ManholeAndCatchbasin *manholeRectangular(Units units)
{
    Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        newStructureCatalog(QStringLiteral("Box Manhole"), CatalogGeometry::Rectangular, units);
    for (const BoxManholeRow &size : BoxManholeRows) {
        // Wall thickness and pipe separation do not vary with the size, so they stand here and not
        // in the table: 0.2 and 0.3 m in metric, 8 inches and 1 ft in imperial.
        if (units == Units::Metric)
            catalog->addRecord(0, QString::fromLatin1(size.metricName), size.metricLength1,
                               size.metricLength2, 0.2, size.maxPipe1, size.maxPipe2, 0.3);
        else
            catalog->addRecord(0, QString::fromLatin1(size.imperialName), size.imperialLength1,
                               size.imperialLength2, 0.2032, size.maxPipe1, size.maxPipe2, 0.3048);
    }
    return catalog;
}

Data_Catalog_Node_ManholeAndCatchbasin *catchbasin(Units units)
{
    Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        newStructureCatalog(QStringLiteral("Catchbasin"), CatalogGeometry::Rectangular, units);
    // A single size. The wall thickness of 0.115 m is the same in both editions; the imperial
    // inner side is 24 inches, 0.6096 m, and the largest pipe is 22 inches, 0.5588 m.
    if (units == Units::Metric)
        catalog->addRecord(0, QStringLiteral("600x600mm RECT."), 0.6, 0.6, 0.115, 0.55, 0.55, 0.3);
    else
        catalog->addRecord(0, QStringLiteral("24x24") + InchMark + QStringLiteral(" RECT."), 0.6096, 0.6096,
                           0.115, 0.5588, 0.5588, 0.3048);
    return catalog;
}

Data_Catalog_Node_ManholeAndCatchbasin *doubleCatchbasin(Units units)
{
    Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        newStructureCatalog(QStringLiteral("Double Catchbasin"), CatalogGeometry::Rectangular, units);
    // The second side is longer, yet both walls keep the pipe limit of the single catchbasin; the
    // rule tying the limit to the wall length holds for box manholes, not here. The imperial
    // length of 56 inches is 1.4224 m, a little short of the metric 1.45 m.
    if (units == Units::Metric)
        catalog->addRecord(0, QStringLiteral("600x1450mm RECT."), 0.6, 1.45, 0.115, 0.55, 0.55, 0.3);
    else
        catalog->addRecord(0, QStringLiteral("24x56") + InchMark + QStringLiteral(" RECT."), 0.6096, 1.4224,
                           0.115, 0.5588, 0.5588, 0.3048);
    return catalog;
}

// Headwalls: a wall of half-width w across the pipe end with two wing walls flaring out.
struct HeadwallRow
{
    const char *name;
    double metricMaxPipe;
    double metricHalfWidth;
    double imperialMaxPipe;
    double imperialHalfWidth;
};

// In metric rows the wall is 0.25 m wider than the largest pipe: HW-A has 2 x 0.5 = 1.0 m for a
// pipe of 0.75 m. A new row should keep the wall at least as wide as its pipe.
const HeadwallRow HeadwallRows[] = {
    {"HW-A", 0.75, 0.5, 0.762, 0.4572},  {"HW-B", 1.25, 0.75, 1.2192, 0.6858},
    {"HW-C", 1.75, 1.0, 1.6764, 0.9144}, {"HW-D", 2.25, 1.25, 2.1336, 1.143},
    {"HW-E", 2.75, 1.5, 2.5908, 1.3716}, {"HW-F", 3.25, 1.75, 3.048, 1.6002},
    {"HW-G", 3.75, 2.0, 3.6576, 1.8288},
};

Data_Catalog_Node_ManholeAndCatchbasin *headwall(Units units)
{
    Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        newPipeEndCatalog(QStringLiteral("Headwall"), units, FaceAwayFromPipe);
    // Wing walls reach this far out along the pipe and flare this much beyond the half-width.
    const double wingLength = units == Units::Metric ? 1.0 : 0.9144;
    // Half of the wing length in both editions, so the wings have the same angle everywhere; the
    // imperial values are 3 ft and 1.5 ft.
    const double wingFlare = units == Units::Metric ? 0.5 : 0.4572;
    for (const HeadwallRow &size : HeadwallRows) {
        const double halfWidth = units == Units::Metric ? size.metricHalfWidth : size.imperialHalfWidth;
        // An open line of three strokes, symmetric about the x axis, with the wall on x = 0.
        // Metric HW-A runs (1, -1), (0, -0.5), (0, 0.5), (1, 1).
        QPainterPath linework;
        linework.moveTo(wingLength, -(halfWidth + wingFlare));
        linework.lineTo(0.0, -halfWidth);
        linework.lineTo(0.0, halfWidth);
        linework.lineTo(wingLength, halfWidth + wingFlare);
        // The same name serves both editions, though the sizes behind it differ: HW-B takes 1.25 m
        // in metric and 1.2192 m, 4 ft, in imperial.
        addPipeEndRecord(catalog, size.name,
                         units == Units::Metric ? size.metricMaxPipe : size.imperialMaxPipe, linework);
    }
    return catalog;
}

// Stubs: a bracket of half-width h whose back lies on the node centre line.
struct StubRow
{
    const char *name;
    double metricMaxPipe;
    double metricHalfWidth;
    double imperialMaxPipe;
    double imperialHalfWidth;
};

// In metric rows the bracket is 0.1 m wider than the largest pipe: STUB-A is 2 x 0.3 = 0.6 m for a
// pipe of 0.5 m.
const StubRow StubRows[] = {
    {"STUB-A", 0.5, 0.3, 0.5334, 0.3048}, {"STUB-B", 1.0, 0.55, 0.9144, 0.5334},
    {"STUB-C", 1.5, 0.8, 1.3716, 0.762},  {"STUB-D", 2.0, 1.05, 1.8288, 0.9906},
    {"STUB-E", 2.5, 1.3, 2.286, 1.2192},  {"STUB-F", 3.0, 1.55, 2.7432, 1.4478},
    {"STUB-G", 3.5, 1.8, 3.2004, 1.6764},
};

Data_Catalog_Node_ManholeAndCatchbasin *stub(Units units)
{
    // The linework lies on the same side of the node as that of a headwall; the rotation rule is
    // what turns a stub the other way.
    Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        newPipeEndCatalog(QStringLiteral("Stub"), units, FaceTowardsPipe);
    // Length of the bracket's two arms, the same for all sizes: 0.3 m, or 1 ft in imperial.
    const double depth = units == Units::Metric ? 0.3 : 0.3048;
    for (const StubRow &size : StubRows) {
        const double halfWidth = units == Units::Metric ? size.metricHalfWidth : size.imperialHalfWidth;
        // Like the headwall but with arms at right angles to the back. Metric STUB-A runs (0.3,
        // -0.3), (0, -0.3), (0, 0.3), (0.3, 0.3) and is left open towards positive x.
        QPainterPath linework;
        linework.moveTo(depth, -halfWidth);
        linework.lineTo(0.0, -halfWidth);
        linework.lineTo(0.0, halfWidth);
        linework.lineTo(depth, halfWidth);
        addPipeEndRecord(catalog, size.name,
                         units == Units::Metric ? size.metricMaxPipe : size.imperialMaxPipe, linework);
    }
    return catalog;
}

// Circular, yet its one row carries both lengths.
Data_Catalog_Node_ManholeAndCatchbasin *newNode(Units units)
{
    Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        newStructureCatalog(QStringLiteral("New"), CatalogGeometry::Circular, units);
    // Placeholder figures under an N/A label, enough to give a new catalog one complete record.
    // Imperial uses 4 ft for the lengths, 1 inch for the wall and 1 ft for the pipe limits and the
    // separation.
    if (units == Units::Metric)
        catalog->addRecord(0, QStringLiteral("N/A"), 1.0, 1.0, 0.1, 0.5, 0.5, 0.3);
    else
        catalog->addRecord(0, QStringLiteral("N/A"), 1.2192, 1.2192, 0.0254, 0.3048, 0.3048, 0.3048);
    return catalog;
}

} // namespace

// ---- Metric

Data_Catalog_Conduit_Pipe *DefaultCatalogs::Metric::getDefaultCatalog_StormSewer()
{
    CALL_TRACE_GUARD();
    return stormSewer(Units::Metric);
}

Data_Catalog_Conduit_Pipe *DefaultCatalogs::Metric::getDefaultCatalog_BoxCulvert()
{
    CALL_TRACE_GUARD();
    return boxCulvert(Units::Metric);
}

Data_Catalog_Conduit_Pipe *DefaultCatalogs::Metric::getDefaultCatalog_Pipe_CSP()
{
    CALL_TRACE_GUARD();
    // The last argument is the schematic limit: sizes from 150 to 400 mm are drawn as lines, those
    // from 500 mm on with their real width. Each pair is a size in millimetres and a wall
    // thickness in metres.
    return metricPipes(QStringLiteral("CSP Pipe [SI]"), {QStringLiteral("CSP"), QStringLiteral("CSP"), 0.024},
                       {{150, 0.0059},
                        {200, 0.0077},
                        {250, 0.0096},
                        {300, 0.012},
                        {400, 0.016},
                        {500, 0.019},
                        {600, 0.023},
                        {700, 0.033},
                        {800, 0.037},
                        {900, 0.042},
                        {1000, 0.047},
                        {1200, 0.056},
                        {1400, 0.081},
                        {1600, 0.093},
                        {1800, 0.146},
                        {2000, 0.162},
                        {2200, 0.219},
                        {2400, 0.287}},
                       400);
}

Data_Catalog_Conduit_Pipe *DefaultCatalogs::Metric::getDefaultCatalog_Pipe_HDPE()
{
    CALL_TRACE_GUARD();
    // With a limit of 450, the sizes from 100 to 450 mm are drawn as lines and 525 mm is the first
    // that is not.
    return metricPipes(QStringLiteral("HDPE Pipe [SI]"),
                       {QStringLiteral("HDPE"), QStringLiteral("HDPE"), 0.024},
                       {{100, 0.008},
                        {150, 0.0125},
                        {200, 0.0175},
                        {250, 0.0225},
                        {300, 0.035},
                        {375, 0.0375},
                        {450, 0.04},
                        {525, 0.0525},
                        {600, 0.0575},
                        {750, 0.135},
                        {900, 0.164}},
                       450);
}

// Differs from the default catalogs above in purpose: it gives a single editable record to start
// from, not a range of sizes.
Data_Catalog_Conduit_Pipe *DefaultCatalogs::Metric::getNewCatalog_Pipe()
{
    return newPipe(Units::Metric);
}

// The sizes carry rounded metric names but measure whole inches, so 1500mm is stored as 1.524 m.
Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Metric::getDefaultCatalog_Manhole_Circular()
{
    CALL_TRACE_GUARD();
    return manholeCircular(Units::Metric);
}

// Unlike the circular manholes, the inner lengths here are true metric values, while the pipe
// limits are shared with the imperial edition.
Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Metric::getDefaultCatalog_Manhole_Rectangular()
{
    CALL_TRACE_GUARD();
    return manholeRectangular(Units::Metric);
}

Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Metric::getDefaultCatalog_Catchbasin()
{
    CALL_TRACE_GUARD();
    return catchbasin(Units::Metric);
}

Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Metric::getDefaultCatalog_DoubleCatchbasin()
{
    CALL_TRACE_GUARD();
    return doubleCatchbasin(Units::Metric);
}

// The wall and wing lines are computed in metres for this edition, with wings 1 m long.
Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Metric::getDefaultCatalog_Headwall()
{
    return headwall(Units::Metric);
}

Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Metric::getDefaultCatalog_Stub()
{
    return stub(Units::Metric);
}

Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Metric::getNewCatalog_Node()
{
    return newNode(Units::Metric);
}

// ---- Imperial

Data_Catalog_Conduit_Pipe *DefaultCatalogs::Imperial::getDefaultCatalog_StormSewer()
{
    CALL_TRACE_GUARD();
    return stormSewer(Units::Imperial);
}

// Spans and rises are whole feet held in metres, so they do not equal those of the metric edition.
Data_Catalog_Conduit_Pipe *DefaultCatalogs::Imperial::getDefaultCatalog_BoxCulvert()
{
    CALL_TRACE_GUARD();
    return boxCulvert(Units::Imperial);
}

// Its record is about three times the metric one in diameter, 0.3048 m against 0.1 m, so the two
// are not conversions of each other.
Data_Catalog_Conduit_Pipe *DefaultCatalogs::Imperial::getNewCatalog_Pipe()
{
    return newPipe(Units::Imperial);
}

// Same diameters and walls as the metric edition; labels, pipe limits and separations are what
// change.
Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Imperial::getDefaultCatalog_Manhole_Circular()
{
    CALL_TRACE_GUARD();
    return manholeCircular(Units::Imperial);
}

Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Imperial::getDefaultCatalog_Manhole_Rectangular()
{
    CALL_TRACE_GUARD();
    return manholeRectangular(Units::Imperial);
}

Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Imperial::getDefaultCatalog_Catchbasin()
{
    CALL_TRACE_GUARD();
    return catchbasin(Units::Imperial);
}

Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Imperial::getDefaultCatalog_DoubleCatchbasin()
{
    CALL_TRACE_GUARD();
    return doubleCatchbasin(Units::Imperial);
}

// Wings are 3 ft long here, and the half-widths come from the imperial column of the table.
Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Imperial::getDefaultCatalog_Headwall()
{
    return headwall(Units::Imperial);
}

Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Imperial::getDefaultCatalog_Stub()
{
    return stub(Units::Imperial);
}

// Uses the same minimum and maximum drops as the imperial manholes, since it goes through the same
// structure builder.
Data_Catalog_Node_ManholeAndCatchbasin *DefaultCatalogs::Imperial::getNewCatalog_Node()
{
    return newNode(Units::Imperial);
}
