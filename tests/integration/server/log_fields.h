// The server's event log as tests read it: one event a line, "event key=value ...".
#pragma once

#include <QByteArray>
#include <QList>

namespace testing_server {

// The value of key=... in a log line, empty if missing.
inline QByteArray logField(const QByteArray& line, const QByteArray& key)
{
    for (const QByteArray& part : line.split(' '))
        if (part.startsWith(key + '='))
            return part.mid(key.size() + 1);
    return {};
}

}  // namespace testing_server
