#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QDialog;
class QObject;
class QLineEdit;
class QListWidget;
class QTableWidgetItem;

// What the program's modal forms share: their frame, how typed numbers are read and how a field
// that fails its check is marked.
namespace FormFields {

// Modal, titled, with the program's icon; the form's own size fixed when asked.
void setUpDialog(QDialog *dialog, const QString &title, bool fixSize);

// A number in C-locale notation through the one reader of typed numbers (NumberDomains), in its
// AnyFinite domain: infinities and NaN are no numbers to the project file's reader, so they are
// none here either.
bool readFiniteNumber(const QString &text, double *value);
// The same in the domain of the window's field (its row of the field table).
bool readFieldNumber(const QString &text, const char *window, const char *field, double *value);
// A catalog or table value as it is stored: rounded to the decimals, converted from the user's
// units by the role (none when role < 0), and checked in the domain of the field's row.
bool readStoredNumber(const QString &text, const char *window, const char *field, int decimals, int role,
                      double *value);
// A base-10 whole number that fits 32 signed bits.
bool readInt32(const QString &text, qint32 *value);

// The check box's state changes, as an int (Qt::CheckState), for as long as the context lives. Qt
// 6.4 has no checkStateChanged signal, so a slot named for it would never be connected by name.
void onCheckStateChanged(QCheckBox *checkBox, QObject *context, const std::function<void(int)> &slot);

// The "Input Error" warning of a failed check, naming the row (counted from 1) where row >= 0.
void reportInputError(const QString &message, int row);

// After a form changed project data outside the undo history: the design runs, then the histories
// go, so that no undo step brings back what the change replaced nor crosses it; then the results
// are worked out again (whether or not the design ran), the project is autosaved and the windows
// and the plan are redrawn.
void redesignProject();

// Read-only with grey text: a field that only names the current item of a list.
void makeNameOnly(QLineEdit *edit);
// The list shows the names with the row current selected (none where current < 0).
void fillList(QListWidget *list, const QStringList &names, int current);

void highlightLineEdit(QLineEdit *edit, bool valid);
void highlightTableItem(QTableWidgetItem *item, bool valid);

} // namespace FormFields
