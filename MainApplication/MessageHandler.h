#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The one log line of the main program: a cyan head "Data/Name (line):" padded to 29 characters,
// a blank, then the message.
QByteArray messageLine(const char *sourceFile, int sourceLine, const QString &text);

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);
