#pragma once

#include <cstddef>
#include <string>

namespace desktop {

// The host's report: one line per event on standard output, written at once. The lines are kept, so that a
// script can wait for one.
class Output {
public:
    static void Say(const std::string& line);
    // Prints a command as it runs; not kept, so a wait never finds its own command.
    static void Echo(const std::string& command);
    // Lines said so far.
    static std::size_t Count();
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The index of the first line said at index `from` or later that contains the text, or kNone.
    static std::size_t Find(const std::string& text, std::size_t from);
};

}  // namespace desktop
