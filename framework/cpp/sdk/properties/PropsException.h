#pragma once

#include <string>

#include "threads/Exception.h"

namespace Vesk {

// Raised by the typed lookups that need a value: caller, "[", the key, "] " and the message.
class PropsException : public Exception {
public:
    PropsException(const std::wstring& key, const std::string& message, const std::string& caller);
};

}  // namespace Vesk
