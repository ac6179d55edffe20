#pragma once

#include "Exports/Export_Format.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class Export_Worksheet;

// A workbook built in memory and written to an .xlsx file in one go. Sheet names are settled here,
// before anything is written: every name a sheet gets is made valid for a spreadsheet and unique,
// and the sheet keeps the name it finally got, which is the one references must use. Saving works
// out every formula's result and stores it with the formula, so that a viewer which does not
// recalculate shows the same numbers.
class Export_Workbook
{
public:
    Export_Workbook();
    ~Export_Workbook();
    Export_Workbook(const Export_Workbook &) = delete;
    Export_Workbook &operator=(const Export_Workbook &) = delete;

    // Appends a sheet under a valid, unique form of name and makes it the current one.
    Export_Worksheet *addSheet(const QString &name);
    // Gives the sheet a valid, unique form of newName (its own name does not count as taken) and
    // returns it.
    QString renameSheet(Export_Worksheet *sheet, const QString &newName);
    // False when no sheet has that name (compared as the spreadsheet does, ignoring case).
    bool selectSheet(const QString &name);
    Export_Worksheet *currentWorksheet() const;
    Export_Worksheet *sheet(const QString &name) const;
    QList<Export_Worksheet *> sheets() const;

    qint32 formatIndex(const Export_Format &format);
    const Export_Format &format(qint32 index) const;

    // Works out every formula's result (Export_FormulaEvaluator).
    void evaluate();
    // Writes the workbook through the program's atomic file road: the target is replaced only by
    // a complete file and stays as it was on any failure. Evaluates first. A file that another
    // program holds is left alone.
    bool saveAs(const QString &filePath);
    // After a failed saveAs: whether another program held the file, and otherwise what failed, as
    // the end of a sentence for the user.
    bool targetHeld() const;
    QString failureReason() const;

    // name made a valid sheet name that fits with suffix: the characters [ ] : * ? / \ become "_",
    // apostrophes at either end go, and name is cut so that name + suffix has at most 31
    // characters. Not made unique.
    static QString validSheetName(const QString &name, const QString &suffix = QString());
    // The sheet name as a reference writes it: in single quotes, inner ones doubled.
    static QString quotedSheetName(const QString &name);

private:
    QString uniqueSheetName(const QString &name, const Export_Worksheet *renamed) const;
    bool writeFile(const QString &temporaryPath);

    std::vector<std::unique_ptr<Export_Worksheet>> m_Sheets;
    Export_Worksheet *m_Current = nullptr;
    QList<Export_Format> m_Formats;
    QHash<Export_Format, qint32> m_FormatIndexes;
    bool m_TargetHeld = false;
    QString m_FailureReason;
};
