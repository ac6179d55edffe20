// The three text viewers show their resource texts whole and read-only, and the version viewer
// the program's version and release date; the texts themselves say what they must.
#include "GuiFixture.h"
#include "Support/TestRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

// Opens the viewers from the About menu and inspects each one from inside the running dialog. A
// test first queues a lambda in the fixture's dialogs.forms, then calls clickMenuEntry; the lambda
// gets the open dialog, so it must be queued before the click. A failed check inside a lambda
// returns from the lambda only, so the tests check again afterwards, through formsRun or a flag.
// Expected texts come from resourceText, which reads the resource without going through the
// viewer.
class tst_TextViewers : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiFixture> f;

    // The Text flag turns \r\n into \n, the line end that toPlainText() gives, so the two can be
    // compared directly. A resource that cannot be opened gives an empty string and no failure, so
    // callers need a check that an empty text cannot pass.
    static QString resourceText(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

private Q_SLOTS:
    void init()
    {
        // QtTest calls init and cleanup around every data row, so no queued script or recorded
        // form carries over to the next row's exact counts.
        f = std::make_unique<GuiFixture>();
    }

    void cleanup()
    {
        f.reset();
    }

    void viewers_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("closeBy");
        // viewers() tests closeBy against the plain numbers 0 and 1, so the order matters: Button
        // is 0, Escape is 1, and CloseBox falls to the else branch.
        enum
        {
            Button,
            Escape,
            CloseBox
        };
        QTest::newRow("notices") << "Software Notices"
                                 << "Form_LicenseNotices"
                                 << "License Notices"
                                 << ":/GUI/LicenseNotices.txt" << QSize(537, 527) << int(Button);
        QTest::newRow("terms") << "Terms and Conditions"
                               << "Form_TermsAndConditions"
                               << "Terms and Conditions"
                               << ":/GUI/TermsAndConditions.txt" << QSize(400, 491) << int(Escape);
        QTest::newRow("version") << "Version Information"
                                 << "Form_VersionInformation"
                                 << "Version Information"
                                 << ":/GUI/UpdateHistory.txt" << QSize(800, 575) << int(CloseBox);
    }

    void viewers()
    {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QString, resource);
        QFETCH(QSize, size);
        QFETCH(int, closeBy);
        const QString text = resourceText(resource);
        // Without this, a missing resource and a blank viewer would compare equal below, as two
        // empty strings.
        QVERIFY(text.size() > 100);
        bool closed = false;
        // Capturing by reference works because the script runs before clickMenuEntry returns,
        // while these locals still exist.
        f->dialogs.forms.append([&](QDialog *dialog) {
            QCOMPARE(dialog->objectName(), form);
            QCOMPARE(dialog->windowTitle(), title);
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->size(), size);
            auto *edit = dialog->findChild<QTextEdit *>(QStringLiteral("textEdit"));
            QVERIFY(edit->isReadOnly());
            QCOMPARE(edit->toPlainText(), text);
            // Typing changes nothing; the text can still be selected and copied.
            edit->setFocus();
            QTest::keyClicks(edit, "typed");
            QCOMPARE(edit->toPlainText(), text);
            // Select all, then copy: the clipboard must hold the whole text, so a partial
            // selection fails too.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), text);
            if (closeBy == 0)
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pushButton_Close")),
                                  Qt::LeftButton);
            else if (closeBy == 1)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
            // Reached only when the checks above passed; an early return from the lambda leaves
            // closed false, and the last check of the test then fails.
            closed = !dialog->isVisible();
        });
        QVERIFY(f->clickMenuEntry("About", entry));
        // Exactly one name: a wrong form, or a second one opened on the way, fails here.
        QCOMPARE(f->dialogs.formsRun, QStringList({form}));
        QVERIFY(closed);
    }

    void versionLabels()
    {
        f->dialogs.forms.append([&](QDialog *dialog) {
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("label_CurrentVersion"))->text(),
                     QStringLiteral("1.13.7"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("label_ReleaseDate"))->text(),
                     QStringLiteral("2026/04/16"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("label_3"))->font().weight(), QFont::Bold);
            QCOMPARE(dialog->findChild<QTextEdit *>(QStringLiteral("textEdit"))->font().family(),
                     QStringLiteral("Consolas"));
        });
        QVERIFY(f->clickMenuEntry("About", "Version Information"));
        // Shows that a form did open; a script that never ran would otherwise leave the labels
        // unchecked.
        QCOMPARE(f->dialogs.formsRun.size(), 1);
    }

    // What the texts must say: the history in the launcher's form, newest first, and the notices
    // of every library the program links, with their licences.
    void resourceTexts()
    {
        const QString history = resourceText(QStringLiteral(":/GUI/UpdateHistory.txt"));
        // The same version and release date as versionLabels expects, so the two tests and the
        // history change together.
        QVERIFY(history.contains(QStringLiteral("Version 1.13.7 (2026/04/16)")));
        const QString notices = resourceText(QStringLiteral(":/GUI/LicenseNotices.txt"));
        // Case is ignored, so "md5" also finds "MD5"; on a failure the message is the missing
        // name.
        for (const char *needed : {"Qt 6", "GNU LESSER GENERAL PUBLIC LICENSE", "libxlsxwriter",
                                   "BSD-2-Clause", "tmpfileplus", "Mozilla Public License", "dtoa", "md5",
                                   "public domain", "minizip", "zlib", "OpenSSL 3", "Apache License"})
            QVERIFY2(notices.contains(QLatin1String(needed), Qt::CaseInsensitive), needed);
        // An absence check alone would pass on an empty text; the loop above has already ruled
        // that out.
        QVERIFY(!notices.contains(QStringLiteral("QXlsx")));
        QVERIFY(resourceText(QStringLiteral(":/GUI/TermsAndConditions.txt"))
                    .contains(QStringLiteral("warranty")));
    }
};

MORNVALE_TEST(tst_TextViewers);
#include "tst_TextViewers.moc"
