// The quantity-control workbook of a generated network, which the user waits for on the GUI thread.
// Goal: under 1 s at 10,000 conduits. Arguments: the network sizes to run.
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Support/WorkbookBench.h"

int main(int argc, char *argv[])
{
    return WorkbookBench::run(argc, argv, QStringLiteral("storage.xlsx"),
                              &Export_Excel_RationalStorageDesignSheets::exec);
}
