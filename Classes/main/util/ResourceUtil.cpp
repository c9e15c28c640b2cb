/*
 * Keeps one resource root and a stack of the engine's search path lists. A push saves the current
 * list before adding a folder, so pushes nest and a pop undoes the latest one.
 */
#include "util/ResourceUtil.h"

#include "engine/platform/FileUtils.h"
#include "util/CUtlStack.h"

namespace {

std::string& Root() {
    static std::string root;
    return root;
}

CUtlStack<std::vector<std::string>>& SavedPaths() {
    static CUtlStack<std::vector<std::string>> saved(0, 6);
    return saved;
}

}  // namespace

void ResourceUtil::setFileNamePath(const std::string& root) { Root() = root; }

const std::string& ResourceUtil::getFileNamePath() { return Root(); }

void ResourceUtil::PuseImageSearchPath(const std::string& dir) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    SavedPaths().Push(paths);
    // Joined as plain text: root "res/" and folder "sound" give "res/sound", so the root must
    // bring its own separator.
    paths.push_back(Root() + dir);
    files->setSearchPaths(paths);
}

void ResourceUtil::PopImageSearchPath() {
    std::vector<std::string> paths;
    if (SavedPaths().Pop(paths)) {
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }
}

int ResourceUtil::GetPushedCount() { return SavedPaths().Count(); }
