// One valid project holding every kind of component and every stored code, index and number, and
// from it one damaged file per stored field: each code or index set just outside its domain, each
// number set to NaN and to infinity. Each is refused by the program's own open with no project open
// afterwards and its file untouched; the valid file opens, saves and opens again alike. Where each
// field lies in the file is found from the writer's own log, checked to add up to the file's size.
#include "Application/AppDataSandbox.h"
#include "Commands/CommandManager.h"
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Storm/Data_StormManager.h"
#include "Plan/PlanManager.h"
#include "ProgramManager.h"
#include "SaveLoad/EveryKindProject.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/ProjectDump.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/SaveLoadManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "SelectionManager.h"
#include "Support/PopUpRecorder.h"
#include "Support/TestRegistry.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <limits>
#include <memory>

using SaveLoadManager::FieldDomains;

namespace {

// One value the writer put on the stream: the section part it stood in, its name as written, its
// log type, and where its bytes lie in the file.
struct WrittenField
{
    QString section;
    QString name;
    QString type;
    qint64 offset;
    qint64 size;
};

// The linework paths are logged as texts holding their element count.
const QString k_DamagedPathName = QStringLiteral("m_Path");

qint64 damagedFieldSize(const QString &type, const QString &name, const QString &value)
{
    if (type == QLatin1String("bool"))
        return 1;
    if (type == QLatin1String("quint16"))
        return 2;
    if (type == QLatin1String("int"))
        return 4;
    if (type == QLatin1String("qreal") || type == QLatin1String("quint64"))
        return 8;
    if (type == QLatin1String("QPointF"))
        return 16;
    if (type == QLatin1String("QString") && name == k_DamagedPathName) {
        // Count, then type, x and y per element, then the subpath start and the fill rule.
        const qint64 elements = value.toLongLong();
        return elements == 0 ? 4 : 4 + 20 * elements + 8;
    }
    if (type == QLatin1String("QString"))
        return 4 + 2 * value.size();
    return -1;
}

// The fields of a save log in file order.
QList<WrittenField> damagedWrittenFields(const QString &log)
{
    QList<WrittenField> fields;
    QString section;
    qint64 offset = 0;
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList parts = lines.at(i).split(QLatin1Char('\t'));
        if (parts.size() == 3) {
            // A linework table is logged inside the catalog part that holds it and the part's
            // fields go on after it.
            if (!parts.at(0).trimmed().startsWith(QLatin1String("LINEWORK TABLE")))
                section = parts.at(0).trimmed();
            continue;
        }
        if (parts.size() != 6 || parts.at(0) != QLatin1String("IN"))
            return {};
        const qint64 size = damagedFieldSize(parts.at(3), parts.at(4), parts.at(5));
        if (size < 0)
            return {};
        fields.append({section, parts.at(4), parts.at(3), offset, size});
        offset += size;
    }
    return fields;
}

// Every code, index and number away from its default: the every-kind project with catalogs that
// hold materials and records.
std::unique_ptr<Data_Project> damagedValidProject()
{
    auto project = std::make_unique<Data_Project>();
    EveryKindProject built(project.get());
    built.pipes->m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
    built.pipes->m_ListMaterials.append({QStringLiteral("PVC"), QStringLiteral("PVC"), 0.011});
    built.pipes->addRecord(1, QStringLiteral("300mm"), QStringLiteral("300"), 0.3, 0.0, 0.05, false, 100.0,
                           0.005, 0.1, 1.2);
    built.manholes->m_ListMaterials.append({QStringLiteral("Precast"), QStringLiteral("PC")});
    built.manholes->addRecord(0, QStringLiteral("1200"), 1.2, 1.2, 0.1, 0.6, 0.3, 0.2);
    built.manholes->m_DefaultRotationIfSinglePipe = 2;
    return project;
}

struct DamagedFile
{
    QByteArray bytes;
    QList<WrittenField> fields;
};

DamagedFile damagedWriteValid(Data_Project *project)
{
    DamagedFile file;
    SaveLoadManager::BufferLogger::setEnabled(true);
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool written = ProjectFile::write(&buffer, project);
    const QString log = SaveLoadManager::s_BufferLogger.text();
    SaveLoadManager::BufferLogger::setEnabled(false);
    if (written)
        file.fields = damagedWrittenFields(log);
    return file;
}

QByteArray damagedPatched(const QByteArray &bytes, const WrittenField &field, qint64 value, qint64 at = 0)
{
    QByteArray patched = bytes;
    char *data = patched.data() + field.offset + at;
    if (field.type == QLatin1String("quint16"))
        qToBigEndian<quint16>(quint16(value), data);
    else if (field.type == QLatin1String("int"))
        qToBigEndian<qint32>(qint32(value), data);
    else
        qToBigEndian<quint64>(quint64(value), data);
    return patched;
}

QByteArray damagedPatchedNumber(const QByteArray &bytes, const WrittenField &field, double value, qint64 at)
{
    QByteArray patched = bytes;
    qToBigEndian<double>(value, patched.data() + field.offset + at);
    return patched;
}

// The size of the list an index field of the project points into, at its first written entry.
qint64 damagedListSize(FieldDomains::Field field, Data_Project *project)
{
    const Data_CatalogManager *catalogs = project->catalogManager();
    switch (field) {
    case FieldDomains::Field::NodeCustomNodeTypeIndex:
        return catalogs->m_ListCustomNodeTypes.size();
    case FieldDomains::Field::NodeCatalogMaterialIndex:
        for (const Data_Catalog_Node_ManholeAndCatchbasin *catalog :
             catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin)
            if (!catalog->m_ListRecords.isEmpty())
                return catalog->m_ListMaterials.size();
        return -1;
    case FieldDomains::Field::PipeCatalogMaterialIndex:
        for (const Data_Catalog_Conduit_Pipe *catalog : catalogs->m_ListCatalogs_Conduit_Pipe)
            if (!catalog->m_Records.isEmpty())
                return catalog->m_ListMaterials.size();
        return -1;
    case FieldDomains::Field::StormIndexUncontrolledFlows:
    case FieldDomains::Field::StormIndexControlledFlows:
        return project->stormManager()->m_ListRecords_IDF.size();
    default:
        return -1;
    }
}

QStringList s_DamagedMessages;

void damagedMessageHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_DamagedMessages.append(message);
}

} // namespace

class tst_DamagedProjects : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDataSandbox> m_Sandbox;
    std::unique_ptr<QTemporaryDir> m_Folder;

    void resetAll()
    {
        ProgramManager::reset();
        CommandManager::reset();
        SelectionManager::reset();
        SaveLoadManager::reset();
        ComponentUpdateTracker::reset();
        PlanManager::deactivate();
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_Folder->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        m_Sandbox = std::make_unique<AppDataSandbox>();
        m_Folder = std::make_unique<QTemporaryDir>();
        resetAll();
        Data_ProjectOptions::setDefaultOptions();
    }

    void cleanup()
    {
        resetAll();
        m_Folder.reset();
        m_Sandbox.reset();
    }

    // The table names every code and int field the writer puts in a project file, and the valid
    // project carries every field of the table.
    void theTableCoversEveryWrittenCode()
    {
        const std::unique_ptr<Data_Project> project = damagedValidProject();
        const DamagedFile file = damagedWriteValid(project.get());
        QVERIFY(!file.fields.isEmpty());
        QCOMPARE(file.fields.last().offset + file.fields.last().size, qint64(file.bytes.size()));
        QSet<QString> rows;
        for (int i = 0; i < int(FieldDomains::Field::Count); ++i) {
            const FieldDomains::Domain &row = FieldDomains::table()[i];
            rows.insert(QLatin1String(row.section) + QLatin1Char(' ') + QLatin1String(row.name));
        }
        QSet<QString> written;
        for (const WrittenField &field : file.fields) {
            const QString key = field.section + QLatin1Char(' ') + field.name;
            written.insert(key);
            if (field.type == QLatin1String("quint16") || field.type == QLatin1String("int"))
                QVERIFY2(rows.contains(key), qPrintable(key));
        }
        for (const QString &row : std::as_const(rows))
            QVERIFY2(written.contains(row), qPrintable(QStringLiteral("not written: ") + row));
    }

    void eachFieldOutsideItsDomainIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("section");
        init();
        const std::unique_ptr<Data_Project> project = damagedValidProject();
        const DamagedFile file = damagedWriteValid(project.get());
        cleanup();
        QVERIFY(!file.fields.isEmpty());
        auto first = [&file](const QString &section, const QString &name) -> const WrittenField * {
            for (const WrittenField &field : file.fields)
                if (field.section == section && field.name == name)
                    return &field;
            return nullptr;
        };
        auto row = [](const WrittenField &field, const QString &value, const QByteArray &bytes) {
            QTest::addRow("%s %s = %s", qPrintable(field.section), qPrintable(field.name), qPrintable(value))
                << bytes << field.section;
        };

        for (int i = 0; i < int(FieldDomains::Field::Count); ++i) {
            const FieldDomains::Domain &domain = FieldDomains::table()[i];
            if (domain.kind == FieldDomains::Kind::Any)
                continue;
            const WrittenField *field = first(QLatin1String(domain.section), QLatin1String(domain.name));
            QVERIFY2(field, domain.name);
            qint64 lowest = domain.lowest;
            qint64 highest = domain.highest;
            if (domain.kind == FieldDomains::Kind::Index ||
                domain.kind == FieldDomains::Kind::IndexOrEmptyList) {
                const qint64 size = damagedListSize(domain.field, project.get());
                QVERIFY2(size > 0, domain.name);
                lowest = 0;
                highest = size - 1;
            }
            // Just outside, where the field's type can hold it.
            const bool isShort = field->type == QLatin1String("quint16");
            const bool isInt = field->type == QLatin1String("int");
            const qint64 typeLowest = isShort ? 0
                                      : isInt ? std::numeric_limits<qint32>::min()
                                              : std::numeric_limits<qint64>::min();
            const qint64 typeHighest = isShort ? std::numeric_limits<quint16>::max()
                                       : isInt ? std::numeric_limits<qint32>::max()
                                               : std::numeric_limits<qint64>::max();
            if (highest < typeHighest)
                row(*field, QString::number(highest + 1), damagedPatched(file.bytes, *field, highest + 1));
            if (lowest > typeLowest)
                row(*field, QString::number(lowest - 1), damagedPatched(file.bytes, *field, lowest - 1));
        }

        // Every number once as NaN and once as an infinity; of a point, x and y in turn.
        QSet<QString> seen;
        for (const WrittenField &field : file.fields) {
            if (field.type != QLatin1String("qreal") && field.type != QLatin1String("QPointF"))
                continue;
            if (seen.contains(field.section + field.name))
                continue;
            seen.insert(field.section + field.name);
            const qint64 y = field.type == QLatin1String("QPointF") ? 8 : 0;
            row(field, QStringLiteral("NaN"),
                damagedPatchedNumber(file.bytes, field, std::numeric_limits<double>::quiet_NaN(), 0));
            row(field, QStringLiteral("-inf"),
                damagedPatchedNumber(file.bytes, field, -std::numeric_limits<double>::infinity(), y));
        }
    }

    void eachFieldOutsideItsDomainIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, section);
        const QString path = writeFile(QStringLiteral("damaged.mv"), bytes);
        QVERIFY(!path.isEmpty());
        PopUpRecorder recorder;
        s_DamagedMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(&damagedMessageHandler);
        ProgramManager::openProject(path, false);
        qInstallMessageHandler(previous);
        QCOMPARE(ProgramManager::programState(), ProgramState::NoProject);
        QVERIFY(!ProgramManager::activeProject());
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).text, QStringLiteral("ERROR: The file could not be loaded."));
        QCOMPARE(readFile(path), bytes);
        // The refusal names the section of the field.
        bool named = false;
        for (const QString &message : std::as_const(s_DamagedMessages))
            named = named || (message.startsWith(QLatin1String("ERROR:")) && message.contains(section));
        QVERIFY2(named, qPrintable(s_DamagedMessages.join(QLatin1Char('\n'))));
    }

    // The valid file of the variants opens, saves, and opens again with every field alike.
    void theValidProjectOpensAndSavesBack()
    {
        const std::unique_ptr<Data_Project> project = damagedValidProject();
        const DamagedFile file = damagedWriteValid(project.get());
        const QString path = writeFile(QStringLiteral("valid.mv"), file.bytes);
        const QStringList written = ProjectDump(project.get()).lines();
        PopUpRecorder recorder;
        ProgramManager::openProject(path, false);
        QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
        QCOMPARE(recorder.messages.size(), 0);
        const QStringList opened = ProjectDump(ProgramManager::activeProject()).lines();
        QCOMPARE(opened, written);
        const QString again = m_Folder->filePath(QStringLiteral("again.mv"));
        QVERIFY(SaveLoadManager::saveFile_mv(again));
        ProgramManager::openProject(again, false);
        QCOMPARE(ProgramManager::programState(), ProgramState::ProjectOpen);
        QCOMPARE(recorder.messages.size(), 0);
        QCOMPARE(ProjectDump(ProgramManager::activeProject()).lines(), written);
    }
};

MORNVALE_TEST(tst_DamagedProjects);
#include "tst_DamagedProjects.moc"
