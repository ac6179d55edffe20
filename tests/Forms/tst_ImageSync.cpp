// The image position sync: two known corner points in a chosen unit give the picture's position,
// scale and rotation, worked out here by hand for a picture of 1000 by 500 pixels, whose diagonal
// is sqrt(1250000) = 1118.034 pixels long at atan(500 / 1000) = 26.565 degrees below the x axis.
// Entries that are no numbers and pictures that cannot be read get a message, not a placement.
#include "Forms/FormConventions.h"
#include "Forms/ImageEditorFixture.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Form_ImageSync.h"
#include "Support/TestRegistry.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// What the dialog handed back.
struct SyncResult
{
    double x = -1.0;
    double y = -1.0;
    double scale = -1.0;
    double rotation = -1.0;
    bool success = false;
};

// Runs the dialog on the picture; the script fills it.
SyncResult runSync(ImageEditorFixture &fixture, const QString &picture,
                   const DialogScript::FormScript &script)
{
    SyncResult result;
    fixture.dialogs.forms = {script};
    DialogSeam::runModal(
        new Form_ImageSync(picture, &result.x, &result.y, &result.scale, &result.rotation, &result.success));
    return result;
}

void typeCorners(QDialog *form, const QStringList &corners)
{
    typeInto(form, "lineEdit_BotLeftX", corners.at(0));
    typeInto(form, "lineEdit_BotLeftY", corners.at(1));
    typeInto(form, "lineEdit_TopRightX", corners.at(2));
    typeInto(form, "lineEdit_TopRightY", corners.at(3));
}

bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-9 * qMax(1.0, std::abs(expected));
}

} // namespace

class tst_ImageSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<QStringList>("corners");
        QTest::addColumn<int>("unitRow");
        QTest::addColumn<QList<double>>("placement"); // x, y, scale, rotation
        // The plan diagonal (100, 50) m is a tenth of the pixel diagonal, in the same direction.
        QTest::newRow("metres") << QStringList({"100", "200", "200", "250"}) << 0
                                << QList<double>({100.0, 200.0, 0.1, 0.0});
        // (-50, 100) is 111.8 m long at 116.565 degrees: the pixel diagonal turned a quarter.
        QTest::newRow("quarter turn")
            << QStringList({"0", "0", "-50", "100"}) << 0 << QList<double>({0.0, 0.0, 0.1, 90.0});
        QTest::newRow("feet") << QStringList({"0", "0", "100", "50"}) << 3
                              << QList<double>({0.0, 0.0, 0.03048, 0.0});
        QTest::newRow("millimetres") << QStringList({"1000", "2000", "101000", "52000"}) << 1
                                     << QList<double>({1.0, 2.0, 0.1, 0.0});
        // 10 yd = 9.144 m; the diagonal (100, 50) yd is 91.44 m across.
        QTest::newRow("yards") << QStringList({"10", "20", "110", "70"}) << 2
                               << QList<double>({9.144, 18.288, 0.09144, 0.0});
        QTest::newRow("inches") << QStringList({"12", "24", "1212", "624"}) << 4
                                << QList<double>({0.3048, 0.6096, 0.03048, 0.0});
        // Pointing back: 333.435 - 153.435 degrees.
        QTest::newRow("a half turn back")
            << QStringList({"100", "50", "0", "0"}) << 0 << QList<double>({100.0, 50.0, 0.1, 180.0});
        // Equal corners: no length, and the rotation is the pixel diagonal's own angle,
        // 360 - 26.56505117707799 degrees.
        QTest::newRow("equal corners")
            << QStringList({"5", "5", "5", "5"}) << 0 << QList<double>({5.0, 5.0, 0.0, 333.43494882292202});
        QTest::newRow("exponents") << QStringList({"1e2", "2E2", "2e2", "2.5e2"}) << 0
                                   << QList<double>({100.0, 200.0, 0.1, 0.0});
    }

    void placement()
    {
        QFETCH(QStringList, corners);
        QFETCH(int, unitRow);
        QFETCH(QList<double>, placement);
        ImageEditorFixture fixture;
        const SyncResult result = runSync(fixture, fixture.picture, [&](QDialog *form) {
            typeCorners(form, corners);
            chooseItem(formWidget<QComboBox>(form, "comboBox_SourceUnits"), unitRow);
            clickButton(form, "pushButton_Ok");
            QVERIFY(!form->isVisible());
        });
        QVERIFY(fixture.popUps.messages.isEmpty());
        QVERIFY(result.success);
        QVERIFY2(near(result.x, placement[0]), qPrintable(QString::number(result.x, 'g', 17)));
        QVERIFY2(near(result.y, placement[1]), qPrintable(QString::number(result.y, 'g', 17)));
        QVERIFY2(near(result.scale, placement[2]), qPrintable(QString::number(result.scale, 'g', 17)));
        QVERIFY2(near(result.rotation, placement[3]), qPrintable(QString::number(result.rotation, 'g', 17)));
    }

    // One yard and one inch are 0.3048 * 3 and 0.3048 / 12 as the products compute: each one unit
    // in the last place above 0.9144 and 0.0254.
    void unitFactorsAsTheyCompute()
    {
        ImageEditorFixture fixture;
        const QList<QPair<int, double>> units = {{2, std::nextafter(0.9144, 1.0)},
                                                 {4, std::nextafter(0.0254, 1.0)}};
        for (const auto &unit : units) {
            const SyncResult result = runSync(fixture, fixture.picture, [&](QDialog *form) {
                typeCorners(form, {"1", "0", "3", "1"});
                chooseItem(formWidget<QComboBox>(form, "comboBox_SourceUnits"), unit.first);
                clickButton(form, "pushButton_Ok");
            });
            QCOMPARE(result.x, unit.second);
        }
    }

    // The form as it opens on a metric project: empty corners, metres; Cancel hands nothing back.
    void opensEmptyInMetresAndCancels()
    {
        ImageEditorFixture fixture;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
        const SyncResult result = runSync(fixture, fixture.picture, [](QDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Sync Image Position"));
            QCOMPARE(form->size(), QSize(419, 218));
            QCOMPARE(form->minimumSize(), form->maximumSize());
            QVERIFY(form->isModal());
            QCOMPARE(formLayoutTree(form->layout()),
                     QStringLiteral("verticalLayout[gridLayout[label_3, label_4, label, lineEdit_BotLeftX, "
                                    "lineEdit_BotLeftY, label_2, lineEdit_TopRightX, lineEdit_TopRightY], "
                                    "horizontalLayout_2[label_5, comboBox_SourceUnits, <->40x20], |20x40|, "
                                    "horizontalLayout[<->40x20, pushButton_Ok, pushButton_Cancel]]"));
            QCOMPARE(formSlotsWithoutObject(form), QStringList());
            auto *units = formWidget<QComboBox>(form, "comboBox_SourceUnits");
            QStringList texts;
            for (int row = 0; row < units->count(); ++row)
                texts.append(units->itemText(row));
            QCOMPARE(texts, QStringList({"m", "mm", "yd", "ft", "in"}));
            QCOMPARE(units->currentText(), QStringLiteral("m"));
            QVERIFY(formWidget<QLineEdit>(form, "lineEdit_BotLeftX")->text().isEmpty());
            typeCorners(form, {"100", "200", "200", "250"});
            clickButton(form, "pushButton_Cancel");
        });
        QVERIFY(!result.success);
        QCOMPARE(result.scale, -1.0);
    }

    void imperialProjectOpensInFeet()
    {
        ImageEditorFixture fixture("US");
        runSync(fixture, fixture.picture, [](QDialog *form) {
            QCOMPARE(formWidget<QComboBox>(form, "comboBox_SourceUnits")->currentText(),
                     QStringLiteral("ft"));
        });
    }

    // A corner that is no number, and a picture that cannot be read or is missing: a message, the
    // dialog stays open, nothing is handed back (no infinite scale from an empty diagonal).
    void refusals_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("corners");
        QTest::addColumn<QString>("message");
        const QString notANumber = QStringLiteral("One or more positions provided is not a valid number.");
        const QStringList sound = {"100", "200", "200", "250"};
        QTest::newRow("letters") << "scan.png" << QStringList({"100", "two", "200", "250"}) << notANumber;
        QTest::newRow("empty") << "scan.png" << QStringList({"100", "200", "", "250"}) << notANumber;
        QTest::newRow("comma") << "scan.png" << QStringList({"100,5", "200", "200", "250"}) << notANumber;
        QTest::newRow("infinite") << "scan.png" << QStringList({"100", "200", "inf", "250"}) << notANumber;
        QTest::newRow("no number before an unreadable picture")
            << "notes.png" << QStringList({"x", "200", "200", "250"}) << notANumber;
        const QString unreadable = QStringLiteral("The image file cannot be read, or it has no pixels:\n\n");
        QTest::newRow("not a picture") << "notes.png" << sound << unreadable + "notes.png";
        QTest::newRow("missing picture") << "gone.png" << sound << unreadable + "gone.png";
        QTest::newRow("a folder") << "folder.png" << sound << unreadable + "folder.png";
    }

    void refusals()
    {
        QFETCH(QString, picture);
        QFETCH(QStringList, corners);
        QFETCH(QString, message);
        ImageEditorFixture fixture;
        QFile notes(fixture.folder.filePath(QStringLiteral("notes.png")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("\x89PNG but not really a picture");
        notes.close();
        QVERIFY(QDir(fixture.folder.path()).mkdir(QStringLiteral("folder.png")));
        const QString path = fixture.folder.filePath(picture);
        const SyncResult result = runSync(fixture, path, [&](QDialog *form) {
            typeCorners(form, corners);
            clickButton(form, "pushButton_Ok");
            QVERIFY(form->isVisible());
            QCOMPARE(fixture.popUps.messages.size(), 1);
            QCOMPARE(fixture.popUps.messages.first().title, QStringLiteral("Invalid entry"));
            QCOMPARE(fixture.popUps.messages.first().level, 2);
            QCOMPARE(fixture.popUps.messages.first().text,
                     QString(message).replace(picture, fixture.folder.filePath(picture)));
            clickButton(form, "pushButton_Cancel");
        });
        QVERIFY(!result.success);
        QCOMPARE(result.scale, -1.0);
    }
};

MORNVALE_TEST(tst_ImageSync);
#include "tst_ImageSync.moc"
