// Starts the real client program the way the lobby does, with a private
// runtime dir, offscreen, and message boxes written to a log file; ends
// every process it started when it goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ClientProcesses {
public:
    ClientProcesses(QString runtimeDir, QString messageLog)
        : runtimeDir_(std::move(runtimeDir)), messageLog_(std::move(messageLog))
    {
    }
    ~ClientProcesses()
    {
        for (auto& p : processes_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    // The lobby passes the "$" line as arguments; the client joins them with
    // spaces. A launcher (such as "ip netns exec NAME") runs the client.
    QProcess* start(const QString& commandLine, const QStringList& launcher = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRISVANE_MESSAGE_LOG"), messageLog_);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString client = QStringLiteral(BRISVANE_BIN_DIR "/brisvane");
        if (launcher.isEmpty())
            p->start(client, commandLine.split(QLatin1Char(' ')));
        else
            p->start(launcher.front(), launcher.mid(1) + QStringList{client} + commandLine.split(QLatin1Char(' ')));
        EXPECT_TRUE(p->waitForStarted(5000));
        processes_.push_back(std::move(p));
        return processes_.back().get();
    }

private:
    QString runtimeDir_;
    QString messageLog_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};
