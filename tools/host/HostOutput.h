#pragma once

#include <cstddef>
#include <string>
#include <vector>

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
    // The lines said so far; Forget starts again from none (tests that run the host in-process).
    static std::vector<std::string> Lines();
    static void Forget();
};

// What the host may print of a URL. The path alone, "/" at least ("/files/a.png"), or the page as the user
// would name it ("http://127.0.0.1:8080/site/page", "qvd://share"); never the query, the fragment or a
// user name and password.
std::string UrlPath(const std::string& url);
std::string UrlPage(const std::string& url);

}  // namespace desktop
