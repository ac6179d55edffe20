// Fuzz target of the project file reader: any bytes must end in a clean refusal or in a project
// that writes out again and reads back.
#include "Data/Data_Project.h"
#include "PopUpMessageManager.h"
#include "SaveLoad/ProjectFile.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void fuzzReaderQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void fuzzReaderSetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qInstallMessageHandler(&fuzzReaderQuiet);
    PopUpMessageManager::setHandler({[](const QString &, const QString &, int) {},
                                     [](const QString &, const QString &, const QList<QString> &, int,
                                        int rejectIndex) { return rejectIndex; }});
}

bool fuzzReaderRead(const QByteArray &bytes, Data_Project *project)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ProjectFile::read(&buffer, project);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzReaderSetUp();
    auto project = std::make_unique<Data_Project>();
    if (!fuzzReaderRead(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), project.get()))
        return 0;
    // A project that was accepted is written again, and what is written must be read again.
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    if (!ProjectFile::write(&out, project.get()))
        std::abort();
    auto again = std::make_unique<Data_Project>();
    if (!fuzzReaderRead(written, again.get()))
        std::abort();
    return 0;
}
