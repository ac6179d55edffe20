#pragma once

#include <QString>
#include <QtGlobal>

// The quantity a value carries: it selects the conversion factor, the unit text and the decimals.
using UnitRole = quint16;
namespace UnitRoles {
enum : UnitRole
{
    Elevation = 0,
    PlanCoordinate = 1,
    Length = 2,
    OrificeDiameter = 3,
    CatalogDimension = 4,
    LandArea = 5,
    Area = 6,
    AreaText = 7,
    Volume = 8,
    Flow = 9,
    Velocity = 10,
    Time = 11,
    Slope = 12,
    Coefficient3Decimals = 13,
    Coefficient2Decimals = 14,
    Angle = 15,
    RainfallDepth = 16,
    RainfallIntensityText = 17,
    WeirCoefficient = 18,
};
} // namespace UnitRoles

// The project's unit codes; they are written to the project file as they are.
using UnitSystem = quint16;
namespace UnitSystems {
enum : UnitSystem
{
    Metric = 0,
    Imperial = 1,
};
} // namespace UnitSystems

using FlowUnits = quint16;
namespace FlowUnitCodes {
enum : FlowUnits
{
    LitresPerSecond = 0,
    CubicMetresPerSecond = 1,
    CubicFeetPerSecond = 2,
    GallonsPerMinute = 3,
};
} // namespace FlowUnitCodes

using LandSurfaceAreaUnits = quint16;
namespace LandSurfaceAreaUnitCodes {
enum : LandSurfaceAreaUnits
{
    SquareMetres = 0,
    Hectares = 1,
    SquareFeet = 2,
    Acres = 3,
};
} // namespace LandSurfaceAreaUnitCodes

using SlopeUnits = quint16;
namespace SlopeUnitCodes {
enum : SlopeUnits
{
    RiseOverRun = 0,
    RunOverRise = 1,
    Percent = 2,
};
} // namespace SlopeUnitCodes

// Values are held metric; the user sees them in the open project's units. Stateless: the
// project options are read on every call.
namespace UnitsManager {

double convertUnitsFromUserToInternal(double value, UnitRole role);
double convertUnitsFromInternalToUser(double value, UnitRole role);
QString unitString(UnitRole role);
unsigned int unitPrecision(UnitRole role);

// Completes and corrects the default units of the configuration file; false when anything had to
// be replaced.
bool checkIfDefaultUnitsAreValid();

} // namespace UnitsManager
