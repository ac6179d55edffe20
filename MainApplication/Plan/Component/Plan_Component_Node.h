#pragma once

#include "Maybe.h"
#include "Plan/Component/Plan_Component_NodeGeometry.h"
#include "Plan/Component/Plan_Component_Path.h"
#include "Plan/Component/Plan_DrawnFromData.h"
#include "Plan/Component/Plan_WorkedOut.h"

#include <QPainterPath>

class Data_Catalog;
class Data_Component_Node;

// A node on the plan: the outline of its walls and the linework of its catalog and custom node
// type, turned by its rotation, drawn about the node's position. Moving it (its position grip)
// previews its conduits and the far nodes that turn to face them; its rotation grip turns it.
class Plan_Component_Node : public Plan_Component_Path
{
public:
    explicit Plan_Component_Node(ComponentID id);
    ~Plan_Component_Node() override;

    // The symbol geometry lives in Plan_Component_NodeGeometry, which the data model uses too.
    static void determineWhichWallsToDraw(bool &drawInnerWall, bool &drawOuterWall);
    static void getDisplayWidths(Data_Catalog *catalog, qint64 catalogIndex, double &innerWidth,
                                 double &outerWidth);
    static void getDisplayWidths_Preview(Data_Catalog *catalog, qint64 catalogIndex, double &innerWidth,
                                         double &outerWidth);
    static void getDisplayWidths_FromData(const Data_Component_Node *node, double &innerWidth,
                                          double &outerWidth);
    static QPainterPath shapePath(qint32 customNodeTypeIndex, Data_Catalog *catalog, qint64 catalogIndex,
                                  bool lineworkOnly);
    static QPainterPath rotatePath(const QPainterPath &path, double angle);
    static QPainterPath shapePath_Rotated(qint32 customNodeTypeIndex, Data_Catalog *catalog,
                                          qint64 catalogIndex, double angle, bool lineworkOnly);
    static QPainterPath shapePath_FromData(const Data_Component_Node *node, double angle, bool lineworkOnly);
    static QPainterPath shapePath_FromDataAtStoredRotation(const Data_Component_Node *node, bool lineworkOnly);
    // What the node's symbol (without its position) or its collision shape (with it) is worked out
    // from.
    static Plan_Component_NodeGeometry::ShapeInputs shapeInputs_FromData(const Data_Component_Node *node,
                                                                          bool withPosition);

    // The conduit items of the node (null where a conduit has none), in the data's order.
    QList<Plan_Component *> listPlanConduits();
    QList<Plan_Component *> listPlanConduitsUS();
    QList<Plan_Component *> listPlanConduitsDS();
    // The items of the links that start at the node, in the data's order.
    QList<Plan_Component_Link *> listPlanLinksDS();
    // After a cancelled move or turn: the links into and out of the node are drawn from the data
    // again, without their ghosts.
    void restoreLinks();
    // Whether the node may turn to face the conduit item while it is dragged: unlocked, not
    // lateral, and no conduit or that conduit alone.
    bool canPreviewRotation(Plan_Component *conduitPlan);
    // The rotation of a node with one conduit that may turn: toward the conduit's drawn far end
    // while dragged, its stored one when applied (fromData).
    Maybe<double> calculateRotationAngleIfAutoRotatable(bool fromData);
    // The symbol turned toward a pipe being drawn to otherEnd; the position stays.
    void previewRotation(const QPointF &otherEnd, quint32 direction);

    void updateFromData() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;
    QList<Plan_Component *> listOfComponentsToPropogatePreviewTo() override;
    void updatePreview() override;
    void applyPreview() override;

protected:
    Plan_Component_Label *labelItem() override;
    // Its label with it: a refresh brings the two in line together.
    bool liesOutside(const QRectF &area, Plan_Component *&along) override;

private:
    // The node in the current scenario of the active project, if it is there.
    Maybe<Data_Component_Node *> nodeData() const;
    bool isOwnGripActive(int index);
    // A lateral node follows the foot of the perpendicular from its lateral's upstream node onto
    // its main conduit: live while another item's grip is dragged, as a command when applied.
    void slideLateralNode(bool apply);
    // Turns the rotation grip (when shown) to match the symbol's angle.
    void setRotationGripAngle(double angle);

    // The outline at the stored rotation, as the data last gave it, and as last built.
    Plan_DrawnFromData<QPainterPath> m_Outline;
    Plan_WorkedOut<Plan_Component_NodeGeometry::ShapeInputs, QPainterPath> m_OutlineBuilt;
};
