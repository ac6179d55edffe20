#pragma once

#include "Data/Component/Data_Component.h"

#include <QList>
#include <QPointF>

class Data_RatingCurve;
class Data_Scenario;

// The device's codes; written to the project file as they are.
using ControlType = quint16;
namespace ControlTypeCodes {
enum : ControlType
{
    Orifice = 0,
    Weir = 1,
    RatingCurve = 2,
    ConstantDischarge = 3,
};
} // namespace ControlTypeCodes

using OrificeGeometry = quint16;
namespace OrificeGeometryCodes {
enum : OrificeGeometry
{
    Circular = 0,
    Rectangular = 1,
};
} // namespace OrificeGeometryCodes

using OrificeOrientation = quint16;
namespace OrificeOrientationCodes {
enum : OrificeOrientation
{
    Vertical = 0,   // head measured to the centre of the opening
    Horizontal = 1, // head measured to the invert
};
} // namespace OrificeOrientationCodes

using WeirGeometry = quint16;
namespace WeirGeometryCodes {
enum : WeirGeometry
{
    Rectangular = 0,
};
} // namespace WeirGeometryCodes

using InvertRelativeTo = quint16;
namespace InvertRelativeToCodes {
enum : InvertRelativeTo
{
    LowestLinkedInvert = 0,
    FixedElevation = 1,
    LowestLinkedTop = 2,
};
} // namespace InvertRelativeToCodes

using OverflowRelativeTo = quint16;
namespace OverflowRelativeToCodes {
enum : OverflowRelativeTo
{
    Top = 0,
    Invert = 1,
    FixedElevation = 2,
};
} // namespace OverflowRelativeToCodes

using LinkConfiguration = int;
namespace LinkConfigurationCodes {
enum : LinkConfiguration
{
    DownstreamOnly = 0,
    UpstreamOnly = 1,
    UpstreamAndDownstream = 2,
    Unlinked = 3,
};
} // namespace LinkConfigurationCodes

// A flow control structure (orifice, weir, rating curve or constant discharge) that limits the
// flow leaving a storage. It stores the elevations that the design evaluates from its relative
// settings and computes its discharge at a water elevation. Lengths in metres, flows in m³/s.
class Data_Component_ControlDevice : public Data_Component
{
public:
    // The four unit-dependent defaults follow the project's unit system at construction only.
    Data_Component_ControlDevice();
    ~Data_Component_ControlDevice() override;

    QPointF position() const;
    void setPosition(const QPointF &position);
    ControlType controlType() const;
    void setControlType(ControlType controlType);
    OrificeGeometry orificeGeometry() const;
    void setOrificeGeometry(OrificeGeometry orificeGeometry);
    OrificeOrientation orificeOrientation() const;
    void setOrificeOrientation(OrificeOrientation orificeOrientation);
    WeirGeometry weirGeometry() const;
    void setWeirGeometry(WeirGeometry weirGeometry);
    InvertRelativeTo invertRelativeTo() const;
    void setInvertRelativeTo(InvertRelativeTo invertRelativeTo);
    OverflowRelativeTo overflowRelativeTo() const;
    void setOverflowRelativeTo(OverflowRelativeTo overflowRelativeTo);
    double diameter() const;
    void setDiameter(double diameter);
    double width() const;
    void setWidth(double width);
    double height() const;
    void setHeight(double height);
    // The stored invert; invert() reads it unless an absolute rating curve decides.
    void setInvert(double invert);
    // m_Invert as stored, whatever the rating curve says; undo restores exactly this.
    double invert_Stored() const;
    double orificeCoef() const;
    void setOrificeCoef(double orificeCoef);
    // m^0.5/s.
    double weirCoef() const;
    void setWeirCoef(double weirCoef);
    double overflowElevation() const;
    void setOverflowElevation(double overflowElevation);
    double constantDischarge() const;
    void setConstantDischarge(double constantDischarge);
    Data_RatingCurve *ratingCurve() const;
    void setRatingCurve(Data_RatingCurve *ratingCurve);
    double relativeInvertElevationAdjustment() const;
    void setRelativeInvertElevationAdjustment(double adjustment);
    double relativeOverflowElevationAdjustment() const;
    void setRelativeOverflowElevationAdjustment(double adjustment);
    Data_Component_Conduit *attachedToConduit() const
    {
        return m_AttachedToConduit;
    }
    void setAttachedToConduit(Data_Component_Conduit *conduit);

    Data_Component_Link *downstreamLink() const;
    // The link's target, null without a link.
    Data_Component *downstreamControlLocation() const;
    // The attached conduit counts only while the device discharges into a node.
    Data_Component_Conduit *downstreamAttachedToConduit() const;
    // The scenario's links that end at the device, and their sources, in link-map order.
    QList<Data_Component_Link *> listLinksUS(const Data_Scenario *scenario) const;
    QList<Data_Component *> listComponentsUS(const Data_Scenario *scenario) const;
    LinkConfiguration linkConfiguration(const Data_Scenario *scenario) const;
    bool isActive(const Data_Scenario *scenario) const;
    // What the device holds water back in: its upstream components when it has any, else the node
    // it discharges into, or the attached conduit when that one does not leave the node.
    QList<Data_Component *> immediatelyUpstreamComponents(const Data_Scenario *scenario) const;

    // The first elevation of an absolute rating curve with records, else the stored invert.
    double invert() const;
    // Discharge at the water elevation h; 0 at or below the invert.
    double flow(double h) const;
    double flow_Orifice(double h) const;
    double flow_OrificeCircular(double h) const;
    double flow_OrificeRectangular(double h) const;
    double flow_WeirRectangular(double h) const;
    double flow_RatingCurve(double h) const;
    double flow_ConstantDischarge(double h) const;

    // Written by the assign-link command and the project file reader; the scenario owns the link.
    Data_Component_Link *m_Link;

private:
    static double twoG();

    QPointF m_Position;
    Data_Component_Conduit *m_AttachedToConduit;
    ControlType m_ControlType;
    OrificeGeometry m_OrificeGeometry;
    OrificeOrientation m_OrificeOrientation;
    WeirGeometry m_WeirGeometry;
    InvertRelativeTo m_InvertRelativeTo;
    OverflowRelativeTo m_OverflowRelativeTo;
    double m_Diameter;
    double m_Width;
    double m_Height;
    double m_Invert;
    double m_OrificeCoef;
    double m_WeirCoef;
    double m_OverflowElevation;
    double m_ConstantDischarge;
    Data_RatingCurve *m_RatingCurve;
    double m_RelativeInvertElevationAdjustment;
    double m_RelativeOverflowElevationAdjustment;
};
