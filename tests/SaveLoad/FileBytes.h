/*
 * Collects bytes in one growing array; the writers return the object itself, so calls chain in
 * file order and the result converts to a QByteArray.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <bit>

// Builds the bytes a file must hold, value by value, big-endian as the format describes them;
// independent of the program's stream code.
class FileBytes
{
public:
    FileBytes &i32(qint32 value)
    {
        return raw(qToBigEndian(value));
    }
    FileBytes &u16(quint16 value)
    {
        return raw(qToBigEndian(value));
    }
    FileBytes &u32(quint32 value)
    {
        return raw(qToBigEndian(value));
    }
    FileBytes &u64(quint64 value)
    {
        return raw(qToBigEndian(value));
    }
    // The address serves as the id, so it matches only a file written from the same live object.
    FileBytes &id(const void *object)
    {
        return u64(quint64(reinterpret_cast<quintptr>(object)));
    }
    // The bit pattern is kept as it is: 1.0 becomes 3F F0 and six zero bytes.
    FileBytes &f64(double value)
    {
        return u64(std::bit_cast<quint64>(value));
    }
    FileBytes &byte(quint8 value)
    {
        m_Bytes.append(char(value));
        return *this;
    }
    // u32 length in bytes, then UTF-16 big-endian code units.
    FileBytes &text(const QString &value)
    {
        // "MH" gives 00 00 00 04 00 4D 00 48. An empty string gives a zero length, unlike
        // nullText().
        u32(quint32(value.size() * 2));
        for (QChar c : value)
            u16(c.unicode());
        return *this;
    }
    FileBytes &nullText()
    {
        return u32(0xFFFFFFFFu);
    }
    FileBytes &version(qint32 major = 1, qint32 minor = 13, qint32 patch = 7)
    {
        return i32(major).i32(minor).i32(patch);
    }
    // Copied unchanged, with no length in front.
    FileBytes &append(const QByteArray &bytes)
    {
        m_Bytes.append(bytes);
        return *this;
    }

    const QByteArray &bytes() const
    {
        return m_Bytes;
    }
    operator QByteArray() const
    {
        return m_Bytes;
    }

private:
    template <typename T> FileBytes &raw(T bigEndian)
    {
        m_Bytes.append(reinterpret_cast<const char *>(&bigEndian), sizeof(T));
        return *this;
    }

    QByteArray m_Bytes;
};
