#pragma once

#include <QtGlobal>

class Data_Project;

namespace SaveLoadManager::ReadWrite {

// Declares by old ID every object the rest of a project file refers to, before any object's data:
// the scenarios with their components' IDs and type codes, the manhole/catchbasin catalogs, the
// pipe catalogs, the layers, the images (v0), the rating curves (v4) and the AutoCAD image export
// objects (v11). Reading makes each object empty and records it with its kind in the old-ID
// table. Only a component may be declared again, by another scenario or as an image, and only as
// the same kind: it is then one object. Any other repeated ID, an ID of 0 and an unknown type code
// fail the read.
class PointerDeclarations
{
public:
    static bool exec(Data_Project *project);
    static bool v0(Data_Project *project);
    static bool v4(Data_Project *project);
    static bool v11(Data_Project *project);
};

} // namespace SaveLoadManager::ReadWrite
