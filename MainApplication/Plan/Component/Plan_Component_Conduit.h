#pragma once

#include "Maybe.h"
#include "Plan/Component/Plan_Component_NodeGeometry.h"
#include "Plan/Component/Plan_Component_Path.h"
#include "Plan/Component/Plan_DrawnFromData.h"
#include "Plan/Component/Plan_PathSpine.h"
#include "Plan/Component/Plan_WorkedOut.h"
#include "PrimitiveCollisionShape.h"

#include <QPointF>

#include <optional>
#include <utility>

class Data_Catalog;
class Data_Component_Conduit;
class Plan_Component_Node;

// A conduit on the plan: its wall lines (or its centre line when drawn schematically) from the
// outline of its upstream node to that of its downstream node, or to the main conduit's near wall
// for a lateral, with a filled arrowhead at the downstream end. The path is in scene coordinates.
class Plan_Component_Conduit : public Plan_Component_Path
{
public:
    explicit Plan_Component_Conduit(ComponentID id);
    ~Plan_Component_Conduit() override;

    // Where the drawn centre line meets the upstream and downstream ends; the end grips sit there.
    QPointF positionEndUS() const;
    QPointF positionEndDS() const;
    // Whether the user is dragging the downstream end's grip.
    bool isEndDSDragged();
    Maybe<Plan_Component_Node *> planNodeUS();
    Maybe<Plan_Component_Node *> planNodeDS();

    // Inner and outer widths as drawn under the project's conduit draw mode and width style; both 0
    // draw the centre line alone.
    static void getDisplayWidths(Data_Catalog *catalog, qint64 catalogIndex, double &innerWidth,
                                 double &outerWidth);
    static void getDisplayWidths_Preview(Data_Catalog *catalog, qint64 catalogIndex, double &innerWidth,
                                         double &outerWidth);
    static void getDisplayWidths_FromData(const Data_Component_Conduit *conduit, double &innerWidth,
                                          double &outerWidth);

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
    // Light grey: it fills the arrowhead.
    QBrush ghostBrush() const override;

private:
    Maybe<Data_Component_Conduit *> conduitData() const;
    // How far before a lateral's junction point the lateral stops: the main conduit's half width.
    static double lateralCutDistance(Data_Component_Conduit *conduit);
    // Builds and sets the path between the two points and the two shapes (the downstream shape is
    // not used for a lateral drawn to its main conduit); keeps the centre line's ends.
    void setConduitPath(Data_Component_Conduit *conduit, const QPointF &upstream, const QPointF &downstream,
                        const PrimitiveCollisionShape &upstreamShape,
                        const PrimitiveCollisionShape &downstreamShape, bool toMainConduit);

    // What the path was last built from: the same again builds the same path, so it is not
    // built again (an undo or a design reports every pipe of a tree, most of them unmoved).
    struct DrawnFrom
    {
        QPointF upstream;
        QPointF downstream;
        double inner = 0.0;
        double outer = 0.0;
        PrimitiveCollisionShape upstreamShape;
        PrimitiveCollisionShape downstreamShape;
        bool toMainConduit = false;
        double cut = 0.0;
        // Bit for bit: QPointF's own comparison lets points a fuzzy step apart pass as equal.
        bool operator==(const DrawnFrom &other) const;
    };
    std::optional<DrawnFrom> m_DrawnFrom;
    // The end nodes' collision shapes, upstream then downstream, as the data last gave them, and
    // each as last worked out.
    Plan_DrawnFromData<std::pair<PrimitiveCollisionShape, PrimitiveCollisionShape>> m_EndShapes;
    Plan_WorkedOut<Plan_Component_NodeGeometry::ShapeInputs, PrimitiveCollisionShape> m_UpstreamShapeBuilt;
    Plan_WorkedOut<Plan_Component_NodeGeometry::ShapeInputs, PrimitiveCollisionShape> m_DownstreamShapeBuilt;
    QPointF m_PositionEndUS;
    QPointF m_PositionEndDS;
    // The closed arrowhead at the end of the drawn path, the only part paint fills; kept apart so
    // that paint does not run the whole outline through the filler.
    QPainterPath m_Arrowhead;
    // The centre line, along which a wide pen strokes the walls and arrowhead at far zooms.
    Plan_PathSpine m_Spine;
};
