#pragma once

#include <exception>
#include <string>

namespace Vesk {

// The framework's exception: the description is the caller information followed by the message.
class Exception : public std::exception {
public:
    Exception(const std::string& message, const std::string& caller);
    ~Exception() override;

    virtual const std::string& GetDesc() const;

    // "[%s::%s():%d] -> " with the file's part after its last "/", at most 2,047 characters.
    static std::string FormatCallerInfo(const char* file, const char* function, int line);

private:
    std::string m_desc;
};

}  // namespace Vesk
