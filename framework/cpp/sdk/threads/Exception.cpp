#include "threads/Exception.h"

#include <cstdio>
#include <cstring>

namespace Vesk {

Exception::Exception(const std::string& message, const std::string& caller) : m_desc(caller + message) {}

Exception::~Exception() {}

const std::string& Exception::GetDesc() const {
    return m_desc;
}

std::string Exception::FormatCallerInfo(const char* file, const char* function, int line) {
    const char* pBase = file ? file : "";
    if (const char* pSlash = std::strrchr(pBase, '/')) {
        pBase = pSlash + 1;
    }
    char buf[2048];
    std::snprintf(buf, sizeof(buf), "[%s::%s():%d] -> ", pBase, function ? function : "", line);
    return buf;
}

}  // namespace Vesk
