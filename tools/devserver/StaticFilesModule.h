#pragma once

#include <string>

#include "Module.h"

namespace devserver {

// Files of the data folder's "files" folder, served under the same path below the base URL: any GET that
// no other route takes. Media, packages and version files of later services go there.
class StaticFilesModule : public Module {
public:
    static constexpr const char* kFolder = "files";

    std::string Name() const override { return "static-files"; }
    bool Install(Registry& registry, std::string& error) override;

private:
    std::string root_;
};

}  // namespace devserver
