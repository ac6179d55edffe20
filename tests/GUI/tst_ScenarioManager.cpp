// The scenario manager changes the project's scenario list at once, through the scenario manager:
// select, rename (exact names, refused when taken), add, delete (never the current one) and
// reorder, with the current scenario highlighted after every change.
#include "Data/Component/Data_Component_Image.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "GUI/Forms/Form_ScenarioManager.h"
#include "GuiFixture.h"
#include "Support/TestRegistry.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Test data columns are stored as QVariant, which needs the type declared. The optional lets
// rename() tell a cancelled question, which has no value, from an empty answer.
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_ScenarioManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiFixture> f;

    // Looks up the active project on each call, so it follows the project that init() creates
    // through the menu.
    Data_ScenarioManager *scenarios() const
    {
        return ProgramManager::activeProject()->scenarioManager();
    }

    QStringList names() const
    {
        // Keeps the project's order, so one comparison checks the names, their number and their
        // sequence.
        QStringList list;
        for (const Data_Scenario *scenario : scenarios()->listScenarios())
            list.append(scenario->name());
        return list;
    }

    // Opens Project > Scenarios and hands the dialog to the script.
    void run(const std::function<void(QDialog *)> &script)
    {
        // The script must be queued before the click, because the dialog is handled within it. The
        // queue must be empty afterwards, or a dialog that never opened would let the test pass
        // with none of its checks made. A failed check inside a script leaves only the script, and
        // the code after run() still goes on.
        f->dialogs.forms.append(script);
        QVERIFY(f->clickMenuEntry("Project", "Scenarios"));
        QCOMPARE(f->dialogs.forms.size(), 0);
    }

    static QListWidget *list(QDialog *form)
    {
        return form->findChild<QListWidget *>(QStringLiteral("listWidget_ScenarioNames"));
    }

    static void click(QDialog *form, const char *button)
    {
        // The button is checked before use, so a renamed button fails here instead of being
        // clicked through a null pointer.
        auto *pushButton = form->findChild<QPushButton *>(QString::fromLatin1(button));
        QVERIFY(pushButton);
        QTest::mouseClick(pushButton, Qt::LeftButton);
    }

    static void clickRow(QDialog *form, int row)
    {
        // The click goes to the viewport because visualItemRect gives its rectangle in viewport
        // coordinates. The check afterwards confirms that the intended row was hit, since the
        // buttons act on the current row.
        QListWidget *names = list(form);
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(names->item(row)).center());
        QCOMPARE(names->currentRow(), row);
    }

    static QStringList shown(QDialog *form)
    {
        // The texts in display order, to be compared with names() for whether the list has kept up
        // with the project.
        QStringList texts;
        for (int row = 0; row < list(form)->count(); ++row)
            texts.append(list(form)->item(row)->text());
        return texts;
    }

    static QString currentField(QDialog *form)
    {
        return form->findChild<QLineEdit *>(QStringLiteral("lineEdit_CurrentScenario"))->text();
    }

    // "Scenario #1" (current) and two added ones, "Scenario #2" and "Scenario #3"; the first made
    // current again.
    void threeScenarios()
    {
        // Tops up whatever the new project already holds. Adding a scenario makes it current, so
        // the first one has to be set current again afterwards.
        while (scenarios()->listScenarios().size() < 3)
            scenarios()->addScenario(new Data_Scenario);
        scenarios()->setCurrentScenario(scenarios()->listScenarios().first());
        QCOMPARE(names(), QStringList({"Scenario #1", "Scenario #2", "Scenario #3"}));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<GuiFixture>();
        QVERIFY(f->clickMenuEntry("File", "New"));
    }

    void cleanup()
    {
        f.reset();
    }

    void formAsOpened()
    {
        threeScenarios();
        run([&](QDialog *form) {
            QCOMPARE(form->objectName(), QStringLiteral("Form_ScenarioManager"));
            QCOMPARE(form->windowTitle(), QStringLiteral("Scenario Manager"));
            QVERIFY(form->isModal());
            // Equal minimum and maximum sizes mean that the dialog can't be resized.
            QCOMPARE(form->minimumSize(), QSize(411, 427));
            QCOMPARE(form->maximumSize(), QSize(411, 427));
            auto *field = form->findChild<QLineEdit *>(QStringLiteral("lineEdit_CurrentScenario"));
            QVERIFY(field->isReadOnly());
            QCOMPARE(field->palette().color(QPalette::Inactive, QPalette::Text), QColor(Qt::darkGray));
            QCOMPARE(field->text(), QStringLiteral("Scenario #1"));
            QCOMPARE(shown(form), names());
            // Row 0 is highlighted because "Scenario #1" is the current one.
            QCOMPARE(list(form)->currentRow(), 0);
            click(form, "pushButton_Close");
            QVERIFY(!form->isVisible());
        });
    }

    // Add makes the new scenario current at once under the smallest free number; the dialog stays.
    void add()
    {
        threeScenarios();
        // Leaves "Scenario #1" and "Scenario #3", so 2 is the smallest free number. Removing it is
        // possible because the first scenario is the current one.
        scenarios()->removeScenario(scenarios()->listScenarios()[1]);
        run([&](QDialog *form) {
            click(form, "pushButton_Add");
            QVERIFY(form->isVisible());
            // The new scenario takes the free number but goes to the end of the list, not into the
            // gap.
            QCOMPARE(names(), QStringList({"Scenario #1", "Scenario #3", "Scenario #2"}));
            QCOMPARE(scenarios()->currentScenario()->name(), QStringLiteral("Scenario #2"));
            QVERIFY(scenarios()->currentScenario()->listComponents().isEmpty());
            QCOMPARE(currentField(form), QStringLiteral("Scenario #2"));
            QCOMPARE(shown(form), names());
            QCOMPARE(list(form)->currentRow(), 2);
            click(form, "pushButton_Add");
            // Now 1, 2 and 3 are taken, so the next one is 4.
            QCOMPARE(names().last(), QStringLiteral("Scenario #4"));
        });
    }

    void rename_data()
    {
        // Each row gives the answer typed, the name the second scenario has afterwards, and the
        // message expected, where an empty text stands for none.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const QString taken = QStringLiteral("The name \"%1\" is already in use.");
        QTest::newRow("new") << std::optional<QString>("Pond A") << "Pond A" << QString();
        QTest::newRow("kept blanks") << std::optional<QString>(" Pond A ") << " Pond A " << QString();
        QTest::newRow("one blank") << std::optional<QString>(" ") << " " << QString();
        // Differs from the third scenario's name only in case and is accepted, so names are
        // compared case-sensitively.
        QTest::newRow("other case") << std::optional<QString>("scenario #3") << "scenario #3" << QString();
        QTest::newRow("another's") << std::optional<QString>("Scenario #3") << "Scenario #2"
                                   << taken.arg("Scenario #3");
        // Its own name counts as taken too, so confirming the old name unchanged brings the
        // message.
        QTest::newRow("its own") << std::optional<QString>("Scenario #2") << "Scenario #2"
                                 << taken.arg("Scenario #2");
        // An empty answer behaves like a cancelled one: the name stays and no message appears.
        QTest::newRow("empty") << std::optional<QString>("") << "Scenario #2" << QString();
        QTest::newRow("cancelled") << std::optional<QString>() << "Scenario #2" << QString();
    }

    void rename()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        threeScenarios();
        // Queued before the dialog runs, so that the answer is ready when Rename asks for it.
        f->dialogs.textAnswers = {answer};
        run([&](QDialog *form) {
            clickRow(form, 1);
            click(form, "pushButton_Rename");
            QCOMPARE(f->dialogs.textLabels, QStringList({"New name:"}));
            QCOMPARE(scenarios()->listScenarios()[1]->name(), name);
            // The list must show the name actually stored, after a refusal as well as after a
            // change.
            QCOMPARE(shown(form), names());
            if (refusal.isEmpty()) {
                QVERIFY(f->popUps.messages.isEmpty());
            } else {
                QCOMPARE(f->popUps.messages.size(), 1);
                QCOMPARE(f->popUps.messages[0].title, QStringLiteral("Invalid name"));
                QCOMPARE(f->popUps.messages[0].text, refusal);
                QCOMPARE(f->popUps.messages[0].level, 2);
            }
            QVERIFY(form->isVisible());
        });
    }

    void deleteScenario()
    {
        threeScenarios();
        // An image shown by the scenario deleted stays in the project: images belong to the image
        // manager.
        Data_ImageManager *images = ProgramManager::activeProject()->imageManager();
        auto *image = new Data_Component_Image;
        image->setName(QStringLiteral("Survey"));
        images->m_ListImages.append(image);
        // The image is tied to the scenario at index 1, the one that gets deleted below.
        Data_ImageManager::addImageToScenario(scenarios()->listScenarios()[1], image);
        run([&](QDialog *form) {
            // The current one stays.
            clickRow(form, 0);
            // The first scenario is current, so the list must stay as it was and one message must
            // appear.
            click(form, "pushButton_Delete");
            QCOMPARE(names(), QStringList({"Scenario #1", "Scenario #2", "Scenario #3"}));
            QCOMPARE(f->popUps.messages.size(), 1);
            QCOMPARE(f->popUps.messages[0].title, QStringLiteral("Mornvale"));
            QCOMPARE(f->popUps.messages[0].text, QStringLiteral("The current scenario can't be deleted."));
            QCOMPARE(f->popUps.messages[0].level, 2);

            // Another goes without a question.
            clickRow(form, 1);
            click(form, "pushButton_Delete");
            QCOMPARE(names(), QStringList({"Scenario #1", "Scenario #3"}));
            QCOMPARE(shown(form), names());
            // The deleted row was the highlighted one; the highlight returns to the current
            // scenario in row 0.
            QCOMPARE(list(form)->currentRow(), 0);
            // Still the one message from the refusal above, so the second deletion asked and
            // reported nothing.
            QCOMPARE(f->popUps.messages.size(), 1);
            QVERIFY(form->isVisible());
        });
        // Checked after the dialog is done: the manager still lists the image, and reading its
        // name shows that the object itself has survived.
        QCOMPARE(images->listImages(), QList<Data_Component_Image *>({image}));
        QCOMPARE(image->name(), QStringLiteral("Survey"));
    }

    void reorder()
    {
        threeScenarios();
        // The middle scenario is current, so that both neighbours can be moved past it and the
        // highlight differs from the row clicked.
        scenarios()->setCurrentScenario(scenarios()->listScenarios()[1]);
        run([&](QDialog *form) {
            clickRow(form, 0);
            // The top row can't go higher, so the order stays.
            click(form, "pushButton_MoveUp");
            QCOMPARE(names(), QStringList({"Scenario #1", "Scenario #2", "Scenario #3"}));
            // The highlight goes back to the current scenario, wherever the moved one went.
            QCOMPARE(list(form)->currentRow(), 1);
            // The row is clicked again before each move, because the highlight has jumped back to
            // the current scenario and the buttons act on the highlighted row.
            clickRow(form, 0);
            click(form, "pushButton_MoveDown");
            QCOMPARE(names(), QStringList({"Scenario #2", "Scenario #1", "Scenario #3"}));
            QCOMPARE(shown(form), names());
            // "Scenario #2" is still current but now stands first, so the highlight is in row 0.
            QCOMPARE(list(form)->currentRow(), 0);
            clickRow(form, 2);
            // The bottom row can't go lower, so the order stays.
            click(form, "pushButton_MoveDown");
            QCOMPARE(names(), QStringList({"Scenario #2", "Scenario #1", "Scenario #3"}));
            clickRow(form, 2);
            click(form, "pushButton_MoveUp");
            // "Scenario #1" moves up from row 2 to row 1 and changes places with "Scenario #3".
            QCOMPARE(names(), QStringList({"Scenario #2", "Scenario #3", "Scenario #1"}));
        });
    }

    void select_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Select") << false;
        QTest::newRow("double click") << true;
    }

    void select()
    {
        QFETCH(bool, doubleClick);
        threeScenarios();
        // Kept as a pointer so that the check at the end is on the scenario itself and not on its
        // name or position.
        Data_Scenario *third = scenarios()->listScenarios()[2];
        run([&](QDialog *form) {
            clickRow(form, 2);
            // Both ways start from a clicked row and must have the same result: the dialog closes
            // and that scenario is current.
            if (doubleClick) {
                QListWidget *names = list(form);
                QTest::mouseDClick(names->viewport(), Qt::LeftButton, {},
                                   names->visualItemRect(names->item(2)).center());
            } else {
                click(form, "pushButton_Select");
            }
            QVERIFY(!form->isVisible());
        });
        QCOMPARE(scenarios()->currentScenario(), third);
    }
};

MORNVALE_TEST(tst_ScenarioManager);
#include "tst_ScenarioManager.moc"
