#pragma once

#include <QList>

#include <algorithm>

namespace Compare {

// The same pointers in the same order. Qt's own comparison hands a null array to memcmp when one
// of two empty lists has never held anything.
template <typename T> bool sameList(const QList<T *> &a, const QList<T *> &b)
{
    return a.size() == b.size() && (a.isEmpty() || std::equal(a.cbegin(), a.cend(), b.cbegin()));
}

} // namespace Compare
