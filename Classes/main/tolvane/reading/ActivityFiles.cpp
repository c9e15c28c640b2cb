/*
 * Reads texts from a catalog entry and builds paths below the entry's folder, with an empty string
 * standing for whatever could not be had.
 */
#include "tolvane/reading/ActivityFiles.h"

#include "base/Spew.h"
#include "tolvane/reading/PackagePath.h"

namespace tolvane {
namespace reading {

ActivityFiles::ActivityFiles(const boost::property_tree::ptree* entry, const std::string& pakPath) {
    if (entry && entry->find("dir") != entry->not_found()) {
        m_folder = PackagePath::Resolve(pakPath, Text(*entry, "dir", "activity"));
    }
}

std::string ActivityFiles::File(const std::string& name) const {
    return m_folder.empty() ? std::string() : PackagePath::Resolve(m_folder, name);
}

std::string ActivityFiles::Text(const boost::property_tree::ptree& tree, const char* key, const char* activity) {
    auto found = tree.find(key);
    // A key that holds children instead of a plain value counts as missing, while a present but
    // empty value comes back as "" without a warning.
    if (found == tree.not_found() || !found->second.empty()) {
        Warning("picture book %s: no text \"%s\"\n", activity, key);
        return std::string();
    }
    return found->second.data();
}

}  // namespace reading
}  // namespace tolvane
