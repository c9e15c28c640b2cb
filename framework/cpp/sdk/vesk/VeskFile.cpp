#include "vesk/Vesk.h"

#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "base/Spew.h"

namespace Vesk {

int mkDir(const std::string& path) { return ::mkdir(path.c_str(), 0755); }

int mkDir(const std::wstring& path) { return mkDir(WideToNarrow(path)); }

int setCurrentDir(const std::string& path) {
    int result = ::chdir(path.c_str());
    if (result != 0) {
        Warning("%s, %d\n", "setCurrentDir", errno);
    }
    return result;
}

void sleep(unsigned int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace Vesk
