#pragma once

#include <QPainterPath>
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
};
