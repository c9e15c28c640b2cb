#pragma once

#include <string>
#include <vector>

// Brackets every layout load with the screen's resource folder: a push appends root + folder to the
// engine's search paths (after the others, so a file found earlier still wins), the matching pop puts the
// saved list back. Engine thread.
class ResourceUtil {
public:
    static void setFileNamePath(const std::string& root);
    static const std::string& getFileNamePath();

    static void PuseImageSearchPath(const std::string& dir);
    // Restores the list saved by the last push; nothing when none is saved.
    static void PopImageSearchPath();
    // Saved lists not yet popped.
    static int GetPushedCount();
};
