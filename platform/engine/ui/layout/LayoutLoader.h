#pragma once

#include <string>

#include "engine/ui/layout/LayoutDescription.h"

namespace engine {

class Node;

namespace ui {

class Timeline;

// Builds the node trees and timelines of the UI editor's files from their JSON descriptions (the format
// and the name mapping are in platform/engine/README.md). The app asks for "AuthenScene.csb"; the loader
// finds "AuthenScene.csb.json" through the search paths, in order (so it sits beside where the editor's file
// would be). A missing or broken description gives null, with a warning naming the file and the place.
//
// Nested files ("FileNode" entries) are built from their own descriptions; their timeline, when they have
// one, runs on the nested node under the node's tag (so that the layout's animations can be found by tag),
// held at frame 0 unless the entry asks for "autoPlay". A nested file that is missing, or that nests
// itself, leaves an empty node in its place with a warning.
class LayoutLoader {
public:
    // The description's name for a file name: the name with ".json" appended.
    static std::string descriptionName(const std::string& file);
    // Its full path through the search paths, or "".
    static std::string findDescription(const std::string& file);
    static bool exists(const std::string& file) { return !findDescription(file).empty(); }

    // Autoreleased.
    static Node* createNode(const std::string& file);
    // A new timeline of the file, not yet running; null when the file has none.
    static Timeline* createTimeline(const std::string& file);

    // Reads and parses a description; false with a warning when it is missing or broken.
    static bool loadDescription(const std::string& file, LayoutDescription* out);
};

}  // namespace ui
}  // namespace engine
