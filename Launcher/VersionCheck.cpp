/*
 * Decides at launcher start whether the user is offered another version. The history is downloaded
 * to a file and read back as text; its first matching header gives the numbers to compare, and the
 * text above the running version's header fills the dialog. Each failure on the way ends in false,
 * so a missing network or an unreadable history still lets the main program start.
 */
#include "VersionCheck.h"

#include "Downloader.h"
#include "FileLocationManager.h"
#include "Form_VersionUpdate.h"
#include "GUI/DialogSeam.h"
#include "LauncherManager.h"

#include <QDebug>
#include <QDialog>
#include <QFile>

QString VersionCheck::builtInVersion()
{
    return QStringLiteral("%1.%2.%3").arg(BuiltInMajor).arg(BuiltInMinor).arg(BuiltInPatch);
}

QString VersionCheck::builtInVersionWithDate()
{
    return builtInVersion() + QStringLiteral(" (%1/%2/%3)")
                                  .arg(BuiltInYear)
                                  .arg(BuiltInMonth, 2, 10, QLatin1Char('0'))
                                  .arg(BuiltInDay, 2, 10, QLatin1Char('0'));
}

VersionCheck::PublishedVersion VersionCheck::newestPublished(const QString &history)
{
    PublishedVersion published;
    // Every line of dashes ends in five dashes and CR LF, so each header starts a part.
    const QStringList parts =
        history.split(QStringLiteral("-----\r\n"), Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (QString part : parts) {
        // Skips what stands before the first header and any part that is not a version header.
        if (!part.startsWith(QStringLiteral("Version 1.")))
            continue;
        // The part still holds the start of the dashes below the header. Without them, "Version
        // 1.13.8 (2026/05/01)" and its line end split into three words, and simplified() later
        // strips the line end from the date.
        part.remove(QLatin1Char('-'));
        const QStringList words = part.split(QLatin1Char(' '), Qt::KeepEmptyParts);
        if (words.size() == 3) {
            published.text = (words.at(1) + QLatin1Char(' ') + words.at(2)).simplified();
            const QStringList numbers = words.at(1).split(QLatin1Char('.'));
            if (numbers.size() == 3) {
                // toInt gives 0 on failure, which could pass for a real number, so success is
                // tracked apart. The first number needs no parsing, as the prefix test has fixed
                // it at 1.
                bool minorRead = false;
                bool patchRead = false;
                published.minor = numbers.at(1).toInt(&minorRead, 10);
                published.patch = numbers.at(2).toInt(&patchRead, 10);
                published.numbersRead = minorRead && patchRead;
            }
        }
        // Only the newest entry counts, whatever came of it.
        break;
    }
    return published;
}

QString VersionCheck::whatsNew(const QString &history)
{
    const qsizetype running = history.indexOf(QStringLiteral("Version ") + builtInVersion());
    // A history that does not name the running version gives an empty text; the dialog can still
    // be shown, with nothing listed.
    QString text = running < 0 ? QString() : history.left(running);
    // Drops the line of dashes above the running version's header.
    for (int i = 0; i < 2; ++i) {
        // The first pass cuts the line feed after the dashes, the second cuts the one before them
        // and the dashes with it: "a\r\n---\r\n" becomes "a\r\n---\r", then "a\r".
        const qsizetype lastLineFeed = text.lastIndexOf(QLatin1Char('\n'));
        if (lastLineFeed >= 0)
            text.truncate(lastLineFeed);
    }
    return text;
}

QString VersionCheck::downloadVersionHistory()
{
    const QString path = FileLocationManager::downloadedVersionHistoryFilepath();
    // A failed download must not let the history of an earlier run pass for the published one.
    if (!Downloader::download(LauncherManager::settings().webServer + QStringLiteral("/mornvale/updates.txt"),
                              path, LauncherManager::settings().certificateAuthorities))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool VersionCheck::checkForNewVersion()
{
    const QString history = downloadVersionHistory();
    // An empty text stands for a failed download, a file that cannot be opened and an empty file
    // alike.
    if (history.isEmpty()) {
        qDebug() << "ERROR: New version history could not be obtained.";
        return false;
    }
    const PublishedVersion published = newestPublished(history);
    if (!published.numbersRead) {
        qDebug() << "ERROR: New version numbers could not be read.";
        return false;
    }
    // Any difference is offered, an older published version too.
    if (published.minor == BuiltInMinor && published.patch == BuiltInPatch)
        return false;
    return DialogSeam::runModal(new Form_VersionUpdate(published.text, whatsNew(history))) ==
           QDialog::Accepted;
}
