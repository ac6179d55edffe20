#pragma once

#include <QString>

// The launcher's run: one launcher per user, the version check, then the main program started
// and watched, with the crash report after a crash that left a trace and a restart on the
// autosave file after one that did not.
namespace LauncherManager {

struct Settings
{
    // The main program, by its full path: beside the launcher.
    QString mainProgramPath;
    // Scheme and host of the web server the history and the installer come from.
    QString webServer;
    // Certificates that curl trusts; empty for the system's.
    QString certificateAuthorities;
    // A crash without a trace within this time of its start counts towards the question.
    qint64 quickCrashMilliseconds = 60000;
};

// The settings of an installed launcher; needs the application object.
void init();
const Settings &settings();
void setSettings(const Settings &settings);

// Runs the launcher to its end; firstArgument goes to the first start of the main program. The
// launcher's exit status, always 0.
int run(const QString &firstArgument);

} // namespace LauncherManager
