/*
 * Builds the tab-separated text of one save or load in memory. The reset call decides whether text
 * is kept and writes the headings, and labels and records then append to it. The counter and the
 * last label advance even when no text is kept.
 */
#include "SaveLoad/BufferLogger.h"

#include "CallTraceGuard.h"
#include "SaveLoad/SaveLoadState.h"

namespace {
// Read only by reset, so a change leaves a log already in progress as it is.
bool s_BufferLoggerForcedOn = false;
} // namespace

void SaveLoadManager::BufferLogger::setEnabled(bool enabled)
{
    CALL_TRACE_GUARD();
    s_BufferLoggerForcedOn = enabled;
}

void SaveLoadManager::BufferLogger::reset()
{
    CALL_TRACE_GUARD();
    // Presence alone counts: the variable set to 0 still turns the log on, and setEnabled(false)
    // does not override it.
    m_Enabled = s_BufferLoggerForcedOn || qEnvironmentVariableIsSet("MORNVALE_FILE_LOG");
    m_Counter = 1;
    m_Text.clear();
    m_LastLabel.clear();
    if (!m_Enabled)
        return;
    m_Text = s_Mode == Mode::Write ? QStringLiteral("--- SAVE FILE LOG ---")
                                   : QStringLiteral("--- LOAD FILE LOG ---");
    m_Text += QStringLiteral("\nIn/Out\tCount\tLine\tType\tVariable\tValue");
}

void SaveLoadManager::BufferLogger::addLabel(const QString &label, unsigned line)
{
    CALL_TRACE_GUARD();
    m_LastLabel = label;
    if (!m_Enabled)
        return;
    // Two tabs leave Count empty, so the number lands under Line.
    m_Text += QLatin1Char('\n') + label + QStringLiteral("\t\t") + QString::number(line);
}

void SaveLoadManager::BufferLogger::addRecord(const char *inOut, unsigned line, const char *type,
                                              const char *variable, const QString &value)
{
    CALL_TRACE_GUARD();
    if (m_Enabled) {
        m_Text += QLatin1Char('\n') + QLatin1String(inOut) + QLatin1Char('\t') + QString::number(m_Counter) +
                  QLatin1Char('\t') + QString::number(line) + QLatin1Char('\t') + QLatin1String(type) +
                  QLatin1Char('\t') + QLatin1String(variable) + QLatin1Char('\t') + value;
    }
    // The first record shows 1 and leaves the counter at 2.
    ++m_Counter;
}

qint32 SaveLoadManager::BufferLogger::counter() const
{
    CALL_TRACE_GUARD();
    return m_Counter;
}

QString SaveLoadManager::BufferLogger::lastLabel() const
{
    CALL_TRACE_GUARD();
    return m_LastLabel.trimmed();
}

QString SaveLoadManager::BufferLogger::text() const
{
    CALL_TRACE_GUARD();
    return m_Text;
}
