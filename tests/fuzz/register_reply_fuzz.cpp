// Replies of the older registration's requests: whatever the bytes, the reader either fails or gives the
// code of a JSON object's whole-number "ResultCode", and reading the same bytes twice gives the same answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "login/scene/RegisterStep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    int code = -12345;
    std::string message = "unchanged";
    const bool read = ReadRegisterReply(text, size, code, message);
    int again = -54321;
    std::string second;
    if (ReadRegisterReply(text, size, again, second) != read) std::abort();
    if (read && (again != code || second != message)) std::abort();
    if (!read && size == 0 && (code != -12345 || message != "unchanged")) std::abort();
    return 0;
}
