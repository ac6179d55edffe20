// The main program and the launcher must meet in the same application-data folder, and a fresh
// account, which has no configuration folder at all yet, must get it made.
#include "Application/AppDataSandbox.h"
#include "FileLocationManager.h"
#include "Support/TestRegistry.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QtTest>

using PathFunction = QString (*)();
Q_DECLARE_METATYPE(PathFunction)

class tst_FileLocationManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderIsMadeWithItsParents()
    {
        AppDataSandbox sandbox;
        QVERIFY(!QFileInfo::exists(sandbox.home() + QStringLiteral("/.qttest")));
        QCOMPARE(FileLocationManager::appDataDirectory(), sandbox.appDataFolder());
        QVERIFY(QFileInfo(sandbox.appDataFolder()).isDir());
        // Asking again with the folder in place changes nothing.
        QCOMPARE(FileLocationManager::appDataDirectory(), sandbox.appDataFolder());
    }

    void filesInTheFolder_data()
    {
        QTest::addColumn<PathFunction>("function");
        QTest::addColumn<QString>("name");
        QTest::newRow("config") << &FileLocationManager::configFilepath << "config";
        QTest::newRow("autosave") << &FileLocationManager::autosaveFilepath << "autosave";
        QTest::newRow("temp dxf") << &FileLocationManager::tempDxfFilepath << "temp.dxf";
        QTest::newRow("temp catalog") << &FileLocationManager::tempCatalogFilepath << "temp.mv_catalog";
        QTest::newRow("version history")
            << &FileLocationManager::downloadedVersionHistoryFilepath << "versionHistory";
        QTest::newRow("setup") << &FileLocationManager::downloadedSetupExeFilepath << MORNVALE_INSTALLER_NAME;
    }

    void filesInTheFolder()
    {
        QFETCH(PathFunction, function);
        QFETCH(QString, name);
        AppDataSandbox sandbox;
        const QString path = function();
        // Real paths of this system, handed to external tools as separate arguments.
        QCOMPARE(path, QDir::toNativeSeparators(sandbox.appDataFolder() + QLatin1Char('/') + name));
        QVERIFY(QFileInfo(QFileInfo(QDir::fromNativeSeparators(path)).path()).isDir());
    }

    // The launcher has its own application name; the folder must not depend on it.
    void sameFolderWhateverTheProgramIsCalled()
    {
        AppDataSandbox sandbox;
        const QString name = QCoreApplication::applicationName();
        const QString organisation = QCoreApplication::organizationName();
        QCoreApplication::setApplicationName(QStringLiteral("launcher"));
        QCoreApplication::setOrganizationName(QStringLiteral("Somebody"));
        const QString seenByLauncher = FileLocationManager::appDataDirectory();
        QCoreApplication::setApplicationName(name);
        QCoreApplication::setOrganizationName(organisation);
        QCOMPARE(seenByLauncher, sandbox.appDataFolder());
        QCOMPARE(FileLocationManager::appDataDirectory(), sandbox.appDataFolder());
    }

    void foldersOutsideTheDataFolder()
    {
        // The guides are written per user, never into the program's own (read-only) folder.
        AppDataSandbox sandbox;
        const QString guides = FileLocationManager::userGuidesDirectory();
        QCOMPARE(guides, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/Mornvale/User Guides"));
        QVERIFY(guides.startsWith(QDir::homePath() + QLatin1Char('/')));
        QVERIFY(!guides.startsWith(QCoreApplication::applicationDirPath()));
        QVERIFY(FileLocationManager::userAppDataDirectory().endsWith(QStringLiteral("/AppData")));
    }
};

MORNVALE_TEST(tst_FileLocationManager);
#include "tst_FileLocationManager.moc"
