#pragma once

#include <QString>

// Every folder and file of the program outside the projects. Both programs (the main program and
// the launcher) build this unit, so they agree on the application-data folder whatever their own
// application names are.
namespace FileLocationManager {

// The per-user configuration root + "/Mornvale"; created with its parents on every call.
QString appDataDirectory();
QString configFilepath();
QString autosaveFilepath();
// Native separators, for handing to external tools.
QString tempDxfFilepath();
QString tempCatalogFilepath();
QString downloadedVersionHistoryFilepath();
// The installer named by the build (MORNVALE_INSTALLER_NAME).
QString downloadedSetupExeFilepath();
// The folder "User Guides" in the user's own data folder (not created).
QString userGuidesDirectory();
// Points userGuidesDirectory at another folder (tests keep their sandbox); empty restores it.
void setUserGuidesDirectory(const QString &folder);
QString userAppDataDirectory();

} // namespace FileLocationManager
