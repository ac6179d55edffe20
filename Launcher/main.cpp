#include "CallTraceTable.h"
#include "LauncherManager.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    // Lets a test confirm that the launcher and the main program carry the same trace-text table.
    if (argc == 2 && std::strcmp(argv[1], "--trace-table-hash") == 0) {
        std::printf("%s\n", CallTraceTable::hash());
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    LauncherManager::init();
    // The one argument is a project's path, passed on as it was given.
    return LauncherManager::run(argc == 2 ? QString::fromUtf8(argv[1]) : QString());
}
