// Arbitrary bytes as the settings file. Loading applies all of it or nothing: after a failure every setting
// reads as before; after a success every name of the file reads as its last line gave it, without the
// blanks around it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "QuietSpew.h"
#include "util/AppSettings.h"

namespace {

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r";  // the blanks that the settings file drops
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/settings_file_fuzz_" + std::to_string(getpid()) + ".txt";
    const std::string text(reinterpret_cast<const char*>(data), size);
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) {
        return 0;
    }
    std::fwrite(data, 1, size, fp);
    std::fclose(fp);

    // The names the file mentions, with the value its last line gives each.
    std::map<std::string, std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string trimmed = Trim(line);
        const size_t equals = trimmed.find('=');
        if (!trimmed.empty() && trimmed[0] != '#' && equals != std::string::npos) {
            lines[Trim(trimmed.substr(0, equals))] = Trim(trimmed.substr(equals + 1));
        }
    }

    AppSettings::Reset();
    for (const auto& entry : lines) {
        AppSettings::Set(entry.first, "before");
    }
    AppSettings::Set(AppSettings::kEventAppKey, "before");
    std::string error;
    if (!AppSettings::LoadFile(path, &error)) {
        if (error.empty() || AppSettings::Get(AppSettings::kEventAppKey) != "before") {
            __builtin_trap();
        }
        for (const auto& entry : lines) {
            if (AppSettings::Get(entry.first) != "before") {
                __builtin_trap();
            }
        }
    } else {
        for (const auto& entry : lines) {
            if (!entry.first.empty() && AppSettings::Get(entry.first) != entry.second) {
                __builtin_trap();
            }
        }
    }
    AppSettings::Reset();
    std::remove(path.c_str());
    return 0;
}
