#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cmath>

// Reads a DXF drawing back as the tests' own reader: the file as group-code and value line pairs,
// its sections, and the entities of the ENTITIES section with their values by group code. Written
// apart from the writer so that a fault in one shows in the other.
class DxfReader
{
public:
    struct Entity
    {
        QByteArray type;
        QList<QPair<int, QByteArray>> pairs;

        QByteArray value(int code) const
        {
            for (const auto &pair : pairs)
                if (pair.first == code)
                    return pair.second;
            return QByteArray();
        }
        double real(int code) const
        {
            return value(code).toDouble();
        }
        QByteArray layer() const
        {
            return value(8);
        }
        QList<int> codes() const
        {
            QList<int> list;
            for (const auto &pair : pairs)
                list.append(pair.first);
            return list;
        }
    };

    // False (with the reason) when the bytes are not whole pairs of an integer code and a value,
    // when a byte is outside ASCII, or when the sections do not end in EOF.
    bool read(const QByteArray &bytes)
    {
        m_Pairs.clear();
        m_Entities.clear();
        for (const char c : bytes)
            if (static_cast<unsigned char>(c) > 0x7F || c == '\r')
                return fail(QStringLiteral("a byte outside ASCII or a carriage return"));
        if (!bytes.endsWith('\n'))
            return fail(QStringLiteral("the last line has no line feed"));
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast();
        if (lines.size() % 2 != 0)
            return fail(QStringLiteral("an odd number of lines"));
        for (qsizetype i = 0; i < lines.size(); i += 2) {
            bool ok = false;
            const int code = lines.at(i).trimmed().toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("line %1 is no group code: %2")
                                .arg(i + 1)
                                .arg(QString::fromLatin1(lines.at(i))));
            m_Pairs.append({code, lines.at(i + 1)});
        }
        if (m_Pairs.isEmpty() || m_Pairs.last() != qMakePair(0, QByteArray("EOF")))
            return fail(QStringLiteral("no EOF at the end"));
        // The entities: from "2 ENTITIES" to its "0 ENDSEC", each begun by a code 0.
        qsizetype i = m_Pairs.indexOf(qMakePair(2, QByteArray("ENTITIES")));
        if (i < 0)
            return fail(QStringLiteral("no ENTITIES section"));
        for (++i; i < m_Pairs.size(); ++i) {
            const auto &pair = m_Pairs.at(i);
            if (pair.first == 0) {
                if (pair.second == "ENDSEC")
                    return true;
                m_Entities.append({pair.second, {}});
            } else if (m_Entities.isEmpty()) {
                return fail(QStringLiteral("a value before the first entity"));
            } else {
                m_Entities.last().pairs.append(pair);
            }
        }
        return fail(QStringLiteral("the ENTITIES section does not end"));
    }

    const QList<QPair<int, QByteArray>> &pairs() const
    {
        return m_Pairs;
    }
    const QList<Entity> &entities() const
    {
        return m_Entities;
    }
    QString error() const
    {
        return m_Error;
    }

    QList<Entity> entities(const QByteArray &type, const QByteArray &layer) const
    {
        QList<Entity> found;
        for (const Entity &entity : m_Entities)
            if (entity.type == type && entity.layer() == layer)
                found.append(entity);
        return found;
    }

    // The value of a header variable ($INSUNITS and the like): the pair after its code 9 name.
    QByteArray headerValue(const QByteArray &name) const
    {
        const qsizetype i = m_Pairs.indexOf(qMakePair(9, name));
        return i >= 0 && i + 1 < m_Pairs.size() ? m_Pairs.at(i + 1).second : QByteArray();
    }

    // An escaped text as R12 readers decode it: \U+XXXX is the character of that code.
    static QString decodeText(const QByteArray &value)
    {
        QString text;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value.mid(i, 3) == "\\U+" && i + 7 <= value.size()) {
                bool ok = false;
                const uint code = value.mid(i + 3, 4).toUInt(&ok, 16);
                if (ok) {
                    text += QChar(char16_t(code));
                    i += 6;
                    continue;
                }
            }
            text += QLatin1Char(value.at(i));
        }
        return text;
    }

private:
    bool fail(const QString &reason)
    {
        m_Error = reason;
        return false;
    }

    QList<QPair<int, QByteArray>> m_Pairs;
    QList<Entity> m_Entities;
    QString m_Error;
};

inline bool dxfNear(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) <= tolerance;
}
