/*
 * Helpers for the text dialogs: one fills a text widget from a file path, the others join
 * compile-time numbers into display text, so a caller can use them in whatever order it likes.
 */
#include "Form_TextViewer.h"

#include "CallTraceGuard.h"
#include "SaveLoad/SaveLoadState.h"

#include <QFile>
#include <QTextEdit>

void Form_TextViewer::loadResourceText(QTextEdit *textEdit, const QString &resourcePath)
{
    CALL_TRACE_GUARD();
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        textEdit->setPlainText(QStringLiteral("ERROR: file could not be loaded."));
        return;
    }
    // Replaces whatever the widget held and shows markup literally; Text mode has already turned
    // CRLF line ends into plain newlines.
    textEdit->setPlainText(QString::fromUtf8(file.readAll()));
    file.close();
}

QString Form_TextViewer::versionText()
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    return QString::number(Version::Major) + QLatin1Char('.') + QString::number(Version::Minor) +
           QLatin1Char('.') + QString::number(Version::Patch);
}

QString Form_TextViewer::releaseDateText()
{
    CALL_TRACE_GUARD();
    // Month 4 is padded to 04 in base 10.
    return QString::number(k_ReleaseYear) + QLatin1Char('/') +
           QStringLiteral("%1").arg(k_ReleaseMonth, 2, 10, QLatin1Char('0')) + QLatin1Char('/') +
           QString::number(k_ReleaseDay);
}
