/*
 * Works out how a node looks in plan from its catalog record: the widths of its walls, the outline
 * path of its symbol, and a snapshot of the values the path depends on. The widths and the path go
 * through the same catalog check and the same width style, so a wall hidden in one is hidden in
 * the other. The snapshot reads the sources the path reads, so a new source for the path has to be
 * added to the snapshot and to its comparison as well. Nothing is kept between calls.
 */
#include "Plan_Component_NodeGeometry.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "General/Compare.h"
#include "PrimitiveCollisionShape.h"
#include "ProgramManager.h"

#include <QDebug>
#include <QTransform>


namespace {

const quint16 k_PlanNodeWidthStyle_InnerOnly = 1;
const quint16 k_PlanNodeWidthStyle_OuterOnly = 2;

// The catalog as a manhole/catchbasin catalog, or null (after a debug line for another type).
const Data_Catalog_Node_ManholeAndCatchbasin *planNodeManholeCatalog(Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    // A missing catalog gives null without a message, while one of another type is reported first.
    // The callers then leave their result zero or empty.
    if (!catalog)
        return nullptr;
    if (catalog->type() != CatalogType::Node_ManholeAndCatchbasin) {
        qDebug() << "ERROR: wrong catalog type";
        return nullptr;
    }
    return Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog);
}

} // namespace

void Plan_Component_NodeGeometry::determineWhichWallsToDraw(bool &drawInnerWall, bool &drawOuterWall)
{
    CALL_TRACE_GUARD();
    // Clears at most one flag and sets none, so callers start with both true. A style other than
    // these two leaves both walls drawn.
    const quint16 style = Data_ProjectOptions::plan_PhysicalComponentDrawMode_Node_WidthStyle();
    if (style == k_PlanNodeWidthStyle_InnerOnly)
        drawOuterWall = false;
    else if (style == k_PlanNodeWidthStyle_OuterOnly)
        drawInnerWall = false;
}

void Plan_Component_NodeGeometry::getDisplayWidths_Preview(Data_Catalog *catalog, qint64 catalogIndex,
                                                   double &innerWidth, double &outerWidth)
{
    CALL_TRACE_GUARD();
    innerWidth = 0.0;
    outerWidth = 0.0;
    const Data_Catalog_Node_ManholeAndCatchbasin *manholes = planNodeManholeCatalog(catalog);
    if (!manholes)
        return;
    switch (manholes->geometry()) {
    case CatalogGeometry::Circular:
        innerWidth = manholes->ifCircular_Diameter(catalogIndex);
        break;
    case CatalogGeometry::Rectangular:
        innerWidth = manholes->ifRectangular_Length1(catalogIndex);
        break;
    default:
        // Length 1 as stored, without the rectangular accessor's geometry warning.
        innerWidth = manholes->dimension1(catalogIndex);
        break;
    }
    // Taken before the style zeroes either width: a diameter of 4 with a wall of 0.5 gives 5, and
    // a style that draws the outer wall alone then returns 0 and 5. Zeroing the inner width first
    // would make it 0 and 1.
    outerWidth = innerWidth + 2.0 * manholes->wallThickness(catalogIndex);
    bool drawInnerWall = true;
    bool drawOuterWall = true;
    determineWhichWallsToDraw(drawInnerWall, drawOuterWall);
    if (!drawOuterWall)
        outerWidth = 0.0;
    if (!drawInnerWall)
        innerWidth = 0.0;
}

QPainterPath Plan_Component_NodeGeometry::shapePath_Rotated(qint32 customNodeTypeIndex, Data_Catalog *catalog,
                                                    qint64 catalogIndex, double rotation, bool lineworkOnly)
{
    CALL_TRACE_GUARD();
    QPainterPath path;
    const Data_Catalog_Node_ManholeAndCatchbasin *manholes = planNodeManholeCatalog(catalog);
    if (!manholes)
        return path;

    if (!lineworkOnly) {
        bool drawInnerWall = true;
        bool drawOuterWall = true;
        determineWhichWallsToDraw(drawInnerWall, drawOuterWall);
        const double wall = manholes->wallThickness(catalogIndex);
        switch (manholes->geometry()) {
        case CatalogGeometry::Circular: {
            const double inner = manholes->ifCircular_Diameter(catalogIndex);
            // The two sizes are tested separately: an inner diameter of 0 with a wall of 0.5 adds
            // no inner circle but still an outer one of diameter 1.
            const double outer = inner + 2.0 * wall;
            if (drawInnerWall && inner > 0.0)
                path.addEllipse(QPointF(0.0, 0.0), 0.5 * inner, 0.5 * inner);
            if (drawOuterWall && outer > 0.0)
                path.addEllipse(QPointF(0.0, 0.0), 0.5 * outer, 0.5 * outer);
            break;
        }
        case CatalogGeometry::Rectangular: {
            const double inner1 = manholes->ifRectangular_Length1(catalogIndex);
            const double inner2 = manholes->ifRectangular_Length2(catalogIndex);
            const double outer1 = inner1 + 2.0 * wall;
            const double outer2 = inner2 + 2.0 * wall;
            // Half of each length lies on either side of the origin, which the turn at the end
            // uses as its centre. Lengths 4 and 3 with a wall of 0.5 give an inner box from (-2,
            // -1.5) and an outer one from (-2.5, -2).
            if (drawInnerWall && inner1 > 0.0 && inner2 > 0.0)
                path.addRect(-0.5 * inner1, -0.5 * inner2, inner1, inner2);
            if (drawOuterWall && outer1 > 0.0 && outer2 > 0.0)
                path.addRect(-0.5 * outer1, -0.5 * outer2, outer1, outer2);
            break;
        }
        default:
            // Another geometry gets no walls, so its symbol is the linework alone.
            break;
        }
    }

    path.addPath(manholes->linework(catalogIndex));
    path.addPath(manholes->linework_AllSizes());
    if (Data_Project *project = ProgramManager::activeProject()) {
        const QList<Data_CustomNodeType> &types = project->catalogManager()->m_ListCustomNodeTypes;
        if (customNodeTypeIndex >= 0 && customNodeTypeIndex < types.size())
            path.addPath(types.at(customNodeTypeIndex).linework());
        else
            qDebug() << "ERROR: custom node type" << customNodeTypeIndex << "is outside the" << types.size()
                     << "custom node types";
    }
    // The wall outlines run the same way round, so with winding fill the area inside the inner one
    // counts as filled. The default odd-even rule would turn it into a hole.
    path.setFillRule(Qt::WindingFill);
    // The minus sign turns against QTransform's own direction: a rotation of 90 takes the point
    // (1, 0) to (0, -1).
    return QTransform().rotate(-rotation).map(path);
}

bool Plan_Component_NodeGeometry::ShapeInputs::operator==(const ShapeInputs &other) const
{
    CALL_TRACE_GUARD();
    // The coordinates are compared one by one because QPointF's own equality is approximate and
    // could miss a tiny move. The paths come last, so a differing number ends the comparison
    // before a path is walked.
    return Compare::Float::sameBits(position.x(), other.position.x()) &&
           Compare::Float::sameBits(position.y(), other.position.y()) &&
           Compare::Float::sameBits(rotation, other.rotation) && hasCatalog == other.hasCatalog &&
           manholeCatalog == other.manholeCatalog && widthStyle == other.widthStyle &&
           geometry == other.geometry && Compare::Float::sameBits(wall, other.wall) &&
           Compare::Float::sameBits(length1, other.length1) &&
           Compare::Float::sameBits(length2, other.length2) && customType == other.customType &&
           PrimitiveCollisionShape::sameLinework(linework, other.linework) &&
           PrimitiveCollisionShape::sameLinework(lineworkAllSizes, other.lineworkAllSizes) &&
           PrimitiveCollisionShape::sameLinework(customLinework, other.customLinework);
}

Plan_Component_NodeGeometry::ShapeInputs
Plan_Component_NodeGeometry::shapeInputs(qint32 customNodeTypeIndex, Data_Catalog *catalog,
                                         qint64 catalogIndex, double rotation, const QPointF &position)
{
    CALL_TRACE_GUARD();
    ShapeInputs inputs;
    inputs.position = position;
    inputs.rotation = rotation;
    inputs.hasCatalog = catalog != nullptr;
    // The other fields can keep their defaults here, since shapePath_Rotated returns an empty path
    // for such a catalog whatever the style or custom type. Testing the type directly also spares
    // the debug line of planNodeManholeCatalog.
    if (!catalog || catalog->type() != CatalogType::Node_ManholeAndCatchbasin)
        return inputs;
    const Data_Catalog_Node_ManholeAndCatchbasin *manholes =
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog);
    inputs.manholeCatalog = true;
    inputs.widthStyle = Data_ProjectOptions::plan_PhysicalComponentDrawMode_Node_WidthStyle();
    inputs.geometry = int(manholes->geometry());
    inputs.wall = manholes->wallThickness(catalogIndex);
    // Each size as the shapes read it: the accessor of another geometry warns.
    switch (manholes->geometry()) {
    case CatalogGeometry::Circular:
        inputs.length1 = manholes->ifCircular_Diameter(catalogIndex);
        break;
    case CatalogGeometry::Rectangular:
        inputs.length1 = manholes->ifRectangular_Length1(catalogIndex);
        inputs.length2 = manholes->ifRectangular_Length2(catalogIndex);
        break;
    default:
        inputs.length1 = manholes->dimension1(catalogIndex);
        break;
    }
    inputs.linework = manholes->linework(catalogIndex);
    inputs.lineworkAllSizes = manholes->linework_AllSizes();
    if (Data_Project *project = ProgramManager::activeProject()) {
        const QList<Data_CustomNodeType> &types = project->catalogManager()->m_ListCustomNodeTypes;
        inputs.customType = 1;
        if (customNodeTypeIndex >= 0 && customNodeTypeIndex < types.size()) {
            // The type's linework is stored rather than its index, so a type edited in place
            // changes the snapshot, while two types with equal linework compare as the same.
            inputs.customType = 2;
            inputs.customLinework = types.at(customNodeTypeIndex).linework();
        }
    }
    return inputs;
}
