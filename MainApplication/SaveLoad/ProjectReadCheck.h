#pragma once

class Data_Project;

// What a project read from a file must hold before it may be opened, beyond what each section
// checks, and the clean-up of a read that failed.
class ProjectReadCheck
{
public:
    // The current scenario is one of the project's, every regular node's custom node type index
    // names one of the project's types, and every image and AutoCAD image export object the file declared
    // stands exactly once in the image manager, its only owner.
    static bool check(Data_Project *project);
    // After a failed read: the image manager takes every declared image and export object it does
    // not hold yet and keeps each once, so that deleting the half-read project frees everything
    // it made, once.
    static void adoptDeclaredObjects(Data_Project *project);
};
