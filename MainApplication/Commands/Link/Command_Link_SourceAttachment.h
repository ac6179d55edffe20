#pragma once

class Data_Component_Link;

// A link's place among its source's link members (a catchment's, flow input's or control device's
// link, a flow gauge's or storage area's list, a node's attached components). Shared by the
// commands that take a link out of the scenario and put it back, so that no source keeps a link
// that a command may free.
class Command_Link_SourceAttachment
{
public:
    // Takes the link out of its source's members; false where the source did not hold it.
    static bool detachFromSource(Data_Component_Link *link);
    // Gives the link back to its source, at the end of the source's list where it has one.
    static void attachToSource(Data_Component_Link *link);
};
