/*
 * Writes event lines to a stdio stream, standard error until open or discard replaces it, and
 * closes only a file it opened itself.
 */
#include "event_log.h"

#include <QFile>

namespace server {

EventLog::~EventLog()
{
    if (owned_ && file_)
        std::fclose(file_);
}

bool EventLog::open(const QString& path, QString& error)
{
    if (path.isEmpty())
        return true;
    // Mode "w" truncates an existing file.
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!f) {
        error = QStringLiteral("cannot open log file %1").arg(path);
        return false;
    }
    // Whole lines reach the file at once, so a reader never sees half a line.
    std::setvbuf(f, nullptr, _IOLBF, 1 << 16);
    file_ = f;
    owned_ = true;
    return true;
}

void EventLog::discard()
{
    if (owned_ && file_)
        std::fclose(file_);
    file_ = nullptr;
    owned_ = false;
}

void EventLog::write(const std::string& line)
{
    if (!file_)
        return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
}

std::string EventLog::value(const QString& text)
{
    // An empty text becomes "-", so every key keeps a visible value.
    if (text.isEmpty())
        return "-";
    std::string out = text.toStdString();
    for (char& c : out)
        if (c == ' ' || c == '=' || c == ',' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return out;
}

}  // namespace server
