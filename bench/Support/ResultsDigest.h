#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstddef>

class Data_Scenario;

// A digest (FNV-1a) of every result and the issue report, so that a change meant only for speed
// can be seen to leave them all exactly as they were.
class ResultsDigest
{
public:
    void add(const void *data, size_t size)
    {
        const auto *bytes = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i)
            m_Value = (m_Value ^ bytes[i]) * 1099511628211ULL;
    }
    template <typename T> void addValue(T value)
    {
        add(&value, sizeof value);
    }
    void addText(const QString &text)
    {
        add(text.constData(), size_t(text.size()) * sizeof(QChar));
    }
    template <typename T> void addValues(const QList<T> &values)
    {
        addValue(values.size());
        for (const T &value : values)
            addValue(value);
    }
    template <typename T> void addNames(const QList<T *> &components)
    {
        addValue(components.size());
        for (const T *component : components)
            addText(component->name());
    }
    quint64 value() const
    {
        return m_Value;
    }

    // Adds the conduit results, the scenario's storage and peak flows and the issue report as the
    // results manager and issue manager hold them now.
    void addResults(const Data_Scenario *scenario);
    // Adds every value the design writes, in list order: sizes and inverts of conduits, sizes,
    // inverts and tops of nodes, storage area bottoms, device inverts and overflows.
    void addDesign(const Data_Scenario *scenario);
    static quint64 ofDesign(const Data_Scenario *scenario)
    {
        ResultsDigest digest;
        digest.addDesign(scenario);
        return digest.value();
    }

private:
    quint64 m_Value = 14695981039346656037ULL;
};
