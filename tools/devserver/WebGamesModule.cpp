/*
 * Zips the game folders once at start and serves them from memory, next to a set of deliberately
 * faulty zips. Install fills both maps through MakePackages and FaultPackages before it registers
 * the route. The route's handler only reads them, so it takes no lock and may point straight at
 * the stored bytes. Changing a map while the server runs would break that.
 */
#include "WebGamesModule.h"

#include <algorithm>
#include <filesystem>

#include "DataFiles.h"
#include "Server.h"

namespace devserver {

namespace {

namespace fs = std::filesystem;

using Entry = ReadingContentModule::Entry;

// Gathers the regular files below folder at any depth and names them by their relative path.
// Folders get no entry of their own, so an empty one leaves no trace in the zip.
bool FolderEntries(const fs::path& folder, const std::string& prefix, std::vector<Entry>& entries,
                   std::string& error) {
    std::error_code ec;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) {
            files.push_back(fs::relative(it->path(), folder).string());
        }
    }
    // A failed open or increment also ends the loop, so ec is what tells a full listing from one
    // broken off.
    if (ec) {
        error = "cannot read " + folder.string();
        return false;
    }
    // Directory iteration has no fixed order; sorting gives the entries the same order on each
    // start.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        Entry entry;
        entry.name = prefix + file;
        if (!ReadWholeFile((folder / file).string(), entry.content, error)) {
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

bool WebGamesModule::MakePackages(const std::string& folder,
                                  std::map<std::pair<std::string, std::string>, std::string>& zips,
                                  std::string& error) {
    std::error_code ec;
    for (const auto& game : fs::directory_iterator(folder, ec)) {
        if (!game.is_directory()) {
            continue;
        }
        const std::string gameName = game.path().filename().string();
        for (const auto& package : fs::directory_iterator(game.path(), ec)) {
            if (!package.is_directory()) {
                continue;
            }
            const std::string packageName = package.path().filename().string();
            std::vector<Entry> entries;
            // For game "chess", the file a.js of package "chess" becomes "chess/a.js", while in
            // package "level1" it stays "a.js".
            const std::string prefix = packageName == gameName ? gameName + "/" : std::string();
            if (!FolderEntries(package.path(), prefix, entries, error)) {
                return false;
            }
            const std::string zip = ReadingContentModule::MakeZip(entries);
            if (zip.empty()) {
                error = "cannot zip " + package.path().string();
                return false;
            }
            zips[{gameName, packageName}] = zip;
        }
    }
    // A folder that cannot be opened yields an end iterator and sets ec, so the loop is skipped
    // and the error is reported here.
    if (ec) {
        error = "no folder " + folder;
        return false;
    }
    return true;
}

std::map<std::string, std::string> WebGamesModule::FaultPackages() {
    std::map<std::string, std::string> faults;
    // The ordinary ok.txt comes first, so an unpacker meets a good entry before the faulty one.
    faults["escape"] = ReadingContentModule::MakeZip({{"ok.txt", "fine"}, {"../escape.txt", "out"}});
    faults["abs"] = ReadingContentModule::MakeZip({{"ok.txt", "fine"}, {"/tmp/tessaly-web-game-abs.txt", "out"}});
    faults["link"] = ReadingContentModule::MakeZip({{"ok.txt", "fine"}, {"link", "/etc/passwd", true}});
    std::vector<Entry> many;
    for (int i = 0; i < kManyEntries; ++i) {
        many.push_back({"many/" + std::to_string(i) + ".txt", ""});
    }
    faults["many"] = ReadingContentModule::MakeZip(many);
    const std::string whole = ReadingContentModule::MakeZip({{"ok.txt", std::string(4096, 'k')}});
    // A zip keeps its central directory at the end, so the first half alone lacks the index that
    // readers look for.
    faults["broken"] = whole.substr(0, whole.size() / 2);
    return faults;
}

bool WebGamesModule::Install(Registry& registry, std::string& error) {
    Server& server = registry.GetServer();
    if (!MakePackages(server.DataPath(kFolder), zips_, error)) {
        return false;
    }
    faults_ = FaultPackages();
    // The groups are game, package and extension. Names may hold letters, digits, "_" and "-"
    // only; a folder with a dot or space in its name is zipped but not reached by this pattern.
    registry.Get(
        R"(/Quorvel/velta/([A-Za-z0-9_-]+)/([A-Za-z0-9_-]+)\.(zip|txt))",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            const std::string game = request.matches[1].str();
            const std::string package = request.matches[2].str();
            const bool zip = request.matches[3].str() == "zip";
            server.Record("GET web game " + game + "/" + package + (zip ? ".zip" : ".txt"));
            const std::string* bytes = nullptr;
            auto fault = faults_.find(package);
            auto found = zips_.find({game, package});
            // Fault names win over real packages and ignore the game: "broken" answers under any
            // game name, even one without a folder. The version text is likewise sent only when
            // the package exists.
            if (fault != faults_.end()) {
                bytes = &fault->second;
            } else if (found != zips_.end()) {
                bytes = &found->second;
            }
            if (!bytes) {
                response.status = 404;
                response.set_content("no such package", "text/plain; charset=utf-8");
                return;
            }
            if (zip) {
                response.set_content(*bytes, "application/zip");
            } else {
                response.set_content(kVersion, "text/plain; charset=utf-8");
            }
        },
        "Quorvel/velta/<game>/<package>.zip | .txt?r=<unix time>");
    return true;
}

}  // namespace devserver
