#pragma once

#include "CallTraceGuard.h"

#include <QString>
#include <QtGlobal>

namespace SaveLoadManager {

// The log of the file operation in progress: one line per label and per value put on or taken
// from the stream. Formatting a line for every value of every autosave would cost more than the
// file itself, so the text is built only while the diagnostic log is on (setEnabled, or the
// environment variable MORNVALE_FILE_LOG); the record counter always runs.
class BufferLogger
{
public:
    // Forces the diagnostic log on for the operations that follow, whatever the environment.
    static void setEnabled(bool enabled);
    // Inline, as every value of every file asks.
    bool isEnabled() const
    {
        CALL_TRACE_GUARD();
        return m_Enabled;
    }

    // Counter 1, text emptied and headed for the direction of the operation (s_Mode).
    void reset();
    void addLabel(const QString &label, unsigned line);
    void addRecord(const char *inOut, unsigned line, const char *type, const char *variable,
                   const QString &value);
    // The record of a value while the log is off: only counted.
    void countRecord()
    {
        CALL_TRACE_GUARD();
        ++m_Counter;
    }

    qint32 counter() const;
    QString text() const;
    // The section part in progress, for the messages of a refused value; kept while the log is off.
    QString lastLabel() const;

private:
    bool m_Enabled = false;
    qint32 m_Counter = 0;
    QString m_Text;
    QString m_LastLabel;
};

} // namespace SaveLoadManager
