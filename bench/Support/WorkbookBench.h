#pragma once

#include <QString>

namespace WorkbookBench {

// Times a workbook export of generated dendritic networks (10,000 conduits by default, a storage
// group per 100 conduits): the whole export from the results to the file on disk, five runs per
// size, best and median. The arguments are the network sizes.
int run(int argc, char *argv[], const QString &fileName, bool (*exportWorkbook)(const QString &));

} // namespace WorkbookBench
