#include "Downloader.h"

#include "SaveLoad/AtomicFileWriter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QTemporaryFile>

namespace {

bool downloaderCopyInto(const QString &path, QIODevice *device)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() || device->write(chunk) != chunk.size())
            return false;
    }
    return true;
}

} // namespace

bool Downloader::download(const QString &address, const QString &target,
                          const QString &certificateAuthorities)
{
    // Readable by the user alone until it is complete.
    QTemporaryFile partial(QDir::tempPath() + QStringLiteral("/mornvale-download-XXXXXX"));
    if (!partial.open()) {
        qDebug().noquote() << "ERROR: no temporary file for the download of" << address;
        return false;
    }
    // -q first: a user's curl configuration (one that turns certificate checks off, say) is not
    // read. Only https, also after a redirect; a server error status fails; the time is bounded.
    QStringList arguments = {QStringLiteral("-q"),
                             QStringLiteral("--fail"),
                             QStringLiteral("--silent"),
                             QStringLiteral("--show-error"),
                             QStringLiteral("--location"),
                             QStringLiteral("--proto"),
                             QStringLiteral("=https"),
                             QStringLiteral("--proto-redir"),
                             QStringLiteral("=https"),
                             QStringLiteral("--connect-timeout"),
                             QStringLiteral("10"),
                             QStringLiteral("--max-time"),
                             QStringLiteral("600"),
                             QStringLiteral("--output"),
                             partial.fileName()};
    if (!certificateAuthorities.isEmpty())
        arguments << QStringLiteral("--cacert") << certificateAuthorities;
    arguments << address;

    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    curl.start(QStringLiteral("curl"), arguments);
    if (!curl.waitForStarted(-1)) {
        qDebug().noquote() << "ERROR: curl could not be started:" << curl.errorString();
        return false;
    }
    curl.waitForFinished(-1);
    // A short body (curl's error 18) or any other failure: nothing replaces the target.
    if (curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0) {
        qDebug().noquote() << "ERROR: download failed, curl exit code" << curl.exitCode() << "for" << address;
        return false;
    }
    const QString written = partial.fileName();
    return AtomicFileWriter::write(
        target, [&written](QIODevice *device) { return downloaderCopyInto(written, device); });
}
