#pragma once

#include "engine/platform/Application.h"

// The app's application object, which the engine creates once per process and calls before the GL context
// exists, when launching has finished, and on going to the background and coming back. Engine thread.
class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // Red, green, blue and alpha 8 bits, depth 16, stencil 8.
    void initGLContextAttrs() override;
    // The first report sets the view, the resolution, the resource paths and the log hook and starts Game
    // and the sound system; a later one (the host turned the view) only re-applies the resolution.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The design resolution for the view's frame: 1136 by 640, turned when the frame is taller than wide,
    // shown whole.
    void SetResolution();

    bool IsLaunched() const { return m_launched; }

private:
    bool m_launched = false;
};
