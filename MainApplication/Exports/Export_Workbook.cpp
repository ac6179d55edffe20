/*
 * Holds a workbook's sheets and its shared formats in memory and writes them as an xlsx file
 * through libxlsxwriter. Sheets get cleaned, unique names when they are added or renamed, and
 * cells refer to formats by their index in one list. Saving checks the target, works out the
 * formulas, builds the file in a temporary folder and then copies it over the target in one atomic
 * write. When a save returns false, targetHeld() and failureReason() tell why; both are reset at
 * the start of the next save.
 */
#include "Exports/Export_Workbook.h"

#include "CallTraceGuard.h"
#include "Exports/Export_FormulaEvaluator.h"
#include "Exports/Export_TargetFile.h"
#include "Exports/Export_Worksheet.h"
#include "SaveLoad/AtomicFileWriter.h"

#include <QDebug>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

const qsizetype k_MaximumSheetNameLength = 31;

quint8 workbookBorder(Export_Format::BorderStyle style)
{
    switch (style) {
    case Export_Format::BorderThin:
        return LXW_BORDER_THIN;
    case Export_Format::BorderMedium:
        return LXW_BORDER_MEDIUM;
    case Export_Format::BorderDouble:
        return LXW_BORDER_DOUBLE;
    default:
        return LXW_BORDER_NONE;
    }
}

// The UTF-16 length cut to at most length without splitting a surrogate pair; the spreadsheet
// counts sheet-name characters in UTF-16 units, the library in code points, so this holds for both.
QString workbookCut(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // The last unit kept would be the first half of a pair whose second half is cut off, so it
    // goes too. The test for a positive length keeps at() inside the text when nothing may be
    // kept.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(qMax<qsizetype>(length, 0));
}

QString workbookTrimApostrophes(QString name)
{
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name;
}

// Cell texts as the library takes them, NUL-terminated UTF-8, encoded into one reused buffer
// rather than a new array per cell. Each text is encoded on its own, as toUtf8() does.
class WorkbookUtf8Buffer
{
public:
    // The pointer is valid only until the next encode() on the same buffer, which overwrites or
    // moves the bytes.
    const char *encode(QStringView text)
    {
        CALL_TRACE_GUARD();
        // One UTF-16 unit gives at most three UTF-8 bytes, and a surrogate pair gives four for its
        // two units, so this is always enough; the extra byte holds the terminator.
        m_Bytes.resize(text.size() * 3 + 1);
        char *end = m_Encoder.appendToBuffer(m_Bytes.data(), text);
        *end = '\0';
        return m_Bytes.constData();
    }

private:
    // Stateless, so a half surrogate at the end of one text is not carried over into the next.
    QStringEncoder m_Encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_Bytes;
};

} // namespace

Export_Workbook::Export_Workbook() = default;

Export_Workbook::~Export_Workbook() = default;

// The result is at most 31 units long as long as the suffix itself fits. The suffix is added after
// the cut, so it is never shortened: a name of 31 characters with the suffix " (2)" is cut to 27
// and ends up at 31 again.
QString Export_Workbook::validSheetName(const QString &name, const QString &suffix)
{
    CALL_TRACE_GUARD();
    QString valid = name;
    for (QChar &c : valid)
        if (QStringView(u"[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    valid = workbookTrimApostrophes(valid);
    // Trimmed a second time because the cut can leave an apostrophe from the middle of the name at
    // its end.
    valid = workbookTrimApostrophes(workbookCut(valid, k_MaximumSheetNameLength - suffix.size()));
    valid += suffix;
    // What is left when nothing of the name is usable.
    if (workbookTrimApostrophes(valid).trimmed().isEmpty())
        valid = QStringLiteral("Sheet");
    return valid;
}

// Gives the name as a formula refers to it: Bob's becomes 'Bob''s', with the inner apostrophe
// doubled so that it does not end the name.
QString Export_Workbook::quotedSheetName(const QString &name)
{
    CALL_TRACE_GUARD();
    QString quoted = name;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The sheet being renamed is left out of the comparison, so it can keep its name or change only
// the case of it. A new sheet passes null and is compared with all the others.
QString Export_Workbook::uniqueSheetName(const QString &name, const Export_Worksheet *renamed) const
{
    CALL_TRACE_GUARD();
    const QString valid = validSheetName(name);
    const auto taken = [&](const QString &candidate) {
        // The spreadsheet keeps this name for itself.
        if (candidate.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
            return true;
        for (const auto &sheet : m_Sheets)
            if (sheet.get() != renamed && sheet->m_Name.toCaseFolded() == candidate.toCaseFolded())
                return true;
        return false;
    };
    if (!taken(valid))
        return valid;
    // Numbering starts at 2, as the sheet that has the plain name counts as the first. Each
    // candidate is built from the plain name, not from the one before, so suffixes do not pile up.
    for (int number = 2;; ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        const QString candidate = validSheetName(valid, suffix);
        if (!taken(candidate))
            return candidate;
    }
}

// The workbook owns the sheet; the returned pointer stays valid when more sheets are added, since
// only the owning pointers move. The new sheet becomes the current one.
Export_Worksheet *Export_Workbook::addSheet(const QString &name)
{
    CALL_TRACE_GUARD();
    m_Sheets.push_back(std::make_unique<Export_Worksheet>(this, uniqueSheetName(name, nullptr)));
    m_Current = m_Sheets.back().get();
    return m_Current;
}

// Returns the name really given, which can differ from the one asked for: "A/B" becomes "A_B", or
// "A_B (2)" when that is taken.
QString Export_Workbook::renameSheet(Export_Worksheet *sheet, const QString &newName)
{
    CALL_TRACE_GUARD();
    sheet->m_Name = uniqueSheetName(newName, sheet);
    return sheet->m_Name;
}

// An unknown name leaves the current sheet as it was.
bool Export_Workbook::selectSheet(const QString &name)
{
    CALL_TRACE_GUARD();
    Export_Worksheet *found = sheet(name);
    if (found)
        m_Current = found;
    return found != nullptr;
}

Export_Worksheet *Export_Workbook::currentWorksheet() const
{
    CALL_TRACE_GUARD();
    return m_Current;
}

Export_Worksheet *Export_Workbook::sheet(const QString &name) const
{
    CALL_TRACE_GUARD();
    for (const auto &sheet : m_Sheets)
        if (sheet->m_Name.compare(name, Qt::CaseInsensitive) == 0)
            return sheet.get();
    return nullptr;
}

QList<Export_Worksheet *> Export_Workbook::sheets() const
{
    CALL_TRACE_GUARD();
    QList<Export_Worksheet *> list;
    list.reserve(qsizetype(m_Sheets.size()));
    for (const auto &sheet : m_Sheets)
        list.append(sheet.get());
    return list;
}

// Equal formats share one index. Formats are only appended, so an index stored in a cell stays
// valid, and writeFile() relies on the same order.
qint32 Export_Workbook::formatIndex(const Export_Format &format)
{
    CALL_TRACE_GUARD();
    const auto found = m_FormatIndexes.constFind(format);
    if (found != m_FormatIndexes.cend())
        return found.value();
    const qint32 index = qint32(m_Formats.size());
    m_Formats.append(format);
    m_FormatIndexes.insert(format, index);
    return index;
}

// The index must come from formatIndex(); the negative value that stands for no format is not
// accepted here. The reference should not be kept across a later formatIndex(), which can move the
// list.
const Export_Format &Export_Workbook::format(qint32 index) const
{
    CALL_TRACE_GUARD();
    return m_Formats.at(index);
}

void Export_Workbook::evaluate()
{
    CALL_TRACE_GUARD();
    Export_FormulaEvaluator::evaluate(*this);
}

// A held target gives false with an empty failure reason, so a caller has to ask targetHeld()
// first.
bool Export_Workbook::saveAs(const QString &filePath)
{
    CALL_TRACE_GUARD();
    m_TargetHeld = false;
    m_FailureReason.clear();
    // Replacing a file that a spreadsheet has open would lose what the user does there next.
    if (Export_TargetFile::isHeld(filePath)) {
        m_TargetHeld = true;
        return false;
    }
    // Comes before the writing because each formula is stored together with its result.
    evaluate();
    // The library writes only to a file name: a private folder of our own, removed on every path.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        qDebug() << "Workbook: no temporary folder:" << folder.errorString();
        m_FailureReason = QStringLiteral("no temporary folder could be made (%1).").arg(folder.errorString());
        return false;
    }
    const QString temporaryPath = folder.filePath(QStringLiteral("workbook.xlsx"));
    if (!writeFile(temporaryPath))
        return false;
    // Declared after the folder, so it is closed before the folder is removed; an open file could
    // block the removal on Windows.
    QFile written(temporaryPath);
    if (!written.open(QIODevice::ReadOnly)) {
        qDebug() << "Workbook: cannot read back" << temporaryPath;
        m_FailureReason = QStringLiteral("the workbook made in the temporary folder cannot be read (%1).")
                              .arg(written.errorString());
        return false;
    }
    AtomicFileWriter::Failure failure;
    const bool saved = AtomicFileWriter::write(
        filePath,
        [&written](QIODevice *device) {
            QByteArray chunk;
            // Copies in pieces of 1 MiB, so the whole workbook is never in memory at once. A file
            // of 2.5 MiB takes three reads with data and a fourth that is empty.
            while (!(chunk = written.read(1 << 20)).isEmpty())
                if (device->write(chunk) != chunk.size())
                    return false;
            // An empty read means either the end or an error; only the end without an error may
            // replace the target.
            return written.atEnd() && written.error() == QFileDevice::NoError;
        },
        &failure);
    if (!saved)
        m_FailureReason = Export_TargetFile::failureReason(filePath, failure);
    return saved;
}

bool Export_Workbook::targetHeld() const
{
    CALL_TRACE_GUARD();
    return m_TargetHeld;
}

QString Export_Workbook::failureReason() const
{
    CALL_TRACE_GUARD();
    return m_FailureReason;
}

// Builds the whole file at temporaryPath. On false, m_FailureReason is set and the library's
// workbook is already released.
bool Export_Workbook::writeFile(const QString &temporaryPath)
{
    CALL_TRACE_GUARD();
    const QByteArray path = QFile::encodeName(temporaryPath);
    const QByteArray folder =
        QFile::encodeName(temporaryPath.left(temporaryPath.lastIndexOf(QLatin1Char('/'))));
    lxw_workbook_options options = {};
    // All cells stay in memory until the close, because the merges below go back to rows already
    // written, which the library's constant memory mode does not allow.
    options.constant_memory = LXW_FALSE;
    // The library's own temporary files go into the same folder and disappear with it. The option
    // is a bare pointer, so the byte array has to outlive its use.
    options.tmpdir = const_cast<char *>(folder.constData());
    lxw_workbook *workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook) {
        m_FailureReason = QStringLiteral("the workbook could not be started in the temporary folder.");
        return false;
    }

    std::vector<lxw_format *> formats;
    formats.reserve(size_t(m_Formats.size()));
    // One library format is made for each entry in the same order, so a cell's format index is
    // valid in both lists.
    for (const Export_Format &format : m_Formats) {
        lxw_format *made = workbook_add_format(workbook);
        if (format.fontBold())
            format_set_bold(made);
        if (format.fontItalic())
            format_set_italic(made);
        if (format.fontSize() > 0.0)
            format_set_font_size(made, format.fontSize());
        if (format.textWrap())
            format_set_text_wrap(made);
        // Both tables are indexed by the alignment's enum value, so their order has to follow the
        // enums in Export_Format.
        static const quint8 horizontal[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                            LXW_ALIGN_RIGHT};
        static const quint8 vertical[] = {LXW_ALIGN_NONE, LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER,
                                          LXW_ALIGN_VERTICAL_BOTTOM};
        if (format.horizontalAlignment() != Export_Format::AlignHNone)
            format_set_align(made, horizontal[format.horizontalAlignment()]);
        if (format.verticalAlignment() != Export_Format::AlignVNone)
            format_set_align(made, vertical[format.verticalAlignment()]);
        format_set_top(made, workbookBorder(format.topBorderStyle()));
        format_set_left(made, workbookBorder(format.leftBorderStyle()));
        format_set_right(made, workbookBorder(format.rightBorderStyle()));
        format_set_bottom(made, workbookBorder(format.bottomBorderStyle()));
        if (!format.numberFormat().isEmpty())
            format_set_num_format(made, format.numberFormat().toUtf8().constData());
        formats.push_back(made);
    }
    // A negative index means no format, which the library takes as a null pointer.
    const auto formatAt = [&formats](qint32 index) {
        return index >= 0 ? formats.at(size_t(index)) : nullptr;
    };

    bool ok = true;
    // Only the first error becomes the reason shown to the user; later ones are just logged, and
    // the writing goes on until the sheets are done.
    const auto check = [&](lxw_error error) {
        if (error != LXW_NO_ERROR) {
            qDebug() << "Workbook:" << lxw_strerror(error);
            if (ok)
                m_FailureReason = QStringLiteral("the workbook could not be made (%1).")
                                      .arg(QString::fromUtf8(lxw_strerror(error)));
            ok = false;
        }
    };
    WorkbookUtf8Buffer text;
    // A second buffer, because the encoded formula is still in use when its text result is
    // encoded.
    WorkbookUtf8Buffer resultText;
    const auto writeCell = [&](lxw_worksheet *sheet, int row, int column, const Export_Cell &cell,
                               lxw_format *format) {
        // Rows and columns count from 1 here and from 0 in the library: row 1, column 1 becomes 0,
        // 0, the cell A1.
        const lxw_row_t r = lxw_row_t(row - 1);
        const lxw_col_t c = lxw_col_t(column - 1);
        switch (cell.kind) {
        case Export_Cell::Blank:
            // A blank cell is worth writing only for its format; without one it leaves nothing in
            // the file.
            if (format)
                check(worksheet_write_blank(sheet, r, c, format));
            break;
        case Export_Cell::Number:
            check(worksheet_write_number(sheet, r, c, cell.number, format));
            break;
        case Export_Cell::Text:
            check(worksheet_write_string(sheet, r, c, text.encode(cell.text), format));
            break;
        case Export_Cell::Formula: {
            const char *formula = text.encode(cell.text);
            const Export_Value &result = cell.result;
            // Error codes such as "#N/A" are stored as text results; every other kind is stored by
            // its number.
            if (result.kind == Export_Value::Text || result.kind == Export_Value::Error)
                check(worksheet_write_formula_str(sheet, r, c, formula, format,
                                                  resultText.encode(result.text)));
            else
                check(worksheet_write_formula_num(sheet, r, c, formula, format, result.number));
            break;
        }
        default:
            break;
        }
    };

    for (const auto &source : m_Sheets) {
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, source->sheetName().toUtf8().constData());
        if (!sheet) {
            m_FailureReason =
                QStringLiteral("the workbook could not take the sheet %1.").arg(source->sheetName());
            ok = false;
            break;
        }
        // Each entry sets one column, so the first and the last column of the range are the same.
        for (auto width = source->columnWidths().cbegin(); width != source->columnWidths().cend(); ++width)
            check(worksheet_set_column(sheet, lxw_col_t(width.key() - 1), lxw_col_t(width.key() - 1),
                                       width.value(), nullptr));
        for (auto height = source->rowHeights().cbegin(); height != source->rowHeights().cend(); ++height)
            check(worksheet_set_row(sheet, lxw_row_t(height.key() - 1), height.value(), nullptr));
        for (int row = 1; row <= source->rowCount(); ++row)
            for (int column = 1; column <= source->columnCount(row); ++column) {
                const Export_Cell &cell = *source->cell(row, column);
                writeCell(sheet, row, column, cell, formatAt(cell.format));
            }
        // Has to follow the cell loop: merging writes an empty text into the first cell and blanks
        // into the others, which cells written later would overwrite.
        for (const Export_Worksheet::Merge &merge : source->merges()) {
            // The library refuses to merge a single cell, which would make the whole save fail.
            if (merge.firstRow == merge.lastRow && merge.firstColumn == merge.lastColumn)
                continue;
            lxw_format *format = formatAt(merge.format);
            check(worksheet_merge_range(sheet, lxw_row_t(merge.firstRow - 1),
                                        lxw_col_t(merge.firstColumn - 1), lxw_row_t(merge.lastRow - 1),
                                        lxw_col_t(merge.lastColumn - 1), "", format));
            // The first cell shows its content over the range, in the range's format if it has one.
            const Export_Cell *first = source->cell(merge.firstRow, merge.firstColumn);
            if (first && first->kind != Export_Cell::Empty)
                writeCell(sheet, merge.firstRow, merge.firstColumn, *first,
                          format ? format : formatAt(first->format));
        }
        // The sheet that is current at the time of saving is the one shown when the file is
        // opened.
        if (source.get() == m_Current)
            worksheet_activate(sheet);
    }
    // After an error nothing is written out; the workbook is only released.
    if (!ok) {
        lxw_workbook_free(workbook);
        return false;
    }
    // Writes the file and releases the workbook, also when it fails, so the pointer must not be
    // used or freed after this.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) {
        qDebug() << "Workbook:" << lxw_strerror(closed);
        m_FailureReason = QStringLiteral("the workbook could not be written in the temporary folder (%1).")
                              .arg(QString::fromUtf8(lxw_strerror(closed)));
        return false;
    }
    return true;
}
