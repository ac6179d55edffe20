#pragma once

#include <QString>

// The launcher's version check: the published version history is fetched from the maker's web
// server, its newest "Version 1." entry is compared with the built-in version, and on a difference
// the update dialog offers the entries newer than the running version.
namespace VersionCheck {

inline constexpr int BuiltInMajor = 1;
inline constexpr int BuiltInMinor = 13;
inline constexpr int BuiltInPatch = 7;
inline constexpr int BuiltInYear = 2026;
inline constexpr int BuiltInMonth = 4;
inline constexpr int BuiltInDay = 16;

// "1.13.7" and "1.13.7 (2026/04/16)".
QString builtInVersion();
QString builtInVersionWithDate();

struct PublishedVersion
{
    bool numbersRead = false;
    qint32 minor = 0;
    qint32 patch = 0;
    QString text; // "1.13.8 (2026/05/01)"
};

// The first entry whose header begins "Version 1." of a history in the CR LF format of
// ":/GUI/UpdateHistory.txt".
PublishedVersion newestPublished(const QString &history);
// The entries above the running version's, each with its framed header.
QString whatsNew(const QString &history);

// The history downloaded into the application-data folder; empty when the download failed.
QString downloadVersionHistory();
// True only when the user chose Install: the launcher then ends without starting the program.
bool checkForNewVersion();

} // namespace VersionCheck
