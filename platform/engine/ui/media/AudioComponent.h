#pragma once

#include <string>

#include "engine/2d/Node.h"

namespace engine {
namespace ui {

// A sound that a layout node carries (the UI editor's audio component), named like the node. It is kept as
// an invisible child of the node it belongs to. Nothing is heard: `play` finds the file through the search
// paths as they are at that moment (screens push their folder first) and records the play.
class AudioComponent : public Node {
public:
    static AudioComponent* create(const std::string& name, const std::string& file, bool loop = false);
    // The component of that name that `node` carries, or null.
    static AudioComponent* find(const Node* node, const std::string& name);

    std::string getDescription() const override { return "AudioComponent"; }

    const std::string& getFile() const { return _file; }
    bool isLoop() const { return _loop; }
    // False when the file is not found.
    bool play();
    void stop() { _playing = false; }
    bool isPlaying() const { return _playing; }
    int getPlayCount() const { return _plays; }
    // The full path of the last play.
    const std::string& getPlayedPath() const { return _playedPath; }

protected:
    AudioComponent() = default;

private:
    std::string _file;
    bool _loop = false;
    bool _playing = false;
    int _plays = 0;
    std::string _playedPath;
};

}  // namespace ui
}  // namespace engine
