#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QtGlobal>

// The primitives that put one value on the stream of the operation in progress or take one from
// it, in Qt's data stream form at version 20 (Qt 6.0), big-endian, and log it. The line and name
// arguments are only logged.
//
// Reading treats the file as untrusted: a string or path that is longer than the bytes left, or
// malformed, marks the stream corrupt and yields an empty value; a number that is not finite and
// a read past the end mark it too. Sections test the stream after every part (Section::exec), so nothing read
// from a damaged stream survives.
namespace SaveLoadManager::Buffer {

void bufferAdd_bool(unsigned line, const char *name, bool value);
void bufferTake_bool(unsigned line, const char *name, bool *value);
void bufferAdd_int(unsigned line, const char *name, qint32 value);
void bufferTake_int(unsigned line, const char *name, qint32 *value);
void bufferAdd_qreal(unsigned line, const char *name, double value);
void bufferTake_qreal(unsigned line, const char *name, double *value);
void bufferAdd_quint16(unsigned line, const char *name, quint16 value);
void bufferTake_quint16(unsigned line, const char *name, quint16 *value);
void bufferAdd_quint64(unsigned line, const char *name, quint64 value);
// The object's address: its old ID in the file being written.
void bufferAdd_quint64(unsigned line, const char *name, const void *object);
void bufferTake_quint64(unsigned line, const char *name, quint64 *value);
void bufferAdd_QString(unsigned line, const char *name, const QString &value);
void bufferTake_QString(unsigned line, const char *name, QString *value);
void bufferAdd_QPointF(unsigned line, const char *name, const QPointF &value);
void bufferTake_QPointF(unsigned line, const char *name, QPointF *value);
void bufferAdd_QPainterPath(unsigned line, const char *name, const QPainterPath &value);
void bufferTake_QPainterPath(unsigned line, const char *name, QPainterPath *value);

// One routine per field for both directions: writes *value, or reads into it, by s_Mode. The
// read is logged under readName when one is given (sections that read into a local name it).
void field_bool(unsigned line, const char *name, bool *value, const char *readName = nullptr);
void field_int(unsigned line, const char *name, qint32 *value, const char *readName = nullptr);
void field_qreal(unsigned line, const char *name, double *value, const char *readName = nullptr);
void field_quint16(unsigned line, const char *name, quint16 *value, const char *readName = nullptr);
void field_quint64(unsigned line, const char *name, quint64 *value, const char *readName = nullptr);
void field_QString(unsigned line, const char *name, QString *value, const char *readName = nullptr);
void field_QPointF(unsigned line, const char *name, QPointF *value, const char *readName = nullptr);
void field_QPainterPath(unsigned line, const char *name, QPainterPath *value, const char *readName = nullptr);

// Reads a list count and refuses one that the bytes left cannot hold at minBytesPerEntry bytes
// per entry (the least an entry takes on the stream): the stream is marked corrupt and the
// result is false, so no damaged count can make a reader loop or allocate beyond the file.
bool bufferTake_count(unsigned line, const char *name, quint64 minBytesPerEntry, quint64 *count);

// A write into memory only: how many bytes it holds, and bytes copied on as they stand (records
// of an earlier write of the same file).
qsizetype sinkSize();
void sinkAppend(const char *data, qsizetype length);

bool streamOk();
qint64 bytesLeft();
// Marks the stream of a read as damaged (a first status is kept) and logs why.
void markCorrupt(const char *why);

// Refuses the write in progress, which the reader would refuse: the first reason is kept in
// s_WriteRefusal ("The project cannot be saved: <component> <field> <why>.", "The file ..." for a
// side file), the stream fails, so
// the section fails and nothing is committed. Always false.
bool refuseWrite(const char *name, const char *why);
// Whether a stored position lies in the plan's range (NumberDomains), both coordinates finite.
bool isPlanPosition(double x, double y);

} // namespace SaveLoadManager::Buffer
