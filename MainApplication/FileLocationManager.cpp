#include "FileLocationManager.h"

#include "CallTraceGuard.h"
#include "MakerAddresses.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

QString &fileLocationUserGuidesFolder()
{
    CALL_TRACE_GUARD();
    static QString folder;
    return folder;
}

} // namespace

QString FileLocationManager::appDataDirectory()
{
    CALL_TRACE_GUARD();
    // The folder a program named "Mornvale" without an organisation gets as its configuration
    // location; taken from the shared root so that the launcher, whose own name differs, finds it.
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString directory = root + QStringLiteral("/Mornvale");
    // All parents: a fresh account may not even have its configuration root yet.
    QDir().mkpath(directory);
    return directory;
}

QString FileLocationManager::configFilepath()
{
    CALL_TRACE_GUARD();
    return appDataDirectory() + QStringLiteral("/config");
}

QString FileLocationManager::autosaveFilepath()
{
    CALL_TRACE_GUARD();
    return appDataDirectory() + QStringLiteral("/autosave");
}

QString FileLocationManager::tempDxfFilepath()
{
    CALL_TRACE_GUARD();
    return QDir::toNativeSeparators(appDataDirectory() + QStringLiteral("/temp.dxf"));
}

QString FileLocationManager::tempCatalogFilepath()
{
    return QDir::toNativeSeparators(appDataDirectory() + QStringLiteral("/temp.mv_catalog"));
}

QString FileLocationManager::downloadedVersionHistoryFilepath()
{
    CALL_TRACE_GUARD();
    return appDataDirectory() + QStringLiteral("/versionHistory");
}

QString FileLocationManager::downloadedSetupExeFilepath()
{
    CALL_TRACE_GUARD();
    return appDataDirectory() + QLatin1Char('/') + MakerAddresses::installerFileName();
}

QString FileLocationManager::userGuidesDirectory()
{
    CALL_TRACE_GUARD();
    if (!fileLocationUserGuidesFolder().isEmpty())
        return fileLocationUserGuidesFolder();
    // The user's own data folder: an installed program's folder is read-only. Taken from the shared
    // root, as the data folder is, so that it does not depend on the program's name.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Mornvale/User Guides");
}

void FileLocationManager::setUserGuidesDirectory(const QString &folder)
{
    CALL_TRACE_GUARD();
    fileLocationUserGuidesFolder() = folder;
}

QString FileLocationManager::userAppDataDirectory()
{
    return QStandardPaths::standardLocations(QStandardPaths::RuntimeLocation).value(0) +
           QStringLiteral("/AppData");
}
