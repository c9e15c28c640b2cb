#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Module.h"
#include "ReadingContentModule.h"

namespace devserver {

// The web games' packages: "/Quorvel/velta/<game>/<package>.zip" and its version text "<package>.txt". The
// zips are made when the server starts from data/velta/<game>/<package>/ (a game's own package holds its
// files below "<game>/", a sub-package its files as they lie). Every game also offers the fault packages:
// "escape" (an entry "../"), "abs" (an absolute name), "link" (a link), "many" (more entries than the app
// unpacks) and "broken" (a zip cut short).
class WebGamesModule : public Module {
public:
    static constexpr const char* kFolder = "velta";
    // The version text of every package.
    static constexpr const char* kVersion = "1";
    // One more than the app's unpacker takes.
    static constexpr int kManyEntries = 10001;

    std::string Name() const override { return "web-games"; }
    bool Install(Registry& registry, std::string& error) override;

    // The packages of the data folder, by (game, package), zipped.
    static bool MakePackages(const std::string& folder, std::map<std::pair<std::string, std::string>, std::string>& zips,
                             std::string& error);
    // The fault packages by name, zipped.
    static std::map<std::string, std::string> FaultPackages();

private:
    std::map<std::pair<std::string, std::string>, std::string> zips_;
    std::map<std::string, std::string> faults_;
};

}  // namespace devserver
