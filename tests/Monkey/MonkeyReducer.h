#pragma once

#include <QStringList>

#include <functional>

// Shortens a failing action list by delta debugging: drops ever smaller runs of actions, keeping
// each drop after which the list still fails, until no single action can go.
class MonkeyReducer
{
public:
    using StillFails = std::function<bool(const QStringList &actions)>;

    static QStringList reduce(const QStringList &actions, const StillFails &stillFails);
};
