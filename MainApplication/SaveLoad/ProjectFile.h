#pragma once

class Data_Project;
class QIODevice;

// The project file on an open device, in its order: the version, the file type, the pointer
// declarations, then the project's sections. Neither direction shows a pop-up of its own except
// the version check and the refusal of another file type.
class ProjectFile
{
public:
    // The template form while s_IsSavingTemplate is set. False when a section or the device
    // failed; the device then holds a partial file.
    static bool write(QIODevice *device, Data_Project *project);
    // Fills the given empty project. After a failure the project still owns everything that was
    // made for it, so deleting it frees the half-read data; the caller must not open it.
    static bool read(QIODevice *device, Data_Project *project);
};
