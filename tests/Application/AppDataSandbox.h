#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the per-user folders at a fresh, empty home for as long as it lives, so that no test
// reads or writes the user's own application-data folder.
class AppDataSandbox
{
public:
    AppDataSandbox()
    {
        m_HadHome = qEnvironmentVariableIsSet("HOME");
        m_OldHome = qgetenv("HOME");
        m_HadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_OldXdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(m_Home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        QStandardPaths::setTestModeEnabled(true);
    }

    ~AppDataSandbox()
    {
        restore("HOME", m_HadHome, m_OldHome);
        restore("XDG_CONFIG_HOME", m_HadXdg, m_OldXdg);
    }

    AppDataSandbox(const AppDataSandbox &) = delete;
    AppDataSandbox &operator=(const AppDataSandbox &) = delete;

    QString home() const
    {
        return m_Home.path();
    }

    // Where the application-data folder must be in this sandbox, worked out without the program.
    QString appDataFolder() const
    {
        return m_Home.path() + QStringLiteral("/.qttest/config/Mornvale");
    }

    QString configPath() const
    {
        return appDataFolder() + QStringLiteral("/config");
    }

    void writeConfig(const QByteArray &bytes) const
    {
        QDir().mkpath(appDataFolder());
        QFile file(configPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QByteArray readConfig() const
    {
        QFile file(configPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static void restore(const char *name, bool had, const QByteArray &value)
    {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    QTemporaryDir m_Home;
    bool m_HadHome = false;
    QByteArray m_OldHome;
    bool m_HadXdg = false;
    QByteArray m_OldXdg;
};
