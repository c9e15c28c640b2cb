/*
 * Builds invisible child nodes that stand for sounds, looks them up by name among a node's
 * children, and keeps play state without producing audio.
 */
#include "engine/ui/media/AudioComponent.h"

#include "base/Spew.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace ui {

AudioComponent* AudioComponent::create(const std::string& name, const std::string& file, bool loop) {
    auto* audio = new AudioComponent();
    audio->setName(name);
    audio->_file = file;
    audio->_loop = loop;
    audio->setVisible(false);
    audio->autorelease();
    return audio;
}

// Looks at direct children only; with duplicate names the first in child order wins.
AudioComponent* AudioComponent::find(const Node* node, const std::string& name) {
    if (!node) return nullptr;
    for (Node* child : node->getChildren()) {
        auto* audio = dynamic_cast<AudioComponent*>(child);
        if (audio && audio->getName() == name) return audio;
    }
    return nullptr;
}

bool AudioComponent::play() {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(_file);
    // A failed lookup leaves the playing flag, count and last path from an earlier play untouched.
    if (path.empty()) {
        Warning("AudioComponent: no file \"%s\"\n", _file.c_str());
        return false;
    }
    _playedPath = path;
    _playing = true;
    ++_plays;
    return true;
}

}  // namespace ui
}  // namespace engine
