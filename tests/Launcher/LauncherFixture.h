#pragma once

#include "Application/AppDataSandbox.h"
#include "CallTraceStack.h"
#include "LauncherManager.h"

#include <QFile>
#include <QList>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

// One start of the stand-in main program, as its log line tells it.
struct StandInRun
{
    bool attached = false;
    quint32 depth = 0;
    QList<qint32> slotIds;
    qint64 pid = 0;
    QString argument;
};

// A launcher run in a sandbox of its own: an empty application-data folder, a segment key nobody
// else uses (the environment variable that both programs read) and the stand-in with its script,
// one line per start. The web server is a closed port, so that the version check fails at once.
class LauncherFixture
{
public:
    explicit LauncherFixture(const QStringList &script)
        : m_Key(QStringLiteral("MornvaleTest_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        setVariable(CallTraceStack::KeyVariable, m_Key);
        setVariable("MORNVALE_STANDIN_SCRIPT", scriptPath());
        setVariable("MORNVALE_STANDIN_LOG", logPath());
        QFile file(scriptPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(script.join(u'\n').toUtf8() + '\n');
        LauncherManager::init();
        LauncherManager::Settings settings = LauncherManager::settings();
        settings.mainProgramPath = QStringLiteral(STANDIN_PATH);
        settings.webServer = QStringLiteral("https://127.0.0.1:1");
        LauncherManager::setSettings(settings);
    }

    ~LauncherFixture()
    {
        for (auto it = m_Saved.cbegin(); it != m_Saved.cend(); ++it) {
            if (it.value().has_value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
        LauncherManager::init();
    }

    LauncherFixture(const LauncherFixture &) = delete;
    LauncherFixture &operator=(const LauncherFixture &) = delete;

    QString key() const
    {
        return m_Key;
    }

    QString folder() const
    {
        return m_Folder.path();
    }

    QString scriptPath() const
    {
        return m_Folder.filePath(QStringLiteral("script"));
    }

    QString logPath() const
    {
        return m_Folder.filePath(QStringLiteral("log"));
    }

    QStringList logLines() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QList<StandInRun> runs() const
    {
        static const QRegularExpression form(
            QStringLiteral("^run \\d+ attached=(\\d) depth=(\\d+) slots=(\\S+) pid=(\\d+) arg=(.*)$"));
        QList<StandInRun> result;
        for (const QString &line : logLines()) {
            const QRegularExpressionMatch match = form.match(line);
            if (!match.hasMatch())
                continue;
            StandInRun run;
            run.attached = match.captured(1) == QLatin1String("1");
            run.depth = match.captured(2).toUInt();
            for (const QString &id : match.captured(3).split(u','))
                run.slotIds.append(id.toInt());
            run.pid = match.captured(4).toLongLong();
            run.argument = match.captured(5);
            result.append(run);
        }
        return result;
    }

    // The environment a launcher started as a separate program needs to meet this sandbox: the
    // same folders, key and stand-in files, and a proxy that refuses at once in place of the
    // maker's web server.
    QProcessEnvironment childEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           sandbox.home() + QStringLiteral("/.qttest/config"));
        environment.insert(QStringLiteral("https_proxy"), QStringLiteral("http://127.0.0.1:1"));
        environment.insert(QStringLiteral("HTTPS_PROXY"), QStringLiteral("http://127.0.0.1:1"));
        environment.remove(QStringLiteral("no_proxy"));
        environment.remove(QStringLiteral("NO_PROXY"));
        return environment;
    }

    AppDataSandbox sandbox;

private:
    void setVariable(const char *name, const QString &value)
    {
        if (!m_Saved.contains(name))
            m_Saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                                 : std::nullopt);
        qputenv(name, value.toLocal8Bit());
    }

    QTemporaryDir m_Folder;
    QString m_Key;
    QHash<QByteArray, std::optional<QByteArray>> m_Saved;
};
