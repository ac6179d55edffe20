// A new project takes its units from the configuration file and every other option from fixed
// defaults; a wrong default would silently change every design made from then on.
#include "Application/AppDataSandbox.h"
#include "Data/Data_ProjectOptions.h"
#include "Support/TestRegistry.h"

#include <QtTest>

// The options are static and keep their values from one test to the next. Both tests therefore
// first store values that differ from the expected ones, then call setDefaultOptions() and read
// the result through the accessors.
class tst_Data_ProjectOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs unitsFromConfiguration() once for each row built here. The last three columns
    // hold the expected enum values as plain integers, so renumbering an enum breaks the rows as
    // well.
    void unitsFromConfiguration_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("area");

        QTest::newRow("no configuration") << false << QByteArray() << 0 << 1 << 1;
        QTest::newRow("empty configuration") << true << QByteArray() << 0 << 1 << 1;
        // With only a system given, flow and area follow it: US yields 2 and 3, where SI yields 1
        // and 1.
        QTest::newRow("imperial only") << true << QByteArray("DefaultUnitSystem: US\n") << 1 << 2 << 3;
        QTest::newRow("metric only") << true << QByteArray("DefaultUnitSystem: SI") << 0 << 1 << 1;
        // A flow unit replaces only the flow default. The system stays 0 and the area stays 1,
        // although CFS gives the same flow value, 2, as the US default.
        QTest::newRow("metric with cfs is taken as it is")
            << true << QByteArray("DefaultUnitSystem: SI\nDefaultFlowUnits: CFS\n") << 0 << 2 << 1;
        QTest::newRow("imperial with metric units")
            << true
            << QByteArray("DefaultUnitSystem: US\nDefaultFlowUnits: LPS\nDefaultLandSurfaceAreaUnits: M2\n")
            << 1 << 0 << 0;
        // The system is not inferred from the units: GPM and FT2 give 3 and 2 while the system
        // remains 0, as with no configuration.
        QTest::newRow("units without a system")
            << true << QByteArray("DefaultFlowUnits: GPM\nDefaultLandSurfaceAreaUnits: FT2") << 0 << 3 << 2;
        // Matching is case-sensitive, so "us" and "Cfs" count as unknown, and each option ends at
        // the value it has with an empty file.
        QTest::newRow("unreadable texts fall back")
            << true
            << QByteArray("DefaultUnitSystem: us\nDefaultFlowUnits: Cfs\nDefaultLandSurfaceAreaUnits: acres")
            << 0 << 1 << 1;
    }

    void unitsFromConfiguration()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, config);
        QFETCH(int, system);
        QFETCH(int, flow);
        QFETCH(int, area);
        AppDataSandbox sandbox;
        // A missing file and an empty one are separate cases, so nothing is written when the row
        // says there is no file.
        if (fileExists)
            sandbox.writeConfig(config);
        // Whatever a previous project left.
        Data_ProjectOptions::s_ProjectUnits_System = 7;
        // No row expects 7, the expected codes running from 0 to 3, so an option that
        // setDefaultOptions() skipped would fail the comparison.
        Data_ProjectOptions::s_ProjectUnits_Flow = 7;
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = 7;
        Data_ProjectOptions::setDefaultOptions();
        QCOMPARE(Data_ProjectOptions::projectUnits_System(), UnitSystem(system));
        QCOMPARE(Data_ProjectOptions::projectUnits_Flow(), FlowUnits(flow));
        QCOMPARE(Data_ProjectOptions::projectUnits_LandSurfaceArea(), LandSurfaceAreaUnits(area));
        // Making a project never writes the configuration.
        QCOMPARE(QFile::exists(sandbox.configPath()), fileExists);
        // The content is compared byte for byte, so even tidying up an unrecognised text or adding
        // a final newline would fail.
        if (fileExists)
            QCOMPARE(sandbox.readConfig(), config);
    }

    void otherDefaults()
    {
        AppDataSandbox sandbox;
        // Each value assigned here differs from the default checked below, for example 2.5 against
        // 1.0 for the label scale, so the check passes only if the option is really reset. Keep
        // them different when a default changes.
        Data_ProjectOptions::s_CompanyName = QStringLiteral("Old Co.");
        Data_ProjectOptions::s_ProjectUnits_Slope_Conduit = 0;
        Data_ProjectOptions::s_Plan_ShowLabels = false;
        Data_ProjectOptions::s_Plan_LabelTextScale = 2.5;
        Data_ProjectOptions::s_Plan_IconWidth = 9.0;
        Data_ProjectOptions::s_SlopeRoundingTolerance_LowerBound = 0.01;
        Data_ProjectOptions::s_SlopeRoundingTolerance_UpperBound = 0.01;
        Data_ProjectOptions::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration = true;
        Data_ProjectOptions::s_HowToCalculateConduitLengthAndSlope = 1;
        Data_ProjectOptions::setDefaultOptions();

        QCOMPARE(Data_ProjectOptions::companyName(), QStringLiteral("N/A"));
        QCOMPARE(Data_ProjectOptions::projectName(), QStringLiteral("N/A"));
        QCOMPARE(Data_ProjectOptions::projectFileID(), QStringLiteral("N/A"));
        QCOMPARE(Data_ProjectOptions::appendixNameForSWMTables(), QStringLiteral("A"));
        QCOMPARE(Data_ProjectOptions::projectUnits_Slope(), SlopeUnits(2));
        QCOMPARE(Data_ProjectOptions::precisionElevationCalculations(), 2);
        QCOMPARE(Data_ProjectOptions::precisionElevationPresentation(), 2);
        QCOMPARE(Data_ProjectOptions::precisionElevationProperties(), 2);
        // The three slope precisions are all different, so an accessor returning the wrong one is
        // caught here. The elevation precisions are all 2 and cannot show such a mix-up.
        QCOMPARE(Data_ProjectOptions::precisionSlopeCalculations(), 3);
        QCOMPARE(Data_ProjectOptions::precisionSlopePresentation(), 1);
        QCOMPARE(Data_ProjectOptions::precisionSlopeProperties(), 4);
        // Exact values, not merely close ones.
        QVERIFY(Data_ProjectOptions::slopeRoundingTolerance_LowerBound() == 0.0005);
        // The lower bound is larger than the upper one, 0.0005 against 0.0004, so the two are not
        // the ends of one ascending range. QCOMPARE allows a small relative difference between
        // doubles, hence == inside QVERIFY.
        QVERIFY(Data_ProjectOptions::slopeRoundingTolerance_UpperBound() == 0.0004);
        QVERIFY(Data_ProjectOptions::plan_LabelTextScale() == 1.0);
        QVERIFY(Data_ProjectOptions::plan_IconWidth() == 5.0);
        // QCOMPARE expects both sides to have the same type, so the literals are wrapped to match
        // the quint16 that these accessors are compared as.
        QCOMPARE(Data_ProjectOptions::plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual(), quint16(0));
        QCOMPARE(Data_ProjectOptions::plan_PhysicalComponentDrawMode_Conduit_WidthStyle(), quint16(1));
        QCOMPARE(Data_ProjectOptions::plan_PhysicalComponentDrawMode_Node_WidthStyle(), quint16(1));
        QCOMPARE(Data_ProjectOptions::plan_ShowLabels(), true);
        QCOMPARE(Data_ProjectOptions::requiredSWMStorage_CalculationMethod(), quint16(0));
        QCOMPARE(Data_ProjectOptions::requiredSWMStorage_TimeOfConcentration(), 10);
        QCOMPARE(Data_ProjectOptions::requiredSWMStorage_StormDurationIncrement(), 1);
        QCOMPARE(Data_ProjectOptions::requiredSWMStorage_UseHighestContributingTimeOfConcentration(), false);
        QCOMPARE(Data_ProjectOptions::howToCalculateConduitLengthAndSlope(), quint16(0));
    }
};

MORNVALE_TEST(tst_Data_ProjectOptions);
#include "tst_Data_ProjectOptions.moc"
