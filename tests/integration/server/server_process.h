// The built brisvane-server as a child process: started on a free loopback
// port, and its event log read back while it runs.
#pragma once

#include "log_fields.h"
#include "wait.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_server {

inline QString serverPath() { return QStringLiteral(BRISVANE_BIN_DIR "/brisvane-server"); }

// Starts the server with `args` and reads the port from its "listening"
// line; 0 when it did not get that far.
inline quint16 startServer(QProcess& p, const QStringList& args)
{
    p.start(serverPath(), QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} + args);
    if (!p.waitForStarted(10000))
        return 0;
    QByteArray out;
    waitUntil(
        [&] {
            out += p.readAllStandardOutput();
            return out.contains('\n') || p.state() == QProcess::NotRunning;
        },
        10000);
    const QByteArray line = out.left(out.indexOf('\n'));
    if (!line.startsWith("listening 127.0.0.1:"))
        return 0;
    return line.mid(line.lastIndexOf(':') + 1).toUShort();
}

// The whole lines of an event log that start with `prefix` ("play ",
// "game-result table=1 "), as far as the file has them.
inline QList<QByteArray> logLines(const QString& path, const QByteArray& prefix)
{
    QFile f(path);
    QList<QByteArray> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QList<QByteArray> lines = f.readAll().split('\n');
    lines.removeLast();  // after the last newline: empty, or a line still being written
    for (const QByteArray& line : lines)
        if (line.startsWith(prefix))
            out << line;
    return out;
}


}  // namespace testing_server
