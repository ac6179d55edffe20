/*
 * Turns edits of a control device into commands. Every setter looks the device up by ID in the
 * current scenario and pushes nothing when it is missing or already has the requested value.
 * Simple properties push one command in a series of their own. Control type, rating curve and the
 * two elevation references open a series, push their own command and call the simple setters for
 * dependent values, so that related changes are grouped. Because those inner calls repeat the
 * equality check, dependent values that already match add no command.
 */
#include "Commands/CommandManager_Data.h"
#include "Commands/ControlDevice/Command_ControlDevice_AttachedToConduit.h"
#include "Commands/ControlDevice/Command_ControlDevice_ConstantDischarge.h"
#include "Commands/ControlDevice/Command_ControlDevice_ControlType.h"
#include "Commands/ControlDevice/Command_ControlDevice_Diameter.h"
#include "Commands/ControlDevice/Command_ControlDevice_Height.h"
#include "Commands/ControlDevice/Command_ControlDevice_Invert.h"
#include "Commands/ControlDevice/Command_ControlDevice_InvertRelativeTo.h"
#include "Commands/ControlDevice/Command_ControlDevice_OrificeCoef.h"
#include "Commands/ControlDevice/Command_ControlDevice_OrificeGeometry.h"
#include "Commands/ControlDevice/Command_ControlDevice_OrificeOrientation.h"
#include "Commands/ControlDevice/Command_ControlDevice_OverflowElevation.h"
#include "Commands/ControlDevice/Command_ControlDevice_OverflowRelativeTo.h"
#include "Commands/ControlDevice/Command_ControlDevice_Position.h"
#include "Commands/ControlDevice/Command_ControlDevice_RatingCurve.h"
#include "Commands/ControlDevice/Command_ControlDevice_RelativeInvertElevationAdjustment.h"
#include "Commands/ControlDevice/Command_ControlDevice_RelativeOverflowElevationAdjustment.h"
#include "Commands/ControlDevice/Command_ControlDevice_WeirCoef.h"
#include "Commands/ControlDevice/Command_ControlDevice_WeirGeometry.h"
#include "Commands/ControlDevice/Command_ControlDevice_Width.h"
#include "Data/Data_RatingCurve.h"
#include "DataGetter.h"

// QPointF compares approximately, so a move too small for Qt to tell apart from the present
// position pushes nothing. The hasValue test must stay first: the || then keeps value() from being
// called on an empty result.
void CommandManager::Data::ControlDevice::position(ComponentID id, const QPointF &position)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->position() == position)
        return;
    pushInOwnSeries<Command_ControlDevice_Position>(QStringLiteral("Move ControlDevice"), device.value(),
                                                    position);
}

// Also called by controlType, which passes Circular for any type other than Orifice; a device that
// is already circular then gets no extra command.
void CommandManager::Data::ControlDevice::orificeGeometry(ComponentID id, OrificeGeometry geometry)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->orificeGeometry() == geometry)
        return;
    pushInOwnSeries<Command_ControlDevice_OrificeGeometry>(QStringLiteral("ControlDevice geometry"),
                                                           device.value(), geometry);
}

// Independent of the geometry: changing one leaves the other as it is. Only controlType resets the
// two together.
void CommandManager::Data::ControlDevice::orificeOrientation(ComponentID id, OrificeOrientation orientation)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->orificeOrientation() == orientation)
        return;
    pushInOwnSeries<Command_ControlDevice_OrificeOrientation>(QStringLiteral("ControlDevice orientation"),
                                                              device.value(), orientation);
}

// Holds the weir's shape, not the kind of device. It can be set whatever the control type is,
// since the type is not checked here.
void CommandManager::Data::ControlDevice::weirGeometry(ComponentID id, WeirGeometry geometry)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->weirGeometry() == geometry)
        return;
    pushInOwnSeries<Command_ControlDevice_WeirGeometry>(QStringLiteral("ControlDevice type"), device.value(),
                                                        geometry);
}

// Besides direct edits, this serves ratingCurve and invertRelativeTo, which pass 0.0 to drop an
// offset. An adjustment that is already 0.0 is left alone, so these calls can be made without
// testing first.
void CommandManager::Data::ControlDevice::relativeInvertElevationAdjustment(ComponentID id, double adjustment)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->relativeInvertElevationAdjustment() == adjustment)
        return;
    pushInOwnSeries<Command_ControlDevice_RelativeInvertElevationAdjustment>(
        QStringLiteral("ControlDevice relative invert elevation adjustment"), device.value(), adjustment);
}

void CommandManager::Data::ControlDevice::invert(ComponentID id, double invert)
{
    CALL_TRACE_GUARD();
    // Compared with the effective invert; the command sets the stored one.
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->invert() == invert)
        return;
    pushInOwnSeries<Command_ControlDevice_Invert>(QStringLiteral("ControlDevice fixed invert"),
                                                  device.value(), invert);
}

// The comparison is exact: with 0.3 stored, 0.3 pushes nothing while 0.3001 pushes a command. No
// range is checked here, so zero or negative values are passed on to the command as they come.
void CommandManager::Data::ControlDevice::diameter(ComponentID id, double diameter)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->diameter() == diameter)
        return;
    pushInOwnSeries<Command_ControlDevice_Diameter>(QStringLiteral("ControlDevice diameter"), device.value(),
                                                    diameter);
}

// Width and height are separate commands in separate series, so a caller that changes both and
// wants a single step has to open an enclosing series, as controlType does for its resets.
void CommandManager::Data::ControlDevice::width(ComponentID id, double width)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->width() == width)
        return;
    pushInOwnSeries<Command_ControlDevice_Width>(QStringLiteral("ControlDevice width"), device.value(),
                                                 width);
}

// Like the diameter and width, the height is shared by the control types and survives a change of
// type.
void CommandManager::Data::ControlDevice::height(ComponentID id, double height)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->height() == height)
        return;
    pushInOwnSeries<Command_ControlDevice_Height>(QStringLiteral("ControlDevice height"), device.value(),
                                                  height);
}

// controlType resets this to 0.63 when the device is not an orifice; a value entered here lasts
// only while the type stays Orifice or until the next edit.
void CommandManager::Data::ControlDevice::orificeCoef(ComponentID id, double coefficient)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->orificeCoef() == coefficient)
        return;
    pushInOwnSeries<Command_ControlDevice_OrificeCoef>(QStringLiteral("ControlDevice orifice coefficient"),
                                                       device.value(), coefficient);
}

// The counterpart for weirs, reset to 1.7 by controlType when the new type is not Weir.
void CommandManager::Data::ControlDevice::weirCoef(ComponentID id, double coefficient)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->weirCoef() == coefficient)
        return;
    pushInOwnSeries<Command_ControlDevice_WeirCoef>(QStringLiteral("ControlDevice weir coefficient"),
                                                    device.value(), coefficient);
}

// Kept apart from the invert adjustment, so that moving the overflow does not move the invert.
// overflowRelativeTo passes 0.0 here when the new reference is Top or Invert.
void CommandManager::Data::ControlDevice::relativeOverflowElevationAdjustment(ComponentID id,
                                                                              double adjustment)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->relativeOverflowElevationAdjustment() == adjustment)
        return;
    pushInOwnSeries<Command_ControlDevice_RelativeOverflowElevationAdjustment>(
        QStringLiteral("ControlDevice relative overflow elevation adjustment"), device.value(), adjustment);
}

void CommandManager::Data::ControlDevice::overflowElevation(ComponentID id, double elevation)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->overflowElevation() == elevation)
        return;
    pushInOwnSeries<Command_ControlDevice_OverflowElevation>(
        QStringLiteral("ControlDevice fixed overflow elevation"), device.value(), elevation);
}

// For this setting 0.0 is the default that controlType restores when the type is not
// ConstantDischarge.
void CommandManager::Data::ControlDevice::constantDischarge(ComponentID id, double discharge)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->constantDischarge() == discharge)
        return;
    pushInOwnSeries<Command_ControlDevice_ConstantDischarge>(
        QStringLiteral("ControlDevice constant discharge"), device.value(), discharge);
}

// Compares pointers, so only the identical conduit object counts as unchanged. The conduit is not
// dereferenced here, nor is it checked to belong to the current scenario.
void CommandManager::Data::ControlDevice::attachedToConduit(ComponentID id, Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> device = DataGetter::Component::controlDevice(id, scenario());
    if (!device.hasValue() || device.value()->attachedToConduit() == conduit)
        return;
    pushInOwnSeries<Command_ControlDevice_AttachedToConduit>(
        QStringLiteral("ControlDevice attached to conduit"), device.value(), conduit);
}

// Choosing the present type again returns early and therefore does not reset anything. Otherwise
// the type command comes first and the resets follow inside the same series. Going from Orifice to
// Weir, for example, restores Circular, Vertical and 0.63, clears the rating curve and sets the
// discharge to 0.0, while the weir geometry and coefficient are left as they are.
void CommandManager::Data::ControlDevice::controlType(ComponentID id, ControlType type)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> found = DataGetter::Component::controlDevice(id, scenario());
    if (!found.hasValue() || found.value()->controlType() == type)
        return;
    // Opened only after the early return, so an edit without effect leaves no empty series; each
    // path past this point must reach endCommandSeries.
    startCommandSeries(QStringLiteral("ControlDevice type"));
    pushCommand(new Command_ControlDevice_ControlType(found.value(), type));
    // The settings of the other types go back to their defaults; dimensions, invert and overflow
    // are shared and stay.
    if (type != ControlTypeCodes::Orifice) {
        orificeGeometry(id, OrificeGeometryCodes::Circular);
        orificeOrientation(id, OrificeOrientationCodes::Vertical);
        orificeCoef(id, 0.63);
    }
    if (type != ControlTypeCodes::Weir) {
        weirGeometry(id, WeirGeometryCodes::Rectangular);
        weirCoef(id, 1.7);
    }
    // A null curve skips the elevation handling in ratingCurve, so clearing it here leaves the
    // invert reference and its adjustment unchanged.
    if (type != ControlTypeCodes::RatingCurve)
        ratingCurve(id, nullptr);
    if (type != ControlTypeCodes::ConstantDischarge)
        constantDischarge(id, 0.0);
    endCommandSeries();
}

// Accepts null to remove the curve. Only a curve relative to AbsoluteElevation touches the invert
// settings; other curves leave them alone.
void CommandManager::Data::ControlDevice::ratingCurve(ComponentID id, Data_RatingCurve *curve)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> found = DataGetter::Component::controlDevice(id, scenario());
    if (!found.hasValue() || found.value()->ratingCurve() == curve)
        return;
    startCommandSeries(QStringLiteral("ControlDevice rating curve"));
    pushCommand(new Command_ControlDevice_RatingCurve(found.value(), curve));
    // A curve of absolute elevations sets the invert itself.
    if (curve && curve->relativeTo() == RatingCurveRelativeToCodes::AbsoluteElevation) {
        invertRelativeTo(id, InvertRelativeToCodes::LowestLinkedInvert);
        // Needed as well as the call above: when the reference is already LowestLinkedInvert,
        // invertRelativeTo returns early without clearing the adjustment. An offset of 0.5 would
        // then stay in force beside the curve's absolute elevations.
        relativeInvertElevationAdjustment(id, 0.0);
    }
    endCommandSeries();
}

// Switching to a reference other than FixedElevation also clears the adjustment, so that an offset
// measured from the old reference is not applied to the new one. With an offset of 0.2, the device
// starts at exactly the new reference level.
void CommandManager::Data::ControlDevice::invertRelativeTo(ComponentID id, InvertRelativeTo reference)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> found = DataGetter::Component::controlDevice(id, scenario());
    if (!found.hasValue() || found.value()->invertRelativeTo() == reference)
        return;
    Data_Component_ControlDevice *device = found.value();
    startCommandSeries(QStringLiteral("ControlDevice invert relative to"));
    if (reference == InvertRelativeToCodes::FixedElevation)
        invert(id, device->invert());
    else
        relativeInvertElevationAdjustment(id, 0.0);
    pushCommand(new Command_ControlDevice_InvertRelativeTo(device, reference));
    endCommandSeries();
}

// Works like invertRelativeTo, but the adjustment is cleared only for Top and Invert. A reference
// that is neither of these nor FixedElevation changes the reference alone and keeps the stored
// adjustment. A reference added later must be listed in the condition below if it is to start from
// a zero offset.
void CommandManager::Data::ControlDevice::overflowRelativeTo(ComponentID id, OverflowRelativeTo reference)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> found = DataGetter::Component::controlDevice(id, scenario());
    if (!found.hasValue() || found.value()->overflowRelativeTo() == reference)
        return;
    Data_Component_ControlDevice *device = found.value();
    startCommandSeries(QStringLiteral("ControlDevice overflow at"));
    if (reference == OverflowRelativeToCodes::FixedElevation)
        overflowElevation(id, device->overflowElevation());
    else if (reference == OverflowRelativeToCodes::Top || reference == OverflowRelativeToCodes::Invert)
        relativeOverflowElevationAdjustment(id, 0.0);
    pushCommand(new Command_ControlDevice_OverflowRelativeTo(device, reference));
    endCommandSeries();
}
