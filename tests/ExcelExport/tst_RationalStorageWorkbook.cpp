// The quantity-control workbook as a spreadsheet sees it. Projects with storage groups in series,
// every kind of device (and a group without any), a zero-area catchment, land uses and 27
// storm events are written, read back with openpyxl and recalculated by LibreOffice in a throwaway
// profile; the checker (check_rational_storage_workbooks.py) compares the recalculated values with
// the cached ones, with hand-worked peak flows and with the engine's results.
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_RatingCurve.h"
#include "ExcelExport/FailingDevice.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "Results/Result_ScenarioRationalStorageAndPeakFlows.h"
#include "Results/Result_StorageGroup.h"
#include "Results/ResultsFixture.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "Support/TestRegistry.h"
#include "UnitsManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// Lengths, areas, volumes and flows enter the manifest through this conversion, because the
// checker compares them with a workbook written in the user's units. Runoff coefficients, times in
// minutes and storm modifiers bypass it and are passed as they are.
double storageUser(double value, UnitRole role)
{
    return UnitsManager::convertUnitsFromInternalToUser(value, role);
}

// Order and length are kept, so entry e of a per-event list still belongs to storm event e in the
// manifest. An empty list gives an empty array, not a missing key.
QJsonArray storageUserList(const QList<double> &values, UnitRole role)
{
    QJsonArray list;
    for (double value : values)
        list.append(storageUser(value, role));
    return list;
}

// A storage area of constant plan area from bottom to bottom + 3 m.
Data_Component_StorageArea *pond(NetworkFixture &net, const char *name, double bottom, double area)
{
    Data_Component_StorageArea *made = net.storageArea(QString::fromLatin1(name));
    // With a fixed bottom the relative levels count from a known elevation: a pond with bottom 100
    // and area 900 reaches from 100 to 103 and holds 900 x 3 = 2700 when full. The two lists run
    // in parallel, one area per level, so they must stay equally long.
    made->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
    made->setFixedBottomElevation(bottom);
    made->m_ListRelativeElevations = {0.0, 3.0};
    made->m_ListAreas = {area, area};
    return made;
}

// Makes a device and puts it between two components, as the links from -> device -> to are what
// place it in the network. Only the type, the invert and the overflow level are set here; the
// caller must add what the type needs, such as a diameter and a coefficient for an orifice or a
// curve for a rating-curve device.
Data_Component_ControlDevice *device(NetworkFixture &net, const char *name, ControlType type, double invert,
                                     Data_Component *from, Data_Component *to)
{
    Data_Component_ControlDevice *made = net.controlDevice(QString::fromLatin1(name));
    made->setControlType(type);
    made->setInvert(invert);
    // The overflow lies 2.5 above the invert: a device at the bottom of a pond that reaches from
    // 100 to 103 overflows at 102.5, within the stage-area table.
    made->setOverflowElevation(invert + 2.5);
    net.link(from, made);
    net.link(made, to);
    return made;
}

// The mitigated peak flow of every event, or nothing when the scenario has no storage group.
QJsonArray mitigatedTotals(const Result_ScenarioRationalStorageAndPeakFlows *result)
{
    // The null check comes first because a scenario added after the results were worked out has no
    // result object to ask.
    if (!result || !result->hasMitigatedFlows())
        return {};
    // The call hands back three lists, but only the total goes on to the manifest; the controlled
    // and overflow parts are received and dropped.
    QList<double> total;
    QList<double> controlled;
    QList<double> overflow;
    result->getMitigatedFlowResults(&total, &controlled, &overflow);
    return storageUserList(total, UnitRoles::Flow);
}

// What the engine computed for every scenario, in user units, for the checker.
QJsonObject storageExpected(Data_Project *project, const QString &path, const QString &variant)
{
    QJsonArray scenarios;
    for (Data_Scenario *scenario : project->scenarioManager()->listScenarios()) {
        // This can be null, as in the mend that adds a scenario after the calculation. The
        // scenario is still listed then, with "results" false and empty totals, mitigated flows
        // and groups, while its catchments and flow inputs are filled in as usual.
        const Result_ScenarioRationalStorageAndPeakFlows *result =
            ResultsManager::getResult_RationalStorageAndPeakFlows(scenario);
        QJsonArray catchments;
        for (const Data_Component_Catchment *catchment : scenario->listCatchments())
            catchments.append(QJsonObject{{"name", catchment->name()},
                                          {"area", storageUser(catchment->area(), UnitRoles::LandArea)},
                                          {"c", catchment->runoffCoef_Raw()},
                                          {"tc", catchment->timeOfConcentration()}});
        QJsonArray inputs;
        for (const Data_Component_FlowInput *input : scenario->listFlowInputs())
            inputs.append(
                QJsonObject{{"name", input->name()}, {"flow", storageUser(input->flow(), UnitRoles::Flow)}});
        QJsonArray groups;
        // A missing result is turned into an empty list so that the loop below needs no null check
        // of its own.
        const QList<Result_StorageGroup *> storageGroups =
            result ? result->listStorageGroups() : QList<Result_StorageGroup *>();
        for (const Result_StorageGroup *group : storageGroups) {
            QJsonArray devices;
            for (const Data_Component_ControlDevice *outflow : group->listComponents_OutflowControls()) {
                QJsonArray discharges;
                // The high water level list has one entry per storm event, so its length sets the
                // number of discharges for each device. The found flag is there only because the
                // call takes it; the returned value is appended either way.
                for (int e = 0; e < group->listResults_HWL().size(); ++e) {
                    bool found = false;
                    discharges.append(storageUser(
                        group->result_DischargeFromOutflowControl(outflow, e, &found), UnitRoles::Flow));
                }
                devices.append(QJsonObject{{"name", outflow->name()}, {"discharge", discharges}});
            }
            // The storage areas' tables and the manholes' plan areas, for the checker's own sums.
            QJsonArray ponds;
            QJsonArray manholes;
            // These two flags tell the checker which kinds of storage the group holds beside its
            // manholes. Pipes get only the flag, while storage areas and manholes are also written
            // out with their geometry.
            bool storageAreas = false;
            bool pipes = false;
            for (Data_Component *unit : group->listComponents_NodesConduitsAndStorageAreas()) {
                if (unit->isStorageArea()) {
                    storageAreas = true;
                    const Data_Component_StorageArea *area = unit->toStorageArea();
                    // The elevations are absolute and the areas are listed in the same order, so
                    // entry i of one belongs to entry i of the other. For the pond of
                    // StorageProject, with its bottom at 99 and levels 0, 0.5, 1.5 and 3, they are
                    // 99, 99.5, 100.5 and 102 before the conversion to user units.
                    ponds.append(QJsonObject{{"elevations", storageUserList(area->listElevations_Absolute(),
                                                                            UnitRoles::Elevation)},
                                             {"areas", storageUserList(area->listAreas(), UnitRoles::Area)}});
                } else if (unit->isNode()) {
                    const Data_Component_Node *node = unit->toNode();
                    manholes.append(
                        QJsonObject{{"invert", storageUser(node->invert(), UnitRoles::Elevation)},
                                    {"top", storageUser(node->top(), UnitRoles::Elevation)},
                                    {"plan", storageUser(node->crossSectionalArea(), UnitRoles::Area)}});
                } else {
                    // Whatever is neither a storage area nor a node counts as a pipe here, so a
                    // new kind of storage component would need a branch of its own above.
                    pipes = true;
                }
            }
            QJsonArray critical;
            // Durations are whole numbers and go in unconverted, one per entry of the engine's
            // list.
            for (int duration : group->listResults_CriticalStormDuration())
                critical.append(duration);
            groups.append(QJsonObject{
                {"hwl", storageUserList(group->listResults_HWL(), UnitRoles::Elevation)},
                {"inflow", storageUserList(group->listResults_UnmitigatedInflow(), UnitRoles::Flow)},
                {"required", storageUserList(group->listResults_StorageRequired(), UnitRoles::Volume)},
                {"provided", storageUserList(group->listResults_StorageProvided(), UnitRoles::Volume)},
                {"critical", critical},
                {"storageAreas", storageAreas},
                {"ponds", ponds},
                {"manholes", manholes},
                {"pipes", pipes},
                {"devices", devices}});
        }
        // The "results" flag is what separates a scenario that was never calculated from one that
        // was calculated but has no storage group: both give an empty "groups" array.
        scenarios.append(QJsonObject{
            {"name", scenario->name()},
            {"catchments", catchments},
            {"inputs", inputs},
            {"results", result != nullptr},
            {"mitigated", mitigatedTotals(result)},
            {"totals", result
                           ? storageUserList(result->listTotalUnmitigatedFlows_AllCatchmentsAndFlowInputs(),
                                             UnitRoles::Flow)
                           : QJsonArray()},
            {"groups", groups}});
    }
    QJsonArray events;
    for (const Data_Storm_IDFRecord *record : project->stormManager()->listRecords_IDF())
        events.append(record
                          ? QJsonObject{{"name", record->name()}, {"modifier", record->RModifier()}}
                          : QJsonObject{{"name", "(missing record)"}, {"modifier", ""}, {"missing", true}});
    // The appendix, flow unit and method are read from static project options at this moment. The
    // function must therefore run while the options are still those the workbook was exported
    // with, before another project is built.
    return QJsonObject{
        {"file", path},
        {"variant", variant},
        {"appendix", Data_ProjectOptions::appendixNameForSWMTables()},
        {"litresPerSecond", Data_ProjectOptions::projectUnits_Flow() == FlowUnitCodes::LitresPerSecond},
        {"method", Data_ProjectOptions::requiredSWMStorage_CalculationMethod()},
        {"events", events},
        {"scenarios", scenarios}};
}

// Two groups in series (an orifice into the second pond, which a weir and a rating curve drain),
// a zero-area catchment, land uses, a flow input and an uncontrolled catchment; a second scenario
// with a storage area that no device drains (no group) and one drained by a floor opening and a
// constant discharge. Three storm events: both equation forms, hours, a numeric and an equation modifier.
class GroupsProject : public ResultsFixture
{
public:
    // The first network fills the scenario that the base fixture already holds, the second one a
    // scenario added to the same project. The quote marks and brackets in the names are
    // deliberate: Excel allows no brackets in a sheet name, and an apostrophe must be doubled
    // inside a quoted sheet reference.
    GroupsProject() : first(scenario), second(addScenario(QStringLiteral("Post 'B' [final]")))
    {
        Data_ProjectOptions::s_ProjectUnits_Flow = FlowUnitCodes::LitresPerSecond;
        // A text that starts with an equals sign has to reach the spreadsheet as text; taken as a
        // formula it would show 2. The catchment named "=K1" below puts the same question to a
        // component name.
        Data_ProjectOptions::s_CompanyName = QStringLiteral("=1+1");
        // The method is set explicitly so that the expected storage does not hang on whatever the
        // option holds by default.
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 1;
        scenario->m_Name = QStringLiteral("Base 'A'");
        // The slash in the name is another character that Excel refuses in sheet names. With the
        // time counted in hours, a 10-minute storm enters the equation as 1/6, so 40 / (1/6)^0.7
        // gives about 140 before the modifier; taking the 10 as hours would give about 8.
        Data_Storm_IDFRecord *hours = addRecord(QStringLiteral("100-year/hours"), 40.0, 0.0, 0.7);
        hours->m_IdfEquation = Data_Storm_IDFRecord::Equation_AOverTPowC;
        hours->m_IdfEquationTimeUnit = Data_Storm_IDFRecord::TimeUnit_Hours;
        hours->setRModifier(QStringLiteral("1.1"));
        Data_Storm_IDFRecord *adjusted = addRecord(QStringLiteral("25-year"), 1400.0, 6.0, 0.8);
        // This modifier is an expression in R, not a plain factor like the 1.1 above: at R = 0.8
        // it gives 0.5 x 0.8 + 0.5 = 0.9.
        adjusted->setRModifier(QStringLiteral("0.5R+0.5"));
        // The order matters, because a catchment's land-use areas are matched to these records by
        // position: the first number is Roof, the second Grass.
        project->landUseManager()->m_Records = {{QStringLiteral("Roof"), 0.9},
                                                {QStringLiteral("Grass"), 0.25}};
        curve.m_Name = QStringLiteral("Outlet curve");
        curve.setRatingCurve({{0.0, 0.0}, {1.0, 0.05}, {3.0, 0.3}});

        // S1 reaches from 100 to 103 and S2 from 99 to 102, so the first pond can drain down into
        // the second one.
        Data_Component_StorageArea *s1 = pond(first, "S1", 100.0, 900.0);
        Data_Component_StorageArea *s2 = pond(first, "S2", 99.0, 700.0);
        auto *out = first.node("OUT", {500, 0});
        manual(catchment(first, "=K1", 2.0, 0.8, 10.0, s1));
        Data_Component_FlowInput *input = first.flowInput("F1");
        input->setFlow(0.01);
        // The constant flow enters the upper pond, so it has to be carried through the first group
        // as well as being listed on its own.
        first.link(input, s1);
        Data_Component_ControlDevice *d1 = device(first, "D1", ControlTypeCodes::Orifice, 100.0, s1, s2);
        d1->setOrificeGeometry(OrificeGeometryCodes::Circular);
        d1->setOrificeOrientation(OrificeOrientationCodes::Vertical);
        d1->setDiameter(0.2);
        d1->setOrificeCoef(0.62);
        // The area and coefficient given here agree with the land uses set on the next line: 0.6 +
        // 0.4 = 1.0, and (0.6 x 0.9 + 0.4 x 0.25) / 1.0 = 0.64. Change one of them and the other
        // has to follow.
        Data_Component_Catchment *k2 = catchment(first, "K2", 1.0, 0.64, 15.0, s2);
        k2->setLandUseAreas({0.6, 0.4});
        // With no area this catchment adds no flow, yet it still has a coefficient and a time of
        // concentration and takes its place among the group's catchments.
        manual(catchment(first, "KZ", 0.0, 0.5, 10.0, s2));
        Data_Component_ControlDevice *d2 = device(first, "D2", ControlTypeCodes::Weir, 100.2, s2, out);
        d2->setWidth(0.3);
        d2->setWeirCoef(1.7);
        Data_Component_ControlDevice *d3 = device(first, "D3", ControlTypeCodes::RatingCurve, 99.0, s2, out);
        // The device is given the address of the curve, which is why the curve is a member of the
        // fixture and not a local of this constructor.
        d3->setRatingCurve(&curve);
        // KU drains straight to the outlet, past both ponds, so its flow counts in the scenario's
        // total without passing a control device. Its second land use has no area, so the
        // coefficient is that of Roof alone, 0.9.
        Data_Component_Catchment *ku = catchment(first, "KU", 0.5, 0.9, 12.0, out);
        ku->setLandUseAreas({0.5, 0.0});

        auto *out2 = second.node("OUT2", {500, 0});
        // S3 receives K3 but is linked to no device, which is how this scenario comes to hold a
        // storage area outside every group.
        Data_Component_StorageArea *s3 = pond(second, "S3", 100.0, 400.0);
        manual(catchment(second, "K3", 0.8, 0.7, 10.0, s3));
        Data_Component_StorageArea *s4 = pond(second, "S4", 100.0, 1200.0);
        manual(catchment(second, "K4", 1.5, 0.55, 20.0, s4));
        // The floor opening is given both a weir and an orifice coefficient, whereas the upright
        // orifice D1 has only the latter: shallow water spills over the rim of a horizontal
        // opening as over a weir, and deeper water drives it as an orifice.
        Data_Component_ControlDevice *d4 = device(second, "D4", ControlTypeCodes::Orifice, 100.0, s4, out2);
        d4->setOrificeGeometry(OrificeGeometryCodes::Rectangular);
        d4->setOrificeOrientation(OrificeOrientationCodes::Horizontal);
        d4->setWidth(0.2);
        d4->setHeight(0.1);
        d4->setWeirCoef(1.7);
        d4->setOrificeCoef(0.6);
        // D5 sits 0.5 above D4 on the same pond, so the two devices of this group have different
        // inverts as well as different types.
        Data_Component_ControlDevice *d5 =
            device(second, "D5", ControlTypeCodes::ConstantDischarge, 100.5, s4, out2);
        d5->setConstantDischarge(0.02);
    }

    // Marks the area and coefficient as entered by hand, for the catchments that have no land-use
    // areas. K2 and KU are left unmarked because theirs come from land uses. The catchment is
    // returned so that the call can wrap the one that creates it.
    Data_Component_Catchment *manual(Data_Component_Catchment *catchment)
    {
        catchment->setFlag_AreaAndRunoffCoefSetManually(true);
        return catchment;
    }

    NetworkFixture first;
    NetworkFixture second;
    Data_RatingCurve curve;
};

// One group and 27 storm events: the event lines run past Z.
class ManyEventsProject : public ResultsFixture
{
public:
    ManyEventsProject() : net(scenario)
    {
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 1;
        // The loop starts at 1 because the base fixture already brings one record: 26 are added
        // here, named "Event 2" to "Event 27", which makes 27. The first constant rises by 20 each
        // time, from 1020 to 1520, so no two added events give the same flow and a shifted column
        // shows.
        for (int k = 1; k < 27; ++k)
            addRecord(QStringLiteral("Event %1").arg(k + 1), 1000.0 + 20.0 * k, 5.0, 0.8);
        Data_Component_StorageArea *s = pond(net, "S", 100.0, 1500.0);
        manual(catchment(net, "K", 1.2, 0.6, 10.0, s));
        Data_Component_ControlDevice *d =
            device(net, "D", ControlTypeCodes::ConstantDischarge, 100.0, s, net.node("OUT", {500, 0}));
        d->setConstantDischarge(0.03);
    }

    static Data_Component_Catchment *manual(Data_Component_Catchment *catchment)
    {
        catchment->setFlag_AreaAndRunoffCoefSetManually(true);
        return catchment;
    }

    NetworkFixture net;
};

// A storage group of 300 catchments: the group's highest time of concentration takes one argument
// per catchment, more than one call of a spreadsheet function holds.
class WideGroupProject : public ResultsFixture
{
public:
    // One Excel function call takes at most 255 arguments, so 300 times of concentration cannot go
    // into a single flat call. Lowering this to 255 or less would take away what the project
    // tests.
    static constexpr int k_Count = 300;

    WideGroupProject() : net(scenario)
    {
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = 0;
        // Without this option the group's highest time of concentration would not govern the
        // result, and the long argument list would have no effect on the numbers compared.
        Data_ProjectOptions::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration = true;
        Data_Component_StorageArea *s = pond(net, "S", 100.0, 20000.0);
        for (int k = 0; k < k_Count; ++k) {
            // The longest time is neither first nor last.
            const double tc = 10.0 + double((k * 37) % k_Count) / 10.0;
            catchment(net, QStringLiteral("K%1").arg(k), 0.01, 0.5, tc, s)
                ->setFlag_AreaAndRunoffCoefSetManually(true);
        }
        device(net, "D", ControlTypeCodes::ConstantDischarge, 100.0, s, net.node("OUT", {500, 0}))
            ->setConstantDischarge(0.05);
    }

    NetworkFixture net;
};

// 300 storage groups of one catchment each: the controlled discharge line sums one argument per
// group. Without storm events each group writes only its summary, controls and stage-storage
// sheets, which keeps the workbook small enough to recalculate quickly.
class ManyGroupsProject : public ResultsFixture
{
public:
    static constexpr int k_Count = 300;

    ManyGroupsProject() : net(scenario)
    {
        // The base fixture brings a storm record of its own, so the list has to be emptied to get
        // a project without events.
        storms()->removeAllRecords_IDF();
        Data_Component_Node *out = net.node("OUT", {500, 0});
        for (int g = 0; g < k_Count; ++g) {
            // The temporary byte array lives until the end of the full expression, and the helper
            // copies the characters into a QString before that, so passing its raw pointer is
            // enough. The pointer must not be kept in a variable for later use.
            Data_Component_StorageArea *area =
                pond(net, QByteArray("S" + QByteArray::number(g)).constData(), 100.0, 2000.0);
            catchment(net, QStringLiteral("M%1").arg(g), catchmentArea(g), coefficient(g), 10.0, area)
                ->setFlag_AreaAndRunoffCoefSetManually(true);
            device(net, QByteArray("D" + QByteArray::number(g)).constData(),
                   ControlTypeCodes::ConstantDischarge, 100.0, area, out)
                ->setConstantDischarge(0.01);
        }
    }

    // Each group gets its own area, from 0.1 for group 0 to 0.399 for group 299, so a formula that
    // points at the wrong group gives a different number. The test calls the same function again
    // to fill the manifest, which keeps the project and the expectation in step.
    static double catchmentArea(int group)
    {
        return 0.1 + 0.001 * group;
    }

    // Rises from 0.3 to 0.3 + 0.002 x 299 = 0.898, so it stays below 1 for all 300 groups. A
    // larger k_Count needs a look at this slope: from group 351 on the coefficient would pass 1.
    static double coefficient(int group)
    {
        return 0.3 + 0.002 * group;
    }

    NetworkFixture net;
};

// Two storage groups and six storm events: a manhole group drained by an orifice, holding
// circular and rectangular pipes and manholes of one custom node type, and a pond group of a
// sloped stage-area table with a flow input, drained by a second orifice.
class StorageProject : public ResultsFixture
{
public:
    // The argument picks the storage-required method, 0 to 2 in the tests, and all else stays the
    // same, so the workbooks of the three methods differ by the method alone.
    explicit StorageProject(int method) : net(scenario)
    {
        Data_ProjectOptions::s_ProjectUnits_Flow = FlowUnitCodes::LitresPerSecond;
        Data_ProjectOptions::s_RequiredSWMStorage_CalculationMethod = quint16(method);
        Data_ProjectOptions::s_RequiredSWMStorage_StormDurationIncrement = 5;
        Data_ProjectOptions::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration = true;
        // Two hours in steps of 10 minutes make 12 time steps, few enough to keep the storm tables
        // short.
        storms()->m_ChicagoDistribution_DurationHours = 2;
        storms()->m_ChicagoDistribution_TimestepMinutes = 10;
        // Five records are added to the one the base fixture brings, which gives the six events.
        // Between them they cover both equation forms, times in minutes and in hours, and no
        // modifier, a plain factor and an expression.
        addRecord(QStringLiteral("2-year"), 800.0, 5.0, 0.8);
        addRecord(QStringLiteral("10-year"), 1200.0, 6.0, 0.8)->setRModifier(QStringLiteral("1.1"));
        addRecord(QStringLiteral("25-year"), 1400.0, 6.0, 0.8)->setRModifier(QStringLiteral("0.5R+0.5"));
        Data_Storm_IDFRecord *hours = addRecord(QStringLiteral("50-year"), 60.0, 0.0, 0.7);
        hours->m_IdfEquation = Data_Storm_IDFRecord::Equation_AOverTPowC;
        hours->m_IdfEquationTimeUnit = Data_Storm_IDFRecord::TimeUnit_Hours;
        addRecord(QStringLiteral("100-year"), 1800.0, 7.0, 0.8);

        // The catalogs are members because conduits, manholes and the custom node type are given
        // their addresses. Each holds one record, so index 0 is the only valid one.
        boxes.m_Name = QStringLiteral("Boxes");
        boxes.m_Geometry = CatalogGeometry::Rectangular;
        boxes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
        boxes.addRecord(0, QStringLiteral("900x600"), QString(), 0.9, 0.6, 0.1, false, 120.0, 0.001, 0.05,
                        1.2);
        round.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC")});
        round.addRecord(0, QStringLiteral("1200"), 1.2, 0.0, 0.1, 0.9, 0.0, 0.1);
        square.m_Geometry = CatalogGeometry::Rectangular;
        square.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC")});
        square.addRecord(0, QStringLiteral("1x2"), 1.0, 2.0, 0.1, 0.5, 0.5, 0.1);
        project->catalogManager()->m_ListCustomNodeTypes = {
            Data_CustomNodeType(QStringLiteral("MH"), QStringLiteral("M"), &round, &pipes)};

        // M0 and M2 both drain into M1, the lowest of the three, where the device sits; that is
        // what joins the manholes and pipes into one group. The square M1 between two round
        // manholes puts both plan-area shapes into the same sum.
        Data_Component_Node *m0 = manhole("M0", {0, 0}, &round, 100.5, 103.0);
        Data_Component_Node *m1 = manhole("M1", {60, 0}, &square, 100.0, 103.0);
        Data_Component_Node *m2 = manhole("M2", {60, 40}, &round, 100.4, 103.0);
        auto *out = net.node("OUT", {200, 0});
        // Each pipe starts at the invert of its upper manhole and ends above the invert of M1 at
        // 100.0, P1 by 0.2 and P2 by 0.1. The pipes therefore begin to fill at different levels
        // than the manhole does.
        pipe(net, QStringLiteral("P1"), m0, m1, 100.5, 100.2);
        Data_Component_Conduit *p2 = pipe(net, QStringLiteral("P2"), m2, m1, 100.4, 100.1);
        // Only P2 is moved to the box catalog; P1 keeps the one the helper gave it, so the group
        // has one pipe of each shape.
        p2->setCatalog(&boxes);
        manual(catchment(net, QStringLiteral("K1"), 1.5, 0.7, 10.0, m0));
        manual(catchment(net, QStringLiteral("K2"), 0.8, 0.6, 15.0, m2));
        Data_Component_ControlDevice *d1 = device(net, "D1", ControlTypeCodes::Orifice, 100.0, m1, out);
        d1->setOrificeGeometry(OrificeGeometryCodes::Circular);
        d1->setOrificeOrientation(OrificeOrientationCodes::Vertical);
        d1->setDiameter(0.15);
        d1->setOrificeCoef(0.62);

        // Inside this class the name pond means the member, which hides the free helper of the
        // same name. The pointer is kept so that the mends can reach the stage-area table later,
        // and the pond is built by hand because the helper makes only constant areas.
        pond = net.storageArea(QStringLiteral("S1"));
        pond->setBottomRelativeTo(BottomRelativeToCodes::FixedElevation);
        pond->setFixedBottomElevation(99.0);
        // By average end areas the three slices hold (300 + 450) / 2 x 0.5 = 187.5, (450 + 800) /
        // 2 x 1 = 625 and (800 + 1000) / 2 x 1.5 = 1350, together 2162.5. Uneven steps and areas
        // make a skipped or swapped row change the sum.
        pond->m_ListRelativeElevations = {0.0, 0.5, 1.5, 3.0};
        pond->m_ListAreas = {300.0, 450.0, 800.0, 1000.0};
        manual(catchment(net, QStringLiteral("K3"), 2.0, 0.5, 20.0, pond));
        Data_Component_FlowInput *input = net.flowInput(QStringLiteral("F1"));
        input->setFlow(0.005);
        net.link(input, pond);
        Data_Component_ControlDevice *d2 = device(net, "D2", ControlTypeCodes::Orifice, 99.0, pond, out);
        d2->setOrificeGeometry(OrificeGeometryCodes::Circular);
        d2->setOrificeOrientation(OrificeOrientationCodes::Vertical);
        d2->setDiameter(0.12);
        d2->setOrificeCoef(0.6);
    }

    // Makes a node of the one custom type, at index 0, with record 0 of the given catalog. The
    // catalog is set per node, so M1 can be square although the type itself was made with the
    // round one.
    Data_Component_Node *manhole(const char *name, const QPointF &position, Data_Catalog *catalog,
                                 double invert, double top)
    {
        Data_Component_Node *node = net.node(QString::fromLatin1(name), position);
        node->setCatalog(catalog);
        node->setCatalogIndex(0);
        node->setCustomNodeTypeIndex(0);
        node->setInvert(invert);
        node->setTop(top);
        return node;
    }

    static Data_Component_Catchment *manual(Data_Component_Catchment *catchment)
    {
        catchment->setFlag_AreaAndRunoffCoefSetManually(true);
        return catchment;
    }

    NetworkFixture net;
    Data_Catalog_Conduit_Pipe boxes;
    Data_Catalog_Node_ManholeAndCatchbasin round;
    Data_Catalog_Node_ManholeAndCatchbasin square;
    Data_Component_StorageArea *pond = nullptr;
};

// The cases where the program takes a neutral value: each one damages the storage project.
struct StorageMend
{
    // The name becomes the variant and, with hyphens for spaces, the file name of the workbook, so
    // it must be unique and hold only characters that a file name allows.
    const char *name;
    // Goes into the manifest beside the engine's results, as the text that belongs to this case.
    const char *note;
    // Called once on a freshly built project, so a mend may change anything without undoing it and
    // no two mends act together.
    std::function<void(StorageProject &)> damage;
    // Before the results are worked out (the engine then sees the damage) or after.
    bool afterResults = false;
};

// The list is built on the first call and then shared. Its functions capture nothing and get the
// project as an argument, so the list holds no pointer into a project that is already gone.
const QList<StorageMend> &storageMends()
{
    static const QList<StorageMend> mends = {
        {"fewer than two rows", "fewer than two rows",
         [](StorageProject &f) {
             // One row alone has no slice between two levels, so there is no height over which to
             // work out a volume.
             f.pond->m_ListRelativeElevations = {0.0};
             f.pond->m_ListAreas = {500.0};
         }},
        {"non-rising slices", "do not rise",
         [](StorageProject &f) {
             // The steps between these levels are +1, 0, -0.5 and +2.5: one slice has no height
             // and one runs downwards, while the last rises again. Each level still has its area,
             // so the order is the only thing wrong.
             f.pond->m_ListRelativeElevations = {0.0, 1.0, 1.0, 0.5, 3.0};
             f.pond->m_ListAreas = {300.0, 600.0, 700.0, 650.0, 1000.0};
         }},
        {"columns of different lengths", "differ in length",
         [](StorageProject &f) {
             // Four levels now face two areas; only the areas are replaced, so the first two rows
             // still form whole pairs.
             f.pond->m_ListAreas = {300.0, 450.0};
         }},
        {"NaN level", "not a number",
         [](StorageProject &f) { f.pond->m_ListRelativeElevations[1] = std::nan(""); }},
        {"missing rainfall record", "no rainfall record",
         [](StorageProject &f) { f.storms()->m_ListRecords_IDF.insert(2, nullptr); }},
        {"null catalog", "has no pipe catalog",
         [](StorageProject &f) {
             // Only P1 loses its catalog. P2 keeps the box catalog, so the same group still holds
             // a sound pipe beside the damaged one.
             for (Data_Component_Conduit *conduit : f.scenario->listConduits())
                 if (conduit->name() == QStringLiteral("P1"))
                     conduit->setCatalog(nullptr);
         }},
        {"non-finite level", "not a number: the group's storage is taken as 0",
         [](StorageProject &f) {
             // D2 drains the pond group, so the damage stays there and the manhole group in the
             // same workbook keeps its finite levels.
             for (Data_Component_ControlDevice *device : f.scenario->listControlDevices())
                 if (device->name() == QStringLiteral("D2"))
                     device->setOverflowElevation(std::nan(""));
         }},
        {"lateral without its main conduit", "without its main pipe",
         [](StorageProject &f) {
             // M2 becomes a lateral although its only pipe is P2, an ordinary one into M1, so no
             // main pipe goes with the lateral.
             for (Data_Component_Node *node : f.scenario->listNodes())
                 if (node->name() == QStringLiteral("M2"))
                     node->setNodeCategory(NodeCategories::Lateral);
         }},
        {"scenario without results", "No results are stored",
         [](StorageProject &f) {
             // The local network is only a tool for filling the new scenario, which stays in the
             // project after the tool is gone. Because this runs after the calculation, the
             // scenario is exported with a catchment but without a result.
             NetworkFixture later(f.addScenario(QStringLiteral("Added later")));
             later.catchment(QStringLiteral("KL"))->setArea(1.0);
         },
         true},
    };
    return mends;
}

} // namespace

// The first test collects all its workbooks in one manifest and leaves the judgement to the
// outside checker; the others look at cells, messages and bytes in C++. Each test builds its own
// fixture, so none depends on the order in which they run.
class tst_RationalStorageWorkbook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workbooksRecalculateToTheEnginesResults()
    {
        // The folder and all in it are deleted when this function returns, so the checker has to
        // finish before then.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QJsonArray manifest;
        {
            // Every project stands in a block of its own: it must be gone before the next one sets
            // the same static options. The results have to be updated before the export, and the
            // expectation is read while the project still exists.
            GroupsProject f;
            ResultsManager::updateResults();
            // Guards the set-up itself: the two ponds must be seen as two groups, or the workbook
            // would not test groups in series at all.
            QCOMPARE(
                ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario)->listStorageGroups().size(),
                2);
            const QString path = folder.filePath(QStringLiteral("groups.xlsx"));
            QVERIFY(Export_Excel_RationalStorageDesignSheets::exec(path));
            // An export that succeeds must also be silent. The text is fetched with value(0),
            // which gives an empty message when the list is empty, where first() would not be
            // allowed.
            QVERIFY2(f.popUps.messages.isEmpty(), qPrintable(f.popUps.messages.value(0).text));
            manifest.append(storageExpected(f.project, path, QStringLiteral("groups")));
            // A second export in the same run starts from table 1 again: the same workbook.
            const QString again = folder.filePath(QStringLiteral("groups-again.xlsx"));
            QVERIFY(Export_Excel_RationalStorageDesignSheets::exec(again));
            manifest.append(storageExpected(f.project, again, QStringLiteral("groups-again")));
        }
        {
            ManyEventsProject f;
            // Set after the project is built and before both the export and the expectation, so
            // the two see the same appendix name.
            Data_ProjectOptions::s_AppendixNameForSWMTables = QStringLiteral("C");
            ResultsManager::updateResults();
            const QString path = folder.filePath(QStringLiteral("events27.xlsx"));
            QVERIFY(Export_Excel_RationalStorageDesignSheets::exec(path));
            manifest.append(storageExpected(f.project, path, QStringLiteral("events27")));
        }

        {
            WideGroupProject f;
            ResultsManager::updateResults();
            const QString path = folder.filePath(QStringLiteral("wide.xlsx"));
            QVERIFY(Export_Excel_RationalStorageDesignSheets::exec(path));
            QVERIFY2(f.popUps.messages.isEmpty(), qPrintable(f.popUps.messages.value(0).text));
            manifest.append(storageExpected(f.project, path, QStringLiteral("wide")));
        }
        {
            ManyGroupsProject f;
            ResultsManager::updateResults();
            QCOMPARE(
                ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario)->listStorageGroups().size(),
                ManyGroupsProject::k_Count);
            const QString path = folder.filePath(QStringLiteral("many.xlsx"));
            QVERIFY(Export_Excel_RationalStorageDesignSheets::exec(path));
            QVERIFY2(f.popUps.messages.isEmpty(), qPrintable(f.popUps.messages.value(0).text));
            // The catchments' areas and coefficients in the user's units, for the checker's own sums.
            QJsonArray areas;
            QJsonArray coefficients;
            // The lists are filled in group order, so entry g describes the catchment M(g) behind
            // device D(g). This project gets a short manifest entry of its own without the
            // engine's per-group results.
            for (int g = 0; g < ManyGroupsProject::k_Count; ++g) {
                areas.append(storageUser(ManyGroupsProject::catchmentArea(g), UnitRoles::Area));
                coefficients.append(ManyGroupsProject::coefficient(g));
            }
            manifest.append(QJsonObject{
                {"file", path}, {"variant", "many"}, {"areas", areas}, {"coefficients", coefficients}});
        }

        // Both groups by each storage-required method, then every neutral case of the program.
        for (int method = 0; method <= 2; ++method) {
            StorageProject f(method);
            ResultsManager::updateResults();
            QCOMPARE(
                ResultsManager::getResult_RationalStorageAndPeakFlows(f.scenario)->listStorageGroups().size(),
                2);
            const QString variant = QStringLiteral("storage-method-%1").arg(method);
            const QString path = folder.filePath(variant + QStringLiteral(".xlsx"));
            QVERIFY(Export_Excel_RationalStorageDesignSheets::exec(path));
            QVERIFY2(f.popUps.messages.isEmpty(), qPrintable(f.popUps.messages.value(0).text));
            manifest.append(storageExpected(f.project, path, variant));
        }
        for (const StorageMend &mend : storageMends()) {
            StorageProject f(1);
            // The order decides what is tested: damage before the update goes through the engine
            // as well as the writers, damage after it reaches the writers alone.
            if (!mend.afterResults)
                mend.damage(f);
            ResultsManager::updateResults();
            if (mend.afterResults)
                mend.damage(f);
            const QString variant = QStringLiteral("mend %1").arg(QLatin1String(mend.name));
            // The replacement works in place, so it is done on a copy; the variant in the manifest
            // keeps its spaces. "mend NaN level" is thus written to mend-NaN-level.xlsx.
            const QString path = folder.filePath(
                QString(variant).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".xlsx"));
            // Only the success of the export is required here. Unlike with the sound projects,
            // pop-up messages are not checked.
            QVERIFY2(Export_Excel_RationalStorageDesignSheets::exec(path), mend.name);
            QJsonObject expected = storageExpected(f.project, path, variant);
            expected.insert(QStringLiteral("note"), QLatin1String(mend.note));
            manifest.append(expected);
        }

        // The engine gives every group an outflow device; the writers still take a group without
        // one, as the results of an older design could hold, without a circular total or MIN() of
        // nothing.
        {
            ResultsFixture f;
            ResultsManager::updateResults();
            using Sheets = Export_Excel_RationalStorageDesignSheets;
            // The export's steps are called one by one, since the usual way in works from the
            // engine's groups and could not be handed this one. The list of tables and the peak
            // flow sheets are set up before the group's own sheets, in the same order as in the
            // test below.
            Export_Workbook book;
            // The writers keep their state in static members, so what the exports above left
            // behind has to be cleared first.
            Sheets::reset();
            Sheets::s_Document = &book;
            Sheets::writeListOfTablesSheet_Setup(book.addSheet(Sheets::s_SheetName_ListOfTables));
            Sheets::writePeakFlowSummarySheet_Setup(book.addSheet(QStringLiteral("TEMP NAME")));
            Sheets::writePeakFlowDetailsSheet_Setup(book.addSheet(QStringLiteral("TEMP NAME")));
            Sheets::writeIDFDataSheet();
            Result_StorageGroup empty;
            Sheets::storageGroupSummarySheet_Setup(f.scenario, &empty);
            Sheets::writeControlsSheet(f.scenario, &empty);
            Sheets::storageGroupSummarySheet_Update();
            // The workbook is a local object; the static pointer is cleared so that it does not
            // outlive it.
            Sheets::s_Document = nullptr;
            const QString path = folder.filePath(QStringLiteral("deviceless.xlsx"));
            QVERIFY(book.saveAs(path));
            manifest.append(QJsonObject{{"file", path}, {"variant", "deviceless"}});
        }

        const QString manifestPath = folder.filePath(QStringLiteral("manifest.json"));
        QFile file(manifestPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(manifest).toJson());
        // The file must be closed before the checker starts, or part of the manifest might still
        // sit in the buffer.
        file.close();
        QProcess checker;
        // Error output is merged with the normal output, so a Python traceback also lands in the
        // failure message below.
        checker.setProcessChannelMode(QProcess::MergedChannels);
        // Both macros must be plain string literals, because QStringLiteral needs one and the
        // script's path is joined to the source folder at compile time. The script gets the
        // manifest and the folder as its two arguments.
        checker.start(
            QStringLiteral(MORNVALE_TEST_PYTHON),
            {QStringLiteral(MORNVALE_TEST_SOURCE_DIR "/ExcelExport/check_rational_storage_workbooks.py"),
             manifestPath, folder.path()});
        // The limit is nine minutes for all workbooks together. The wait also fails when the
        // program could not be started, so a missing Python shows here and not as a bad exit code.
        QVERIFY(checker.waitForFinished(540000));
        const QByteArray output = checker.readAll();
        // The exit code means something only after a normal exit, so a crash is checked for
        // separately.
        QVERIFY2(checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0, output.constData());
    }

    // Without a storm event the catchments' and the constant flows' flow headers still stand,
    // each alone in column D, with the header format; no merge runs over an empty range.
    void summaryFlowHeadersWithoutStormEvents()
    {
        ResultsFixture f;
        f.storms()->removeAllRecords_IDF();
        using Sheets = Export_Excel_RationalStorageDesignSheets;
        Export_Workbook book;
        Sheets::reset();
        Sheets::s_Document = &book;
        Sheets::writeListOfTablesSheet_Setup(book.addSheet(Sheets::s_SheetName_ListOfTables));
        Sheets::writePeakFlowSummarySheet_Setup(book.addSheet(QStringLiteral("TEMP NAME")));
        Sheets::writePeakFlowDetailsSheet_Setup(book.addSheet(QStringLiteral("TEMP NAME")));
        Sheets::writeIDFDataSheet();
        Result_StorageGroup empty;
        Sheets::storageGroupSummarySheet_Setup(f.scenario, &empty);
        // The sheet set up last is the current one, so it has to be picked up here, before any
        // other sheet is added.
        Export_Worksheet *sheet = book.currentWorksheet();
        Sheets::s_Document = nullptr;
        QVERIFY(sheet);
        // The headers are formulas, so their text exists only once the workbook has been
        // evaluated; without this step the results compared below would not be filled in.
        book.evaluate();
        const QString flow = UnitsManager::unitString(UnitRoles::Flow);
        // No device: the catchments' headers on row 14, their total on row 16, the constant
        // flows' headers on row 19.
        const QList<QPair<int, QString>> headers = {
            {14, QStringLiteral("Unmitigated Peak Flows (") + flow + QLatin1Char(')')},
            {19, QStringLiteral("Constant Flows (") + flow + QLatin1Char(')')}};
        for (const auto &[row, text] : headers) {
            // Rows and columns count from 1 here, so column 4 is D. The kind is checked as well,
            // because a header written as plain text would show the same words.
            const Export_Cell *cell = sheet->cell(row, 4);
            QVERIFY2(cell && cell->kind == Export_Cell::Formula, qPrintable(text));
            QCOMPARE(cell->result.text, text);
            QVERIFY(book.format(cell->format).fontBold());
            QVERIFY(book.format(cell->format).textWrap());
        }
        // With no events, a merge starting in column 4 and spanning the event columns would end in
        // column 4 + 0 - 1 = 3, before its own start.
        for (const Export_Worksheet::Merge &merge : sheet->merges())
            QVERIFY(merge.lastColumn >= merge.firstColumn && merge.lastRow >= merge.firstRow);
    }

    // Sub-table letters go on past Z as column letters do, so no sheet name gets a character
    // beyond Z.
    void tableLettersPastZ_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("letter");
        QTest::newRow("first") << 0 << QStringLiteral("A");
        QTest::newRow("26th") << 25 << QStringLiteral("Z");
        QTest::newRow("27th") << 26 << QStringLiteral("AA");
        QTest::newRow("28th") << 27 << QStringLiteral("AB");
        // There is no zero digit in column letters, so the first letter is one less than the
        // quotient: 52 / 26 - 1 = 1 gives B, and the remainder 0 gives A.
        QTest::newRow("53rd") << 52 << QStringLiteral("BA");
    }

    void tableLettersPastZ()
    {
        QFETCH(int, index);
        QFETCH(QString, letter);
        QCOMPARE(Export_Excel_RationalStorageDesignSheets::tableLetter(index), letter);
    }

    // A failed write tells the user why: the file held by another program (a LibreOffice lock
    // file beside it), a folder that is missing or is not a folder. The file on disk stays as it was.
    void failedWriteNamesItsCause_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("lockFile");
        // An empty message means that the write must succeed. The %1 stands for the temporary
        // folder, whose path is not known until the test runs.
        QTest::addColumn<QString>("message");
        QTest::newRow("held by another program")
            << QStringLiteral("storage.xlsx") << QStringLiteral(".~lock.storage.xlsx#")
            << QStringLiteral("The Excel file must be closed before it can be exported.");
        // The counter-case: a lock file in the same folder that names another workbook must not
        // stop the export.
        QTest::newRow("lock file of another workbook")
            << QStringLiteral("storage.xlsx") << QStringLiteral(".~lock.other.xlsx#") << QString();
        QTest::newRow("missing folder") << QStringLiteral("missing/storage.xlsx") << QString()
                                        << QStringLiteral("The Excel file could not be exported: the folder "
                                                          "%1/missing does not exist.");
        QTest::newRow("folder is a file")
            << QStringLiteral("storage.xlsx/storage.xlsx") << QString()
            << QStringLiteral(
                   "The Excel file could not be exported: the folder %1/storage.xlsx does not exist.");
    }

    void failedWriteNamesItsCause()
    {
        QFETCH(QString, target);
        QFETCH(QString, lockFile);
        QFETCH(QString, message);
        ResultsFixture f;
        ResultsManager::updateResults();
        QTemporaryDir folder;
        // This file is written for every row, whatever the target is. In the last row it also
        // plays the part of the folder that is really a file.
        const QString path = folder.filePath(QStringLiteral("storage.xlsx"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        if (!lockFile.isEmpty()) {
            // The lock file stays empty, as its presence and name are what count here. The handle
            // closes at the end of the block, but the file stays on disk for the export to find.
            QFile lock(folder.filePath(lockFile));
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        const bool written = Export_Excel_RationalStorageDesignSheets::exec(folder.filePath(target));
        QCOMPARE(written, message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(f.popUps.messages.isEmpty());
            return;
        }
        QCOMPARE(f.popUps.messages.size(), 1);
        // Where the expected text has no %1, as for the workbook held open, arg() leaves it
        // unchanged and merely prints a warning.
        QCOMPARE(f.popUps.messages.first().text, message.arg(QDir::toNativeSeparators(folder.path())));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }

    // A write that fails part way leaves the earlier workbook byte for byte, tells the user and
    // reports no success.
    void failedWriteKeepsEarlierWorkbook()
    {
        GroupsProject f;
        ResultsManager::updateResults();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("storage.xlsx"));
        QVERIFY(Export_Excel_RationalStorageDesignSheets::exec(path));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        const QByteArray bytes = earlier.readAll();
        earlier.close();
        // An xlsx file is a zip archive and starts with these two letters. The check makes sure
        // that the bytes kept for comparison are a real workbook and not an empty file.
        QVERIFY(bytes.startsWith("PK"));

        // The changed name makes the second workbook differ from the first. Without it a write
        // that wrongly went through could leave equal bytes and pass unnoticed.
        f.scenario->m_Name = QStringLiteral("Renamed");
        // The filter is a static setting of the writer and wraps the device it writes to in one
        // that fails, so the export runs its normal course up to the failure.
        AtomicFileWriter::setDeviceFilter([](QIODevice *target) -> std::unique_ptr<QIODevice> {
            return std::make_unique<FailingDevice>(target);
        });
        const bool written = Export_Excel_RationalStorageDesignSheets::exec(path);
        // Taken off before the first check: a failing QVERIFY returns at once and would leave the
        // filter in place for the tests that follow.
        AtomicFileWriter::setDeviceFilter({});
        QVERIFY(!written);
        QCOMPARE(f.popUps.messages.size(), 1);
        QCOMPARE(f.popUps.messages.first().title, QStringLiteral("Export"));
        // The device failed without a word of its own, as a full disk may.
        QCOMPARE(f.popUps.messages.first().text,
                 QStringLiteral("The Excel file could not be exported: writing stopped part way; the disk "
                                "may be full."));
        QCOMPARE(f.popUps.messages.first().level, 3);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), bytes);
        // Nothing but the earlier workbook may remain, so a half-written temporary file would fail
        // the test. Hidden files are listed too, because a name with a leading dot would not show
        // otherwise.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("storage.xlsx")});
    }
};

// The class is declared in a .cpp file, so its meta-object code has to be included at the end of
// this same file; without it the Q_OBJECT members would not be defined.
MORNVALE_TEST(tst_RationalStorageWorkbook);

#include "tst_RationalStorageWorkbook.moc"
