#include "HostOutput.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace desktop {

namespace {

std::mutex g_mutex;
std::vector<std::string> g_lines;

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
    for (std::size_t i = from; i < g_lines.size(); ++i) {
        if (g_lines[i].find(text) != std::string::npos) {
            return i;
        }
    }
    return kNone;
}

}  // namespace desktop
