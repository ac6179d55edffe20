#pragma once

#include "SaveLoad/FileBytes.h"

#include <QList>
#include <QPair>
#include <QString>

// A project file described field by field, written out as the format lays it down (version, file
// type from minor 7, declarations v0, v4 from minor 4, v11 from minor 11, the project options,
// the scenario manager section with component records of the common header alone, then the
// catalog, image, storm, layer and land-use sections and from minor 4 the rating curves).
struct ProjectFileLayout
{
    struct Record
    {
        quint64 id;
        QString name;
        quint64 layer;
        // The kind's section after the common header; none where kinds carry their header alone.
        QByteArray kind = {};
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
    // What the image manager section files: image records (header alone) and export objects.
    QList<Record> imageRecords;
    QList<quint64> filedExportObjects;
    // Custom node types written from minor 13, each with empty names, no catalogs and no linework.
    int customNodeTypes = 1;
    // The catalog manager section in place of the empty catalogs and types above, when not empty.
    QByteArray catalogSection;
    // The design and drop limits that files of minor 4 and 5 or older kept in every layer's rules.
    struct FormerRules
    {
        double lengthMax = 100.0;
        double slopeMax = 0.05;
        double slopeMin = 0.005;
        double coverMin = 1.2;
        double minDrop = 0.03;
        double maxDrop = 2.4;
    };
    FormerRules formerRules;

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
        out.append(options());
        out.u64(currentScenario);
        for (const Scenario &scenario : scenarios) {
            out.u64(scenario.id).text(scenario.name);
            for (const Record &record : scenario.records)
                out.u64(record.id).text(record.name).u64(record.layer).append(record.kind);
            out.u64(quint64(scenario.links.size()));
            for (const auto &pair : scenario.links)
                out.u64(pair.first).u64(pair.second);
            out.u64(quint64(scenario.laterals.size()));
            for (const auto &pair : scenario.laterals)
                out.u64(pair.first).u64(pair.second);
        }
        out.append(afterScenarios());
        return out;
    }

    // The options of a new metric project, as far as the minor version carries them.
    QByteArray options() const
    {
        FileBytes out;
        out.u16(0).u16(1).u16(2);
        for (qint32 precision : {2, 2, 2, 3, 1, 4})
            out.i32(precision);
        out.u16(0).u16(1).u16(1).byte(1).f64(1.0).f64(5.0);
        if (minor >= 1)
            out.u16(0).i32(10).i32(1).byte(0);
        if (minor >= 2)
            out.text("N/A").text("N/A").text("N/A").text("A");
        if (minor >= 6)
            out.f64(0.0005).f64(0.0004);
        if (minor >= 8)
            out.u16(0);
        if (minor >= 10)
            out.u16(1);
        return out;
    }

    // The catalog manager section: every catalog empty and unnamed, then the custom node types.
    QByteArray catalogs() const
    {
        FileBytes out;
        for (quint64 id : manholeCatalogs) {
            Q_UNUSED(id);
            out.nullText();
            if (minor <= 9)
                out.u16(0);
            out.u16(0).u64(0).u64(0);
            if (minor >= 6)
                out.u64(0).f64(2.4);
            if (minor >= 13)
                out.byte(1).byte(1).byte(1).i32(0).u16(0);
        }
        for (quint64 id : pipeCatalogs) {
            Q_UNUSED(id);
            out.nullText();
            if (minor <= 9)
                out.u16(0);
            out.u16(0).u64(0).u64(0);
        }
        if (minor >= 13) {
            out.u64(quint64(customNodeTypes));
            for (int i = 0; i < customNodeTypes; ++i)
                out.text("").text("").u64(0).u64(0).i32(0);
        }
        return out;
    }

    // The sections after the scenario manager: catalogs, images, storms (no records), layers (each
    // on the first catalogs in files of minor 12 and older), land uses (none) and rating curves
    // (empty).
    QByteArray afterScenarios() const
    {
        FileBytes out;
        out.append(catalogSection.isEmpty() ? catalogs() : catalogSection);
        out.u64(quint64(imageRecords.size()));
        for (const Record &record : imageRecords)
            out.u64(record.id).u64(record.id).text(record.name).u64(record.layer).append(record.kind);
        if (minor >= 11) {
            out.u64(quint64(filedExportObjects.size()));
            for (quint64 id : filedExportObjects)
                out.u64(id).text("").text("").u64(0).u16(0).f64(1.0).f64(0).f64(0).f64(1.0).f64(1.0).f64(1.0);
        }
        out.u64(0).u64(0).byte(1).i32(3).i32(5).f64(0.333).u64(0);
        if (minor >= 1 && minor <= 6)
            out.u16(1).u16(1);
        out.u64(layers.value(0));
        for (quint64 layer : layers) {
            Q_UNUSED(layer);
            out.text("Layer").text("L");
            if (minor <= 12)
                out.u64(manholeCatalogs.value(0))
                    .u64(manholeCatalogs.value(0))
                    .u64(manholeCatalogs.value(0))
                    .u64(pipeCatalogs.value(0));
            out.byte(1).byte(1);
            if (minor <= 4)
                out.f64(formerRules.lengthMax).f64(formerRules.slopeMax).f64(formerRules.slopeMin);
            out.f64(0.8).f64(3.0);
            if (minor <= 4)
                out.f64(formerRules.coverMin).f64(0.0);
            if (minor <= 5)
                out.f64(formerRules.minDrop).f64(formerRules.maxDrop);
            if (minor >= 9)
                out.byte(0).byte(0);
        }
        out.u64(0);
        if (minor >= 4) {
            out.u64(quint64(ratingCurves.size()));
            for (quint64 id : ratingCurves)
                out.u64(id).text("").u64(0).u16(0);
        }
        return out;
    }
};
