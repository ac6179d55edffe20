// Writes the seed corpus of the project reader's fuzz target: a project holding every component
// kind and every project-level record as the program writes it, its template, the same network as
// each older minor version laid it down, and a few files that end in a refusal early on.
//
// usage: make_seed_corpus [OUTPUT_FOLDER]   (default: the corpus folder beside this file)
#include "Data/Data_ProjectOptions.h"
#include "SaveLoad/EveryKindProject.h"
#include "SaveLoad/OlderProjectWriter.h"
#include "SaveLoad/ProjectFile.h"
#include "SaveLoad/SaveLoadState.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>

namespace {

bool seedWrite(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

QByteArray seedProject(bool asTemplate)
{
    Data_ProjectOptions::setDefaultOptions();
    Data_ProjectOptions::s_ProjectName = QStringLiteral("Seed");
    Data_ProjectOptions::s_SlopeRoundingTolerance_LowerBound = 0.001;
    Data_Project project;
    EveryKindProject built(&project);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveLoadManager::s_IsSavingTemplate = asTemplate;
    const bool written = ProjectFile::write(&buffer, &project);
    SaveLoadManager::s_IsSavingTemplate = false;
    return written ? bytes : QByteArray();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // A metric project's options, without reading the user's configuration.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MORNVALE_SEED_CORPUS_DIR);
    QDir().mkpath(folder);

    QList<QPair<QString, QByteArray>> seeds;
    seeds.append({QStringLiteral("every_kind_project"), seedProject(false)});
    seeds.append({QStringLiteral("every_kind_template"), seedProject(true)});
    const OlderProjectWriter::EveryKind older;
    for (int minor = 0; minor <= SaveLoadManager::Version::Minor; ++minor)
        seeds.append({QStringLiteral("every_kind_minor%1").arg(minor, 2, 10, QLatin1Char('0')),
                      older.layout(minor).bytes()});

    // A second scenario listing a node of the first: read once, shared.
    ProjectFileLayout shared = older.layout(SaveLoadManager::Version::Minor);
    shared.scenarios.append({0xA2, QStringLiteral("Copy"), {{0xB1, 8}}, {}, {}, {}});
    seeds.append({QStringLiteral("shared_component"), shared.bytes()});
    // Files refused early: another file type, a header alone, a newer version.
    ProjectFileLayout landUse = older.layout(SaveLoadManager::Version::Minor);
    landUse.fileType = 1;
    seeds.append({QStringLiteral("land_use_type"), landUse.bytes()});
    seeds.append({QStringLiteral("header_only"), FileBytes().version().bytes()});
    seeds.append({QStringLiteral("newer_version"), FileBytes().version(1, 14, 0).u16(0).bytes()});

    for (const auto &seed : std::as_const(seeds)) {
        if (seed.second.isEmpty()) {
            std::fprintf(stderr, "%s could not be made\n", qPrintable(seed.first));
            return 1;
        }
        if (!seedWrite(folder, seed.first, seed.second))
            return 1;
    }
    std::printf("%d seeds written to %s\n", int(seeds.size()), qPrintable(folder));
    return 0;
}
