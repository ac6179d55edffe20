#pragma once

#include "Data/Component/Data_Component.h"
#include "Data/Data_Scenario.h"
#include "Data/NetworkFixture.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

// Draws a small network into the fixture; test tables hold one per row.
using NetworkDrawing = std::function<void(NetworkFixture &)>;
Q_DECLARE_METATYPE(NetworkDrawing)

// Walk results as the names of their components, so a failed comparison shows both orders.
template <typename Component> QStringList walkNames(const QList<Component *> &components)
{
    QStringList names;
    for (const Component *component : components)
        names.append(component ? component->name() : QStringLiteral("<null>"));
    return names;
}

// "C0 C1 C2" as a list of names.
inline QStringList walkNames(const char *spaceSeparated)
{
    return QString::fromLatin1(spaceSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The first component of the scenario with that name; null when there is none.
inline Data_Component *componentNamed(const Data_Scenario &scenario, const QString &name)
{
    for (Data_Component *component : scenario.listComponents())
        if (component->name() == name)
            return component;
    return nullptr;
}

inline QList<Data_Component *> componentsNamed(const Data_Scenario &scenario, const QStringList &names)
{
    QList<Data_Component *> components;
    for (const QString &name : names)
        components.append(componentNamed(scenario, name));
    return components;
}

// The network of the worked examples: A2 -C0-> A -C1-> B -C2-> O and D -C3-> B (B lists C1 before
// C3), with the lateral node L on C2, 10 m from O, whose lateral conduit C4 comes from E.
inline void drawExampleNetwork(NetworkFixture &net)
{
    auto *o = net.node("O", QPointF(0, 0));
    auto *b = net.node("B", QPointF(100, 0));
    auto *a = net.node("A", QPointF(150, 0));
    auto *a2 = net.node("A2", QPointF(200, 0));
    auto *d = net.node("D", QPointF(100, 50));
    auto *e = net.node("E", QPointF(10, 40));
    auto *c2 = net.conduit("C2", b, o);
    net.conduit("C0", a2, a);
    net.conduit("C1", a, b);
    net.conduit("C3", d, b);
    auto *l = net.lateralNode("L", c2, QPointF(10, 0));
    net.conduit("C4", e, l);
}
