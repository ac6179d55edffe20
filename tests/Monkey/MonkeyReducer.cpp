/*
 * Tries the list without one chunk at a time and starts over from the shorter list whenever it
 * still fails; when no chunk can go, the chunks get smaller. The list given must already fail,
 * since it is not tested whole.
 */
#include "MonkeyReducer.h"

QStringList MonkeyReducer::reduce(const QStringList &actions, const StillFails &stillFails)
{
    QStringList current = actions;
    qsizetype parts = 2;
    while (current.size() >= 2) {
        // Rounded up, so the chunks cover the list: 7 actions in 2 parts make chunks of 4 and 3.
        const qsizetype chunk = (current.size() + parts - 1) / parts;
        bool dropped = false;
        for (qsizetype start = 0; start < current.size(); start += chunk) {
            QStringList rest = current.mid(0, start) + current.mid(start + chunk);
            if (!rest.isEmpty() && stillFails(rest)) {
                current = rest;
                parts = qMax<qsizetype>(parts - 1, 2);
                dropped = true;
                break;
            }
        }
        if (dropped)
            continue;
        // The chunks were single actions, and none could go.
        if (parts >= current.size())
            break;
        parts = qMin<qsizetype>(parts * 2, current.size());
    }
    return current;
}
