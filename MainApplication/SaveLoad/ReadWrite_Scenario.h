#pragma once

#include <QSet>

class Data_Component;
class Data_Scenario;

namespace SaveLoadManager::ReadWrite {

// One scenario: its own old ID, its name, the records of its components (images excepted: the
// image manager section writes them), its link map and its lateral connections. Reading fills the
// scenario the declarations made and accepts map entries only between components of that
// scenario, of the kinds each side holds.
class Scenario
{
public:
    static bool exec(Data_Scenario *scenario);
    static bool v0(Data_Scenario *scenario);

    // Flow gauges have no section, so a gauge and the links from it stay out of the file rather
    // than make the whole save fail; so does an image that the project's image manager does not
    // hold, which would have no record.
    static bool isWrittenToFile(const Data_Component *component,
                                const QSet<const Data_Component *> &projectImages);
    static bool isLeftOutAsFlowGage(const Data_Component *component);
};

} // namespace SaveLoadManager::ReadWrite
