// The server's event log: one line per event, "name key=value key=value",
// lists comma-separated, no spaces inside a value. Keys and chat texts are
// never written.
#pragma once

#include <QString>

#include <cstdio>
#include <string>

namespace server {

class EventLog {
public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Starts the file afresh; an empty path logs to standard error.
    bool open(const QString& path, QString& error);
    // Drops every line (benchmarks, tests).
    void discard();

    void write(const std::string& line);

    // A text made safe for one value: spaces, '=', ',' and control
    // characters become '_'.
    static std::string value(const QString& text);

private:
    std::FILE* file_ = stderr;
    bool owned_ = false;
};

}  // namespace server
