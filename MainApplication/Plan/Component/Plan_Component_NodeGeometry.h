#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QtGlobal>

class Data_Catalog;

// The plan symbol of a node. The geometry of the symbol is shared with the data model (a node's
// collision shape is built from it), so it needs nothing of the scene or the widgets.
class Plan_Component_NodeGeometry
{
public:
    // Both flags set by the caller; the node width style clears the wall it does not draw.
    static void determineWhichWallsToDraw(bool &drawInnerWall, bool &drawOuterWall);
    // The inner width (diameter or length 1) and the outer one (plus two walls) of a size record,
    // each 0 when the node width style does not draw it.
    static void getDisplayWidths_Preview(Data_Catalog *catalog, qint64 catalogIndex, double &innerWidth,
                                         double &outerWidth);
    // The symbol in node-local coordinates (centre at the origin), turned by the rotation: the
    // drawn walls unless only the linework is asked for, then the record's, the catalog's and the
    // custom node type's linework. Empty without a catalog.
    static QPainterPath shapePath_Rotated(qint32 customNodeTypeIndex, Data_Catalog *catalog,
                                          qint64 catalogIndex, double rotation, bool lineworkOnly);

    // Everything the symbol and a node's collision shape are worked out from, read by value:
    // equal readings give equal shapes. A design reports most nodes of a part with their size,
    // type and turn as they were, and building the symbol again is most of what they cost.
    struct ShapeInputs
    {
        QPointF position;
        double rotation = 0.0;
        bool hasCatalog = false;
        bool manholeCatalog = false;
        quint16 widthStyle = 0;
        int geometry = 0;
        double wall = 0.0;
        double length1 = 0.0;
        double length2 = 0.0;
        QPainterPath linework;
        QPainterPath lineworkAllSizes;
        // 0 without a project, 1 for a type the project does not have, 2 with the type's linework.
        int customType = 0;
        QPainterPath customLinework;
        // Numbers bit for bit and paths element by element.
        bool operator==(const ShapeInputs &other) const;
    };
    // The position goes only into the collision shape; the symbol is drawn about the origin.
    static ShapeInputs shapeInputs(qint32 customNodeTypeIndex, Data_Catalog *catalog, qint64 catalogIndex,
                                   double rotation, const QPointF &position);
};
