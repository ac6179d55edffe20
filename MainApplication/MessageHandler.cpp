#include "MessageHandler.h"

#include "CallTraceGuard.h"

#include <QByteArrayView>

#include <algorithm>
#include <charconv>
#include <cstdio>

QByteArray messageLine(const char *sourceFile, int sourceLine, const QString &text)
{
    CALL_TRACE_GUARD();
    // A design pass writes a line per storage group and storm: the line is built in one buffer
    // from the path read in place, as UTF-8; only a base name beyond ASCII takes a string.
    const QByteArrayView path(sourceFile ? sourceFile : "");
    const QByteArrayView prefix = path.contains("/Data/") ? "Data/" : path.contains("/GUI/") ? "GUI/" : "";
    QByteArrayView base = path.sliced(path.lastIndexOf('/') + 1);
    if (const qsizetype dot = base.indexOf('.'); dot >= 0)
        base = base.first(dot);
    char number[16];
    const auto written = std::to_chars(number, number + sizeof(number), sourceLine);
    const QByteArrayView lineNumber(number, written.ptr - number);
    QByteArray line;
    line.reserve(40 + path.size() + 3 * text.size());
    line += "\033[36m";
    line += prefix;
    // The head is padded by its characters, as a string counts them.
    qsizetype characters = prefix.size() + lineNumber.size() + 4;
    if (std::all_of(base.begin(), base.end(), [](char c) { return uchar(c) < 0x80; })) {
        line += base;
        characters += base.size();
    } else {
        const QString name = QString::fromUtf8(base);
        line += name.toUtf8();
        characters += name.size();
    }
    line += " (";
    line += lineNumber;
    line += "):";
    if (characters < 29)
        line.append(29 - characters, ' ');
    line += " \033[0m";
    line += text.toUtf8();
    line += '\n';
    return line;
}

void messageHandler(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    CALL_TRACE_GUARD();
    const QByteArray line = messageLine(context.file, context.line, text);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}
