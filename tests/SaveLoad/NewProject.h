#pragma once

#include "Application/AppDataSandbox.h"
#include "ProgramManager.h"

#include <QtTest>

// A new project as the program makes it, in the sandbox's default unit system.
inline void createNewProjectIn(const AppDataSandbox &sandbox, bool imperial)
{
    sandbox.writeConfig(imperial ? QByteArray("DefaultUnitSystem: US\nDefaultFlowUnits: CFS\n"
                                              "DefaultLandSurfaceAreaUnits: AC\n")
                                 : QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: LPS\n"
                                              "DefaultLandSurfaceAreaUnits: HA\n"));
    if (imperial)
        QTest::ignoreMessage(QtDebugMsg, "TODO: add remaining imperial catalogs");
    ProgramManager::createNewProject();
}
