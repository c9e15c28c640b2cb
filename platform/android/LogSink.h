#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace android {

struct LogLine {
    int priority;
    std::string tag;
    std::string text;
};

// Desktop stand-in of the Android log: every line keeps its tag and priority. Lines are echoed to standard
// error unless echo is off, and kept by every open capture. Any thread may log.
class LogSink {
public:
    static LogSink& getInstance();

    void write(int priority, const char* tag, const char* text);
    void setEcho(bool echo);
    bool isEcho() const;

    // A capture keeps the lines written while it exists; captures may nest.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<LogLine> lines() const;
        std::vector<LogLine> linesWithTag(const std::string& tag) const;
        // True when some line's text contains `needle`.
        bool contains(const std::string& needle) const;
        std::size_t size() const;
        void clear();

    private:
        friend class LogSink;
        mutable std::mutex _mutex;
        std::vector<LogLine> _lines;
    };

private:
    LogSink() = default;

    mutable std::mutex _mutex;
    bool _echo = true;
    std::vector<Capture*> _captures;
};

}  // namespace android
