// The storm sewer design workbook as a spreadsheet sees it. Every unit variant of a small network
// with all kinds of blocks is written, read back with openpyxl and recalculated by LibreOffice in a
// throwaway profile that forces recalculation on load; the checker (check_design_workbooks.py)
// compares the recalculated values with the cached ones and with the program's own results, and a
// control workbook with one wrong cache shows that the recalculation really ran.
#include "Data/Component/Data_Component_ControlDevice.h"
#include "DesignSheetFixture.h"
#include "ExcelExport/FailingDevice.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Excel_StormSewerDesignSheet.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "Results/Result_Rational_Conduit.h"
#include "SaveLoad/AtomicFileWriter.h"
#include "Support/TestRegistry.h"
#include "UnitsManager.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One row of settings for one pass of the loop in the first test: the unit options to set, the
// rainfall record's fields to overwrite, and the label under which the checker finds the workbook.
struct Variant
{
    // Serves as both the workbook's base name and the variant label in the manifest. It has to be
    // unique, since a second row with the same name would write over the first row's workbook
    // before the checker reads it.
    const char *file;
    UnitSystem system;
    LandSurfaceAreaUnits area;
    FlowUnits flow;
    // Copied as text into the record's m_RModifier. The rows cover an empty text, plain numbers
    // such as 1.15, and expressions in R with and without spaces.
    const char *modifier;
    // Goes to m_IdfEquation as 0 or 1. For 0 the test also clears m_B.
    quint16 equation;
    // Goes to m_IdfEquationTimeUnit. The manifest reports 2 as hours true and 1 as hours false.
    quint16 timeUnit;
    // Spreadsheet sheet names may not hold a slash, start or end with an apostrophe, or run past
    // 31 characters; the first two rows' names break these rules in turn.
    const char *eventName;
};

// Every unit variant once, with each kind of modifier, both equation forms and both time units.
const Variant k_Variants[] = {
    {"metric_ha_lps", UnitSystems::Metric, LandSurfaceAreaUnitCodes::Hectares, FlowUnitCodes::LitresPerSecond,
     "", 1, 1, "100-yr/24h"},
    {"metric_m2_cms", UnitSystems::Metric, LandSurfaceAreaUnitCodes::SquareMetres,
     FlowUnitCodes::CubicMetresPerSecond, "1.15", 1, 2, "'Quoted' storm with a name of forty chars"},
    {"metric_ha_cms", UnitSystems::Metric, LandSurfaceAreaUnitCodes::Hectares,
     FlowUnitCodes::CubicMetresPerSecond, "1.1R", 0, 1, "5-year"},
    {"metric_m2_lps", UnitSystems::Metric, LandSurfaceAreaUnitCodes::SquareMetres,
     FlowUnitCodes::LitresPerSecond, "R$2", 1, 1, "5-year"},
    {"imperial_ac_cfs", UnitSystems::Imperial, LandSurfaceAreaUnitCodes::Acres,
     FlowUnitCodes::CubicFeetPerSecond, "", 1, 1, "10-year"},
    {"imperial_ft2_gpm", UnitSystems::Imperial, LandSurfaceAreaUnitCodes::SquareFeet,
     FlowUnitCodes::GallonsPerMinute, "0.5 R + 0.5", 1, 2, "10-year"},
    {"imperial_ac_gpm", UnitSystems::Imperial, LandSurfaceAreaUnitCodes::Acres,
     FlowUnitCodes::GallonsPerMinute, "", 0, 1, "10-year"},
    {"imperial_ft2_cfs", UnitSystems::Imperial, LandSurfaceAreaUnitCodes::SquareFeet,
     FlowUnitCodes::CubicFeetPerSecond, "0.9", 1, 1, "10-year"},
};

// Brings an internal value into the units a reader of the workbook sees. The call names no unit,
// just a role, so it must run while the unit options of the workbook in question are still set.
double user(double value, UnitRole role)
{
    return UnitsManager::convertUnitsFromInternalToUser(value, role);
}

} // namespace

// Both slots build a network, compute its results and then export. The unit options and the
// writer's device filter are static, so what one test sets there outlives its fixture unless it is
// put back.
class tst_DesignSheetWorkbook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Writes the workbooks first, collecting in a manifest what each should show, then runs the
    // checker once over the lot. A failed QVERIFY returns from the function at once, so a workbook
    // that can't be exported ends the test before the checker starts.
    void workbooksRecalculateToTheProgramsResults()
    {
        // Deletes its contents when it goes out of scope. It is declared ahead of the loop so that
        // the workbooks last until the checker has finished.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QJsonArray manifest;
        for (const Variant &variant : k_Variants) {
            // A new network for each variant, so that the record's changed fields and K1's new
            // name don't carry over into the next one.
            DesignSheetFixture f;
            Data_ProjectOptions::s_ProjectUnits_System = variant.system;
            Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = variant.area;
            Data_ProjectOptions::s_ProjectUnits_Flow = variant.flow;
            // A text with a leading equals sign, as K1 also gets below. Written as a formula it
            // would show 2 instead of the name itself.
            Data_ProjectOptions::s_CompanyName = QStringLiteral("=1+1");
            f.record->m_Name = QString::fromUtf8(variant.eventName);
            f.record->m_RModifier = QString::fromUtf8(variant.modifier);
            f.record->m_IdfEquation = variant.equation;
            f.record->m_IdfEquationTimeUnit = variant.timeUnit;
            if (variant.equation == 0)
                f.record->m_B = 0.0;
            if (variant.system == UnitSystems::Imperial)
                f.record->m_A = 40.0;
            f.k1->setName(QStringLiteral("=K1"));
            // Has to follow the changes to units, record and names, and come before the export:
            // the expected values below are read from these same results.
            ResultsManager::updateResults();
            const QString path = folder.filePath(QString::fromLatin1(variant.file) + QStringLiteral(".xlsx"));
            QVERIFY(Export_Excel_StormSewerDesignSheet::exec(path));
            // value(0) gives a default message when the list is empty, where first() would be out
            // of range; the failure text may be evaluated even when the check passes.
            QVERIFY2(f.popUps.messages.isEmpty(), qPrintable(f.popUps.messages.value(0).text));

            QJsonArray conduits;
            // Listed from upstream to downstream. PL drains into P4 through the lateral node, so
            // it stands before P4.
            for (Data_Component_Conduit *conduit : {f.p1, f.p2, f.p3, f.pl, f.p4}) {
                const Result_Rational_Conduit *r = ResultsManager::getResult_Rational_Conduit(conduit);
                QVERIFY(r);
                // The upstream node's name can identify a conduit here because no two of the five
                // start at the same node. The flow ratio is turned into a percentage, so 0.85
                // becomes 85, and the total time goes in unconverted.
                conduits.append(QJsonObject{
                    {"from", conduit->nodeUS()->name()},
                    {"cumAxR", user(r->cumAxR(), UnitRoles::LandArea)},
                    {"cumConstantFlow", user(r->cumConstantFlow(), UnitRoles::Flow)},
                    {"totalFlow", user(r->flowActual(), UnitRoles::Flow)},
                    {"capacity", user(r->flowFull(), UnitRoles::Flow)},
                    {"fullVelocity", user(r->velocityFull(), UnitRoles::Velocity)},
                    {"actualVelocity", user(r->velocityActual(), UnitRoles::Velocity)},
                    {"ratio", r->flowRatio() * 100.0},
                    {"totalTime", r->timeTotal()},
                });
            }
            manifest.append(QJsonObject{{"file", path},
                                        {"variant", QString::fromLatin1(variant.file)},
                                        {"event", f.record->m_Name},
                                        {"modifier", f.record->m_RModifier},
                                        {"equation", variant.equation},
                                        {"hours", variant.timeUnit == 2},
                                        {"conduits", conduits}});
        }
        // Control devices: D at N controls P, the conduit leaving N, so P's block is D's row alone
        // and leaves out U and the catchment at N; E at N2 controls U2, the conduit entering N2, so
        // P2 takes E's discharge in place of U2. And a node that hundreds of catchments drain to.
        {
            ResultsFixture f;
            NetworkFixture net(f.scenario);
            // The last variant set imperial units, so the metric ones are chosen again here
            // instead of relying on what is left in the static options.
            Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Metric;
            Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = LandSurfaceAreaUnitCodes::Hectares;
            Data_ProjectOptions::s_ProjectUnits_Flow = FlowUnitCodes::LitresPerSecond;
            auto *pipes = new Data_Catalog_Conduit_Pipe;
            pipes->m_Name = QStringLiteral("Pipes");
            pipes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
            pipes->addRecord(0, QStringLiteral("600mm"), QStringLiteral("600"), 0.6, 0.0, 0.05, false, 120.0,
                             0.005, 0.05, 1.2);
            f.project->catalogManager()->m_ListCatalogs_Conduit_Pipe = {pipes};
            // Each pipe falls by 1.0 from end to end. U runs from 103.0 to 102.0, which is where P
            // starts, so the inverts meet at N.
            const auto pipe = [&](const char *name, Data_Component_Node *from, Data_Component_Node *to,
                                  double invertUS) {
                Data_Component_Conduit *conduit = net.conduit(QString::fromLatin1(name), from, to);
                conduit->setCatalog(pipes);
                conduit->setCatalogIndex(0);
                conduit->setInvertUS(invertUS);
                conduit->setInvertDS(invertUS - 1.0);
                return conduit;
            };
            // The node says where the device sits and the attached conduit says which pipe it
            // controls. That pipe may leave the node, as for D, or enter it, as for E.
            const auto device = [&](const char *name, double discharge, Data_Component_Node *node,
                                    Data_Component_Conduit *attached) {
                Data_Component_ControlDevice *made = net.controlDevice(QString::fromLatin1(name));
                made->setControlType(ControlTypeCodes::ConstantDischarge);
                made->setConstantDischarge(discharge);
                made->setInvert(102.0);
                made->setOverflowElevation(104.0);
                net.link(made, node);
                made->setAttachedToConduit(attached);
            };
            auto *t = net.node("T", {0, 100});
            auto *n = net.node("N", {0, 0});
            auto *t2 = net.node("T2", {500, 100});
            auto *n2 = net.node("N2", {500, 0});
            // The order matters: the devices below pick P as index 1 and U2 as index 2. PM is
            // appended later, so it doesn't shift them.
            QList<Data_Component_Conduit *> conduits{
                pipe("U", t, n, 103.0), pipe("P", n, net.node("O", {100, 0}), 102.0),
                pipe("U2", t2, n2, 103.0), pipe("P2", n2, net.node("O2", {600, 0}), 102.0)};
            f.catchment(net, "KT", 1.0, 0.5, 10.0, t);
            f.catchment(net, "KN", 2.0, 0.5, 10.0, n);
            f.catchment(net, "KT2", 1.0, 0.5, 10.0, t2);
            // Three hundred catchments at one node: more references than one call may take.
            auto *m = net.node("M", {1000, 100});
            // A spreadsheet function takes at most 255 arguments, so 300 references have to be
            // split up. The last argument climbs from 5.0 to 7.99, which puts the largest value at
            // the final catchment, where a formula that dropped the tail of the list would miss
            // it.
            conduits.append(pipe("PM", m, net.node("MO", {1000, 0}), 103.0));
            for (int k = 0; k < 300; ++k)
                f.catchment(net, QStringLiteral("KM%1").arg(k), 0.01, 0.5, 5.0 + 0.01 * k, m);
            device("D", 0.05, n, conduits.at(1));
            device("E", 0.03, n2, conduits.at(2));
            ResultsManager::updateResults();
            const QString path = folder.filePath(QStringLiteral("devices.xlsx"));
            QVERIFY(Export_Excel_StormSewerDesignSheet::exec(path));
            QVERIFY(f.popUps.messages.isEmpty());
            QJsonArray expected;
            // as_const keeps the loop from detaching the list, which a range-for over a non-const
            // Qt container may do.
            for (Data_Component_Conduit *conduit : std::as_const(conduits)) {
                const Result_Rational_Conduit *r = ResultsManager::getResult_Rational_Conduit(conduit);
                QVERIFY(r);
                expected.append(QJsonObject{
                    {"from", conduit->nodeUS()->name()},
                    {"cumAxR", user(r->cumAxR(), UnitRoles::LandArea)},
                    {"cumConstantFlow", user(r->cumConstantFlow(), UnitRoles::Flow)},
                    {"totalFlow", user(r->flowActual(), UnitRoles::Flow)},
                    {"capacity", user(r->flowFull(), UnitRoles::Flow)},
                    {"fullVelocity", user(r->velocityFull(), UnitRoles::Velocity)},
                    {"actualVelocity", user(r->velocityActual(), UnitRoles::Velocity)},
                    {"ratio", r->flowRatio() * 100.0},
                    {"totalTime", r->timeTotal()},
                });
            }
            // Unlike the variants' entries, this one carries no modifier, equation or hours.
            manifest.append(QJsonObject{
                {"file", path}, {"variant", "devices"}, {"event", f.record->m_Name}, {"conduits", expected}});
        }

        // A scenario without conduits: both sheets, the blocks above the table, no rows.
        {
            // The export must still report success here. The manifest entry has no conduits, as
            // there are no results to compare.
            ResultsFixture f;
            ResultsManager::updateResults();
            const QString path = folder.filePath(QStringLiteral("empty.xlsx"));
            QVERIFY(Export_Excel_StormSewerDesignSheet::exec(path));
            manifest.append(QJsonObject{{"file", path}, {"variant", "empty"}});
        }

        // Sheets whose names needed mending, referred to from another sheet.
        Export_Workbook names;
        // The pointer is used again after four more sheets are added, so adding sheets must not
        // move the existing ones.
        Export_Worksheet *summary = names.addSheet(QStringLiteral("Summary"));
        QStringList references;
        // Each name breaks a sheet name rule: a slash; brackets, a colon and 37 characters;
        // enclosing apostrophes. The third is the second with underscores for the forbidden
        // characters and other letter case, so the mended names can collide, as spreadsheets
        // ignore case in sheet names.
        const QString wanted[] = {
            QStringLiteral("100-yr/24h STM"), QStringLiteral("O'Brien's [main] storm: 40 characters"),
            QStringLiteral("o'brien's _main_ storm_ 40 CHARACTERS"), QStringLiteral("'History'")};
        int value = 1;
        for (const QString &name : wanted) {
            Export_Worksheet *sheet = names.addSheet(name);
            sheet->writeNumeric(2, 3, value++);
            // Takes the name the sheet ended up with, not the one asked for; a reference by the
            // wanted name would point to no sheet.
            references.append(Export_Excel::CELL(2, true, 3, true, sheet->sheetName()));
        }
        summary->writeFormula(1, 1, Export_Excel::SUM_LIST(references));
        const QString namesPath = folder.filePath(QStringLiteral("names.xlsx"));
        QVERIFY(names.saveAs(namesPath));
        // The four sheets hold 1, 2, 3 and 4, so the program's own result is 10. A reference to
        // the wrong sheet would change the sum.
        QCOMPARE(summary->cell(1, 1)->result.number, 10.0);
        manifest.append(QJsonObject{{"file", namesPath}, {"variant", "names"}});

        const QString manifestPath = folder.filePath(QStringLiteral("manifest.json"));
        QFile file(manifestPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(manifest).toJson());
        // Flushes the manifest to disk before another process opens it.
        file.close();

        QProcess checker;
        // Puts error output in the same stream, so that a Python traceback shows up in the failure
        // message.
        checker.setProcessChannelMode(QProcess::MergedChannels);
        checker.start(QStringLiteral(MORNVALE_TEST_PYTHON),
                      {QStringLiteral(MORNVALE_TEST_SOURCE_DIR "/ExcelExport/check_design_workbooks.py"),
                       manifestPath, folder.path()});
        // Allows nine minutes for the whole set. It also returns false if the checker could not be
        // started.
        QVERIFY(checker.waitForFinished(540000));
        const QByteArray output = checker.readAll();
        // The exit code means something only after a normal exit, so a crash is tested for first.
        QVERIFY2(checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0, output.constData());
    }

    // A write that fails part way leaves the earlier workbook byte for byte, tells the user and
    // reports no success.
    void failedWriteKeepsEarlierWorkbook()
    {
        // Exports once for a good file, changes the network, then exports to the same path through
        // a device that fails.
        DesignSheetFixture f;
        ResultsManager::updateResults();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("design.xlsx"));
        QVERIFY(Export_Excel_StormSewerDesignSheet::exec(path));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        const QByteArray bytes = earlier.readAll();
        // Closed so that the second export can replace the file on systems that lock open files,
        // and so that it can be opened afresh afterwards.
        earlier.close();
        // An xlsx file is a zip archive, which starts with these letters. This shows there is a
        // real workbook to preserve, not an empty file.
        QVERIFY(bytes.startsWith("PK"));

        // Changes the results, so that a second workbook would differ from the first. Without it,
        // an overwritten file could pass the byte comparison.
        f.catchment(f.net, "K9", 3.0, 0.9, 5.0, f.p1->nodeUS());
        ResultsManager::updateResults();
        // The wrapper refuses any write that would take its total past 100 bytes: after 60 bytes,
        // 40 more go through, but 50 fail and return -1.
        AtomicFileWriter::setDeviceFilter([](QIODevice *file) -> std::unique_ptr<QIODevice> {
            return std::make_unique<FailingDevice>(file);
        });
        // The outcome is kept and checked later, because a failing QVERIFY here would return with
        // the filter still in place and break later exports.
        const bool written = Export_Excel_StormSewerDesignSheet::exec(path);
        AtomicFileWriter::setDeviceFilter({});
        QVERIFY(!written);
        // The fixture's messages cover both exports, so a count of one also shows that the first
        // export raised none.
        QCOMPARE(f.popUps.messages.size(), 1);
        QCOMPARE(f.popUps.messages.first().title, QStringLiteral("Export"));
        // The device failed without a word of its own, as a full disk may.
        QCOMPARE(f.popUps.messages.first().text,
                 QStringLiteral("The Excel file could not be exported: writing stopped part way; the disk "
                                "may be full."));
        QCOMPARE(f.popUps.messages.first().level, 3);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // Reopening starts at the beginning, so this compares the full contents with those saved
        // before the failure.
        QCOMPARE(earlier.readAll(), bytes);
        // Nothing is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("design.xlsx")});
    }
};

// The class is defined in a source file, so its moc output is included below, after the definition
// it depends on.
MORNVALE_TEST(tst_DesignSheetWorkbook);

#include "tst_DesignSheetWorkbook.moc"
