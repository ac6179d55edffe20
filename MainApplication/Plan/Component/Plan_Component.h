#pragma once

#include "ComponentID.h"
#include "Plan/Object/Plan_Object.h"
#include "Plan/Object/Plan_ObjectInterface_HasGhost.h"
#include "Plan/Object/Plan_ObjectInterface_HasGrips.h"
#include "Plan/Object/Plan_ObjectInterface_HasPreview.h"
#include "Plan/Object/Plan_ObjectInterface_IsSelectable.h"

class Plan_Component_Catchment;
class Plan_Component_Conduit;
class Plan_Component_ControlDevice;
class Plan_Component_FlowGage;
class Plan_Component_FlowInput;
class Plan_Component_Link;
class Plan_Component_Node;
class Plan_Component_StorageArea;
class Data_Component;
class Data_Scenario;
class QGraphicsItem;
class QPainter;
class QPainterPath;
class QPen;
class QRectF;
struct Plan_PathSpine;

// The plan item of one data component. It keeps only the component's ID and reads the component
// through DataGetter whenever it redraws. Each kind adds its Qt item class (a path or a pixmap
// item) as the last base, adds itself to the scene through Plan_Scene::addItem, sets its flags and
// z value and draws itself from its data in its constructor. PlanManager creates and deletes the
// items and keeps them in its registry under the component's address.
class Plan_Component : public Plan_Object,
                       public Plan_ObjectInterface_HasPreview,
                       public Plan_ObjectInterface_HasGhost,
                       public Plan_ObjectInterface_HasGrips,
                       public Plan_ObjectInterface_IsSelectable
{
public:
    explicit Plan_Component(ComponentID id);
    // Deletes the item's grips; its ghost goes with its ghost part, and its Qt part leaves the scene.
    ~Plan_Component() override;

    ComponentID componentID() const;
    quint16 componentType() const;

    // Kind tests by the ID's type code; a cast to the wrong kind is a fault that stops the program.
    bool isCatchment() const;
    bool isConduit() const;
    bool isControlDevice() const;
    bool isFlowGage() const;
    bool isFlowInput() const;
    bool isImage() const;
    bool isLink() const;
    bool isNode() const;
    bool isStorageArea() const;
    bool isNodeLabel() const;
    bool isConduitLabel() const;
    Plan_Component_Conduit *toConduit();
    Plan_Component_Node *toNode();
    Plan_Component_Catchment *toCatchment();
    Plan_Component_ControlDevice *toControlDevice();
    Plan_Component_FlowGage *toFlowGage();
    Plan_Component_FlowInput *toFlowInput();
    Plan_Component_Link *toLink();
    Plan_Component_StorageArea *toStorageArea();
    void checkTypeBeforeCasting(quint16 expectedType) const;

    // Redraws the item from its component, fetched in the current scenario of the active project.
    virtual void updateFromData() = 0;
    // Whether the item lies outside the area both as drawn now and as its data would place it, so
    // that a refresh may bring it in line later, when it comes near sight; along: the item it
    // brings in line with itself (its label), left with it. False by default: the kinds a design
    // changes by the thousand tell.
    virtual bool liesOutside(const QRectF &area, Plan_Component *&along);
    // The issue look; nothing by default (kinds without an issue look keep these).
    virtual void displayNoIssue();
    virtual void displayHavingIssue();

    // The item's Qt part: the graphics item that the kind derives from.
    QGraphicsItem *graphicsItem();

protected:
    // Each kind gives its Qt part once its constructor has made it, sparing the cross cast.
    void setGraphicsItem(QGraphicsItem *item);
    // The current scenario of the active project, or null: where every item reads its component.
    static Data_Scenario *currentScenario();
    // The outline scheme of the path kinds: highlight under the line when selected, the issue
    // colour when flagged. Reads the state; computes nothing. A path that the painter's zoom shrinks
    // to less than a pixel is drawn as the dot its stroke would leave; a wide pen around a path
    // that lies within a small fraction of a pixel of its spine strokes the spine.
    static void paintOutline(QPainter *painter, const QPainterPath &path, bool selected, bool hasIssue,
                             bool dots = true, const Plan_PathSpine *spine = nullptr);
    // The path in the pen, or for a hairline under a pixel the dot its stroke leaves; a wider pen
    // strokes the spine where the path lies within a small fraction of a pixel of it.
    static void strokeOutline(QPainter *painter, const QPainterPath &path, const QPen &pen, bool dots = true,
                              const Plan_PathSpine *spine = nullptr);
    // Screen pixels per item unit under the painter's transform.
    static double pixelsPerUnit(const QPainter *painter);
    // Whether a shape of this size in item units shows as no more than a dot at that zoom.
    static bool showsAsDot(const QRectF &bounds, double pixelsPerUnit);
    // Whether the item as drawn now lies outside the area.
    bool drawnOutside(const QRectF &area);
    // Whether the box, edges and lines of no width included, lies outside the area.
    static bool boxOutside(const QRectF &area, const QRectF &box);
    // The item's label as along, and whether it lies outside the area too (true without a label).
    static bool labelOutside(const QRectF &area, const Data_Component *label, Plan_Component *&along);

    ComponentID m_ComponentID;
    // Set by the kinds that show issues, in their two issue operations.
    bool m_HasIssue = false;

private:
    // The Qt part, which a refresh asks for of every item it reaches: given by the kind, or cast
    // across once (while the item is taken apart, to null).
    QGraphicsItem *m_GraphicsItem = nullptr;
};
