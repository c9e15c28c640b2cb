#pragma once

#include <string>

namespace zldbp {

// The contest's table, where the room's players answer against the clock. What the module hands it.
class Table {
public:
    class IMyDelegate {
    public:
        virtual std::string GetUserId() = 0;
        virtual std::string GetMyName() = 0;
        virtual std::string GetAvatar() = 0;

    protected:
        ~IMyDelegate() = default;
    };
};

}  // namespace zldbp
