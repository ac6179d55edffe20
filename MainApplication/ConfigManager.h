#pragma once

#include "Maybe.h"
#include "UnitsManager.h"

#include <QString>

// The user's configuration file: "key: value" lines in the application-data folder holding the
// default units of new projects and the drawing console's settings. Only the known keys survive a
// write, each once.
namespace ConfigManager {

// False when the file cannot be read and rewritten.
bool setParam(const QString &key, const QString &value);
// The trimmed value of the first line with exactly this key; empty when there is none.
QString getParam(const QString &key, bool *found = nullptr);

bool setParam_DefaultUnitSystem(UnitSystem code);
bool setParam_DefaultFlowUnits(FlowUnits code);
bool setParam_DefaultLandSurfaceAreaUnits(LandSurfaceAreaUnits code);

// A value only when the stored text is exactly one of the known texts.
Maybe<UnitSystem> getParam_DefaultUnitSystem();
Maybe<FlowUnits> getParam_DefaultFlowUnits();
Maybe<LandSurfaceAreaUnits> getParam_DefaultLandSurfaceAreaUnits();

// The drawing console's settings as stored (the folder its installations are searched in, and the
// seconds a conversion may run); empty when unset.
QString getParam_AutoCadConsoleRootFolder();
QString getParam_AutoCadConsoleTimeLimit();
// The seconds a drawing plot's console may stay silent before the plot is stopped; empty when unset.
QString getParam_AutoCadPlotIdleLimit();

} // namespace ConfigManager
