// Outside text through the Vesk and Q_ decoders: no crash, no read past the input, and the round trips hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "crypto/md5.h"
#include "strings/strtools.h"
#include "vesk/Vesk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    Vesk::explode("|,", text);
    Vesk::UrlDecode(text);
    if (Vesk::UrlDecode(Vesk::UrlEncodeComponent(text)) != text) {
        std::abort();
    }
    if (Vesk::UrlEncode(Vesk::UrlEncode(text)) != Vesk::UrlEncode(text)) {
        std::abort();
    }
    Vesk::DecodeUnicode(text);
    Vesk::unicode_2_string_ex(text);
    Vesk::string_2_unicode_ex(text);

    std::wstring wide = Vesk::UTF8ToWide(text);
    if (!wide.empty() && Vesk::WideToUTF8(wide) != text) {
        std::abort();
    }
    std::wstring lenient;
    Vesk::UTF_8StringToUnicodeString(text, lenient);
    char pair[2];
    Vesk::UTF_8ToUnicode(pair, text.data(), text.size());
    std::vector<std::wstring> fields;
    Vesk::MakeStringVector(lenient, fields);

    // The C-string readers stop at the first zero byte.
    const char* cstr = text.c_str();
    Q_atoi(cstr);
    Q_atof(cstr);
    Vesk::atoi(cstr);
    Vesk::atof(cstr);
    Vesk::ConvertTime(text);
    MD5Hex(text);
    return 0;
}
