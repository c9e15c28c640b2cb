#pragma once

#include <string>

#include <boost/property_tree/ptree.hpp>

namespace tolvane {
namespace reading {

// What the activity pages read of their catalog entry: its texts, and the files its list names below the
// activity's folder ("dir"), each through the package path rule.
class ActivityFiles {
public:
    ActivityFiles(const boost::property_tree::ptree* entry, const std::string& pakPath);

    // Whether the entry names a folder inside the package.
    bool HasFolder() const { return !m_folder.empty(); }
    // The file below the activity's folder; "" for an empty or refused name, or when the folder is refused.
    std::string File(const std::string& name) const;

    // A text of the package; a missing one is a content error: "" and one warning naming the activity.
    static std::string Text(const boost::property_tree::ptree& tree, const char* key, const char* activity);

private:
    std::string m_folder;
};

}  // namespace reading
}  // namespace tolvane
