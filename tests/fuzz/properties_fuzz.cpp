// Feeds arbitrary bytes to the binary properties reader. A set that reads back is written again and read
// once more: the entries must survive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Spew.h"
#include "properties/Properties.h"

namespace {

SpewRetval_t QuietSpew(SpewType_t, const char*) {
    return SPEW_CONTINUE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (SpewOutputFunc(QuietSpew), true);
    (void)quiet;
    // Exactly the input's bytes, so that any read past them is caught.
    std::vector<unsigned char> bytes(data, data + size);
    int consumed = 0;
    Vesk::Properties::FromUTF(bytes.data(), int(bytes.size()), &consumed);
    if (consumed > int(size)) {
        __builtin_trap();
    }

    Vesk::Properties props(bytes.data(), int(bytes.size()));
    if (props.IsEmpty()) {
        return 0;
    }
    std::vector<unsigned char> form(Vesk::Properties::MAX_BINARY_SIZE);
    int n = props.ToUTF(form.data(), int(form.size()));
    if (n < 0) {
        return 0;  // a form whose texts grow when written again (raw zero bytes take two) may not fit
    }
    form.resize(size_t(n));
    Vesk::Properties back(form.data(), int(form.size()));
    for (const auto& entry : back.GetMap()) {
        auto it = props.GetMap().find(entry.first);
        if (it == props.GetMap().end() || it->second != entry.second) {
            __builtin_trap();
        }
    }
    if (back.GetMap().size() > props.GetMap().size()) {
        __builtin_trap();
    }
    return 0;
}
