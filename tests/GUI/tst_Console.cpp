// The console runs the command exactly as typed: "test" answers with one information message,
// anything else (the empty line included) is an invalid command; the line is cleared each time.
#include "GuiFixture.h"
#include "Support/TestRegistry.h"

#include <QDialog>
#include <QLineEdit>

// Each row plays one visit to the console: the form is opened, one line is typed and sent, and the
// pop-up that answers it is compared by title, text and level. These checks sit in a script queued
// on the fixture's dialogs, so it has to be queued before the form opens. The check after it shows
// that the form did come up.
class tst_Console : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commands_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("level");
        QTest::newRow("test") << "test"
                              << "Test meesage" << 1;
        // This row and the next differ from "test" by one capital or one blank, so a console that
        // ignored case or trimmed the line would fail them.
        QTest::newRow("capital") << "Test"
                                 << "Invalid command" << 3;
        QTest::newRow("leading blank") << " test"
                                       << "Invalid command" << 3;
        QTest::newRow("empty") << ""
                               << "Invalid command" << 3;
    }

    void commands()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(int, level);
        GuiFixture f;
        // A failed check in here leaves only this lambda, and the test function still goes on to
        // its last comparison.
        f.dialogs.forms.append([&](QDialog *form) {
            QCOMPARE(form->objectName(), QStringLiteral("Form_Console"));
            QCOMPARE(form->windowTitle(), QStringLiteral("Console"));
            auto *line = form->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
            line->setFocus();
            QTest::keyClicks(line, typed);
            QTest::keyClick(line, Qt::Key_Return);
            QCOMPARE(f.popUps.messages.size(), 1);
            QCOMPARE(f.popUps.messages[0].title, QStringLiteral("Console"));
            QCOMPARE(f.popUps.messages[0].text, answer);
            QCOMPARE(f.popUps.messages[0].level, level);
            QVERIFY(line->text().isEmpty());
            // Still open for the next command.
            QVERIFY(form->isVisible());
            // Text left over from the first command would show here: "Test" still in the line
            // would make this "Testtest", an invalid command.
            QTest::keyClicks(line, "test");
            QTest::keyClick(line, Qt::Key_Return);
            QCOMPARE(f.popUps.messages.size(), 2);
            QCOMPARE(f.popUps.messages[1].text, QStringLiteral("Test meesage"));
            QTest::keyClick(form, Qt::Key_Escape);
            QVERIFY(!form->isVisible());
        });
        GuiManager::openForm_Console();
        QCOMPARE(f.dialogs.formsRun, QStringList({"Form_Console"}));
    }
};

MORNVALE_TEST(tst_Console);
#include "tst_Console.moc"
