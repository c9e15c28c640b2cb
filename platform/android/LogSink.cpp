/*
 * Takes log calls from the C entry points at the end and passes finished text to one process-wide
 * sink, which may echo it to standard error and copies it into each registered capture. The sink's
 * mutex guards the echo flag and the capture list, while each capture's own mutex guards its
 * lines. A write takes the sink's lock first and a capture's second, and this order must be kept
 * to avoid deadlock.
 */
#include "android/LogSink.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "android/log.h"

namespace android {

namespace {

char priorityLetter(int priority) {
    // The priority is the index, so 4 gives 'I'; a value outside the range gives '?'.
    static const char kLetters[] = "??VDIWEFS";
    return (priority >= 0 && priority <= ANDROID_LOG_SILENT) ? kLetters[priority] : '?';
}

}  // namespace

LogSink& LogSink::getInstance() {
    static LogSink* sink = new LogSink();  // threads may still log while statics are destroyed
    return *sink;
}

void LogSink::write(int priority, const char* tag, const char* text) {
    // Null becomes an empty string here, because a std::string must not be built from a null
    // pointer.
    LogLine line{priority, tag ? tag : "", text ? text : ""};
    std::lock_guard<std::mutex> lock(_mutex);
    if (_echo) {
        std::fprintf(stderr, "%c/%s: %s%s", priorityLetter(priority), line.tag.c_str(), line.text.c_str(),
                     (!line.text.empty() && line.text.back() == '\n') ? "" : "\n");
    }
    for (Capture* capture : _captures) {
        std::lock_guard<std::mutex> captureLock(capture->_mutex);
        capture->_lines.push_back(line);
    }
}

void LogSink::setEcho(bool echo) {
    std::lock_guard<std::mutex> lock(_mutex);
    _echo = echo;
}

bool LogSink::isEcho() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _echo;
}

LogSink::Capture::Capture() {
    LogSink& sink = LogSink::getInstance();
    std::lock_guard<std::mutex> lock(sink._mutex);
    sink._captures.push_back(this);
}

LogSink::Capture::~Capture() {
    LogSink& sink = LogSink::getInstance();
    // Writes hold this same lock while they fill captures, so none can be halfway through this
    // one, and none reaches it after the erase.
    std::lock_guard<std::mutex> lock(sink._mutex);
    sink._captures.erase(std::remove(sink._captures.begin(), sink._captures.end(), this), sink._captures.end());
}

std::vector<LogLine> LogSink::Capture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Returns a copy, so the caller can walk it while other threads go on logging.
    return _lines;
}

std::vector<LogLine> LogSink::Capture::linesWithTag(const std::string& tag) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<LogLine> out;
    for (const LogLine& line : _lines) {
        if (line.tag == tag) out.push_back(line);
    }
    return out;
}

bool LogSink::Capture::contains(const std::string& needle) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& line) { return line.text.find(needle) != std::string::npos; });
}

std::size_t LogSink::Capture::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines.size();
}

void LogSink::Capture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

}  // namespace android

extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    android::LogSink::getInstance().write(prio, tag, text);
    return 1;
}

extern "C" int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap) {
    va_list copy;
    // Formatting uses up a va_list, so the measuring pass works on a copy and the real pass on the
    // original.
    va_copy(copy, ap);
    int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A negative result is a formatting error; nothing is logged.
    if (needed < 0) return needed;
    // The measured length leaves out the terminator: "abc" measures 3 and needs 4 bytes.
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), fmt, ap);
    android::LogSink::getInstance().write(prio, tag, buffer.data());
    return needed;
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = __android_log_vprint(prio, tag, fmt, ap);
    va_end(ap);
    return n;
}
