// The project-level sections: options, storms, layers, land uses, rating curves and AutoCAD image
// export objects, their bytes, their round trips, the forms of older files and the refusal of
// values the program could not use.
#include "Application/AppDataSandbox.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "NewProject.h"
#include "Plan/PlanManager.h"
#include "ProgramManager.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FileBytes.h"
#include "SaveLoad/FileOperation.h"
#include "SaveLoad/MovedValues.h"
#include "SaveLoad/ProjectLevelDump.h"
#include "SaveLoad/ReadWrite_ImageManager.h"
#include "SaveLoad/ReadWrite_LandUseManager.h"
#include "SaveLoad/ReadWrite_LayerManager.h"
#include "SaveLoad/ReadWrite_PointerDeclarations.h"
#include "SaveLoad/ReadWrite_ProjectOptions.h"
#include "SaveLoad/ReadWrite_RatingCurveManager.h"
#include "SaveLoad/ReadWrite_StormManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "SectionReader.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace SaveLoadManager;

namespace {

// A number that is not finite is refused as it is read, before any section checks it.
const QString s_NotFinite = QStringLiteral("ERROR: damaged file: a number is not finite");

// Changes every project-level value away from its default, as the dialogs would.
void editEverything(Data_Project *project)
{
    using O = Data_ProjectOptions;
    // The options are static members, so these lines change state shared by the whole program, not
    // `project`. Anything that reads a file afterwards must reset them first, or it could take
    // these values for the file's.
    O::s_ProjectUnits_Flow = FlowUnitCodes::GallonsPerMinute;
    O::s_ProjectUnits_Slope_Conduit = SlopeUnitCodes::RunOverRise;
    O::s_ProjectUnits_LandSurfaceArea = LandSurfaceAreaUnitCodes::SquareFeet;
    // 0 and 10 are the ends of the accepted range: the refusal tests below turn down -1 and 11.
    // Distinct numbers for the other precisions make swapped fields show.
    O::s_PrecisionElevationCalculations = 0;
    O::s_PrecisionElevationPresentation = 10;
    O::s_PrecisionElevationProperties = 5;
    O::s_PrecisionSlopeCalculations = 6;
    O::s_PrecisionSlopePresentation = 7;
    O::s_PrecisionSlopeProperties = 8;
    O::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 2;
    O::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = 0;
    O::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = 2;
    O::s_Plan_ShowLabels = false;
    // One third has no exact binary form, so a save that narrowed or rounded the double would
    // bring back a different value.
    O::s_Plan_LabelTextScale = 1.0 / 3.0;
    O::s_Plan_IconWidth = 12.5;
    O::s_RequiredSWMStorage_CalculationMethod = 1;
    O::s_RequiredSWMStorage_TimeOfConcentration = 17;
    O::s_RequiredSWMStorage_StormDurationIncrement = 3;
    O::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration = true;
    O::s_CompanyName = QStringLiteral("Ström & Söhne");
    O::s_ProjectName = QString();
    O::s_ProjectFileID = QStringLiteral("F-17");
    O::s_AppendixNameForSWMTables = QStringLiteral("C");
    O::s_SlopeRoundingTolerance_LowerBound = 0.00123;
    O::s_SlopeRoundingTolerance_UpperBound = 0.0;
    O::s_HowToCalculateConduitLengthAndSlope = 1;

    Data_StormManager *storms = project->stormManager();
    // Index 5 needs at least six IDF records in the new project, because the reader refuses an
    // index that is not below the record count.
    storms->m_MinorSystemIDFRecordIndex_UncontrolledFlows = 0;
    storms->m_MinorSystemIDFRecordIndex_ControlledFlows = 5;
    storms->m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled = false;
    // These sit at the edge of what the reader takes: 73 hours is refused, 7 minutes does not
    // divide 72 * 60 = 4320 evenly yet is allowed, and a peak ratio of 1 is refused.
    storms->m_ChicagoDistribution_DurationHours = 72;
    storms->m_ChicagoDistribution_TimestepMinutes = 7;
    storms->m_ChicagoDistribution_PeakRatio = 0.999;
    Data_Storm_IDFRecord *first = storms->m_ListRecords_IDF.first();
    first->setIdfEquationTimeUnit(Data_Storm_IDFRecord::TimeUnit_Hours);
    first->setIdfEquation(Data_Storm_IDFRecord::Equation_AOverTPowC);
    first->setRModifier(QStringLiteral("R*1.1"));

    auto *layer = new Data_Layer();
    layer->m_NameFull = QStringLiteral("Second");
    layer->m_NameShort = QString();
    layer->m_Rules.m_Option_AutomateDesign = false;
    layer->m_Rules.m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign = true;
    layer->m_Rules.m_Conduit_FlowRatioMax = 0.85;
    project->layerManager()->addLayer(layer);
    // The first layer stays current.
    project->layerManager()->setCurrentLayer(project->layerManager()->m_ListLayers.first());

    project->landUseManager()->m_Records.append({QStringLiteral("Gravel"), 0.555});
    auto *curve = new Data_RatingCurve();
    curve->m_Name = QStringLiteral("Weir");
    // Three records here and none in the next curve, so the round trip covers both a filled record
    // list and a count of zero followed directly by the relative-to code.
    curve->setRatingCurve({{100.0, 0.0}, {100.25, 0.0125}, {101.5, 1.75}});
    curve->setRelativeTo(RatingCurveRelativeToCodes::AbsoluteElevation);
    project->ratingCurveManager()->m_ListRatingCurves.append(curve);
    auto *empty = new Data_RatingCurve();
    empty->m_Name = QStringLiteral("Empty");
    empty->setRelativeTo(RatingCurveRelativeToCodes::AbsoluteElevation);
    project->ratingCurveManager()->m_ListRatingCurves.append(empty);

    auto *object = new Data_AutoCadImageExportObject();
    object->m_ImageID = QStringLiteral("A1");
    object->m_AutoCadDrawingFilepath = QStringLiteral("/drawings/site.dwg");
    object->m_ListImageFilepaths = {QStringLiteral("/img/t1.png"), QStringLiteral("/img/t2.png")};
    object->m_DrawingUnits = 4;
    object->m_Resolution = 2.5;
    object->m_TopLeftCoordinateX = -120.75;
    object->m_TopLeftCoordinateY = 5e6;
    object->m_MinWidth = 300.0;
    object->m_MinHeight = 200.0;
    object->m_Opacity = 0.4;
    project->imageManager()->m_ListAutoCadImageExportObjects.append(object);
}

// The declarations, the options and the project-level manager sections, in file order.
bool projectLevelSections(Data_Project *project)
{
    // The same exec functions serve saving and loading; the mode of the live FileOperation decides
    // the direction. The && chain stops at the first section that fails, so a later section never
    // starts from a wrong position. ProjectOptions takes no argument because its values are
    // static.
    return ReadWrite::PointerDeclarations::exec(project) && ReadWrite::ProjectOptions::exec() &&
           ReadWrite::ImageManager::exec(project->imageManager()) &&
           ReadWrite::StormManager::exec(project->stormManager()) &&
           ReadWrite::LayerManager::exec(project->layerManager()) &&
           ReadWrite::LandUseManager::exec(project->landUseManager()) &&
           ReadWrite::RatingCurveManager::exec(project->ratingCurveManager());
}

// Returns the bytes of the sections alone, or an empty array if a section or the stream failed,
// which is why callers check for emptiness before they read anything back.
QByteArray writeProject(Data_Project *project)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The pointer record list is global, so it is emptied to keep declarations of an earlier save
    // or load out of this one.
    s_PointerRecordList.clear();
    {
        // The inner scope destroys the operation before the buffer's bytes are returned, and
        // before a later read sets up an operation of its own.
        const FileOperation operation(&buffer, Mode::Write, project);
        if (!projectLevelSections(project) || !Buffer::streamOk())
            return QByteArray();
    }
    return buffer.data();
}

// Reads into a fresh project with the options reset first, as opening a file does.
std::unique_ptr<Data_Project> readProject(const QByteArray &bytes)
{
    Data_ProjectOptions::setDefaultOptions();
    auto project = std::make_unique<Data_Project>();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    s_PointerRecordList.clear();
    // Declared after the buffer and the project, so it is destroyed before both and its pointers
    // to them stay valid for its whole life. Returning the unique_ptr moves only the pointer; the
    // project itself stays where it is.
    const FileOperation operation(&buffer, Mode::Read, project.get());
    // The bytes start directly with the first section and carry no version, so the minor has to be
    // set by hand before the sections choose their fields by it.
    s_FileVersion_Minor = Version::Minor;
    // Leftover bytes count as a failure just like a refused section, so a reader that takes fewer
    // fields than the writer wrote cannot pass.
    if (!projectLevelSections(project.get()) || Buffer::bytesLeft() != 0)
        return nullptr;
    return project;
}

// The options' values of a file of the current version, each distinct from the defaults.
struct OptionBytes
{
    // The member types follow the widths used in the file: codes are 16 bits, counts and
    // precisions 32 bits, measures doubles. Tests copy this struct and change one member to build
    // a damaged file.
    quint16 system = 1, flow = 3, slope = 1;
    qint32 precisions[6] = {0, 1, 2, 3, 4, 10};
    quint16 drawModes[3] = {2, 0, 2};
    bool showLabels = false;
    double labelScale = 0.75, iconWidth = 6.0;
    quint16 method = 1;
    qint32 toc = 12, increment = 5;
    bool highest = true;
    double lower = 0.001, upper = 0.002;
    quint16 howTo = 1, area = 3;

    // Builds the section as a file of the given minor would hold it. Minor 0 ends after the icon
    // width: 3 * 2 + 6 * 4 + 3 * 2 + 1 + 2 * 8 = 53 bytes. Minor 1 adds 2 + 4 + 4 + 1 = 11 more.
    QByteArray bytes(int minor) const
    {
        FileBytes b;
        b.u16(system).u16(flow).u16(slope);
        for (qint32 p : precisions)
            b.i32(p);
        b.u16(drawModes[0])
            .u16(drawModes[1])
            .u16(drawModes[2])
            .byte(showLabels)
            .f64(labelScale)
            .f64(iconWidth);
        // From here on, each group exists only from its minor upwards. The groups stand in file
        // order, so a new field belongs at the end under its own minor; moving one would shift
        // everything behind it.
        if (minor >= 1)
            b.u16(method).i32(toc).i32(increment).byte(highest);
        if (minor >= 2)
            b.text("Co").text("Proj").text("ID9").text("B");
        if (minor >= 6)
            b.f64(lower).f64(upper);
        if (minor >= 8)
            b.u16(howTo);
        if (minor >= 10)
            b.u16(area);
        return b;
    }
};

// A storm section that the current reader accepts as it stands. Its two records make 0 and 1 the
// valid indexes, and 3 hours with a 5 minute step stays within the duration limits.
struct StormBytes
{
    quint64 uncontrolled = 1, controlled = 0;
    qint32 hours = 3, step = 5;
    double peak = 0.4;
    quint16 equation = 0, unit = 2;
    double a = 1000.0;

    QByteArray bytes(int minor = 13) const
    {
        FileBytes b;
        // The closing u64 is the record count and must agree with the number of names in the loop,
        // or the reader would run out of bytes or leave some over.
        b.u64(uncontrolled).u64(controlled).byte(1).i32(hours).i32(step).f64(peak).u64(2);
        for (const char *name : {"2-year", "5-year"}) {
            b.text(name).f64(a).f64(6.0).f64(0.8);
            if (minor >= 1)
                b.text("");
            // The equation form and time unit move between versions: absent at minor 0, one pair
            // after all records at minors 1 to 6, and one pair inside each record from minor 7.
            // The two conditions never hold together, so the pair is never written in both places.
            if (minor >= 7)
                b.u16(equation).u16(unit);
        }
        if (minor >= 1 && minor <= 6)
            b.u16(equation).u16(unit);
        return b;
    }
};

} // namespace

// Needed so that the structs can be test data columns. The macro specializes a Qt template, so it
// must stand outside the unnamed namespace and ahead of the first addColumn or QFETCH that uses
// the type.
Q_DECLARE_METATYPE(OptionBytes)
Q_DECLARE_METATYPE(StormBytes)

class tst_ProjectSections : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;

    // Hands nothing back; a test reaches the new project through ProgramManager::activeProject().
    void newProject(bool imperial)
    {
        createNewProjectIn(*m_Sandbox, imperial);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so every row starts
    // with a new sandbox and freshly reset managers. The sandbox comes first so that the resets
    // already happen inside it.
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        SaveLoadManager::reset();
        PlanManager::deactivate();
    }

    void cleanup()
    {
        // The flag is global and changes what a save contains, so it is put back here as well,
        // whatever way the test ended.
        s_IsSavingTemplate = false;
        ProgramManager::reset();
        SaveLoadManager::reset();
        PlanManager::deactivate();
        // Released last, so the managers are reset while the sandbox still exists.
        m_Sandbox.reset();
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("imperial");
        QTest::addColumn<bool>("edited");
        QTest::newRow("new metric") << false << false;
        QTest::newRow("new imperial") << true << false;
        QTest::newRow("edited metric") << false << true;
        QTest::newRow("edited imperial") << true << true;
    }

    // Saved, reopened and saved again: every field comes back, and the second save reads the same.
    void roundTrip()
    {
        QFETCH(bool, imperial);
        QFETCH(bool, edited);
        // Stands before the project is made, so a pop-up during creation, saving or loading is
        // recorded and fails the check at the end.
        PopUpRecorder recorder;
        newProject(imperial);
        Data_Project *project = ProgramManager::activeProject();
        QVERIFY(project);
        if (edited)
            editEverything(project);
        // Taken before the save, so a change made by saving itself would show up too. It also has
        // to precede readProject, which resets the static options that the first project shares.
        const QStringList before = projectLevelDump(project);

        const QByteArray first = writeProject(project);
        QVERIFY(!first.isEmpty());
        std::unique_ptr<Data_Project> reopened = readProject(first);
        QVERIFY(reopened);
        QCOMPARE(projectLevelDump(reopened.get()), before);

        // The options written now are those the first read left in the static members, so a value
        // lost on the way in would also be missing from this second save.
        const QByteArray second = writeProject(reopened.get());
        // Between the two saves only the length is compared; whether the content agrees is settled
        // by reading the second save and comparing its dump.
        QCOMPARE(second.size(), first.size());
        std::unique_ptr<Data_Project> again = readProject(second);
        QVERIFY(again);
        QCOMPARE(projectLevelDump(again.get()), before);
        QVERIFY(recorder.messages.isEmpty());
    }

    void templateLeavesOutIdentityAndExportObjects()
    {
        PopUpRecorder recorder;
        newProject(false);
        Data_Project *project = ProgramManager::activeProject();
        editEverything(project);
        // The flag covers the write only. Reading goes through the same path as for an ordinary
        // project, so what is missing afterwards was left out by the save.
        s_IsSavingTemplate = true;
        const QByteArray bytes = writeProject(project);
        s_IsSavingTemplate = false;
        QVERIFY(!bytes.isEmpty());
        std::unique_ptr<Data_Project> reopened = readProject(bytes);
        QVERIFY(reopened);
        // The company name survives from the edited project, while the empty project name and the
        // file ID \"F-17\" both come back as \"N/A\".
        QCOMPARE(Data_ProjectOptions::s_CompanyName, QStringLiteral("Ström & Söhne"));
        QCOMPARE(Data_ProjectOptions::s_ProjectName, QStringLiteral("N/A"));
        QCOMPARE(Data_ProjectOptions::s_ProjectFileID, QStringLiteral("N/A"));
        QVERIFY(reopened->imageManager()->m_ListAutoCadImageExportObjects.isEmpty());
        // Both curves stay in a template, including the one without records.
        QCOMPARE(reopened->ratingCurveManager()->m_ListRatingCurves.size(), 2);
    }

    // The bytes of the option and rating-curve sections, worked out value by value.
    void goldenBytes()
    {
        // The values set below and the members of OptionBytes must agree, because OptionBytes
        // supplies the expected bytes. Changing a value in the struct means changing the matching
        // literal here.
        const OptionBytes values;
        using O = Data_ProjectOptions;
        O::s_ProjectUnits_System = values.system;
        O::s_ProjectUnits_Flow = values.flow;
        O::s_ProjectUnits_Slope_Conduit = values.slope;
        // Six different numbers, so two precisions written in the wrong order would alter the
        // bytes.
        O::s_PrecisionElevationCalculations = 0;
        O::s_PrecisionElevationPresentation = 1;
        O::s_PrecisionElevationProperties = 2;
        O::s_PrecisionSlopeCalculations = 3;
        O::s_PrecisionSlopePresentation = 4;
        O::s_PrecisionSlopeProperties = 10;
        O::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 2;
        O::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = 0;
        O::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = 2;
        O::s_Plan_ShowLabels = false;
        O::s_Plan_LabelTextScale = 0.75;
        O::s_Plan_IconWidth = 6.0;
        O::s_RequiredSWMStorage_CalculationMethod = 1;
        O::s_RequiredSWMStorage_TimeOfConcentration = 12;
        O::s_RequiredSWMStorage_StormDurationIncrement = 5;
        O::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration = true;
        O::s_CompanyName = "Co";
        O::s_ProjectName = "Proj";
        O::s_ProjectFileID = "ID9";
        O::s_AppendixNameForSWMTables = "B";
        O::s_SlopeRoundingTolerance_LowerBound = 0.001;
        O::s_SlopeRoundingTolerance_UpperBound = 0.002;
        O::s_HowToCalculateConduitLengthAndSlope = 1;
        O::s_ProjectUnits_LandSurfaceArea = 3;

        Data_RatingCurve curve;
        curve.m_Name = QStringLiteral("RC");
        curve.setRatingCurve({{1.5, 0.25}});
        curve.setRelativeTo(RatingCurveRelativeToCodes::AbsoluteElevation);

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            // Neither of the two sections needs a project: the options are static and the curve is
            // passed directly, so the operation gets a null one.
            const FileOperation operation(&buffer, Mode::Write, nullptr);
            QVERIFY(ReadWrite::ProjectOptions::exec());
            QVERIFY(ReadWrite::RatingCurve::exec(&curve));
        }
        // A text is stored as its length in bytes followed by UTF-16 units, so \"RC\" gives 4,
        // then 'R' and 'C'. After it come a 64-bit record count of 1, the pair 1.5 and 0.25, and
        // code 1 for absolute elevation.
        const QByteArray expected =
            FileBytes().append(values.bytes(13)).u32(4).u16('R').u16('C').u64(1).f64(1.5).f64(0.25).u16(1);
        // Compared as hex so that a failure prints readable digits instead of raw binary.
        QCOMPARE(buffer.data().toHex(), expected.toHex());
    }

    // The minors lie on either side of the points where OptionBytes gains a group: 1, 2, 6, 8 and
    // 10. Each row lists the values expected after the read, whether they come from the file or
    // from an upgrade.
    void olderOptions_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("appendix");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<int>("howTo");
        QTest::addColumn<int>("area");
        // Upgrades fill what the file lacks; the file's own values win from their minor on.
        QTest::newRow("0") << 0 << 2 << "N/A"
                           << "A" << 0.0005 << 0.0004 << 0 << 1;
        QTest::newRow("1") << 1 << 1 << "N/A"
                           << "A" << 0.0005 << 0.0004 << 0 << 1;
        // The texts arrive with minor 2, but the tolerances only with minor 6, so this row mixes
        // the file's \"Co\" and \"B\" with upgraded bounds.
        QTest::newRow("5") << 5 << 1 << "Co"
                           << "B" << 0.0005 << 0.0004 << 0 << 1;
        QTest::newRow("7") << 7 << 1 << "Co"
                           << "B" << 0.001 << 0.002 << 0 << 1;
        // Minor 9 has the length and slope choice, added at 8, but not yet the land area unit,
        // added at 10, which therefore stays 1 instead of the file's 3.
        QTest::newRow("9") << 9 << 1 << "Co"
                           << "B" << 0.001 << 0.002 << 1 << 1;
        QTest::newRow("10") << 10 << 1 << "Co"
                            << "B" << 0.001 << 0.002 << 1 << 3;
        // Expects the same as minor 10, since OptionBytes gains nothing after that.
        QTest::newRow("13") << 13 << 1 << "Co"
                            << "B" << 0.001 << 0.002 << 1 << 3;
    }

    void olderOptions()
    {
        QFETCH(int, minor);
        QFETCH(int, method);
        QFETCH(QString, company);
        QFETCH(QString, appendix);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(int, howTo);
        QFETCH(int, area);
        Data_ProjectOptions::setDefaultOptions();
        // A value that neither the file nor the upgrade names keeps what it had.
        Data_ProjectOptions::s_RequiredSWMStorage_TimeOfConcentration = 44;
        // Sets up the bytes and the minor that exec reads from. It has to be a named object: a
        // temporary would be gone before exec runs.
        const SectionReader reader(OptionBytes().bytes(minor), minor);
        QVERIFY(ReadWrite::ProjectOptions::exec());
        // Nothing left over shows that the reader took exactly the fields of this minor; an unread
        // field could otherwise go unnoticed, as the values before it would still be right.
        QCOMPARE(reader.bytesLeft(), 0);
        using O = Data_ProjectOptions;
        QCOMPARE(O::s_ProjectUnits_System, 1);
        QCOMPARE(O::s_PrecisionSlopeProperties, 10);
        QCOMPARE(int(O::s_RequiredSWMStorage_CalculationMethod), method);
        // The time of concentration enters the file at minor 1, so minor 0 keeps the 44 set above
        // and later minors bring 12.
        QCOMPARE(O::s_RequiredSWMStorage_TimeOfConcentration, minor >= 1 ? 12 : 44);
        QCOMPARE(O::s_CompanyName, company);
        QCOMPARE(O::s_ProjectName, minor >= 2 ? QStringLiteral("Proj") : QStringLiteral("N/A"));
        QCOMPARE(O::s_AppendixNameForSWMTables, appendix);
        QCOMPARE(O::s_SlopeRoundingTolerance_LowerBound, lower);
        QCOMPARE(O::s_SlopeRoundingTolerance_UpperBound, upper);
        QCOMPARE(int(O::s_HowToCalculateConduitLengthAndSlope), howTo);
        QCOMPARE(int(O::s_ProjectUnits_LandSurfaceArea), area);
    }

    // The columns count the one-byte flags and eight-byte doubles of each minor. Minor 4 has 3 + 2
    // + 2 + 2 = 9 doubles, minor 5 loses five of them, minor 8 keeps just the two flow limits, and
    // minor 9 gains two flags.
    void olderLayerRules_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("bools");
        QTest::addColumn<int>("doubles");
        QTest::newRow("4") << 4 << 2 << 9;
        QTest::newRow("5") << 5 << 2 << 4;
        QTest::newRow("8") << 8 << 2 << 2;
        QTest::newRow("9") << 9 << 4 << 2;
    }

    // The rules take exactly the values of their minor; the moved limits land where the upgrades
    // find them, and older designs keep their behaviour.
    void olderLayerRules()
    {
        QFETCH(int, minor);
        QFETCH(int, bools);
        QFETCH(int, doubles);
        FileBytes b;
        // Automate design off, then highlight issues on; opposite values reveal a swap.
        b.byte(0).byte(1);
        if (minor <= 4)
            b.f64(90.0).f64(0.1).f64(0.005);
        b.f64(0.8).f64(3.0);
        if (minor <= 4)
            b.f64(1.2).f64(-1.0);
        if (minor <= 5)
            b.f64(0.03).f64(0.6);
        // The minimum cover flag is 0 and the laterals flag is 1, so at minor 9 the first must
        // come back false, whereas the reader sets it to true for older files.
        if (minor >= 9)
            b.byte(0).byte(1);
        // Checks the test's own bytes against the table before any reading: minor 4 gives 2 + 9 *
        // 8 = 74 bytes and minor 9 gives 4 + 2 * 8 = 20.
        QCOMPARE(b.bytes().size(), bools + doubles * 8);
        const SectionReader reader(b, minor);
        Data_LayerRules rules;
        QVERIFY(ReadWrite::LayerRules::exec(&rules));
        QCOMPARE(reader.bytesLeft(), 0);
        QCOMPARE(rules.m_Option_AutomateDesign, false);
        QCOMPARE(rules.m_Option_HighlightIssues, true);
        QCOMPARE(rules.m_Conduit_FlowRatioMax, 0.8);
        QCOMPARE(rules.m_Conduit_VelocityMax, 3.0);
        QCOMPARE(rules.m_Option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops, minor <= 8);
        // True in each row for two reasons: the file says so at minor 9, and below that the reader
        // must supply it, because the bytes do not contain it.
        QCOMPARE(rules.m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign, true);
        QVERIFY(rules.m_Option_HoldMinSlopeOnLockedPaths);
        // Limits that no longer belong to the layer rules are left in global variables, named
        // after the catalog records that take them over. They are checked only for minors whose
        // bytes carry them, since otherwise this read does not set them from the file.
        if (minor <= 4) {
            QCOMPARE(MovedValue_v5_ConduitLengthMaxFromLayerRulesToPipeCatalogRecord, 90.0);
            QCOMPARE(MovedValue_v5_ConduitSlopeMaxFromLayerRulesToPipeCatalogRecord, 0.1);
            QCOMPARE(MovedValue_v5_ConduitSlopeMinFromLayerRulesToPipeCatalogRecord, 0.005);
            QCOMPARE(MovedValue_v5_ConduitCoverMinFromLayerRulesToPipeCatalogRecord, 1.2);
        }
        if (minor <= 5) {
            QCOMPARE(MovedValue_v6_MinNodeDropFromLayerRulesToNodeCatalogRecord, 0.03);
            QCOMPARE(MovedValue_v6_MaxNodeDropFromLayerRulesToNodeCatalogRecord, 0.6);
        }
    }

    void olderStorms_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("equation");
        QTest::addColumn<int>("unit");
        // StormBytes holds form 0 and unit 2, so getting 1 and 1 here shows that nothing was taken
        // from a file that lacks the pair.
        QTest::newRow("0: form and unit of the constructor") << 0 << 1 << 1;
        QTest::newRow("6: one pair for the manager") << 6 << 0 << 2;
        QTest::newRow("7: a pair per record") << 7 << 0 << 2;
    }

    void olderStorms()
    {
        QFETCH(int, minor);
        QFETCH(int, equation);
        QFETCH(int, unit);
        const SectionReader reader(StormBytes().bytes(minor), minor);
        Data_StormManager storms;
        QVERIFY(ReadWrite::StormManager::exec(&storms));
        QCOMPARE(reader.bytesLeft(), 0);
        QCOMPARE(storms.m_ListRecords_IDF.size(), 2);
        QCOMPARE(storms.m_MinorSystemIDFRecordIndex_UncontrolledFlows, 1);
        QCOMPARE(storms.m_ChicagoDistribution_PeakRatio, 0.4);
        // At minor 6 the file has a single pair, so this loop also proves that the reader passes
        // it on to both records.
        for (const Data_Storm_IDFRecord *record : storms.m_ListRecords_IDF) {
            QCOMPARE(int(record->m_IdfEquation), equation);
            QCOMPARE(int(record->m_IdfEquationTimeUnit), unit);
            QCOMPARE(record->m_A, 1000.0);
        }
        QCOMPARE(storms.m_ListRecords_IDF.at(1)->m_Name, QStringLiteral("5-year"));
    }

    void refusedOptions_data()
    {
        QTest::addColumn<OptionBytes>("values");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        const OptionBytes good;
        const QString outOfRange = QStringLiteral("ERROR: A project option of the file is out of range.");
        QTest::newRow("sound") << good << true << QString();
        // Each row copies the sound values and changes them through `change`, so a refusal can be
        // traced to that one edit. A refused row without a message expects the general
        // out-of-range text; an accepted row keeps an empty one.
        const auto row = [&](const char *name, auto change, bool accepted = false,
                             QString message = QString()) {
            OptionBytes values = good;
            change(values);
            QTest::newRow(name) << values << accepted
                                << (accepted || !message.isEmpty() ? message : outOfRange);
        };
        row("unit system 2", [](OptionBytes &v) { v.system = 2; });
        row("flow unit 4", [](OptionBytes &v) { v.flow = 4; });
        row("slope unit 3", [](OptionBytes &v) { v.slope = 3; });
        row("land area unit 4", [](OptionBytes &v) { v.area = 4; });
        row("precision -1", [](OptionBytes &v) { v.precisions[2] = -1; });
        row("precision 11", [](OptionBytes &v) { v.precisions[4] = 11; });
        row("draw mode 3", [](OptionBytes &v) { v.drawModes[1] = 3; });
        row("label scale 0", [](OptionBytes &v) { v.labelScale = 0.0; });
        // This value never reaches the range check of the section, so the expected message is the
        // one for numbers that are not finite.
        row(
            "label scale NaN", [](OptionBytes &v) { v.labelScale = std::nan(""); }, false, s_NotFinite);
        row(
            "icon width infinite",
            [](OptionBytes &v) { v.iconWidth = std::numeric_limits<double>::infinity(); }, false,
            s_NotFinite);
        row("icon width negative", [](OptionBytes &v) { v.iconWidth = -5.0; });
        row("storage method 3", [](OptionBytes &v) { v.method = 3; });
        row("duration increment 0", [](OptionBytes &v) { v.increment = 0; });
        row(
            "duration increment 1", [](OptionBytes &v) { v.increment = 1; }, true);
        row("length and slope 2", [](OptionBytes &v) { v.howTo = 2; });
    }

    // A refused read leaves the defaults, not the damaged values.
    void refusedOptions()
    {
        QFETCH(OptionBytes, values);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        Data_ProjectOptions::setDefaultOptions();
        const SectionReader reader(values.bytes(13), 13);
        // Must be registered before exec runs. Qt Test also fails the row if the announced message
        // never appears, so this checks the wording of the refusal as well as silencing it.
        if (!accepted)
            QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
        QCOMPARE(ReadWrite::ProjectOptions::exec(), accepted);
        // Most refused rows carry a perfectly good icon width of 6.0. Finding the default 5.0
        // afterwards shows that a refusal discards the sound fields too, not just the bad one.
        QCOMPARE(Data_ProjectOptions::s_Plan_IconWidth, accepted ? values.iconWidth : 5.0);
    }

    void refusedStorms_data()
    {
        QTest::addColumn<StormBytes>("values");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        const StormBytes good;
        QTest::newRow("sound") << good << true << QString();
        const QString outOfRange = QStringLiteral("ERROR: The storm settings of the file are out of range.");
        const auto row = [&](const char *name, auto change, bool accepted = false,
                             QString message = QString()) {
            StormBytes values = good;
            change(values);
            QTest::newRow(name) << values << accepted
                                << (accepted || !message.isEmpty() ? message : outOfRange);
        };
        row("duration 0 h", [](StormBytes &v) { v.hours = 0; });
        row("duration 73 h", [](StormBytes &v) { v.hours = 73; });
        // 72 * 60 = 4320, so the step may be as long as the duration itself.
        row(
            "duration 72 h, step 4320 min", [](StormBytes &v) { v.hours = 72, v.step = 4320; }, true);
        row("step 0", [](StormBytes &v) { v.step = 0; });
        // The sound duration is 3 hours, or 180 minutes, so 181 is the first step that is too
        // long.
        row("step longer than the duration", [](StormBytes &v) { v.step = 181; });
        row(
            "step that does not divide the duration", [](StormBytes &v) { v.step = 7; }, true);
        row("peak 0", [](StormBytes &v) { v.peak = 0.0; });
        row("peak 1", [](StormBytes &v) { v.peak = 1.0; });
        row(
            "peak NaN", [](StormBytes &v) { v.peak = std::nan(""); }, false, s_NotFinite);
        // There are two records, so 2 is the first index past the end.
        row("index past the records", [](StormBytes &v) { v.controlled = 2; });
        // All bits set would turn into -1 as a signed number and slip under a plain \"less than
        // the count\" test, so the reader has to refuse it explicitly or compare it unsigned.
        row("index beyond a signed 64-bit", [](StormBytes &v) { v.uncontrolled = ~quint64(0); });
        row("equation form 2", [](StormBytes &v) { v.equation = 2; });
        row("time unit 0", [](StormBytes &v) { v.unit = 0; });
        row("time unit 3", [](StormBytes &v) { v.unit = 3; });
        row(
            "A infinite", [](StormBytes &v) { v.a = std::numeric_limits<double>::infinity(); }, false,
            s_NotFinite);
    }

    void refusedStorms()
    {
        QFETCH(StormBytes, values);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        const SectionReader reader(values.bytes(), 13);
        Data_StormManager storms;
        if (!accepted)
            QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
        QCOMPARE(ReadWrite::StormManager::exec(&storms), accepted);
    }

    // An empty record list leaves the indexes unused, whatever they hold.
    void stormIndexesWithoutRecords()
    {
        // Both indexes are 1 while the count at the end is 0. With records present such an index
        // would be past the end, but here the section is still accepted.
        const QByteArray bytes = FileBytes().u64(1).u64(1).byte(1).i32(3).i32(5).f64(0.333).u64(0);
        const SectionReader reader(bytes, 13);
        Data_StormManager storms;
        QVERIFY(ReadWrite::StormManager::exec(&storms));
        QVERIFY(storms.m_ListRecords_IDF.isEmpty());
    }

    void ratingCurveCodes_data()
    {
        QTest::addColumn<quint16>("code");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("head above invert") << quint16(0) << true;
        QTest::newRow("absolute elevation") << quint16(1) << true;
        QTest::newRow("unknown") << quint16(2) << false;
    }

    // A curve without records still carries its code.
    void ratingCurveCodes()
    {
        QFETCH(quint16, code);
        QFETCH(bool, accepted);
        // The name, a record count of zero and then the code, which must be read even though no
        // records come before it.
        const QByteArray bytes = FileBytes().text("None").u64(0).u16(code);
        const SectionReader reader(bytes, 13);
        Data_RatingCurve curve;
        if (!accepted)
            QTest::ignoreMessage(QtDebugMsg, "ERROR: Unknown rating curve relative-to code.");
        QCOMPARE(ReadWrite::RatingCurve::exec(&curve), accepted);
        if (accepted) {
            QCOMPARE(curve.m_RelativeTo, code);
            QVERIFY(curve.m_ListRatingCurveRecords.isEmpty());
        }
    }

    void exportObjectWithManyPaths()
    {
        Data_AutoCadImageExportObject object;
        object.m_DrawingUnits = 2;
        object.m_Resolution = 1.25;
        // 70000 is more than 65535, so a path count stored or looped over in 16 bits would lose
        // entries.
        for (int i = 0; i < 70000; ++i)
            object.m_ListImageFilepaths.append(QStringLiteral("t%1.png").arg(i));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            const FileOperation operation(&buffer, Mode::Write, nullptr);
            QVERIFY(ReadWrite::AutoCadImageExportObject::exec(&object));
        }
        const SectionReader reader(buffer.data(), 13);
        Data_AutoCadImageExportObject read;
        QVERIFY(ReadWrite::AutoCadImageExportObject::exec(&read));
        QCOMPARE(reader.bytesLeft(), 0);
        QCOMPARE(read.m_ListImageFilepaths, object.m_ListImageFilepaths);
        QCOMPARE(read.m_DrawingUnits, quint16(2));
        QCOMPARE(read.m_Resolution, 1.25);
        // Opacity was never set on the written object, so this is its initial value carried
        // through the file.
        QCOMPARE(read.m_Opacity, 1.0);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below, after
// the class is complete.
MORNVALE_TEST(tst_ProjectSections);
#include "tst_ProjectSections.moc"
