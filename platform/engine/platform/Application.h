#pragma once

namespace engine {

// What the app asks of the GL context (bits per channel, depth, stencil).
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The base of the app's application object; one exists at a time. The host starts the app with `run` (again
// when it needs "launching finished" reported a second time, as after turning the view) and reports the
// background and foreground.
class Application {
public:
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Sets the context attributes through setGLContextAttrs.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Asks for the context attributes, then reports launching finished; returns what the app answered.
    bool run();
    void enterBackground();
    void enterForeground();

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

}  // namespace engine
