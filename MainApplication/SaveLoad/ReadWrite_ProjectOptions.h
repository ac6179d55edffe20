#pragma once

namespace SaveLoadManager::ReadWrite {

// The project options (static members of Data_ProjectOptions). Reading validates every unit
// code, enumeration, precision and scale before the project may open: a refused read puts the
// options back to their defaults so no damaged value outlives it.
class ProjectOptions
{
public:
    static bool exec();
    static bool v0();
    static bool v1();
    static bool v2();
    static bool v6();
    static bool v8();
    static bool v10();
    static void updateOlderFileVersionOnRead();
    static bool isValid();
    // A label text scale or an icon width the reader accepts; the plan display options check with it.
    static bool isValidPlanScale(double scale);
};

} // namespace SaveLoadManager::ReadWrite
