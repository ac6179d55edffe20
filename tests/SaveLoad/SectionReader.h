#pragma once

#include "SaveLoad/Buffer.h"
#include "SaveLoad/FileOperation.h"
#include "SaveLoad/SaveLoadState.h"

#include <QBuffer>

#include <memory>

// Reads one section's bytes as a file of the given minor version would hold them.
class SectionReader
{
public:
    SectionReader(const QByteArray &bytes, int minor)
    {
        m_Buffer.setData(bytes);
        m_Buffer.open(QIODevice::ReadOnly);
        m_Operation =
            std::make_unique<SaveLoadManager::FileOperation>(&m_Buffer, SaveLoadManager::Mode::Read, nullptr);
        SaveLoadManager::s_FileVersion_Minor = minor;
    }
    qint64 bytesLeft() const
    {
        return SaveLoadManager::Buffer::bytesLeft();
    }

private:
    QBuffer m_Buffer;
    std::unique_ptr<SaveLoadManager::FileOperation> m_Operation;
};
