// The layers may only include downwards: the foundation neither the platform stand-ins nor the app, the
// platform no part of the app (except the JNI adapter, which exports the app's natives), and no product
// layer the desktop tools. Tests and benchmarks may use everything. Each include is resolved as the
// compiler would find it: beside the including file, then in the layers' include folders.
#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    const char* name;
    const char* folder;   // below the source root
    const char* include;  // its include folder below the source root
};

const Layer kLayers[] = {
    {"framework", "framework", "framework/cpp/sdk"},
    {"platform", "platform", "platform"},
    {"Classes", "Classes", "Classes/main"},
    {"tools", "tools", "tools/devserver"},
};

bool Below(const fs::path& path, const fs::path& folder) {
    auto rel = path.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

const Layer* LayerOf(const fs::path& root, const fs::path& file) {
    for (const Layer& layer : kLayers) {
        if (Below(file, root / layer.folder)) {
            return &layer;
        }
    }
    return nullptr;
}

bool MayInclude(const fs::path& root, const fs::path& from, const Layer& fromLayer, const Layer& to) {
    const std::string f = fromLayer.name;
    const std::string t = to.name;
    if (f == t) {
        return true;
    }
    if (t == "tools") {
        return false;
    }
    if (f == "framework") {
        return false;
    }
    if (f == "platform" && t == "Classes") {
        return Below(from, root / "platform/java/jni");
    }
    return true;
}

// Every include of a product layer that lands in a layer it may not use, as "file: included -> path".
std::vector<std::string> Violations(const fs::path& root, int* resolvedCount) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> found;
    int resolved = 0;
    for (const Layer& layer : kLayers) {
        if (std::string(layer.name) == "tools" || !fs::exists(root / layer.folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / layer.folder)) {
            const fs::path file = entry.path();
            const std::string ext = file.extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".inl")) {
                continue;
            }
            // The compiler's order: the file's own folder, its layer's include folder, then the others.
            std::vector<fs::path> dirs = {file.parent_path(), root / layer.include};
            for (const Layer& other : kLayers) {
                dirs.push_back(root / other.include);
            }
            std::ifstream in(file);
            std::string line;
            while (std::getline(in, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, kInclude)) {
                    continue;
                }
                for (const fs::path& dir : dirs) {
                    const fs::path target = (dir / m[1].str()).lexically_normal();
                    if (!fs::is_regular_file(target)) {
                        continue;
                    }
                    ++resolved;
                    const Layer* to = LayerOf(root, target);
                    if (to && !MayInclude(root, file, layer, *to)) {
                        found.push_back(file.lexically_relative(root).string() + ": " + m[1].str() + " -> " +
                                        target.lexically_relative(root).string());
                    }
                    break;
                }
            }
        }
    }
    if (resolvedCount) {
        *resolvedCount = resolved;
    }
    return found;
}

TEST(Layering, TheSourceTreeIncludesOnlyDownwards) {
    int resolved = 0;
    const std::vector<std::string> found = Violations(testsupport::SourcePath(""), &resolved);
    EXPECT_GT(resolved, 200) << "the scan found the project's own includes";
    for (const std::string& v : found) {
        ADD_FAILURE() << v;
    }
}

TEST(Layering, EachRuleIsCaughtAndTheJniAdapterIsAllowed) {
    testsupport::ScratchDir root;
    root.Write("framework/cpp/sdk/util/Own.h", "");
    root.Write("platform/engine/Node.h", "");
    root.Write("Classes/main/game/Game.h", "");
    root.Write("Classes/main/util/AppOnly.h", "");
    root.Write("tools/devserver/Frame.h", "");

    root.Write("framework/cpp/sdk/util/Uses.cpp",
               "#include \"util/Own.h\"\n#include <vector>\n#include \"engine/Node.h\"\n");
    root.Write("framework/cpp/sdk/base/Relative.h", "  #  include \"../../../../Classes/main/game/Game.h\"\n");
    // The app's util/ folder shares a name with the foundation's: the one that holds the file counts.
    root.Write("framework/cpp/sdk/base/SameFolder.cpp", "#include \"util/AppOnly.h\"\n");
    root.Write("platform/engine/Scene.cpp", "#include \"engine/Node.h\"\n#include \"game/Game.h\"\n");
    root.Write("platform/java/jni/Natives.cpp", "#include \"game/Game.h\"\n#include \"Frame.h\"\n");
    root.Write("Classes/main/game/Game.cpp", "#include \"engine/Node.h\"\n#include \"util/Own.h\"\n");
    root.Write("Classes/main/game/Talk.cpp", "#include <Frame.h>\n");
    root.Write("tools/devserver/Server.cpp", "#include \"game/Game.h\"\n");

    int resolved = 0;
    std::vector<std::string> found = Violations(root.Path(), &resolved);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(resolved, 11);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Classes/main/game/Talk.cpp: Frame.h -> tools/devserver/Frame.h",
                         "framework/cpp/sdk/base/Relative.h: ../../../../Classes/main/game/Game.h -> "
                         "Classes/main/game/Game.h",
                         "framework/cpp/sdk/base/SameFolder.cpp: util/AppOnly.h -> Classes/main/util/AppOnly.h",
                         "framework/cpp/sdk/util/Uses.cpp: engine/Node.h -> platform/engine/Node.h",
                         "platform/engine/Scene.cpp: game/Game.h -> Classes/main/game/Game.h",
                         "platform/java/jni/Natives.cpp: Frame.h -> tools/devserver/Frame.h",
                     }));
}

}  // namespace
