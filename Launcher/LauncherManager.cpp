#include "LauncherManager.h"

#include "CallTraceStack.h"
#include "FileLocationManager.h"
#include "Form_CrashReport.h"
#include "GUI/DialogSeam.h"
#include "MakerAddresses.h"
#include "PopUpMessageManager.h"
#include "VersionCheck.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>

namespace {

// A program that crashes this often in a row soon after its start would otherwise be restarted
// for ever.
constexpr int QuickCrashesBeforeAsking = 3;

LauncherManager::Settings &launcherSettings()
{
    static LauncherManager::Settings settings;
    return settings;
}

void refuseSecondInstance()
{
    PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                               QStringLiteral("Only one instance of Mornvale can run at a time."),
                               PopUpMessageManager::Warning, __FILE__, __LINE__);
}

// True when the launcher may go on. Only a lock held by a live process refuses: with no stale
// time, a lock file is stale only when its owner's process is gone, however old it is. With the
// lock held no other launcher runs, so a call-trace segment that still answers was left by a
// killed one: it is freed, unless the program that launcher started still runs and uses it.
bool takeSingleInstance(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        if (CallTraceStack::releaseStaleSegment())
            return true;
        refuseSecondInstance();
        return false;
    }
    if (lock.error() == QLockFile::LockFailedError) {
        refuseSecondInstance();
        return false;
    }
    // An unwritable folder must not keep the user from working; the program then runs unguarded.
    qDebug() << "WARNING: the launcher's lock file could not be written:" << lock.fileName();
    return true;
}

} // namespace

void LauncherManager::init()
{
    Settings settings;
    settings.mainProgramPath = QCoreApplication::applicationDirPath() + QStringLiteral("/Mornvale");
    settings.webServer = MakerAddresses::webServer();
    launcherSettings() = settings;
}

const LauncherManager::Settings &LauncherManager::settings()
{
    return launcherSettings();
}

void LauncherManager::setSettings(const Settings &settings)
{
    launcherSettings() = settings;
}

int LauncherManager::run(const QString &firstArgument)
{
    QLockFile lock(FileLocationManager::appDataDirectory() + QStringLiteral("/launcher.lock"));
    if (!takeSingleInstance(lock))
        return 0;

    if (VersionCheck::checkForNewVersion())
        return 0;

    // Mapped without tracing: the launcher's own traced calls must not write into the block.
    CallTraceBlock *const block = CallTraceStack::createUntraced();

    QString argument = firstArgument;
    int quickCrashes = 0;
    for (;;) {
        QElapsedTimer runTime;
        runTime.start();
        const int result = QProcess::execute(settings().mainProgramPath, {argument});
        if (result == -2) {
            PopUpMessageManager::popup(QStringLiteral("Mornvale Error"),
                                       QStringLiteral("Mornvale could not be launched."),
                                       PopUpMessageManager::Critical, __FILE__, __LINE__);
            break;
        }
        if (result != -1)
            break;

        if (block && CallTraceStack::depth(block) != 0) {
            quickCrashes = 0;
            if (DialogSeam::runModal(new Form_CrashReport(block)) != QDialog::Accepted)
                break;
            argument.clear();
            CallTraceStack::reset(block);
            continue;
        }

        quickCrashes = runTime.elapsed() < settings().quickCrashMilliseconds ? quickCrashes + 1 : 0;
        if (quickCrashes >= QuickCrashesBeforeAsking) {
            const int answer = PopUpMessageManager::question(
                QStringLiteral("Mornvale"),
                QStringLiteral(
                    "Mornvale has closed unexpectedly %1 times in a row. Restart it on its autosave file?")
                    .arg(QuickCrashesBeforeAsking),
                {QStringLiteral("Restart"), QStringLiteral("Close")}, 0, 1);
            if (answer != 0)
                break;
            quickCrashes = 0;
        }
        argument = FileLocationManager::autosaveFilepath();
    }
    CallTraceStack::detach();
    return 0;
}
