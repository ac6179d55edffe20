#pragma once

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "Data/NetworkFixture.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "Formulas/Rational.h"
#include "ProgramManager.h"
#include "Results/IssueManager.h"
#include "Results/ResultsManager.h"
#include "Support/PopUpRecorder.h"

#include <QString>

// An open metric project with one scenario (more on request), one rainfall record "5-year"
// i = 1000 / (t + 5)^0.8 mm/h used for the design and the controlled flows, and a circular pipe
// catalog of one size: 0.6 m, Manning's n 0.013. Results and issues start empty; pop-ups are
// recorded, never shown.
class ResultsFixture
{
public:
    ResultsFixture()
    {
        ProgramManager::reset();
        ResultsManager::reset();
        IssueManager::reset();
        Rational::init();
        project = ProgramManager::createEmptyProject();
        scenario = addScenario(QStringLiteral("Scenario #1"));
        project->scenarioManager()->m_CurrentScenario = scenario;
        record = addRecord(QStringLiteral("5-year"), 1000.0, 5.0, 0.8);
        storms()->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 0;
        storms()->m_MinorSystemIDFRecordIndex_ControlledFlows = 0;

        pipes.m_Name = QStringLiteral("Pipes");
        pipes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
        pipes.addRecord(0, QStringLiteral("600mm"), QString(), 0.6, 0.0, 0.05, false, 120.0, 0.005, 0.05,
                        1.2);
    }

    ~ResultsFixture()
    {
        ResultsManager::reset();
        IssueManager::reset();
        ProgramManager::reset();
        Data_ProjectOptions::setDefaultOptions();
    }

    ResultsFixture(const ResultsFixture &) = delete;
    ResultsFixture &operator=(const ResultsFixture &) = delete;

    Data_Scenario *addScenario(const QString &name)
    {
        auto *added = new Data_Scenario;
        added->m_Name = name;
        project->scenarioManager()->m_ListScenarios.append(added);
        return added;
    }

    Data_Storm_IDFRecord *addRecord(const QString &name, double a, double b, double c)
    {
        auto *added = new Data_Storm_IDFRecord;
        added->m_Name = name;
        added->m_A = a;
        added->m_B = b;
        added->m_C = c;
        storms()->addRecord_IDF(added);
        return added;
    }

    Data_StormManager *storms() const
    {
        return project->stormManager();
    }

    // A 0.6 m pipe from upstream to downstream with the given inverts.
    Data_Component_Conduit *pipe(NetworkFixture &net, const QString &name, Data_Component_Node *upstream,
                                 Data_Component_Node *downstream, double invertUS, double invertDS)
    {
        Data_Component_Conduit *conduit = net.conduit(name, upstream, downstream);
        conduit->setCatalog(&pipes);
        conduit->setCatalogIndex(0);
        conduit->setInvertUS(invertUS);
        conduit->setInvertDS(invertDS);
        return conduit;
    }

    Data_Component_Catchment *catchment(NetworkFixture &net, const QString &name, double area, double c,
                                        double timeOfConcentration, Data_Component *outlet)
    {
        Data_Component_Catchment *created = net.catchment(name);
        created->setArea(area);
        created->setRunoffCoef(c);
        created->setTimeOfConcentration(timeOfConcentration);
        net.link(created, outlet);
        return created;
    }

    // First, so that no box opens while anything else is built or torn down.
    PopUpRecorder popUps;
    Data_Project *project = nullptr;
    Data_Scenario *scenario = nullptr;
    Data_Storm_IDFRecord *record = nullptr;
    Data_Catalog_Conduit_Pipe pipes;
};
