/*
 * Loads an emitter's duration from a property list and then runs it as a timer. Creation fails
 * when the file is not found or does not parse as a plist. After that, update adds up the time and
 * calls stopSystem when the duration is reached, and resetSystem starts the count again.
 */
#include "engine/ui/nodes/ParticleSystem.h"

#include <tinyxml2.h>

#include <cstdlib>

#include "base/Spew.h"
#include "engine/platform/FileUtils.h"

namespace engine {

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    // Not yet handed to the autorelease pool, so it is deleted directly.
    delete system;
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        Warning("ParticleSystem: no file \"%s\"\n", plistFile.c_str());
        return false;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement("plist")) {
        Warning("ParticleSystem: \"%s\" is no property list\n", plistFile.c_str());
        return false;
    }
    _plistFile = plistFile;
    // The top dictionary's "duration" entry, when it has one.
    const tinyxml2::XMLElement* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
    // In a plist dictionary each key is followed by its value as a sibling element. Only direct
    // children are visited, so a "duration" in a nested dictionary is ignored.
    for (const tinyxml2::XMLElement* key = dict ? dict->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        const char* name = key->GetText();
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (name && value && std::string(name) == "duration" && value->GetText()) {
            _duration = static_cast<float>(std::strtod(value->GetText(), nullptr));
        }
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

// Does not put a system back into a parent it was removed from.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0f;
}

void ParticleSystem::stopSystem() {
    // A repeated stop does nothing, so removal is not tried twice.
    if (!_active) return;
    _active = false;
    if (_autoRemove && getParent()) {
        // Kept until the end of the pass: this may run inside the system's own update.
        retain();
        autorelease();
        removeFromParent();
    }
}

void ParticleSystem::update(float dt) {
    if (!_active) return;
    _elapsed += dt;
    // A negative duration never ends by itself. With duration 1 and steps of 0.4, the third update
    // reaches 1.2 and stops.
    if (_duration >= 0.0f && _elapsed >= _duration) stopSystem();
}

}  // namespace engine
