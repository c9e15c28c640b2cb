#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Module.h"

namespace devserver {

// The picture-book packages: "flash/tamor/newqrlm/<rid>/game/pak.zip" and its "ver.txt". The zips are made
// when the server starts from data/reading/books/<rid>/ (every file under "pak/", "${root}" in config.json
// becoming the server's address), plus the fault packages 901 to 907: an entry "../escape.txt", an absolute
// name, a link, no config.json, a config.json that is no JSON, package names that climb out ("../.."), and
// an entry larger than the app unpacks.
class ReadingContentModule : public Module {
public:
    static constexpr const char* kBooksFolder = "reading/books";

    std::string Name() const override { return "reading-content"; }
    bool Install(Registry& registry, std::string& error) override;

    struct Entry {
        std::string name;
        std::string content;  // a link's target for a link
        bool link = false;
        std::uint64_t zeros = 0;  // a file of that many zero bytes instead of content
    };
    // A zip of the entries, in memory; empty when libzip fails.
    static std::string MakeZip(const std::vector<Entry>& entries);
    // The entries of a book folder: every file below it, under "pak/".
    static bool BookEntries(const std::string& folder, const std::string& root, std::vector<Entry>& entries,
                            std::string& error);
    // The fault packages by book id.
    static std::map<int, std::vector<Entry>> FaultPackages(const std::string& root);

private:
    bool Known(int rid);
    std::string Package(int rid);

    std::map<int, std::vector<Entry>> entries_;
    std::mutex mutex_;
    std::map<int, std::string> zips_;  // made on first request, then kept
};

}  // namespace devserver
