#pragma once

#include <QIODevice>

// A device that takes the first 100 bytes and then fails, as a full disk does.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(QIODevice *file) : m_File(file)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override
    {
        return -1;
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_Written + size > 100)
            return -1;
        m_Written += size;
        return m_File->write(data, size);
    }

private:
    QIODevice *m_File;
    qint64 m_Written = 0;
};
