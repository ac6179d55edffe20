#pragma once

#include "ComponentID.h"

#include <QPointF>

class Data_Catalog;
class Plan_Component;
class QGraphicsItem;
class QGraphicsSceneMouseEvent;
class QKeyEvent;

// The drawing tools: while one is active it owns the plan's mouse and keys, shows under the mouse
// what the next click makes, sets up the snapping of each step and turns each click into commands:
// a node leads on to a conduit, a conduit's new end node to the next conduit, a catchment, flow
// input, storage area or control device to its outlet link. Escape ends the tool at any step. One
// tool at a time, for the whole program.
namespace Plan_ComponentPreviewManager {

// The step the tool waits for (value 9 is not used).
enum WaitingFor : qint32
{
    None = 0,
    NodePosition = 1,
    ConduitStart = 2,
    ConduitEnd = 3,
    CatchmentPosition = 4,
    FlowInputPosition = 5,
    FlowLinkComponent1 = 6,
    FlowLinkComponent2_FromSource = 7,
    FlowLinkComponent2_FromTarget = 8,
    StorageAreaPosition = 10,
    ControlDevicePosition = 11,
};

// The preview shapes, for the tests that look at them.
enum PreviewItem : int
{
    Cross,
    NodePreview,
    ConduitPreview,
    CatchmentPreview,
    FlowInputPreview,
    FlowLinkPreview,
    StorageAreaPreview,
    ControlDevicePreview,
    PreviewItemCount,
};

// Makes the preview shapes in the plan scene (the scene's constructor calls it).
void init();
// The scene is going away and takes the shapes with it; the tool ends.
void sceneDeleted();
// The shapes take the plan options' sizes (the GUI refresh calls it; safe without a scene).
void refresh();
bool isActive();
bool isNotActive();
WaitingFor waitingFor();
// Ends the tool and hides every shape; the snapping is the caller's to end.
void deactivate();

// Entry points: each ends the tool that was active and starts its own.
void previewNew_Node(int customNodeTypeIndex);
void previewNew_Conduit();
void previewNew_Catchment();
void previewNew_FlowInput();
void previewNew_StorageArea();
void previewNew_ControlDevice();
void previewNew_FlowLink();
void previewNew_FlowLinkFromSource(Plan_Component *source);
void previewNew_FlowLinkFromTarget(Plan_Component *target);
void previewNew_ConduitFromNode(ComponentID node);

// Snaps to what the source may drain into, leaving out whatever would close a loop.
void excludeComponentsFromLinkingToSourceComponent(Plan_Component *source);

// Routed here by the plan scene while the tool is active.
void mousePressEvent(QGraphicsSceneMouseEvent *event);
void mouseMoveEvent(QGraphicsSceneMouseEvent *event);
void keyPressEvent(QKeyEvent *event);

void hideAllPreviews();
// Redraws the shown shapes at the last mouse position.
void drawPreview();
// Picks the pipe and node catalog records the previewed conduit and node are drawn with.
void updatePreviewNodeAndConduitCatalog();

QGraphicsItem *previewItem(PreviewItem item);
ComponentID conduitStartNode();
bool drawConduitUpstream();
int previewCustomNodeTypeIndex();
Data_Catalog *previewPipeCatalog();
qint64 previewPipeCatalogIndex();
Data_Catalog *previewNodeCatalog();
qint64 previewNodeCatalogIndex();

} // namespace Plan_ComponentPreviewManager
