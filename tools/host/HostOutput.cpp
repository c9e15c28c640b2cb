/*
 * Prints report lines to standard output and cuts URLs down to what may be shown. One mutex guards
 * both the output and the kept lines, so lines from several threads stay whole and are stored in
 * the order they were printed. A caller can take Count first and pass it to Find later, to look
 * only at lines said since.
 */
#include "HostOutput.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace desktop {

namespace {

std::mutex g_mutex;
std::vector<std::string> g_lines;

// The caller holds g_mutex. The flush makes the line visible at once even when standard output is
// a pipe.
void Print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

void Output::Say(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Print(line);
    g_lines.push_back(line);
}

void Output::Echo(const std::string& command) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Print("> " + command);
}

std::size_t Output::Count() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines.size();
}

std::size_t Output::Find(const std::string& text, std::size_t from) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // A start at or past the end finds nothing and gives kNone.
    for (std::size_t i = from; i < g_lines.size(); ++i) {
        if (g_lines[i].find(text) != std::string::npos) {
            return i;
        }
    }
    return kNone;
}

std::vector<std::string> Output::Lines() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

void Output::Forget() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}

namespace {

struct UrlPieces {
    std::string scheme;  // empty when the text has no "scheme://"
    std::string host;    // with the port
    std::string path;
};

UrlPieces Split(const std::string& url) {
    UrlPieces pieces;
    // Query and fragment go first, so that a "://" inside a query is not taken for the end of the
    // scheme.
    std::string rest = url.substr(0, url.find_first_of("?#"));
    const std::size_t marker = rest.find("://");
    if (marker == std::string::npos || rest.find('/') < marker) {
        pieces.path = rest;
        return pieces;
    }
    pieces.scheme = rest.substr(0, marker);
    rest = rest.substr(marker + 3);
    const std::size_t slash = rest.find('/');
    pieces.host = rest.substr(0, slash);
    pieces.path = slash == std::string::npos ? std::string() : rest.substr(slash);
    // The last @ ends the user part, which may hold one itself: "u:p@h:80" leaves "h:80".
    const std::size_t at = pieces.host.rfind('@');
    if (at != std::string::npos) {
        pieces.host.erase(0, at + 1);
    }
    return pieces;
}

}  // namespace

std::string UrlPath(const std::string& url) {
    const std::string path = Split(url).path;
    return path.empty() ? "/" : path;
}

std::string UrlPage(const std::string& url) {
    const UrlPieces pieces = Split(url);
    return pieces.scheme.empty() ? pieces.path : pieces.scheme + "://" + pieces.host + pieces.path;
}

}  // namespace desktop
