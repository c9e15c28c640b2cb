#pragma once

#include <string>

#include "engine/2d/Node.h"

namespace engine {

// A particle emitter from a particle property list. The stand-in keeps no particles: it runs for its
// duration (the list's "duration", or what is set; -1 runs until stopped) on the engine clock, then stops; a
// system with auto-remove takes itself out of its parent when it stops.
class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1.0f;

    // Null when the file is missing or is no property list.
    static ParticleSystem* create(const std::string& plistFile);
    std::string getDescription() const override { return "Particle"; }

    const std::string& getPlistFile() const { return _plistFile; }
    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    float getElapsed() const { return _elapsed; }
    bool isActive() const { return _active; }
    void resetSystem();
    void stopSystem();

    void update(float dt) override;

protected:
    ParticleSystem() = default;
    bool initWithFile(const std::string& plistFile);

private:
    std::string _plistFile;
    float _duration = kDurationInfinity;
    float _elapsed = 0.0f;
    bool _active = true;
    bool _autoRemove = false;
};

// The usual name of the emitter that draws its particles as quads.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystem* create(const std::string& plistFile) { return ParticleSystem::create(plistFile); }
};

}  // namespace engine
