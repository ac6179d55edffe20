#pragma once

#include "SaveLoad/FileBytes.h"

#include <QList>
#include <QPair>
#include <QString>

// A project file described field by field, written out as the format lays it down (version, file
// type from minor 7, declarations v0, v4 from minor 4, v11 from minor 11, then the scenario
// manager section with component records of the common header alone).
struct ProjectFileLayout
{
    struct Record
    {
        quint64 id;
        QString name;
        quint64 layer;
    };
    struct Scenario
    {
        quint64 id;
        QString name;
        QList<QPair<quint64, quint16>> declared; // old ID and type code
        QList<Record> records;
        QList<QPair<quint64, quint64>> links;    // target, link
        QList<QPair<quint64, quint64>> laterals; // lateral node, main conduit
    };

    int minor = 13;
    quint16 fileType = 0;
    QList<Scenario> scenarios;
    QList<quint64> manholeCatalogs;
    QList<quint64> pipeCatalogs;
    QList<quint64> layers;
    QList<quint64> images;
    QList<quint64> ratingCurves;
    QList<quint64> exportObjects;
    quint64 currentScenario = 0;

    // Node 0xB1, node 0xB2, conduit 0xB3 and link 0xB4 in scenario 0xA1 "Base" on layer 0xC1, with
    // one catalog of each kind, a rating curve, the link pair (0xB2, 0xB4) and the lateral
    // connection (0xB2, 0xB3).
    static ProjectFileLayout network()
    {
        ProjectFileLayout layout;
        Scenario base{0xA1, QStringLiteral("Base"), {{0xB1, 8}, {0xB2, 8}, {0xB3, 2}, {0xB4, 7}},
                      {},   {{0xB2, 0xB4}},         {{0xB2, 0xB3}}};
        base.records = {{0xB1, QStringLiteral("MH.1"), 0xC1},
                        {0xB2, QStringLiteral("MH.2"), 0xC1},
                        {0xB3, QStringLiteral("CON.1"), 0xC1},
                        {0xB4, QStringLiteral("LINK.1"), 0xC1}};
        layout.scenarios = {base};
        layout.manholeCatalogs = {0xD1};
        layout.pipeCatalogs = {0xD2};
        layout.layers = {0xC1};
        layout.ratingCurves = {0xE1};
        layout.currentScenario = 0xA1;
        return layout;
    }

    static void ids(FileBytes &bytes, const QList<quint64> &list)
    {
        bytes.u64(quint64(list.size()));
        for (quint64 id : list)
            bytes.u64(id);
    }

    QByteArray bytes() const
    {
        FileBytes out;
        out.version(1, minor, 7);
        if (minor >= 7)
            out.u16(fileType);
        out.u64(quint64(scenarios.size()));
        for (const Scenario &scenario : scenarios) {
            out.u64(scenario.id).u64(quint64(scenario.declared.size()));
            for (const auto &component : scenario.declared)
                out.u64(component.first).u16(component.second);
        }
        ids(out, manholeCatalogs);
        ids(out, pipeCatalogs);
        ids(out, layers);
        ids(out, images);
        if (minor >= 4)
            ids(out, ratingCurves);
        if (minor >= 11)
            ids(out, exportObjects);
        out.u64(currentScenario);
        for (const Scenario &scenario : scenarios) {
            out.u64(scenario.id).text(scenario.name);
            for (const Record &record : scenario.records)
                out.u64(record.id).text(record.name).u64(record.layer);
            out.u64(quint64(scenario.links.size()));
            for (const auto &pair : scenario.links)
                out.u64(pair.first).u64(pair.second);
            out.u64(quint64(scenario.laterals.size()));
            for (const auto &pair : scenario.laterals)
                out.u64(pair.first).u64(pair.second);
        }
        return out;
    }
};
