#pragma once

#include "CallTraceGuard.h"
#include "PopUpMessageManager.h"

#include <QDebug>

#include <cstdlib>
#include <utility>

// An optional value that must be asked for before it is read: reading an unchecked Maybe is a
// programming error and aborts. An empty Maybe holds a value-initialised T, so a validated empty
// one never yields garbage.
template <typename T> class Maybe
{
public:
    Maybe();
    Maybe(const T &value); // NOLINT: implicit, so functions can return a plain value

    // Always inline: both are read on every rounding and every lookup of the design's passes.
    [[gnu::always_inline]] bool hasValue();
    [[gnu::always_inline]] T value() const;

private:
    // Kept out of line, so that value() stays small enough to inline where it is read.
    [[noreturn, gnu::cold, gnu::noinline]] void abortUnvalidatedAccess() const;

    T m_Value{};
    bool m_HasValue = false;
    bool m_Validated = false;
};

template <typename T> Maybe<T>::Maybe() {}

template <typename T> Maybe<T>::Maybe(const T &value) : m_Value(value), m_HasValue(true) {}

template <typename T> [[gnu::always_inline]] inline bool Maybe<T>::hasValue()
{
    CALL_TRACE_GUARD();
    m_Validated = true;
    return m_HasValue;
}

template <typename T> [[gnu::always_inline]] inline T Maybe<T>::value() const
{
    CALL_TRACE_GUARD();
    if (!m_Validated) [[unlikely]]
        abortUnvalidatedAccess();
    return m_Value;
}

// No guard of its own: the trace shows the failed read as value() itself.
template <typename T> void Maybe<T>::abortUnvalidatedAccess() const
{
    PopUpMessageManager::popup(QStringLiteral("ERROR"),
                               QStringLiteral("Maybe has not been validated before accessing."),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
    qDebug() << "Maybe validated:" << m_Validated;
    std::abort();
}
