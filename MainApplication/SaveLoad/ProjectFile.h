#pragma once

#include <QtGlobal>

class Data_Project;
class QByteArray;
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
    // The same bytes into memory, much faster than through a device: bytes is replaced by the
    // file, in its own memory when that has room. expectedSize (the length of the last such file,
    // say) only saves reallocations.
    static bool write(QByteArray *bytes, Data_Project *project, qsizetype expectedSize = 0);
    // Fills the given empty project. After a failure the project still owns everything that was
    // made for it, so deleting it frees the half-read data; the caller must not open it.
    static bool read(QIODevice *device, Data_Project *project);
};
