#pragma once

#include "Maybe.h"
#include "SaveLoad/NumberDomains.h"
#include "UnitsManager.h"

#include <QLineEdit>

class QIcon;
class QToolButton;

// How a field rounds the value it shows.
using RoundingMode = quint32;
namespace RoundingModes {
constexpr RoundingMode Up = 0;
constexpr RoundingMode Down = 1;
constexpr RoundingMode Nearest = 2; // any other value too
} // namespace RoundingModes

// The entry field of a quantity: shows an internal (metric) value in the project's user units with
// the decimals of its unit role, optionally followed by the unit text, and hands typed values back
// in internal units. It can carry a lock button at its right end; the lock itself belongs to the
// component and is set by the sub-panel through a command.
class QLineEditWithUnits : public QLineEdit
{
    Q_OBJECT

public:
    QLineEditWithUnits(UnitRole unitRole, RoundingMode roundingMode, bool showUnits, bool withLockButton,
                       QWidget *parent = nullptr);
    ~QLineEditWithUnits() override;

    // The text as a number in internal units, rounded to the shown decimals first; no value when
    // the one reader of typed numbers refuses it: not a number (a unit suffix, the unit marker and
    // "Varies" included), not finite once rounded and converted, or outside the field's domain.
    Maybe<double> value() const;
    // The same in user units, rounded to the shown decimals.
    Maybe<double> userValue() const;
    // The number shown with its unit text or marker left out.
    Maybe<double> valueIgnoringUnits() const;
    // The text with its unit text or marker left out, and why the reader refuses it as a value of
    // the field (None when it takes it).
    QString textIgnoringUnits() const;
    SaveLoadManager::NumberDomains::Refusal refusalIgnoringUnits() const;
    void setValue(double internalValue);
    // The user-unit number that setValue shows for the internal value.
    double displayedUserValue(double internalValue) const;
    // Whether the text reads as the stored value is shown: leaving the field so changes nothing.
    bool showsAsIs(double storedInternalValue) const;
    // The field's domain: its row of the domain table (by the sub-panel's and its own object
    // name), else its unit role's.
    SaveLoadManager::NumberDomains::Domain domain() const;

    // Only for a field made with a lock button.
    void setLocked(bool locked, bool emitSignal);
    bool isLocked() const;
    QToolButton *lockButton() const;
    // The lock icons every lock of the properties panel shows.
    static QIcon lockIcon(bool locked);

Q_SIGNALS:
    // The user toggled the lock; carries the new state.
    void lockButtonClicked(bool locked);

public Q_SLOTS:
    void lockButton_Clicked();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString suffix() const;
    Maybe<double> parseUserValue(const QString &text) const;
    Maybe<double> parseInternalValue(const QString &text) const;
    // The row of the domain table, null when the field has none.
    const SaveLoadManager::NumberDomains::FieldRow *fieldRow() const;
    // After the user typed: a refused text is named in the status bar (the sub-panel puts the
    // stored value back).
    void reportRefusal();

    UnitRole m_UnitRole;
    RoundingMode m_RoundingMode;
    bool m_ShowUnits;
    QToolButton *m_LockButton;
    bool m_Locked;
};
