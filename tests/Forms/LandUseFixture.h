/*
 * Opens a new project through the real File > New entry and then writes scenarios and catchments
 * straight into its data, so a test starts from known values without typing them into forms. The
 * constructor comes first in every use: project, base and baseNet are taken from the project it
 * opens, while otherNet stays null until a second scenario is added. A separate class diverts Qt's
 * log messages into one static list for as long as its object lives.
 */
#pragma once

#include "CatalogFormInput.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/NetworkFixture.h"
#include "GUI/GuiFixture.h"

#include <QtTest>

#include <memory>

// A new project (land uses Lawn 0.25, Roof 0.9 and Impervious 0.9, land areas in hectares) in the
// real main window, with catchments put straight into its scenarios.
class LandUseFixture
{
public:
    LandUseFixture()
    {
        // The pointers below come from the project this click creates, so the run aborts here
        // instead of continuing without one.
        if (!gui.clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")))
            qFatal("File > New is not offered");
        project = ProgramManager::activeProject();
        base = project->currentScenario();
        baseNet = std::make_unique<NetworkFixture>(base);
    }

    // A scenario after the base one; its components are made through otherNet.
    Data_Scenario *addScenario(const QString &name)
    {
        auto *scenario = new Data_Scenario;
        scenario->m_Name = name;
        project->scenarioManager()->m_ListScenarios.append(scenario);
        // A second call replaces the earlier helper, so otherNet works on the scenario added last.
        // The current scenario stays the base one.
        otherNet = std::make_unique<NetworkFixture>(scenario);
        return scenario;
    }

    static Data_Component_Catchment *catchment(NetworkFixture &net, const QString &name, double area,
                                               double runoffCoef, const QList<double> &areas,
                                               bool manual = false)
    {
        Data_Component_Catchment *created = net.catchment(name);
        created->setArea(area);
        created->setRunoffCoef(runoffCoef);
        created->setLandUseAreas(areas);
        created->setFlag_AreaAndRunoffCoefSetManually(manual);
        return created;
    }

    // This is the manager's own list, so a change made through the reference changes the project.
    QList<Data_LandUseRecord> &landUses() const
    {
        return project->landUseManager()->m_Records;
    }

    // "Name coefficient" per land use, as stored.
    QStringList landUseTexts() const
    {
        QStringList texts;
        for (const Data_LandUseRecord &record : landUses())
            texts << record.m_LandUseName + QLatin1Char(' ') + QString::number(record.m_RunoffCoef);
        return texts;
    }

    // Declared first, so it is built before the network helpers and destroyed after them.
    GuiFixture gui;
    Data_Project *project = nullptr;
    Data_Scenario *base = nullptr;
    std::unique_ptr<NetworkFixture> baseNet;
    std::unique_ptr<NetworkFixture> otherNet;
};

// Every debug line while it lives.
class DebugLog
{
public:
    DebugLog()
    {
        // The list is shared by all instances, so a new log drops what an earlier one collected.
        lines().clear();
        // A message handler is a plain function pointer. The lambda can therefore capture nothing
        // and reaches the list through the static function.
        m_Previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { lines() << message; });
    }
    ~DebugLog()
    {
        qInstallMessageHandler(m_Previous);
    }
    DebugLog(const DebugLog &) = delete;
    DebugLog &operator=(const DebugLog &) = delete;

    static QStringList &lines()
    {
        static QStringList s_Lines;
        return s_Lines;
    }

private:
    QtMessageHandler m_Previous;
};
