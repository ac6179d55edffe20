#include "MessageHandler.h"

#include "CallTraceGuard.h"

#include <cstdio>

QByteArray messageLine(const char *sourceFile, int sourceLine, const QString &text)
{
    CALL_TRACE_GUARD();
    const QString path = sourceFile ? QString::fromUtf8(sourceFile) : QString();
    QString head;
    if (path.contains(QLatin1String("/Data/")))
        head = QStringLiteral("Data/");
    else if (path.contains(QLatin1String("/GUI/")))
        head = QStringLiteral("GUI/");
    head += path.split(u'/').last().split(u'.').first();
    head += QStringLiteral(" (") + QString::number(sourceLine) + QStringLiteral("):");
    if (head.size() < 29)
        head = head.leftJustified(29, u' ');
    head += u' ';
    return QByteArray("\033[36m") + head.toUtf8() + QByteArray("\033[0m") + text.toUtf8() + '\n';
}

void messageHandler(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    CALL_TRACE_GUARD();
    const QByteArray line = messageLine(context.file, context.line, text);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}
