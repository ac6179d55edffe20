#pragma once

class Data_CatalogManager;
class Data_Project;

// The upgrades of a project file older than the program that need the whole project: each tests
// the minor version of the file being read and does nothing for newer files. They run only while
// a project file is read, never for a side file.
namespace SaveLoadManager {

// Minor 4 or lower: the pipe records take the design limits the layer rules kept. Minor 5 or
// lower: the manhole/catchbasin catalogs of the file take the drop limits the layer rules kept.
void updateOlderFileVersionOnRead_Catalogs(Data_Project *project);
// Minor 5 or lower: a control device discharging by its one downstream link into a node is
// attached to that node's first downstream conduit, or to its first upstream one.
void updateOlderFileVersionOnRead_ControlDevices(Data_Project *project);
// Below minor 13: the fixed node types of older versions become the seven default custom node
// types, built from the first layer's catalogs with a new "Headwall" and "Stub" catalog; the
// nodes of the former headwall and stub types take the new catalogs. Runs on the project being
// read (s_Project) for its nodes.
void updateOlderFileVersionOnRead_CustomNodeTypes(Data_CatalogManager *manager);

} // namespace SaveLoadManager
