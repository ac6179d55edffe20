#include "Data_AutoCadImageExportObject.h"

#include "CallTraceGuard.h"
#include "ProgramManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString k_AutoCadTilePrefix = QStringLiteral("MornvaleImage_");
const QString k_AutoCadTileInfix = QStringLiteral("_Tile");
const QString k_AutoCadTileSuffix = QStringLiteral(".png");

} // namespace

Data_AutoCadImageExportObject::Data_AutoCadImageExportObject()
{
    CALL_TRACE_GUARD();
}

// "MornvaleImage_" + ID + "_Tile" + a tile number from 1 without leading zeros + ".png", nothing
// more: a name that merely contains the ID may be another object's tile or the user's own file.
bool Data_AutoCadImageExportObject::isTileFileName(const QString &fileName) const
{
    CALL_TRACE_GUARD();
    if (m_ImageID.isEmpty())
        return false;
    const QString head = k_AutoCadTilePrefix + m_ImageID + k_AutoCadTileInfix;
    if (!fileName.startsWith(head) || !fileName.endsWith(k_AutoCadTileSuffix))
        return false;
    const qsizetype digitsLength = fileName.size() - head.size() - k_AutoCadTileSuffix.size();
    if (digitsLength < 1)
        return false;
    const QStringView digits = QStringView(fileName).mid(head.size(), digitsLength);
    if (digits.front() == QLatin1Char('0'))
        return false;
    return std::all_of(digits.begin(), digits.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Only regular files directly inside "<project folder>/Mornvale Images" are touched, and nothing
// when the project has no folder yet or the images folder is a link: a tile path must never lead
// out of the project.
void Data_AutoCadImageExportObject::deleteImageFiles() const
{
    CALL_TRACE_GUARD();
    const QString projectFolder = ProgramManager::activeProjectDirectory();
    if (projectFolder.isEmpty() || m_ImageID.isEmpty())
        return;
    const QString imagesFolder = projectFolder + QStringLiteral("/Mornvale Images");
    const QFileInfo folderInfo(imagesFolder);
    if (!folderInfo.isDir() || folderInfo.isSymLink() || folderInfo.isJunction())
        return;

    const QDir folder(imagesFolder);
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile() || entry.isSymLink() || entry.isJunction() || !isTileFileName(entry.fileName()))
            continue;
        QFile::remove(folder.filePath(entry.fileName()));
    }
}
