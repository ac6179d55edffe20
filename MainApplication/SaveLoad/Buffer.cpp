/*
 * Converts single values between memory and the big-endian layout of the saved files, with a
 * bufferAdd and a bufferTake function for each type and field functions that choose between them
 * by isWriting(). Writes go to the memory sink when one is set, else to s_Stream; reads take their
 * bytes from the memory source, while s_Stream carries the status. Errors do not unwind: a damaged
 * read or a refused write sets that status and returns, so callers have to look at it. Each value
 * also goes to the logger under the name and line its caller passes.
 */
#include "SaveLoad/Buffer.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "SaveLoad/NumberDomains.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "SaveLoad/SaveLoadState.h"

#include <QDataStream>
#include <QDebug>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The log line of one value; its text is formatted only while the log is on.
template <typename Format>
[[gnu::always_inline]] inline void bufferLogRecord(const char *inOut, unsigned line, const char *type,
                                                   const char *name, Format format)
{
    CALL_TRACE_GUARD();
    if (SaveLoadManager::s_BufferLogger.isEnabled()) [[unlikely]]
        SaveLoadManager::s_BufferLogger.addRecord(inOut, line, type, name, format());
    else
        SaveLoadManager::s_BufferLogger.countRecord();
}

// Six significant digits serve the log alone: 1234567.8 shows as 1.23457e+06, while the file keeps
// the full double.
QString bufferPointText(const QPointF &point)
{
    CALL_TRACE_GUARD();
    return QLatin1Char('(') + QString::number(point.x(), 'g', 6) + QStringLiteral(", ") +
           QString::number(point.y(), 'g', 6) + QLatin1Char(')');
}

const char *bufferReadName(const char *name, const char *readName)
{
    CALL_TRACE_GUARD();
    return readName ? readName : name;
}

// Every number the files store is finite: a NaN or an infinity marks the stream damaged.
void bufferRequireFinite(const char *name, double x, double y = 0.0)
{
    CALL_TRACE_GUARD();
    // For a single number y keeps its default 0.0, which is finite, so x alone decides.
    if (std::isfinite(x) && std::isfinite(y))
        return;
    qDebug().noquote() << QStringLiteral("ERROR: A number of the file is not finite:")
                       << SaveLoadManager::s_BufferLogger.lastLabel() << QLatin1String(name);
    SaveLoadManager::Buffer::markCorrupt("a number is not finite");
}

// A stored plan position lies within the range of the plan's coordinates.
void bufferRequirePlanPosition(const char *name, double x, double y)
{
    CALL_TRACE_GUARD();
    // A non-finite coordinate returns without a message because bufferRequireFinite, called just
    // before, has reported it; isPlanPosition is false for it as well, so it would otherwise be
    // reported twice.
    if (!std::isfinite(x) || !std::isfinite(y) || SaveLoadManager::Buffer::isPlanPosition(x, y))
        return;
    qDebug().noquote() << QStringLiteral("ERROR: A position of the file lies outside the plan:")
                       << SaveLoadManager::s_BufferLogger.lastLabel() << QLatin1String(name);
    SaveLoadManager::Buffer::markCorrupt("a position lies outside the plan");
}

// The field as a user reads it: "node->m_Invert" is "Invert".
QString bufferFieldName(const char *name)
{
    CALL_TRACE_GUARD();
    QString field = QLatin1String(name);
    // The last "m_" counts, so "a->m_Pos.m_X" gives "X". Without one, the text after the last
    // arrow is taken ("node->width" gives "width"), and a plain name stays whole.
    const qsizetype member = field.lastIndexOf(QStringLiteral("m_"));
    if (member >= 0)
        return field.mid(member + 2);
    const qsizetype arrow = field.lastIndexOf(QStringLiteral("->"));
    return arrow >= 0 ? field.mid(arrow + 2) : field;
}

// The component whose record is in progress, else the section's label without its part number.
QString bufferWriteSubject()
{
    CALL_TRACE_GUARD();
    if (const Data_Component *component = SaveLoadManager::s_Component)
        return SaveLoadManager::ReadWrite::Component::typeName(component->componentType()) +
               QStringLiteral(" \"") + component->name() + QLatin1Char('"');
    QString section = SaveLoadManager::s_BufferLogger.lastLabel();
    // "Nodes v12" becomes "Nodes". A label that starts with " v" is kept whole, so the cut cannot
    // leave it empty.
    const qsizetype part = section.lastIndexOf(QStringLiteral(" v"));
    if (part > 0)
        section.truncate(part);
    return section.isEmpty() ? QStringLiteral("project") : section;
}

// Stands in the length field for a null text. No real length can equal it: lengths count the bytes
// of two-byte units and are even, while this number is odd.
constexpr quint32 k_BufferNullStringLength = 0xFFFFFFFFu;
// Element type, x and y of one path element.
constexpr qint64 k_BufferPathElementBytes = 4 + 8 + 8;

// At least length bytes more of room in the sink.
Q_NEVER_INLINE void bufferSinkGrow(qsizetype length)
{
    CALL_TRACE_GUARD();
    SaveLoadManager::MemorySink &sink = *SaveLoadManager::s_MemorySink;
    // next and end point into the array, which the resize may move, so the fill level is kept as
    // an offset and both pointers are rebuilt from it.
    const qsizetype used = sink.next - sink.bytes.data();
    // Doubling keeps the number of copies low over many small values, and used + length covers one
    // value larger than that. An empty sink asked for 8 bytes gets 4096; a full one of 4096 gets
    // 8192.
    sink.bytes.resize(std::max<qsizetype>({2 * sink.bytes.size(), used + length, 4096}));
    sink.next = sink.bytes.data() + used;
    sink.end = sink.bytes.data() + sink.bytes.size();
}

// Room for length more bytes at the end of the memory sink; inline, as it runs for every value.
[[gnu::always_inline]] inline char *bufferSinkRoom(qsizetype length)
{
    CALL_TRACE_GUARD();
    SaveLoadManager::MemorySink &sink = *SaveLoadManager::s_MemorySink;
    if (sink.end - sink.next < length) [[unlikely]]
        bufferSinkGrow(length);
    // The room is handed out unfilled with next already past it. The caller must fill all of it,
    // and before asking for more, since a later growth may move the array and leave this pointer
    // dangling.
    char *room = sink.next;
    sink.next += length;
    return room;
}

// One number as the stream puts it: big-endian.
template <typename T>
[[gnu::always_inline]] inline void bufferSinkPut(T value)
{
    CALL_TRACE_GUARD();
    qToBigEndian(value, bufferSinkRoom(sizeof(T)));
}

// Text as the stream puts it: its length in bytes (or the null mark), then UTF-16 big-endian.
void bufferSinkPutText(const QString &value)
{
    CALL_TRACE_GUARD();
    if (value.isNull()) {
        bufferSinkPut<quint32>(k_BufferNullStringLength);
        return;
    }
    // size() counts UTF-16 units, so "abc" stores the length 6 and then six bytes. An empty text
    // that is not null stores 0 and nothing after it.
    bufferSinkPut<quint32>(quint32(value.size() * 2));
    qToBigEndian<quint16>(value.utf16(), value.size(), bufferSinkRoom(value.size() * 2));
}

// The next length bytes of the read, or null, with the read marked past its end and the bytes
// left taken, when fewer are left: as a data stream reads its device.
[[gnu::always_inline]] inline const char *bufferSourceTake(qsizetype length)
{
    CALL_TRACE_GUARD();
    SaveLoadManager::MemorySource &source = *SaveLoadManager::s_MemorySource;
    // Comparing the distance left with length avoids forming a pointer beyond the end. Dropping
    // the remainder makes later reads fail too, instead of decoding a leftover tail as some other
    // value.
    if (source.end - source.next < length) [[unlikely]] {
        source.next = source.end;
        SaveLoadManager::s_Stream->setStatus(QDataStream::ReadPastEnd);
        return nullptr;
    }
    const char *bytes = source.next;
    source.next += length;
    return bytes;
}

// One number as the stream puts it, big-endian; 0 past the end.
template <typename T>
[[gnu::always_inline]] inline T bufferSourceTakeNumber()
{
    CALL_TRACE_GUARD();
    const char *bytes = bufferSourceTake(sizeof(T));
    return bytes ? qFromBigEndian<T>(bytes) : T(0);
}

[[gnu::always_inline]] inline double bufferSourceTakeDouble()
{
    CALL_TRACE_GUARD();
    // A double travels as its 64-bit pattern, so it comes back bit for bit; past the end the
    // pattern is 0, which is 0.0.
    return std::bit_cast<double>(bufferSourceTakeNumber<quint64>());
}

} // namespace

// Counts the bytes filled so far. The array's own size also includes the spare room made by
// bufferSinkGrow. A sink must be set.
qsizetype SaveLoadManager::Buffer::sinkSize()
{
    CALL_TRACE_GUARD();
    return s_MemorySink->next - s_MemorySink->bytes.constData();
}

// Puts bytes that are already in file form into the sink, with no conversion and no log record.
// data must not point into the sink itself, as making room may move its array. A length of zero or
// less does nothing.
void SaveLoadManager::Buffer::sinkAppend(const char *data, qsizetype length)
{
    CALL_TRACE_GUARD();
    if (length > 0)
        std::memcpy(bufferSinkRoom(length), data, size_t(length));
}

// False as well when no stream is set, not only after an error.
bool SaveLoadManager::Buffer::streamOk()
{
    CALL_TRACE_GUARD();
    return s_Stream && s_Stream->status() == QDataStream::Ok;
}

// The upper bound that lengths and counts from the file are held against before memory is reserved
// for them; 0 when no source is set.
qint64 SaveLoadManager::Buffer::bytesLeft()
{
    CALL_TRACE_GUARD();
    return s_MemorySource ? qint64(s_MemorySource->end - s_MemorySource->next) : 0;
}

void SaveLoadManager::Buffer::markCorrupt(const char *why)
{
    CALL_TRACE_GUARD();
    qDebug().noquote() << QStringLiteral("ERROR: damaged file:") << QLatin1String(why);
    // QDataStream keeps its first status other than Ok, so damage found after a read past the end
    // does not replace that status.
    if (s_Stream)
        s_Stream->setStatus(QDataStream::ReadCorruptData);
}

// Records why a write cannot be kept. Only the first refusal sets s_WriteRefusal; later ones log
// that same text again. For the name "node->m_Invert" the sentence ends in "Invert", the reason
// and a full stop. The result is always false, so a caller can return it directly.
bool SaveLoadManager::Buffer::refuseWrite(const char *name, const char *why)
{
    CALL_TRACE_GUARD();
    if (s_WriteRefusal.isEmpty())
        s_WriteRefusal = (s_FileType == FileTypes::Project ? QStringLiteral("The project cannot be saved: ")
                                                            : QStringLiteral("The file cannot be saved: ")) +
                         bufferWriteSubject() +
                         QLatin1Char(' ') + bufferFieldName(name) + QLatin1Char(' ') + QLatin1String(why) +
                         QLatin1Char('.');
    qDebug().noquote() << QStringLiteral("ERROR:") << s_WriteRefusal;
    if (s_Stream)
        s_Stream->setStatus(QDataStream::WriteFailed);
    return false;
}

// Tests each axis by itself, limits included. A NaN fails the comparison and an infinity exceeds
// the limit, so neither counts as a plan position.
bool SaveLoadManager::Buffer::isPlanPosition(double x, double y)
{
    CALL_TRACE_GUARD();
    constexpr double largest = NumberDomains::k_LargestPlanCoordinate;
    return std::fabs(x) <= largest && std::fabs(y) <= largest;
}

void SaveLoadManager::Buffer::bufferAdd_bool(unsigned line, const char *name, bool value)
{
    CALL_TRACE_GUARD();
    // Both branches must give the same bytes, here and in the other bufferAdd functions, because
    // the reader has one layout and cannot tell which branch wrote the file. QDataStream stores a
    // bool as one byte, hence qint8.
    if (s_MemorySink)
        bufferSinkPut<qint8>(value ? 1 : 0);
    else
        *s_Stream << value;
    bufferLogRecord("IN", line, "bool", name,
                    [value] { return value ? QStringLiteral("1") : QStringLiteral("0"); });
}

// Any byte other than 0 reads as true; past the end the value is false.
void SaveLoadManager::Buffer::bufferTake_bool(unsigned line, const char *name, bool *value)
{
    CALL_TRACE_GUARD();
    *value = bufferSourceTakeNumber<qint8>() != 0;
    bufferLogRecord("OUT", line, "bool", name,
                    [value] { return *value ? QStringLiteral("1") : QStringLiteral("0"); });
}

void SaveLoadManager::Buffer::bufferAdd_int(unsigned line, const char *name, qint32 value)
{
    CALL_TRACE_GUARD();
    if (s_MemorySink)
        bufferSinkPut<qint32>(value);
    else
        *s_Stream << value;
    bufferLogRecord("IN", line, "int", name, [value] { return QString::number(value); });
}

// Past the end the value becomes 0, as with the other number reads, so the field is set even when
// the read fails.
void SaveLoadManager::Buffer::bufferTake_int(unsigned line, const char *name, qint32 *value)
{
    CALL_TRACE_GUARD();
    *value = bufferSourceTakeNumber<qint32>();
    bufferLogRecord("OUT", line, "int", name, [value] { return QString::number(*value); });
}

void SaveLoadManager::Buffer::bufferAdd_qreal(unsigned line, const char *name, double value)
{
    CALL_TRACE_GUARD();
    // The refusal does not return: with a sink the eight bytes still follow, and the failure shows
    // in the stream status and s_WriteRefusal.
    if (!std::isfinite(value)) [[unlikely]]
        refuseWrite(name, "is not a finite number");
    if (s_MemorySink)
        bufferSinkPut<quint64>(std::bit_cast<quint64>(value));
    else
        *s_Stream << value;
    bufferLogRecord("IN", line, "qreal", name, [value] { return QString::number(value, 'g', 6); });
}

void SaveLoadManager::Buffer::bufferTake_qreal(unsigned line, const char *name, double *value)
{
    CALL_TRACE_GUARD();
    *value = bufferSourceTakeDouble();
    bufferLogRecord("OUT", line, "qreal", name, [value] { return QString::number(*value, 'g', 6); });
    // Comes after the log record, so an enabled log shows the offending number. The value keeps
    // what was read, even a NaN; only the status tells.
    bufferRequireFinite(name, *value);
}

void SaveLoadManager::Buffer::bufferAdd_quint16(unsigned line, const char *name, quint16 value)
{
    CALL_TRACE_GUARD();
    if (s_MemorySink)
        bufferSinkPut<quint16>(value);
    else
        *s_Stream << value;
    bufferLogRecord("IN", line, "quint16", name, [value] { return QString::number(value); });
}

void SaveLoadManager::Buffer::bufferTake_quint16(unsigned line, const char *name, quint16 *value)
{
    CALL_TRACE_GUARD();
    *value = bufferSourceTakeNumber<quint16>();
    bufferLogRecord("OUT", line, "quint16", name, [value] { return QString::number(*value); });
}

void SaveLoadManager::Buffer::bufferAdd_quint64(unsigned line, const char *name, quint64 value)
{
    CALL_TRACE_GUARD();
    if (s_MemorySink)
        bufferSinkPut<quint64>(value);
    else
        *s_Stream << value;
    bufferLogRecord("IN", line, "quint64", name, [value] { return QString::number(value); });
}

// Stores the address itself as the number, widened to 64 bits whatever the pointer size. Nothing
// is read through the pointer, so null is allowed and stores 0.
void SaveLoadManager::Buffer::bufferAdd_quint64(unsigned line, const char *name, const void *object)
{
    CALL_TRACE_GUARD();
    bufferAdd_quint64(line, name, quint64(reinterpret_cast<quintptr>(object)));
}

void SaveLoadManager::Buffer::bufferTake_quint64(unsigned line, const char *name, quint64 *value)
{
    CALL_TRACE_GUARD();
    *value = bufferSourceTakeNumber<quint64>();
    bufferLogRecord("OUT", line, "quint64", name, [value] { return QString::number(*value); });
}

void SaveLoadManager::Buffer::bufferAdd_QString(unsigned line, const char *name, const QString &value)
{
    CALL_TRACE_GUARD();
    if (s_MemorySink)
        bufferSinkPutText(value);
    else
        *s_Stream << value;
    bufferLogRecord("IN", line, "QString", name, [&value] { return value; });
}

void SaveLoadManager::Buffer::bufferTake_QString(unsigned line, const char *name, QString *value)
{
    CALL_TRACE_GUARD();
    *value = QString();
    const quint32 bytes = bufferSourceTakeNumber<quint32>();
    // The null mark and a failed length read both leave the null text set above; streamOk() tells
    // them apart.
    if (streamOk() && bytes != k_BufferNullStringLength) {
        // These tests come before the allocation, so a damaged length cannot reserve more than the
        // file could fill. A length of 7 is refused as half a unit, and one beyond bytesLeft()
        // would run past the end.
        if (bytes % 2 != 0 || bytes > quint64(bytesLeft()) ||
            bytes > quint32(std::numeric_limits<int>::max())) {
            markCorrupt("a text is longer than the file or not UTF-16");
        } else {
            // Within the bytes left, as just checked.
            const char *raw = bufferSourceTake(qsizetype(bytes));
            QString text(qsizetype(bytes / 2), Qt::Uninitialized);
            // Six stored bytes fill three units. raw may lie at any address, since qFromBigEndian
            // does not need aligned input.
            qFromBigEndian<quint16>(raw, qsizetype(bytes / 2), text.data());
            // An empty text stays distinct from a null one.
            *value = bytes == 0 ? QString(QLatin1String("")) : text;
        }
    }
    bufferLogRecord("OUT", line, "QString", name, [value] { return *value; });
}

void SaveLoadManager::Buffer::bufferAdd_QPointF(unsigned line, const char *name, const QPointF &value)
{
    CALL_TRACE_GUARD();
    // One test catches both errors, as isPlanPosition is false for a non-finite number too; the
    // inner test only chooses the message.
    if (!isPlanPosition(value.x(), value.y())) [[unlikely]]
        refuseWrite(name, std::isfinite(value.x()) && std::isfinite(value.y())
                              ? "lies outside the plan (beyond 1e9 m)"
                              : "is not a finite number");
    if (s_MemorySink) {
        // qreal can be float in some Qt builds; converting to double keeps a point at 16 bytes in
        // the file.
        bufferSinkPut<quint64>(std::bit_cast<quint64>(double(value.x())));
        bufferSinkPut<quint64>(std::bit_cast<quint64>(double(value.y())));
    } else {
        *s_Stream << double(value.x()) << double(value.y());
    }
    bufferLogRecord("IN", line, "QPointF", name, [&value] { return bufferPointText(value); });
}

void SaveLoadManager::Buffer::bufferTake_QPointF(unsigned line, const char *name, QPointF *value)
{
    CALL_TRACE_GUARD();
    // Two statements fix the order. As arguments of one call the two reads could be evaluated in
    // either order, which would swap x and y.
    const double x = bufferSourceTakeDouble();
    const double y = bufferSourceTakeDouble();
    *value = QPointF(x, y);
    bufferLogRecord("OUT", line, "QPointF", name, [value] { return bufferPointText(*value); });
    bufferRequireFinite(name, x, y);
    bufferRequirePlanPosition(name, x, y);
}

// Refuses a path with a non-finite point and stops looking at the first one. The plan's limits are
// not applied to path points, neither here nor on reading.
void SaveLoadManager::Buffer::bufferAdd_QPainterPath(unsigned line, const char *name,
                                                     const QPainterPath &value)
{
    CALL_TRACE_GUARD();
    for (int i = 0; i < value.elementCount(); ++i) {
        const QPainterPath::Element element = value.elementAt(i);
        if (!std::isfinite(element.x) || !std::isfinite(element.y)) {
            refuseWrite(name, "is not a finite number");
            break;
        }
    }
    if (s_MemorySink) {
        // Rare: Qt's own form, through a stream of the same settings.
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // The version decides how Qt lays out its types, so the temporary stream takes that of
        // s_Stream, which must therefore be set even while a sink receives the bytes.
        stream.setVersion(s_Stream->version());
        stream << value;
        std::memcpy(bufferSinkRoom(bytes.size()), bytes.constData(), size_t(bytes.size()));
    } else {
        *s_Stream << value;
    }
    bufferLogRecord("IN", line, "QString", name, [&value] { return QString::number(value.elementCount()); });
}

// Qt's own reader trusts the element count; this one reads element by element within the bytes
// left and rebuilds the path from well-formed segments only.
void SaveLoadManager::Buffer::bufferTake_QPainterPath(unsigned line, const char *name, QPainterPath *value)
{
    CALL_TRACE_GUARD();
    *value = QPainterPath();
    // A count of 0 is the whole record: no subpath start or fill rule follows it, and the path
    // stays empty.
    const qint32 count = bufferSourceTakeNumber<qint32>();
    if (streamOk() && count != 0) {
        // With 40 bytes left, 40 / 20 = 2 elements pass and 3 are refused. Dividing avoids the
        // overflow a product could bring. The two numbers after the elements are not counted here;
        // their own reads notice when they are missing.
        if (count < 0 || count > bytesLeft() / k_BufferPathElementBytes) {
            markCorrupt("a path has more elements than the file holds");
        } else {
            QPainterPath path;
            // How many points the open curve still lacks. A cubic takes three elements: a
            // CurveToElement with the first control point, then two data elements with the second
            // control point and the end point.
            qint32 pendingCurveData = 0;
            QPointF curve[3];
            // markCorrupt changes the stream status, so the branches below that call it without a
            // break still end the loop here.
            for (qint32 i = 0; i < count && streamOk(); ++i) {
                const qint32 type = bufferSourceTakeNumber<qint32>();
                const double x = bufferSourceTakeDouble();
                const double y = bufferSourceTakeDouble();
                if (!streamOk())
                    break;
                if (!std::isfinite(x) || !std::isfinite(y)) {
                    markCorrupt("a path point is not a number");
                    break;
                }
                const bool expectsCurveData = pendingCurveData > 0;
                if (type == QPainterPath::CurveToDataElement && expectsCurveData) {
                    // With 2 points due this fills curve[1], with 1 due curve[2]; the curve is
                    // then complete and joins the path.
                    curve[3 - pendingCurveData] = QPointF(x, y);
                    if (--pendingCurveData == 0)
                        path.cubicTo(curve[0], curve[1], curve[2]);
                } else if (expectsCurveData || (i == 0 && type != QPainterPath::MoveToElement)) {
                    // Reached when a curve is interrupted by another kind of element, or when the
                    // path does not begin with a move.
                    markCorrupt("a path element is out of order");
                } else if (type == QPainterPath::MoveToElement) {
                    path.moveTo(x, y);
                } else if (type == QPainterPath::LineToElement) {
                    path.lineTo(x, y);
                } else if (type == QPainterPath::CurveToElement) {
                    curve[0] = QPointF(x, y);
                    pendingCurveData = 2;
                } else {
                    // A data element that follows no open curve also ends here, unless it is the
                    // first element, which the order check above catches.
                    markCorrupt("a path element has an unknown type");
                }
            }
            const qint32 subpathStart = bufferSourceTakeNumber<qint32>();
            const qint32 fillRule = bufferSourceTakeNumber<qint32>();
            if (streamOk()) {
                // The elements must not end inside a curve, and the subpath start must be the
                // index of an element, 0 to count - 1. It is checked but not applied, as the
                // rebuilt path keeps its own. Testing the fill rule first keeps the cast below
                // within the enum.
                if (pendingCurveData > 0 || subpathStart < 0 || subpathStart >= count ||
                    (fillRule != Qt::OddEvenFill && fillRule != Qt::WindingFill)) {
                    markCorrupt("a path ends malformed");
                } else {
                    // The path is built aside and handed over only when everything has passed, so
                    // a damaged record leaves the caller an empty path, not half of one.
                    path.setFillRule(Qt::FillRule(fillRule));
                    *value = path;
                }
            }
        }
    }
    bufferLogRecord("OUT", line, "QString", name, [value] { return QString::number(value->elementCount()); });
}

// Reads a number of entries and refuses one that the bytes left could not hold, so that a caller
// can loop or reserve by it. With 100 bytes left and 8 per entry, 12 passes and 13 is refused.
// minBytesPerEntry must not exceed the smallest possible entry, or valid files would be refused; 0
// switches the check off.
bool SaveLoadManager::Buffer::bufferTake_count(unsigned line, const char *name, quint64 minBytesPerEntry,
                                               quint64 *count)
{
    CALL_TRACE_GUARD();
    bufferTake_quint64(line, name, count);
    // Also false when an earlier read had failed. count is then whatever was read, without the
    // limit applied, so callers must go by the result.
    if (!streamOk())
        return false;
    if (minBytesPerEntry > 0 && *count > quint64(bytesLeft()) / minBytesPerEntry) {
        markCorrupt("a count is larger than the file can hold");
        *count = 0;
        return false;
    }
    return true;
}

// One call serves both directions, so a record's fields and their order need to be listed only
// once. value is the source when writing and is overwritten when reading; it must not be null.
// readName replaces name only when reading. The other field functions work the same way.
void SaveLoadManager::Buffer::field_bool(unsigned line, const char *name, bool *value, const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting())
        bufferAdd_bool(line, name, *value);
    else
        bufferTake_bool(line, bufferReadName(name, readName), value);
}

void SaveLoadManager::Buffer::field_int(unsigned line, const char *name, qint32 *value, const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting())
        bufferAdd_int(line, name, *value);
    else
        bufferTake_int(line, bufferReadName(name, readName), value);
}

// A number that is not finite fails in both directions: the write is refused, and the read marks
// the stream corrupt.
void SaveLoadManager::Buffer::field_qreal(unsigned line, const char *name, double *value,
                                          const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting())
        bufferAdd_qreal(line, name, *value);
    else
        bufferTake_qreal(line, bufferReadName(name, readName), value);
}

void SaveLoadManager::Buffer::field_quint16(unsigned line, const char *name, quint16 *value,
                                            const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting())
        bufferAdd_quint16(line, name, *value);
    else
        bufferTake_quint16(line, bufferReadName(name, readName), value);
}

// The value is a number here, so this selects the numeric overload of bufferAdd_quint64; an
// object's address has to be passed to the pointer overload directly.
void SaveLoadManager::Buffer::field_quint64(unsigned line, const char *name, quint64 *value,
                                            const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting())
        bufferAdd_quint64(line, name, *value);
    else
        bufferTake_quint64(line, bufferReadName(name, readName), value);
}

// Null and empty texts stay distinct through a write and a read, the first as the null mark and
// the second as length 0.
void SaveLoadManager::Buffer::field_QString(unsigned line, const char *name, QString *value,
                                            const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting())
        bufferAdd_QString(line, name, *value);
    else
        bufferTake_QString(line, bufferReadName(name, readName), value);
}

// The plan's limits hold in both directions. A read stores the point before checking it, so after
// a failure value holds the rejected position.
void SaveLoadManager::Buffer::field_QPointF(unsigned line, const char *name, QPointF *value,
                                            const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting())
        bufferAdd_QPointF(line, name, *value);
    else
        bufferTake_QPointF(line, bufferReadName(name, readName), value);
}

// Unlike a point, a path that fails to read is left empty, whatever value held before.
void SaveLoadManager::Buffer::field_QPainterPath(unsigned line, const char *name, QPainterPath *value,
                                                 const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting())
        bufferAdd_QPainterPath(line, name, *value);
    else
        bufferTake_QPainterPath(line, bufferReadName(name, readName), value);
}
