// The quantity field on its own, in a shown, active window: what it shows for a value in each
// rounding mode and unit system, what it reads back, and how the focus and the lock button treat
// its text. Expected texts are worked out by hand (1 ft = 0.3048 m).
#include "Data/Data_ProjectOptions.h"
#include "GUI/Panels/Properties/QLineEditWithUnits.h"
#include "Support/TestRegistry.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A zero width space, which the field puts after the number when it shows no units. It is
// invisible, so texts that differ only in it look the same in a failure message.
const QChar k_FieldMarker(0x200B);

// NaN when the field gives no value.
double shownValue(const QLineEditWithUnits *field)
{
    // The presence check comes first, so a refused text becomes NaN and cannot pass for a real 0.
    Maybe<double> read = field->value();
    return read.hasValue() ? read.value() : qQNaN();
}

// A window holding a field and a second widget to move the focus to.
struct LineEditHost
{
    // Both widgets get the window as parent, so it must be built before them; the member order
    // below ensures that.
    LineEditHost(RoundingMode mode, bool showUnits, bool withLock)
        : window(std::make_unique<QWidget>()),
          field(new QLineEditWithUnits(UnitRoles::Elevation, mode, showUnits, withLock, window.get())),
          other(new QLineEdit(window.get()))
    {
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(field);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        // Keyboard focus needs an active window, so the wait has to come before setFocus().
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The field starts without the focus, as one the user has not entered yet.
        other->setFocus();
    }

    // Clicks near the left end, away from the lock button at the right, then runs pending events
    // so that the focus handling is finished before a test reads the text.
    void click()
    {
        QTest::mouseMove(field, QPoint(5, field->height() / 2));
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, field->height() / 2));
        QCoreApplication::processEvents();
    }

    // Owns the two widgets below through Qt's parent link; the raw pointers must not be deleted
    // separately and are valid only as long as the host.
    std::unique_ptr<QWidget> window;
    QLineEditWithUnits *field;
    QLineEdit *other;
};

} // namespace

// The two table-driven tests use a field that is never shown, since they need only its text and
// value. The focus and lock tests build a LineEditHost, because clicks and focus need a real
// window.
class tst_QLineEditWithUnits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The unit system is static state shared by all tests, and the data rows change it.
        // Resetting before and after each test keeps an imperial row from leaking into the next
        // one.
        Data_ProjectOptions::setDefaultOptions();
    }
    void cleanup()
    {
        Data_ProjectOptions::setDefaultOptions();
    }

    void shownText_data()
    {
        QTest::addColumn<UnitSystem>("system");
        QTest::addColumn<RoundingMode>("mode");
        QTest::addColumn<bool>("showUnits");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const UnitSystem metric = UnitSystems::Metric;
        const UnitSystem imperial = UnitSystems::Imperial;
        QTest::addRow("up") << metric << RoundingModes::Up << true << 1.231 << "1.24 m";
        QTest::addRow("down") << metric << RoundingModes::Down << true << 1.231 << "1.23 m";
        QTest::addRow("nearest") << metric << RoundingModes::Nearest << true << 1.231 << "1.23 m";
        QTest::addRow("nearest half up") << metric << RoundingModes::Nearest << true << 1.236 << "1.24 m";
        QTest::addRow("other mode is nearest") << metric << RoundingMode(7) << true << 1.236 << "1.24 m";
        // 1.1 is stored as 1.1000000000000001: up without a snap would show 1.11.
        QTest::addRow("up snaps") << metric << RoundingModes::Up << true << 0.8 + 0.3 << "1.10 m";
        // The literal is stored just below 1.1, so rounding down without a snap would show 1.09.
        QTest::addRow("down snaps") << metric << RoundingModes::Down << true << 1.0999999999999999
                                    << "1.10 m";
        // Limits the snap: 0.00001 above 1.10 already counts as a real excess and goes up to 1.11.
        QTest::addRow("up past the snap") << metric << RoundingModes::Up << true << 1.10001 << "1.11 m";
        // 100 m = 328.08399 ft.
        QTest::addRow("imperial up") << imperial << RoundingModes::Up << true << 100.0 << "328.09 ft";
        QTest::addRow("imperial down") << imperial << RoundingModes::Down << true << 100.0 << "328.08 ft";
        QTest::addRow("no units") << metric << RoundingModes::Nearest << false << 1.231
                                  << QStringLiteral("1.23") + k_FieldMarker;
        // Down means towards minus infinity, not towards zero: cutting off the decimals of -0.001
        // would give zero instead of -0.01.
        QTest::addRow("negative") << metric << RoundingModes::Down << true << -0.001 << "-0.01 m";
    }

    void shownText()
    {
        QFETCH(UnitSystem, system);
        QFETCH(RoundingMode, mode);
        QFETCH(bool, showUnits);
        QFETCH(double, value);
        QFETCH(QString, text);
        // Set before the field is built and filled, so that both steps see this row's unit system.
        Data_ProjectOptions::s_ProjectUnits_System = system;
        QLineEditWithUnits field(UnitRoles::Elevation, mode, showUnits, false);
        field.setValue(value);
        QCOMPARE(field.text(), text);
    }

    void readValue_data()
    {
        QTest::addColumn<UnitSystem>("system");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<double>("internal");
        const UnitSystem metric = UnitSystems::Metric;
        QTest::addRow("number") << metric << "12.50" << true << 12.5;
        QTest::addRow("blanks around") << metric << " 12.5 " << true << 12.5;
        // Reading rounds to the two decimals shown, so 3.456 gives 3.46 and not the typed number.
        QTest::addRow("more decimals than shown") << metric << "3.456" << true << 3.46;
        // 10 ft × 0.3048 = 3.048 m. The rounding applies to the feet, not to the metres; otherwise
        // this would read 3.05.
        QTest::addRow("feet") << UnitSystem(UnitSystems::Imperial) << "10" << true << 3.048;
        // Text carrying its unit is refused, so a field with units gives a value only while it
        // holds the bare number, as it does after a click.
        QTest::addRow("with unit text") << metric << "12.50 m" << false << 0.0;
        // The marker makes the text unreadable too, although it cannot be seen.
        QTest::addRow("with marker") << metric << QStringLiteral("12.50") + k_FieldMarker << false << 0.0;
        QTest::addRow("empty") << metric << "" << false << 0.0;
        QTest::addRow("letters") << metric << "abc" << false << 0.0;
        QTest::addRow("varies") << metric << "Varies" << false << 0.0;
        QTest::addRow("comma") << metric << "1,5" << false << 0.0;
        QTest::addRow("infinity") << metric << "inf" << false << 0.0;
        QTest::addRow("not a number") << metric << "nan" << false << 0.0;
    }

    void readValue()
    {
        QFETCH(UnitSystem, system);
        QFETCH(QString, text);
        QFETCH(bool, hasValue);
        QFETCH(double, internal);
        Data_ProjectOptions::s_ProjectUnits_System = system;
        QLineEditWithUnits field(UnitRoles::Elevation, RoundingModes::Up, true, false);
        field.setText(text);
        Maybe<double> read = field.value();
        QCOMPARE(read.hasValue(), hasValue);
        // Rows without a value carry 0.0 only to fill the column, so it is not compared.
        if (hasValue)
            QVERIFY(qAbs(read.value() - internal) < 1e-9);
    }

    void focusShowsTheBareNumberSelected()
    {
        LineEditHost host(RoundingModes::Nearest, true, false);
        host.field->setValue(12.5);
        QCOMPARE(host.field->text(), QStringLiteral("12.50 m"));
        // Without the focus the text still ends in " m", so nothing can be read from it.
        QVERIFY(qIsNaN(shownValue(host.field)));
        host.click();
        QCOMPARE(host.field->text(), QStringLiteral("12.50"));
        QCOMPARE(host.field->selectedText(), QStringLiteral("12.50"));
        QCOMPARE(shownValue(host.field), 12.5);
        // The whole number is selected, so the key replaces it; without the selection the 7 would
        // be added to 12.50.
        QTest::keyClicks(host.field, QStringLiteral("7"));
        QCOMPARE(host.field->text(), QStringLiteral("7"));
    }

    void focusKeepsTheMarkerSelectedForTypingOver()
    {
        LineEditHost host(RoundingModes::Nearest, false, false);
        host.field->setValue(1.231);
        host.click();
        QCOMPARE(host.field->text(), QStringLiteral("1.23") + k_FieldMarker);
        // The selection must include the marker. If it were left behind after typing, 4.5 could
        // not be read back.
        QCOMPARE(host.field->selectedText(), host.field->text());
        QTest::keyClicks(host.field, QStringLiteral("4.5"));
        QCOMPARE(host.field->text(), QStringLiteral("4.5"));
        QCOMPARE(shownValue(host.field), 4.5);
    }

    // A click neither strips nor selects the text of a read-only field, so a word such as "Varies"
    // stays as it is.
    void readOnlyFieldKeepsItsText()
    {
        LineEditHost host(RoundingModes::Nearest, true, false);
        host.field->setText(QStringLiteral("Varies"));
        host.field->setReadOnly(true);
        host.click();
        QCOMPARE(host.field->text(), QStringLiteral("Varies"));
        QVERIFY2(host.field->selectedText().isEmpty(), qPrintable(host.field->selectedText()));
    }

    void lockButtonTogglesOnceAndLeavesTheText()
    {
        LineEditHost host(RoundingModes::Nearest, true, true);
        host.field->setValue(12.5);
        QSignalSpy spy(host.field, &QLineEditWithUnits::lockButtonClicked);
        QTest::mouseMove(host.field->lockButton());
        QTest::mouseClick(host.field->lockButton(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // takeFirst() also removes the signal from the spy, so the later counts start again from
        // zero.
        QCOMPARE(spy.takeFirst().at(0).toBool(), true);
        QVERIFY(host.field->isLocked());
        // The unit is still there because the click on the button did not leave the field in its
        // editing state.
        QCOMPARE(host.field->text(), QStringLiteral("12.50 m"));
        QVERIFY(!host.field->hasFocus());

        // Locked, the typed number is normalised before the field unlocks.
        host.click();
        // The click above selected the old number, so these keys replace it. Leaving through the
        // button then rounds 3.333 to 3.33 and puts the unit back.
        QTest::keyClicks(host.field, QStringLiteral("3.333"));
        QTest::mouseMove(host.field->lockButton());
        QTest::mouseClick(host.field->lockButton(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.takeFirst().at(0).toBool(), false);
        QCOMPARE(host.field->text(), QStringLiteral("3.33 m"));
        QVERIFY(!host.field->hasFocus());

        // The program's own setting changes the state without a signal.
        host.field->setLocked(true, false);
        QVERIFY(host.field->isLocked());
        QCOMPARE(spy.count(), 0);
    }

    void lockButtonSitsAtTheRightEnd()
    {
        LineEditHost host(RoundingModes::Nearest, true, true);
        host.field->resize(65, 25);
        // For a field of 65 by 25 this is x = 65 - 20 = 45 and y = 25 - 19 - 2 = 4, as the integer
        // division turns 5 / 2 into 2. The position is read straight after resize(), before the
        // layout can set another size.
        QCOMPARE(host.field->lockButton()->pos(), QPoint(65 - 20, 25 - 19 - (25 - 20) / 2));
    }
};

MORNVALE_TEST(tst_QLineEditWithUnits);
#include "tst_QLineEditWithUnits.moc"
