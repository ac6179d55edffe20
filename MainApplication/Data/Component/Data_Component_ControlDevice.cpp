/*
 * Turns a water level into the discharge that an orifice, weir, rating curve or constant-flow
 * device lets through, and tells how the device is linked into the network. flow() takes the
 * level, gives 0 unless it lies above invert(), and picks the formula by control type; the
 * formulas go back to invert() for their datum, so a change there shifts them too. The device
 * holds its downstream link itself, while upstream links are looked up in the scenario the caller
 * passes, so the linkage queries combine both sources.
 */
#include "Data_Component_ControlDevice.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_Scenario.h"

#include <QDebug>

#include <cmath>
#include <numbers>

namespace {

bool controlDeviceInMetricProject()
{
    CALL_TRACE_GUARD();
    return Data_ProjectOptions::projectUnits_System() == UnitSystems::Metric;
}

} // namespace

// Imperial defaults are 3 in, 1 ft and 6 in, and a weir coefficient of 3.09 ft^0.5/s, all held in
// metric units.
Data_Component_ControlDevice::Data_Component_ControlDevice()
    : Data_Component(CALL_TRACE_INIT(ComponentType::ControlDevice)), m_Link(nullptr), m_Position(0.0, 0.0),
      m_AttachedToConduit(nullptr), m_ControlType(ControlTypeCodes::Orifice),
      m_OrificeGeometry(OrificeGeometryCodes::Circular),
      m_OrificeOrientation(OrificeOrientationCodes::Vertical), m_WeirGeometry(WeirGeometryCodes::Rectangular),
      m_InvertRelativeTo(InvertRelativeToCodes::LowestLinkedInvert),
      m_OverflowRelativeTo(OverflowRelativeToCodes::Top), m_Diameter(0.0), m_Width(0.0), m_Height(0.0),
      m_Invert(0.0), m_OrificeCoef(0.63), m_WeirCoef(0.0), m_OverflowElevation(0.0), m_ConstantDischarge(0.0),
      m_RatingCurve(nullptr), m_RelativeInvertElevationAdjustment(0.0),
      m_RelativeOverflowElevationAdjustment(0.0)
{
    // The unit system only picks the starting values. A later switch of the project's units leaves
    // the sizes and weir coefficient of existing devices alone, whereas twoG() asks for the unit
    // system on each call.
    if (controlDeviceInMetricProject()) {
        m_Diameter = 0.075;
        m_Width = 0.5;
        m_Height = 0.2;
        m_WeirCoef = 1.7;
    } else {
        m_Diameter = 0.0762;
        m_Width = 0.3048;
        m_Height = 0.1524;
        // A weir coefficient carries the square root of a length, so it converts with the root of
        // the foot: 3.09 × √0.3048 ≈ 3.09 × 0.55209 ≈ 1.70595.
        m_WeirCoef = 1.7059486744916996;
    }
}

Data_Component_ControlDevice::~Data_Component_ControlDevice()
{
    CALL_TRACE_GUARD();
}

QPointF Data_Component_ControlDevice::position() const
{
    CALL_TRACE_GUARD();
    return m_Position;
}

void Data_Component_ControlDevice::setPosition(const QPointF &position)
{
    CALL_TRACE_GUARD();
    m_Position = position;
}

ControlType Data_Component_ControlDevice::controlType() const
{
    CALL_TRACE_GUARD();
    return m_ControlType;
}

void Data_Component_ControlDevice::setControlType(ControlType controlType)
{
    CALL_TRACE_GUARD();
    m_ControlType = controlType;
}

OrificeGeometry Data_Component_ControlDevice::orificeGeometry() const
{
    CALL_TRACE_GUARD();
    return m_OrificeGeometry;
}

void Data_Component_ControlDevice::setOrificeGeometry(OrificeGeometry orificeGeometry)
{
    CALL_TRACE_GUARD();
    m_OrificeGeometry = orificeGeometry;
}

OrificeOrientation Data_Component_ControlDevice::orificeOrientation() const
{
    CALL_TRACE_GUARD();
    return m_OrificeOrientation;
}

void Data_Component_ControlDevice::setOrificeOrientation(OrificeOrientation orificeOrientation)
{
    CALL_TRACE_GUARD();
    m_OrificeOrientation = orificeOrientation;
}

WeirGeometry Data_Component_ControlDevice::weirGeometry() const
{
    CALL_TRACE_GUARD();
    return m_WeirGeometry;
}

void Data_Component_ControlDevice::setWeirGeometry(WeirGeometry weirGeometry)
{
    CALL_TRACE_GUARD();
    m_WeirGeometry = weirGeometry;
}

InvertRelativeTo Data_Component_ControlDevice::invertRelativeTo() const
{
    CALL_TRACE_GUARD();
    return m_InvertRelativeTo;
}

void Data_Component_ControlDevice::setInvertRelativeTo(InvertRelativeTo invertRelativeTo)
{
    CALL_TRACE_GUARD();
    m_InvertRelativeTo = invertRelativeTo;
}

OverflowRelativeTo Data_Component_ControlDevice::overflowRelativeTo() const
{
    CALL_TRACE_GUARD();
    return m_OverflowRelativeTo;
}

void Data_Component_ControlDevice::setOverflowRelativeTo(OverflowRelativeTo overflowRelativeTo)
{
    CALL_TRACE_GUARD();
    m_OverflowRelativeTo = overflowRelativeTo;
}

double Data_Component_ControlDevice::diameter() const
{
    CALL_TRACE_GUARD();
    return m_Diameter;
}

void Data_Component_ControlDevice::setDiameter(double diameter)
{
    CALL_TRACE_GUARD();
    m_Diameter = diameter;
}

double Data_Component_ControlDevice::width() const
{
    CALL_TRACE_GUARD();
    return m_Width;
}

void Data_Component_ControlDevice::setWidth(double width)
{
    CALL_TRACE_GUARD();
    m_Width = width;
}

double Data_Component_ControlDevice::height() const
{
    CALL_TRACE_GUARD();
    return m_Height;
}

void Data_Component_ControlDevice::setHeight(double height)
{
    CALL_TRACE_GUARD();
    m_Height = height;
}

void Data_Component_ControlDevice::setInvert(double invert)
{
    CALL_TRACE_GUARD();
    m_Invert = invert;
}

// The field as it was set, even while a rating curve of absolute elevations makes invert() answer
// with another value.
double Data_Component_ControlDevice::invert_Stored() const
{
    CALL_TRACE_GUARD();
    return m_Invert;
}

double Data_Component_ControlDevice::orificeCoef() const
{
    CALL_TRACE_GUARD();
    return m_OrificeCoef;
}

void Data_Component_ControlDevice::setOrificeCoef(double orificeCoef)
{
    CALL_TRACE_GUARD();
    m_OrificeCoef = orificeCoef;
}

double Data_Component_ControlDevice::weirCoef() const
{
    CALL_TRACE_GUARD();
    return m_WeirCoef;
}

void Data_Component_ControlDevice::setWeirCoef(double weirCoef)
{
    CALL_TRACE_GUARD();
    m_WeirCoef = weirCoef;
}

double Data_Component_ControlDevice::overflowElevation() const
{
    CALL_TRACE_GUARD();
    return m_OverflowElevation;
}

void Data_Component_ControlDevice::setOverflowElevation(double overflowElevation)
{
    CALL_TRACE_GUARD();
    m_OverflowElevation = overflowElevation;
}

double Data_Component_ControlDevice::constantDischarge() const
{
    CALL_TRACE_GUARD();
    return m_ConstantDischarge;
}

void Data_Component_ControlDevice::setConstantDischarge(double constantDischarge)
{
    CALL_TRACE_GUARD();
    m_ConstantDischarge = constantDischarge;
}

Data_RatingCurve *Data_Component_ControlDevice::ratingCurve() const
{
    CALL_TRACE_GUARD();
    return m_RatingCurve;
}

// The device does not take ownership of the curve. invert() and flow_RatingCurve() read through
// the pointer, so the curve must stay alive until it is replaced or set to null here.
void Data_Component_ControlDevice::setRatingCurve(Data_RatingCurve *ratingCurve)
{
    CALL_TRACE_GUARD();
    m_RatingCurve = ratingCurve;
}

double Data_Component_ControlDevice::relativeInvertElevationAdjustment() const
{
    CALL_TRACE_GUARD();
    return m_RelativeInvertElevationAdjustment;
}

void Data_Component_ControlDevice::setRelativeInvertElevationAdjustment(double adjustment)
{
    CALL_TRACE_GUARD();
    m_RelativeInvertElevationAdjustment = adjustment;
}

double Data_Component_ControlDevice::relativeOverflowElevationAdjustment() const
{
    CALL_TRACE_GUARD();
    return m_RelativeOverflowElevationAdjustment;
}

void Data_Component_ControlDevice::setRelativeOverflowElevationAdjustment(double adjustment)
{
    CALL_TRACE_GUARD();
    m_RelativeOverflowElevationAdjustment = adjustment;
}

// Stored without checking that the conduit touches the node the device discharges to; the caller
// has to keep the two in step.
void Data_Component_ControlDevice::setAttachedToConduit(Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    m_AttachedToConduit = conduit;
}

Data_Component_Link *Data_Component_ControlDevice::downstreamLink() const
{
    CALL_TRACE_GUARD();
    return m_Link;
}

Data_Component *Data_Component_ControlDevice::downstreamControlLocation() const
{
    CALL_TRACE_GUARD();
    return m_Link ? m_Link->target() : nullptr;
}

// The stored conduit counts only while the downstream link ends at a node. With no link, or
// another kind of target, the answer is null although the field keeps its value.
Data_Component_Conduit *Data_Component_ControlDevice::downstreamAttachedToConduit() const
{
    CALL_TRACE_GUARD();
    const Data_Component *target = downstreamControlLocation();
    return target && target->isNode() ? m_AttachedToConduit : nullptr;
}

// The scenario is used without a null check, which binds the queries built on this one as well, up
// to isActive().
QList<Data_Component_Link *> Data_Component_ControlDevice::listLinksUS(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    // The scenario's index is keyed by address only; it does not change the device.
    return scenario->getUpstreamLinks(const_cast<Data_Component_ControlDevice *>(this));
}

// One entry per link in the order of the scenario's list, so a component with two links to this
// device appears twice.
QList<Data_Component *> Data_Component_ControlDevice::listComponentsUS(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    const QList<Data_Component_Link *> links = listLinksUS(scenario);
    QList<Data_Component *> components;
    components.reserve(links.size());
    for (const Data_Component_Link *link : links)
        components.append(link->source());
    return components;
}

LinkConfiguration Data_Component_ControlDevice::linkConfiguration(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    const bool hasUpstream = !listLinksUS(scenario).isEmpty();
    if (m_Link)
        return hasUpstream ? LinkConfigurationCodes::UpstreamAndDownstream
                           : LinkConfigurationCodes::DownstreamOnly;
    return hasUpstream ? LinkConfigurationCodes::UpstreamOnly : LinkConfigurationCodes::Unlinked;
}

bool Data_Component_ControlDevice::isActive(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    return linkConfiguration(scenario) != LinkConfigurationCodes::Unlinked;
}

// Upstream links decide when there are any. Without them the answer is worked out from the
// downstream end, and it is empty when that end is missing or is not a node.
QList<Data_Component *>
Data_Component_ControlDevice::immediatelyUpstreamComponents(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> upstream = listComponentsUS(scenario);
    if (!upstream.isEmpty())
        return upstream;
    Data_Component *target = downstreamControlLocation();
    if (!target || !target->isNode())
        return upstream;
    Data_Component_Node *node = target->toNode();
    Data_Component_Conduit *conduit = downstreamAttachedToConduit();
    // The node itself feeds the device when no conduit is attached or when the attached one is
    // among the node's listConduitsDS(). Any other attached conduit lies before the node, so the
    // water reaches the device through that conduit.
    if (!conduit || node->listConduitsDS().contains(conduit))
        return {node};
    return {conduit};
}

// The first record is taken as it stands, with no search for the lowest, so the order of the
// records matters. A curve with relative elevations leaves the stored invert in force.
double Data_Component_ControlDevice::invert() const
{
    CALL_TRACE_GUARD();
    // A curve of absolute elevations starts discharging at its first record; a curve without
    // records has none, so the stored invert stands.
    if (m_ControlType == ControlTypeCodes::RatingCurve && m_RatingCurve &&
        m_RatingCurve->relativeTo() == RatingCurveRelativeToCodes::AbsoluteElevation &&
        !m_RatingCurve->m_ListRatingCurveRecords.isEmpty())
        return m_RatingCurve->m_ListRatingCurveRecords.first().m_Elevation;
    return m_Invert;
}

// 2g as the project's unit system takes it: 9.81 m/s², or 32.17 ft/s² held in metres.
double Data_Component_ControlDevice::twoG()
{
    CALL_TRACE_GUARD();
    // 2 × 9.81 = 19.62, and 2 × 32.17 × 0.3048 = 19.610832.
    return controlDeviceInMetricProject() ? 19.62 : 19.610832000000002;
}

double Data_Component_ControlDevice::flow(double h) const
{
    CALL_TRACE_GUARD();
    // Written as a negation so that a NaN level also gives 0, since comparisons with NaN are
    // false. A level exactly at the invert gives 0 as well.
    if (!(h > invert()))
        return 0.0;
    switch (m_ControlType) {
    case ControlTypeCodes::Orifice:
        return flow_Orifice(h);
    case ControlTypeCodes::Weir:
        return flow_WeirRectangular(h);
    case ControlTypeCodes::RatingCurve:
        return flow_RatingCurve(h);
    case ControlTypeCodes::ConstantDischarge:
        // The test above has already put the level over the invert, which is the same condition
        // flow_ConstantDischarge() checks for itself.
        return m_ConstantDischarge;
    default:
        return 0.0;
    }
}

// Any geometry code other than Circular takes the rectangular formula.
double Data_Component_ControlDevice::flow_Orifice(double h) const
{
    CALL_TRACE_GUARD();
    return m_OrificeGeometry != OrificeGeometryCodes::Circular ? flow_OrificeRectangular(h)
                                                               : flow_OrificeCircular(h);
}

// Coefficient × area × √(2g × head). With a diameter of 0.075, a coefficient of 0.63, a vertical
// opening at invert 100 and a level of 100.1375, the centre is at 100.0375 and the head is 0.1,
// which gives about 0.0039 m³/s in a metric project.
double Data_Component_ControlDevice::flow_OrificeCircular(double h) const
{
    CALL_TRACE_GUARD();
    const double r = 0.5 * m_Diameter;
    // A horizontal opening lies wholly at the invert, so its head counts from there; for other
    // orientations it counts from the middle of the circle, one radius higher.
    const double centre =
        m_OrificeOrientation == OrificeOrientationCodes::Horizontal ? invert() : invert() + r;
    const double head = h - centre;
    // A level between the invert and the centre of a vertical opening passes the test in flow()
    // but ends here with 0, which also keeps the square root off negative values.
    if (!(head > 0.0))
        return 0.0;
    return m_OrificeCoef * std::numbers::pi * r * r * std::sqrt(twoG() * head);
}

// A vertical opening has two regimes. With width 0.5, height 0.2 and invert 100, levels up to and
// including 100.2 use the weir formula, and so the weir coefficient, even though the device is an
// orifice. At 100.3 the head over the centre is 0.2, and with a coefficient of 0.63 the orifice
// formula gives about 0.125 m³/s in a metric project.
double Data_Component_ControlDevice::flow_OrificeRectangular(double h) const
{
    CALL_TRACE_GUARD();
    const bool vertical = m_OrificeOrientation == OrificeOrientationCodes::Vertical;
    // Until the water covers a vertical opening it flows over its sill as over a weir.
    if (vertical && invert() + m_Height >= h)
        return flow_WeirRectangular(h);
    const double centre = vertical ? invert() + 0.5 * m_Height : invert();
    const double head = h - centre;
    // Matters for a horizontal opening when the caller has not already ruled out a level at or
    // below the invert, as flow() does.
    if (!(head > 0.0))
        return 0.0;
    return m_Width * m_Height * m_OrificeCoef * std::sqrt(twoG() * head);
}

double Data_Component_ControlDevice::flow_WeirRectangular(double h) const
{
    CALL_TRACE_GUARD();
    return m_WeirCoef * m_Width * std::pow(h - invert(), 1.5);
}

double Data_Component_ControlDevice::flow_RatingCurve(double h) const
{
    CALL_TRACE_GUARD();
    // A device can be set to the rating curve type before it has a curve. It then discharges
    // nothing, and the message appears on each call with a level above the stored invert.
    if (!m_RatingCurve) {
        qDebug() << "ERROR: no rating curve";
        return 0.0;
    }
    // The curve must be entered on its own scale. For a level of 100.4 over an invert of 100, an
    // absolute curve is read at 100.4 and any other at 0.4.
    const double x =
        m_RatingCurve->relativeTo() == RatingCurveRelativeToCodes::AbsoluteElevation ? h : h - invert();
    return m_RatingCurve->interpolateDischarge(x);
}

// Makes its own test against the invert, so it holds for any level without flow() in front of it.
double Data_Component_ControlDevice::flow_ConstantDischarge(double h) const
{
    CALL_TRACE_GUARD();
    return h > invert() ? m_ConstantDischarge : 0.0;
}
