#pragma once

#include "ComponentID.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Maybe.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

struct AutomatedDesignPartsKnown;
class Command;
class Data_Component_Node;
class Data_Catalog;
class Data_RatingCurve;
class QUndoStack;

// Runs every edit of the network as undoable commands grouped in command series on the current
// scenario's undo stack. Only the outermost series opens an undo step (named by its title) and
// only closing it brings the project up to date: issue checks, automated design, autosave, results
// and refresh, in that order.
namespace CommandManager {

// Every caller opens a series, pushes commands or calls operations, and closes the series exactly
// once on every path out.
void startCommandSeries(const QString &text);
void endCommandSeries();
// The current scenario's stack takes the command over and performs it at once.
void pushCommand(Command *command);
bool isCommandSeriesInProgress();
// True while the outermost series is being closed; series calls then do nothing, so the design's
// commands join the step that is still open.
bool isCommandSeriesEnding();
// While on, commands are carried out at once and dropped, series neither open an undo step nor
// bring anything up to date when they close, and changed values are not reported: the design can
// then run on the side, as its check does, without touching the history, and puts back what it
// changed.
void setCommandsOnTheSide(bool onTheSide);

// Whether setting a designed value also sets its lock in the same step.
void enableImplicitLocking();
void disableImplicitLocking();
bool isImplicitLockingEnabled();
// Whether closing the outermost series runs the automated design.
void enableAutomaticDesignUpdating();
void disableAutomaticDesignUpdating();
bool isAutomaticDesignUpdatingEnabled();

bool canUndo();
bool canRedo();
// Undo or redo one whole step, then update the results, autosave and refresh; without a step to
// take, the user is told so and nothing changes.
void undoCommand();
void redoCommand();
// Clears the undo history of every scenario of the active project. The program state is 4 while
// the stacks are cleared; each command frees exactly the components that only it holds.
void clearCommands();

// Forgets open series and restores both switches (tests start from a known state).
void reset();

// The operations through which the rest of the program edits one property of a component. Each
// finds the component in the current scenario and does nothing at all (no series, no undo step)
// when it is not there or the value would not change; otherwise it opens its own series, pushes
// the command (and the implicit lock, where one applies) and closes the series. Values are in
// internal units.
namespace Data {

// One value an automated design writes.
struct DesignedValue
{
    enum class Field : quint8
    {
        ConduitCatalogIndex,
        ConduitInvertUS,
        ConduitInvertDS,
        NodeInvert,
        NodeTop,
        NodeCatalogIndex,
        StorageAreaBottom,
        ControlDeviceInvert,
        ControlDeviceOverflow
    };
    ComponentID component;
    Field field;
    // Catalog indexes as whole numbers.
    double value;
};
// The values of one design in one command of its own series, in their order: each is passed over
// when the operation of its field above would not change it (the effective invert for a conduit's
// ends and a device), and each component is reported once per step. No lock is ever set: the
// design writes with implicit locking off. knownBefore and knownAfter: what the design knows of
// the parts at the states that undoing and redoing the step's series return to.
void designedValues(QList<DesignedValue> values, std::shared_ptr<const AutomatedDesignPartsKnown> knownBefore = {},
                    std::shared_ptr<const AutomatedDesignPartsKnown> knownAfter = {});

namespace Component {
void name(ComponentID id, const QString &name);
} // namespace Component

namespace Catchment {
void move(ComponentID id, const QPointF &position);
void area(ComponentID id, double area);
void runoffCoef(ComponentID id, double runoffCoef);
void timeOfConc(ComponentID id, double timeOfConc);
void listLandUseAreas(ComponentID id, const QList<double> &areas);
} // namespace Catchment

namespace Conduit {
// The unlocked invert; unchanged when it equals the effective (possibly locked) invert.
void invertUS(ComponentID id, double invert);
void invertDS(ComponentID id, double invert);
void catalogIndex(ComponentID id, int index);
void flagCatalogIndexLocked(ComponentID id, bool locked);
// Unchanged when the cover equals minCoverUS, the locked or the catalog's minimum cover.
void lockedMinCoverUS(ComponentID id, double cover);
void flagMinCoverUSLocked(ComponentID id, bool locked);
void lockedMinCoverDS(ComponentID id, double cover);
void flagMinCoverDSLocked(ComponentID id, bool locked);
// The lock type is the lock; the elevation, when given, is set in the same step.
void lockedElevationUS(ComponentID id, LockedElevationType type, Maybe<double> elevation);
void lockedElevationDS(ComponentID id, LockedElevationType type, Maybe<double> elevation);
} // namespace Conduit

namespace Node {
void position(ComponentID id, const QPointF &position);
void invert(ComponentID id, double invert);
void flagInvertLocked(ComponentID id, bool locked);
void top(ComponentID id, double top);
void flagTopLocked(ComponentID id, bool locked);
// Unchanged within 0.005 degrees; lockRotation is true for a rotation the user sets.
void rotation(ComponentID id, double rotation, bool lockRotation);
// Unlocking also turns the node back to its automatic rotation.
void flagRotationLocked(ComponentID id, bool locked);
void catalogIndex(ComponentID id, int index);
void flagCatalogIndexLocked(ComponentID id, bool locked);
} // namespace Node

namespace FlowGage {
void position(ComponentID id, const QPointF &position);
} // namespace FlowGage

namespace StorageArea {
void position(ComponentID id, const QPointF &position);
void relativeBottomElevationAdjustment(ComponentID id, double adjustment);
void fixedBottomElevation(ComponentID id, double elevation);
} // namespace StorageArea

namespace ControlDevice {
void position(ComponentID id, const QPointF &position);
void orificeGeometry(ComponentID id, OrificeGeometry geometry);
void orificeOrientation(ComponentID id, OrificeOrientation orientation);
void weirGeometry(ComponentID id, WeirGeometry geometry);
void relativeInvertElevationAdjustment(ComponentID id, double adjustment);
// The fixed invert; unchanged when it equals the effective invert.
void invert(ComponentID id, double invert);
void diameter(ComponentID id, double diameter);
void width(ComponentID id, double width);
void height(ComponentID id, double height);
void orificeCoef(ComponentID id, double coefficient);
void weirCoef(ComponentID id, double coefficient);
void relativeOverflowElevationAdjustment(ComponentID id, double adjustment);
void overflowElevation(ComponentID id, double elevation);
void constantDischarge(ComponentID id, double discharge);
void attachedToConduit(ComponentID id, Data_Component_Conduit *conduit);
} // namespace ControlDevice

namespace FlowInput {
void move(ComponentID id, const QPointF &position);
void flow(ComponentID id, double flow);
} // namespace FlowInput

namespace ConduitLabel {
void positionType(ComponentID id, ConduitLabelPositionType type);
} // namespace ConduitLabel

// Creation. Each builds the new component with its kind's defaults, its default name and the
// current layer, and creates it in one step; the position ones never decline and return the new
// component's ID.
namespace Catchment {
// Starts with one blank area per land use.
ComponentID create(const QPointF &position);
} // namespace Catchment
namespace FlowInput {
ComponentID create(const QPointF &position);
} // namespace FlowInput
namespace FlowGage {
ComponentID create(const QPointF &position);
} // namespace FlowGage
namespace StorageArea {
ComponentID create(const QPointF &position);
} // namespace StorageArea
namespace ControlDevice {
ComponentID create(const QPointF &position);
} // namespace ControlDevice
namespace Node {
// A node of the custom node type at the index (named after it, with its manhole catalog) and its
// label; the rotation in degrees.
ComponentID createCustom(const QPointF &position, int customNodeTypeIndex, double rotation);
// A lateral node on the main conduit, with its label and its lateral connection.
ComponentID createLateral(const QPointF &position, Data_Component_Conduit *mainConduit);
} // namespace Node
namespace Conduit {
// A conduit and its label between two nodes of the current scenario (nothing when either is not
// there), with the upstream node type's pipe catalog. A node whose only conduit it is turns to its
// automatic rotation, and control devices waiting at either node take it.
void create(ComponentID upstreamNode, ComponentID downstreamNode);
} // namespace Conduit

// Links, control-device attachment, primary conduits and conduit ends. A link drains its source
// into its target; a control device controls one conduit at the node its link ends at.
namespace Link {
// The ID of the new link, or the invalid ID when either component is not in the current scenario.
ComponentID create(ComponentID source, ComponentID target);
// Points the link at another target; a control device linked to a node is attached there again.
void reassignTarget(ComponentID link, ComponentID target);
} // namespace Link
// Each assignment links the source to the target in one step, and does nothing when the source is
// already linked to that target. A catchment, flow input or control device holds one link: its
// previous link is destroyed in the same step.
namespace Catchment {
// Only nodes and storage areas are accepted as targets.
void assignLink(ComponentID source, ComponentID target);
} // namespace Catchment
namespace FlowInput {
// Only nodes and storage areas are accepted as targets.
void assignLink(ComponentID source, ComponentID target);
} // namespace FlowInput
namespace ControlDevice {
void assignLink(ComponentID source, ComponentID target);
// Attaches the device to the node's primary outlet, else its first entering conduit, else to none.
void setDefaultConduit(Data_Component_ControlDevice *device, Data_Component_Node *node);
} // namespace ControlDevice
namespace StorageArea {
void assignLink(ComponentID source, ComponentID target);
} // namespace StorageArea
namespace Node {
void assignLink(ComponentID source, ComponentID target);
// Makes one of the node's leaving conduits its primary outlet.
void changePrimaryConduit(ComponentID node, ComponentID conduit);
} // namespace Node
namespace FlowGage {
void assignLink(ComponentID source, ComponentID target);
} // namespace FlowGage
namespace Conduit {
// Moves one end (0 upstream, 1 downstream) of the conduit to the node. A conduit that would
// duplicate another between the same two nodes is deleted instead; a downstream end dropped on a
// lateral node that has its lateral conduit goes to that conduit's upstream node; a lateral node
// left behind by its lateral conduit is deleted with its connection.
void moveEnd(ComponentID conduit, ComponentID node, int end);
} // namespace Conduit

// Operations that set a value together with the values that depend on it, in one step.
namespace Conduit {
// With a target, locks the slope at the target rounded to 4 decimals (or only sets the target of
// a locked slope); without one, unlocks it and keeps the target. Always makes a step.
void flagSlopeLocked(ComponentID id, Maybe<double> targetSlope, bool force);
// With lock and implicit locking, also locks the catalog and unlocks the size row.
void catalog(ComponentID id, Data_Catalog *catalog, bool lock);
// Unlocking also unlocks the size row and returns to the upstream node type's pipe catalog.
void flagCatalogLocked(ComponentID id, bool locked, bool clearIndexLock);
} // namespace Conduit

namespace Node {
// Resets the size row, re-rotates an unlocked node and locks the catalog exactly when it differs
// from the type's default. Always makes a step.
void catalog(ComponentID id, Data_Catalog *catalog);
// Unlocking with resetCatalog also returns to the type's catalog.
void flagCatalogLocked(ComponentID id, bool locked, bool resetCatalog);
// Renames the node with the new type's prefix and gives it, and its downstream conduits whose
// catalog is not locked, the type's catalogs. An index that names no type is refused.
void customNodeTypeIndex(ComponentID id, int index);
} // namespace Node

namespace Catchment {
// Entered by hand: blank land-use areas and the area and coefficient rounded for display; from
// the land uses: area and coefficient 0.
void flagAreaAndRunoffCoefSetManually(ComponentID id, bool manual);
} // namespace Catchment

namespace ControlDevice {
// Resets the settings of every other control type.
void controlType(ComponentID id, ControlType type);
// A curve of absolute elevations also sets the invert reference and its adjustment to 0.
void ratingCurve(ComponentID id, Data_RatingCurve *curve);
void invertRelativeTo(ComponentID id, InvertRelativeTo reference);
void overflowRelativeTo(ComponentID id, OverflowRelativeTo reference);
} // namespace ControlDevice

namespace StorageArea {
// One area per elevation, the elevations in the storage area's current reference; lists of
// different lengths are refused.
void editTable(ComponentID id, const QList<double> &elevations, const QList<double> &areas);
// Switching to or from absolute elevations rewrites the table in the new reference.
void bottomRelativeTo(ComponentID id, BottomRelativeTo reference);
} // namespace StorageArea

namespace NodeLabel {
// Returning to automatic placement starts from the top-right alignment.
void positionType(ComponentID id, NodeLabelPositionType type);
// A manual label first becomes automatic, in a step of its own when no series is open.
void automaticPositionAlignment(ComponentID id, NodeLabelAutomaticPositionAlignment alignment);
// Moving an automatic label makes it manual in the same step.
void relativePosition(ComponentID id, const QPointF &position);
} // namespace NodeLabel

namespace ConduitLabel {
void relativePosition(ComponentID id, const QPointF &position);
} // namespace ConduitLabel

// Deletion. Each operation deletes its component with everything that cannot exist without it
// (links, a node's conduits, the lateral nodes of a conduit, the lateral node of a lateral
// conduit) and repairs what remains, in one "Delete" series; a component no longer in the current
// scenario is skipped, so the cascades may meet the same component twice.
namespace Catchment {
void destroy(ComponentID id);
} // namespace Catchment
namespace FlowInput {
void destroy(ComponentID id);
} // namespace FlowInput
namespace FlowGage {
void destroy(ComponentID id);
} // namespace FlowGage
namespace StorageArea {
void destroy(ComponentID id);
} // namespace StorageArea
namespace ControlDevice {
void destroy(ComponentID id);
} // namespace ControlDevice
namespace Link {
// A control device losing its downstream link controls no conduit any more.
void destroy(ComponentID id);
} // namespace Link
namespace Node {
// A lateral node goes with its lateral conduit.
void destroy(ComponentID id);
} // namespace Node
namespace Conduit {
// Control devices that controlled the conduit are attached to another conduit at their node, and
// the end nodes turn to their automatic rotation.
void destroy(ComponentID id);
} // namespace Conduit
// Deletes the whole selection (labels and images excepted) in one step.
void deleteSelectedComponents();

} // namespace Data

} // namespace CommandManager
