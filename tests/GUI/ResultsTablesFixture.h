#pragma once

#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/NetworkFixture.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "GuiFixture.h"
#include "Results/ResultsManager.h"

#include <QTableWidget>

#include <memory>

// A new project in the real main window whose current scenario holds two storage groups under the
// one storm event "sqrt" i = 200 / sqrt(t) mm/h, storage by method B:
// - pond S (200 m2 from 100.00) behind the constant discharge D 0.01389 m3/s (invert 100.00,
//   overflow 102.00), fed by K (1 ha, C 1.0, Tc 10): required 333.36 m3 at 400 min, adequate from
//   101.67 (provided 334 m3), unmitigated inflow 0.002778 x 200 / sqrt(10) = 0.175696 m3/s;
// - pond T (20 m2 from 100.00) behind E, which discharges nothing (invert 100.00, overflow 102.00),
//   fed by L (the same as K): inadequate, level 102.00, provided 40 m3, overflow 0.175696 m3/s.
// Components go into the scenario directly; edits made afterwards go through commands.
class ResultsTablesFixture : public GuiFixture
{
public:
    ResultsTablesFixture()
    {
        QVERIFY(clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        project = ProgramManager::activeProject();
        scenario = project->currentScenario();
        project->stormManager()->removeAllRecords_IDF();
        addRecord(QStringLiteral("sqrt"), 200.0);
        project->stormManager()->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 0;
        project->stormManager()->m_MinorSystemIDFRecordIndex_ControlledFlows = 0;
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 1;
        net = std::make_unique<NetworkFixture>(scenario);
        pondS = pond(QStringLiteral("S"), 200.0);
        deviceD = device(QStringLiteral("D"), 0.01389, pondS);
        catchmentK = catchment(QStringLiteral("K"), pondS);
        pondT = pond(QStringLiteral("T"), 20.0);
        deviceE = device(QStringLiteral("E"), 0.0, pondT);
        catchmentL = catchment(QStringLiteral("L"), pondT);
        ResultsManager::updateResults();
        GuiManager::refresh();
    }

    ~ResultsTablesFixture()
    {
        ResultsManager::reset();
        Data_ProjectOptions::setDefaultOptions();
    }

    Data_Storm_IDFRecord *addRecord(const QString &name, double a)
    {
        auto *record = new Data_Storm_IDFRecord;
        record->m_Name = name;
        record->m_A = a;
        record->m_B = 0.0;
        record->m_C = 0.5;
        project->stormManager()->addRecord_IDF(record);
        return record;
    }

    Data_Component_StorageArea *pond(const QString &name, double area)
    {
        Data_Component_StorageArea *created = net->storageArea(name);
        created->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        created->setFixedBottomElevation(100.0);
        created->m_ListRelativeElevations = {0.0, 3.0};
        created->m_ListAreas = {area, area};
        return created;
    }

    Data_Component_ControlDevice *device(const QString &name, double discharge, Data_Component *upstream)
    {
        Data_Component_ControlDevice *created = net->controlDevice(name);
        created->setControlType(ControlTypeCodes::ConstantDischarge);
        created->setConstantDischarge(discharge);
        created->setInvert(100.0);
        created->setOverflowElevation(102.0);
        net->link(upstream, created);
        net->link(created, net->node(name + QStringLiteral("-OUT")));
        return created;
    }

    Data_Component_Catchment *catchment(const QString &name, Data_Component *outlet)
    {
        Data_Component_Catchment *created = net->catchment(name);
        created->setArea(1.0);
        created->setRunoffCoef(1.0);
        created->setTimeOfConcentration(10.0);
        net->link(created, outlet);
        return created;
    }

    static QString cell(const QTableWidget *table, int row, int column)
    {
        const QTableWidgetItem *item = table->item(row, column);
        return item ? item->text() : QString();
    }

    static QString header(const QTableWidget *table, int column)
    {
        const QTableWidgetItem *item = table->horizontalHeaderItem(column);
        return item ? item->text() : QString();
    }

    static QString number(double internalValue, UnitRole role)
    {
        return QString::number(UnitsManager::convertUnitsFromInternalToUser(internalValue, role), 'f',
                               int(UnitsManager::unitPrecision(role)));
    }

    static bool coloured(const QTableWidget *table, int row, int column)
    {
        const QTableWidgetItem *item = table->item(row, column);
        return item && item->background().style() == Qt::SolidPattern &&
               item->background().color() == QColor(255, 150, 150);
    }

    Data_Project *project = nullptr;
    Data_Scenario *scenario = nullptr;
    std::unique_ptr<NetworkFixture> net;
    Data_Component_StorageArea *pondS = nullptr;
    Data_Component_StorageArea *pondT = nullptr;
    Data_Component_ControlDevice *deviceD = nullptr;
    Data_Component_ControlDevice *deviceE = nullptr;
    Data_Component_Catchment *catchmentK = nullptr;
    Data_Component_Catchment *catchmentL = nullptr;
};
