// Background images: which scenarios show them and what the change tracker hears, removal from
// the project, AutoCAD image export objects, and the deletion of their tile files, which must
// never reach a file that is not exactly one of the object's own tiles.
#include "Application/AppDataSandbox.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "ProgramManager.h"
#include "Support/TestRegistry.h"

#include <QtTest>

#include <memory>

namespace {

// Names of the destroyed LoggedImage objects, in order of destruction. It lives outside the
// objects because it is read after they are gone; init() clears it for each test.
QStringList s_Deleted;

// An image that leaves a trace when it is destroyed, so that a test can tell deletion from mere
// removal from a list. The virtual destructor makes this work through a plain Data_Component_Image
// pointer.
struct LoggedImage : Data_Component_Image
{
    explicit LoggedImage(const QString &path)
    {
        // The path has to come first, because filename() is derived from it: "/maps/one.png" gives
        // the name "one.png" that s_Deleted shows later.
        setFilepath(path);
        setName(filename());
    }
    ~LoggedImage() override
    {
        s_Deleted.append(name());
    }
};

// Creates or empties the file and writes three bytes; true only if all three were accepted. The
// folder must exist already. The QFile closes on return, so no handle is open when the code under
// test deletes the file.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("png") == 3;
}

// Names of the files directly in the folder, sorted. The System and Hidden filters also bring in
// broken links and hidden files, so that no leftover goes unseen. Folders are left out and need a
// check of their own.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

const QString k_ID = QStringLiteral("123456789012");

} // namespace

// Each test gets a new project with two scenarios, of which A is current unless the test changes
// it. The difference matters throughout: both scenarios can show an image, but only changes in the
// current one reach the change tracker.
class tst_Data_ImageManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    // Plain pointers, renewed by init() for each test and never deleted by this class.
    Data_Project *m_Project = nullptr;
    Data_Scenario *m_A = nullptr;
    Data_Scenario *m_B = nullptr;

    Data_ImageManager *manager() const
    {
        return m_Project->imageManager();
    }

private Q_SLOTS:
    void init()
    {
        // The sandbox is made before the project and, in cleanup(), released after it, so that the
        // project never exists outside it.
        m_Sandbox = std::make_unique<AppDataSandbox>();
        ProgramManager::reset();
        m_Project = ProgramManager::createEmptyProject();
        m_A = new Data_Scenario;
        m_B = new Data_Scenario;
        m_Project->scenarioManager()->m_ListScenarios = {m_A, m_B};
        m_Project->scenarioManager()->m_CurrentScenario = m_A;
        // Reset last, so that nothing the setup may have reported is counted by a test.
        ComponentUpdateTracker::reset();
        s_Deleted.clear();
    }

    void cleanup()
    {
        ProgramManager::reset();
        ComponentUpdateTracker::reset();
        m_Sandbox.reset();
    }

    void addToProjectShowsInTheCurrentScenarioOnly()
    {
        // With B current, the second in the list, a method that simply took the first scenario
        // would fail here.
        m_Project->scenarioManager()->m_CurrentScenario = m_B;
        auto *layer = new Data_Layer;
        m_Project->layerManager()->addLayer(new Data_Layer);
        // The layer added last becomes the current one, and the new image must be put on that one,
        // not on the first.
        m_Project->layerManager()->addLayer(layer);
        Data_Component_Image *image = manager()->addImageToProject(QStringLiteral("C:/Maps/site.png"),
                                                                   ImageAddedMethodCodes::PlottedFromAutoCad);
        QCOMPARE(manager()->listImages(), QList<Data_Component_Image *>({image}));
        QCOMPARE(image->filepath(), QStringLiteral("C:/Maps/site.png"));
        QCOMPARE(image->name(), QStringLiteral("site.png"));
        QCOMPARE(image->imageAddedMethod(), ImageAddedMethod(ImageAddedMethodCodes::PlottedFromAutoCad));
        QCOMPARE(image->layer(), layer);
        QVERIFY(!m_A->containsComponent(image));
        QCOMPARE(m_B->listImages(), QList<Data_Component_Image *>({image}));
        QCOMPARE(ComponentUpdateTracker::getAddedComponents(), QList<ComponentID>({image->id()}));
    }

    void addAndRemoveInScenarios()
    {
        Data_Component_Image *image =
            manager()->addImageToProject(QStringLiteral("aerial.jpg"), ImageAddedMethodCodes::AddedManually);
        QCOMPARE(image->name(), QStringLiteral("aerial.jpg"));
        // Adding the image to the project has already shown it in A and reported it. Clearing the
        // tracker leaves only what the calls below report.
        ComponentUpdateTracker::reset();

        // Twice into the current scenario: one entry, one report.
        Data_ImageManager::addImageToScenario(m_A, image);
        QCOMPARE(m_A->listComponents().size(), 1);
        QVERIFY(ComponentUpdateTracker::getAddedComponents().isEmpty());

        // Into a scenario that is not current: shown there, nothing reported.
        Data_ImageManager::addImageToScenario(m_B, image);
        Data_ImageManager::addImageToScenario(m_B, image);
        QCOMPARE(m_B->listComponents(), QList<Data_Component *>({image}));
        QVERIFY(ComponentUpdateTracker::getAddedComponents().isEmpty());

        Data_ImageManager::removeImageFromScenario(m_B, image);
        QVERIFY(!m_B->containsComponent(image));
        QVERIFY(ComponentUpdateTracker::getRemovedComponents().isEmpty());
        Data_ImageManager::removeImageFromScenario(m_B, image); // not there: nothing
        Data_ImageManager::removeImageFromScenario(m_A, image);
        QVERIFY(!m_A->containsComponent(image));
        // Two scenarios lost the image but one removal is reported, the one from A. The repeated
        // removal from B added nothing either.
        QCOMPARE(ComponentUpdateTracker::getRemovedComponents(), QList<ComponentID>({image->id()}));
        // Taken out of every scenario, the image is still the project's.
        QCOMPARE(manager()->listImages(), QList<Data_Component_Image *>({image}));
    }

    void removeFromProject()
    {
        auto *image = new LoggedImage(QStringLiteral("/maps/one.png"));
        auto *kept = new LoggedImage(QStringLiteral("/maps/two.png"));
        // The list is filled directly because addImageToProject() makes its own image object,
        // which would not log its deletion. Both images are on the heap, as the manager deletes
        // what it removes.
        manager()->m_ListImages = {image, kept};
        for (Data_Scenario *scenario : {m_A, m_B}) {
            Data_ImageManager::addImageToScenario(scenario, image);
            Data_ImageManager::addImageToScenario(scenario, kept);
        }
        ComponentUpdateTracker::reset();
        // Taken before the removal, since the image no longer exists afterwards and cannot be
        // asked for its id.
        const ComponentID id = image->id();

        manager()->removeImageFromProject(image);
        QCOMPARE(s_Deleted, QStringList({"one.png"}));
        QCOMPARE(manager()->listImages(), QList<Data_Component_Image *>({kept}));
        QCOMPARE(m_A->listComponents(), QList<Data_Component *>({kept}));
        QCOMPARE(m_B->listComponents(), QList<Data_Component *>({kept}));
        // The image was shown in both scenarios, yet the tracker hears of it once, through the
        // current one.
        QCOMPARE(ComponentUpdateTracker::getRemovedComponents(), QList<ComponentID>({id}));

        // An image that is not the project's is neither taken from scenarios nor deleted.
        LoggedImage stranger(QStringLiteral("/elsewhere/three.png"));
        Data_ImageManager::addImageToScenario(m_B, &stranger);
        // This is also an expectation: QtTest fails the test if the announced message does not
        // appear.
        QTest::ignoreMessage(QtDebugMsg, "ERROR: the image is not in the project");
        manager()->removeImageFromProject(&stranger);
        QCOMPARE(s_Deleted, QStringList({"one.png"}));
        QVERIFY(m_B->containsComponent(&stranger));
        // The stranger lives on the stack and is destroyed at the end of this test, so B must give
        // up its pointer before that.
        Data_ImageManager::removeImageFromScenario(m_B, &stranger);
    }

    // Removal works in two stages. The first takes the object's images out of the project and its
    // scenarios and moves the object to a waiting list; the second deletes the tile files and
    // empties that list.
    void removeExportObject()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Tiles are looked for in the "Mornvale Images" folder beside the project file, so this
        // path decides where files are deleted. The project file itself need not exist.
        ProgramManager::setFileNameAndPathFromFilePath(folder.path() + QStringLiteral("/site.mv"));
        const QString images = folder.path() + QStringLiteral("/Mornvale Images");
        QVERIFY(QDir().mkpath(images));
        const QString tile1 =
            images + QStringLiteral("/MornvaleImage_") + k_ID + QStringLiteral("_Tile1.png");
        const QString tile2 =
            images + QStringLiteral("/MornvaleImage_") + k_ID + QStringLiteral("_Tile2.png");
        QVERIFY(touch(tile1) && touch(tile2));

        auto *exportObject = new Data_AutoCadImageExportObject;
        exportObject->m_ImageID = k_ID;
        exportObject->m_ListImageFilepaths = {tile1, tile2};
        auto *other = new Data_AutoCadImageExportObject;
        // The other object stands first and has no file paths, so it must match no image and must
        // survive the removal.
        manager()->m_ListAutoCadImageExportObjects = {other, exportObject};

        Data_Component_Image *manual = manager()->addImageToProject(images + QStringLiteral("/photo.png"),
                                                                    ImageAddedMethodCodes::AddedManually);
        Data_Component_Image *second =
            manager()->addImageToProject(tile2, ImageAddedMethodCodes::PlottedFromAutoCad);
        Data_Component_Image *first =
            manager()->addImageToProject(tile1, ImageAddedMethodCodes::PlottedFromAutoCad);
        // The comparison of paths is exact.
        Data_Component_Image *otherCase =
            manager()->addImageToProject(tile1.toUpper(), ImageAddedMethodCodes::AddedManually);
        // The first tile is also shown in B, so the removal has to reach scenarios that are not
        // current.
        Data_ImageManager::addImageToScenario(m_B, first);

        // The result follows the project's image list, where tile 2 was added before tile 1, and
        // not the order of the object's file paths.
        QCOMPARE(manager()->listImagesOfAutoCadImageExportObject(exportObject),
                 QList<Data_Component_Image *>({second, first}));
        QVERIFY(manager()->listImagesOfAutoCadImageExportObject(other).isEmpty());

        manager()->removeAutoCadImageExportObject(exportObject);
        // The photo lies in the same folder as the tiles but is not among the object's paths, so
        // it stays.
        QCOMPARE(manager()->listImages(), QList<Data_Component_Image *>({manual, otherCase}));
        QCOMPARE(m_A->listImages(), QList<Data_Component_Image *>({manual, otherCase}));
        QVERIFY(m_B->listComponents().isEmpty());
        QCOMPARE(manager()->listAutoCadImageExportObjects(), QList<Data_AutoCadImageExportObject *>({other}));
        // The object is kept instead of deleted because its identifier is still needed to find the
        // files later.
        QCOMPARE(manager()->m_ListAutoCadImageExportObjectsToDelete,
                 QList<Data_AutoCadImageExportObject *>({exportObject}));
        // Removing it again queues nothing twice.
        manager()->removeAutoCadImageExportObject(exportObject);
        QCOMPARE(manager()->m_ListAutoCadImageExportObjectsToDelete.size(), 1);
        // The files wait for the next save.
        QVERIFY(QFile::exists(tile1) && QFile::exists(tile2));

        manager()->deleteFilesOfRemovedAutoCadImageExportObjects();
        QVERIFY(manager()->m_ListAutoCadImageExportObjectsToDelete.isEmpty());
        QVERIFY(!QFile::exists(tile1) && !QFile::exists(tile2));
    }

    // Only "MornvaleImage_<ID>_Tile<n>.png" with n from 1 and no leading zero, as a regular file
    // directly in the project's "Mornvale Images" folder, goes; every decoy must survive.
    void tileDeletionTouchesOnlyTheObjectsTiles()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString project = root.path() + QStringLiteral("/project");
        const QString images = project + QStringLiteral("/Mornvale Images");
        const QString outside = root.path() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(images + QStringLiteral("/sub")) && QDir().mkpath(outside));
        ProgramManager::setFileNameAndPathFromFilePath(project + QStringLiteral("/site.mv"));
        const QString tile = QStringLiteral("MornvaleImage_") + k_ID + QStringLiteral("_Tile");

        // One, two and three digits with gaps between them: a search that counted up from 1 and
        // stopped at the first missing number would leave 7, 12 and 100 behind.
        const QStringList ownTiles{tile + "1.png", tile + "7.png", tile + "12.png", tile + "100.png"};
        // Most of these differ from a valid tile name in a single respect. The rows that differ
        // only in case need a file system that keeps case apart; elsewhere they would name the
        // same file as a real tile.
        const QStringList decoys{
            tile + "0.png",                                // tile numbers start at 1
            tile + "01.png",                               // leading zero
            tile + ".png",                                 // no number
            tile + "1.PNG",                                // other extension case
            tile + "1.png.bak",                            // longer name
            tile + "1x.png",                               // not a number
            tile + "-1.png",                               // sign
            tile + "1 .png",                               // blank
            "x" + tile + "1.png",                          // prefix in the middle
            "MornvaleImage_" + k_ID + "0_Tile1.png",       // a longer ID
            "MornvaleImage_" + k_ID.mid(1) + "_Tile1.png", // an ID that is a part of this one
            "MornvaleImage_999999999999_Tile1.png",        // another object's tile
            "mornvaleimage_" + k_ID + "_tile1.png",        // other case
            "MornvaleImage_" + k_ID + "_Tile1_Tile2.png",  // more after the number
            "site " + k_ID + ".png",                       // merely carries the ID
            "plotlog.txt",
        };
        for (const QString &name : ownTiles + decoys)
            QVERIFY2(touch(images + "/" + name), qPrintable(name));
        // Same names one level down, beside the project, and outside it.
        QVERIFY(touch(images + "/sub/" + tile + "1.png"));
        QVERIFY(touch(project + "/" + tile + "1.png"));
        QVERIFY(touch(outside + "/" + tile + "2.png"));
        // A folder named like a tile.
        QVERIFY(QDir().mkpath(images + "/" + tile + "3.png"));
        // A link named like a tile, to a file outside: neither the link nor its target goes.
        const QString victim = outside + QStringLiteral("/victim.png");
        QVERIFY(touch(victim));
        QVERIFY(QFile::link(victim, images + "/" + tile + "4.png"));

        // The object gets an identifier but no file paths, so the tiles must be found by matching
        // names in the folder.
        Data_AutoCadImageExportObject exportObject;
        exportObject.m_ImageID = k_ID;
        exportObject.deleteImageFiles();

        // What should remain are the decoys and the link, tile 4. Tile 3 is a folder, which
        // filesIn() does not list, so it is checked separately. Sorting matches the order of
        // filesIn().
        QStringList expected = decoys;
        expected.append(tile + "4.png");
        expected.sort();
        QCOMPARE(filesIn(images), expected);
        QVERIFY(QFileInfo(images + "/" + tile + "3.png").isDir());
        QVERIFY(QFile::exists(images + "/sub/" + tile + "1.png"));
        QVERIFY(QFile::exists(project + "/" + tile + "1.png"));
        QVERIFY(QFile::exists(outside + "/" + tile + "2.png"));
        QVERIFY(QFile::exists(victim));
    }

    // When the images folder itself is a link, nothing is deleted through it.
    void tileDeletionDoesNotFollowALinkedFolder()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString project = root.path() + QStringLiteral("/project");
        const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(project) && QDir().mkpath(elsewhere));
        const QString name = QStringLiteral("MornvaleImage_") + k_ID + QStringLiteral("_Tile1.png");
        QVERIFY(touch(elsewhere + "/" + name));
        // Seen through this link, the folder exists and holds a perfectly named regular file. Only
        // a check of the folder itself can stop the deletion.
        QVERIFY(QFile::link(elsewhere, project + QStringLiteral("/Mornvale Images")));
        ProgramManager::setFileNameAndPathFromFilePath(project + QStringLiteral("/site.mv"));

        Data_AutoCadImageExportObject exportObject;
        exportObject.m_ImageID = k_ID;
        exportObject.deleteImageFiles();
        QVERIFY(QFile::exists(elsewhere + "/" + name));
    }

    // An object without an identifier, or a project without a folder, deletes nothing.
    void tileDeletionNeedsAnIdAndAFolder()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString images = root.path() + QStringLiteral("/Mornvale Images");
        QVERIFY(QDir().mkpath(images));
        // The second name is what the pattern yields for an empty identifier, so an object without
        // one would match it if it were not turned away first. The names are already in sorted
        // order, as a digit comes before an underscore.
        const QStringList names{QStringLiteral("MornvaleImage_") + k_ID + QStringLiteral("_Tile1.png"),
                                QStringLiteral("MornvaleImage__Tile1.png")};
        for (const QString &name : names)
            QVERIFY(touch(images + "/" + name));

        ProgramManager::setFileNameAndPathFromFilePath(root.path() + QStringLiteral("/site.mv"));
        Data_AutoCadImageExportObject withoutId;
        withoutId.deleteImageFiles();
        QCOMPARE(filesIn(images), names);

        // A new project not yet saved: no folder of its own.
        ProgramManager::setFileNameAndPathFromFilePath(QString());
        // Here the identifier is valid and only the folder is missing, the reverse of the case
        // above.
        Data_AutoCadImageExportObject exportObject;
        exportObject.m_ImageID = k_ID;
        exportObject.deleteImageFiles();
        QCOMPARE(filesIn(images), names);
    }

    // The filename is whatever follows the last forward slash: "C:/Maps/site.png" gives "site.png"
    // and "C:/Maps/" gives nothing. Without such a slash the whole path comes back, so backslashes
    // do not separate.
    void filenameOfAnImage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("filename");
        QTest::newRow("folders") << "C:/Maps/site.png"
                                 << "site.png";
        QTest::newRow("bare name") << "site.png"
                                   << "site.png";
        QTest::newRow("backslashes only") << "C:\\Maps\\site.png"
                                          << "C:\\Maps\\site.png";
        QTest::newRow("ends in a slash") << "C:/Maps/"
                                         << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("doubled slash") << "C://site.png"
                                       << "site.png";
    }

    void filenameOfAnImage()
    {
        QFETCH(QString, path);
        QFETCH(QString, filename);
        Data_Component_Image image;
        image.setFilepath(path);
        QCOMPARE(image.filepath(), path);
        QCOMPARE(image.filename(), filename);
    }

    void imagePlacement()
    {
        Data_Component_Image image;
        QCOMPARE(image.componentType(), ComponentType::Image);
        QCOMPARE(image.position(), QPointF(0.0, 0.0));
        QCOMPARE(image.filepath(), QString());
        // The four values are read back only after all are set, which shows that no setter
        // overwrites another's value.
        image.setPosition(QPointF(100.0, 200.0));
        image.setRotation(12.5);
        image.setScale(0.25);
        image.setOpacity(0.4);
        QCOMPARE(image.position(), QPointF(100.0, 200.0));
        QCOMPARE(image.rotation(), 12.5);
        QCOMPARE(image.scale(), 0.25);
        QCOMPARE(image.opacity(), 0.4);
    }
};

MORNVALE_TEST(tst_Data_ImageManager);
#include "tst_Data_ImageManager.moc"
