#include "engine/platform/Application.h"

namespace engine {

namespace {
Application* g_application = nullptr;
GLContextAttrs g_contextAttrs;
}  // namespace

Application* Application::getInstance() { return g_application; }

Application::Application() { g_application = this; }

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

bool Application::run() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::enterBackground() { applicationDidEnterBackground(); }

void Application::enterForeground() { applicationWillEnterForeground(); }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_contextAttrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return g_contextAttrs; }

}  // namespace engine
