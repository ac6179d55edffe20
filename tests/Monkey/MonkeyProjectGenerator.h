#pragma once

#include <QString>

// The project every monkey run starts from, drawn through the program's own operations in the
// window's new project: a trunk of manholes with branches and a lateral, catchments, a flow input,
// a flow gauge, a storage area behind a control device, the labels of every node and conduit, a
// second scenario with a network of its own, and a background image. Its undo history starts empty.
class MonkeyProjectGenerator
{
public:
    // The image file is written into the folder.
    static void generate(const QString &folder);
};
