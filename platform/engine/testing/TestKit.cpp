#include "engine/testing/TestKit.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"

namespace engine {
namespace testing {

namespace {

struct Probes {
    std::mutex mutex;
    std::map<int, BusyProbe> probes;
    int nextId = 1;
};

Probes& probes() {
    static Probes* p = new Probes();
    return *p;
}

bool anyProbeBusy() {
    std::vector<BusyProbe> copy;
    {
        std::lock_guard<std::mutex> lock(probes().mutex);
        for (auto& entry : probes().probes) copy.push_back(entry.second);
    }
    for (auto& probe : copy) {
        if (probe()) return true;
    }
    return false;
}

}  // namespace

TempDir::TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string((tmp && *tmp) ? tmp : "/tmp") + "/tessaly-test-XXXXXX";
    if (!::mkdtemp(&pattern[0])) throw std::runtime_error("cannot create a temporary folder");
    _path = pattern + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

EngineScope::EngineScope() : _clock(&Clock::useManual()) {
    Director::getInstance()->reset();
    FileUtils::getInstance()->reset();
    FileUtils::getInstance()->setWritablePath(_writable.path());
}

EngineScope::~EngineScope() {
    Director::getInstance()->reset();
    FileUtils::getInstance()->reset();
    Clock::useMonotonic();
}

void runPasses(int count, float dt) {
    for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(dt);
}

void advance(double seconds, float step) {
    if (!(step > 0.0f)) step = kPassStep;
    double left = seconds;
    while (left > 1e-9) {
        float dt = left < step ? static_cast<float>(left) : step;
        Director::getInstance()->mainLoop(dt);
        left -= dt;
    }
}

GLView* installView(const Size& frame, const Size& design) {
    GLView* view = GLView::createWithFrameSize("Tessaly", frame);
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::SHOW_ALL);
    Director::getInstance()->setOpenGLView(view);
    return view;
}

void touch(EventTouch::Phase phase, const Vec2& location, int id) {
    Director::getInstance()->queueTouchEvent(phase, id, location);
    runPasses(1);
}

void tapAt(const Vec2& location, int id) {
    Director* director = Director::getInstance();
    director->queueTouchEvent(EventTouch::Phase::Began, id, location);
    director->queueTouchEvent(EventTouch::Phase::Ended, id, location);
    runPasses(1);
}

void drag(const Vec2& from, const std::vector<Vec2>& path, int id) {
    touch(EventTouch::Phase::Began, from, id);
    for (const Vec2& p : path) touch(EventTouch::Phase::Moved, p, id);
    touch(EventTouch::Phase::Ended, path.empty() ? from : path.back(), id);
}

void pressKey(KeyCode key) {
    Director* director = Director::getInstance();
    director->queueKeyEvent(key, true);
    director->queueKeyEvent(key, false);
    runPasses(1);
}

int addBusyProbe(BusyProbe probe) {
    std::lock_guard<std::mutex> lock(probes().mutex);
    int id = probes().nextId++;
    probes().probes[id] = std::move(probe);
    return id;
}

void removeBusyProbe(int id) {
    std::lock_guard<std::mutex> lock(probes().mutex);
    probes().probes.erase(id);
}

bool runUntilIdle(int maxPasses, double timeoutSeconds, float step) {
    Director* director = Director::getInstance();
    Scheduler* scheduler = director->getScheduler();
    double deadline = MonotonicClock().now() + timeoutSeconds;
    for (int pass = 0; pass < maxPasses; ++pass) {
        director->mainLoop(step);
        bool queued = scheduler->pendingFunctionCount() != 0 || director->isSceneChangePending();
        if (queued) continue;
        if (!anyProbeBusy()) return true;
        // Only outside work is left: wait for it to post, in short slices so probes are polled too.
        while (scheduler->pendingFunctionCount() == 0 && anyProbeBusy()) {
            double left = deadline - MonotonicClock().now();
            if (left <= 0.0) return false;
            scheduler->waitForPostedFunction(left < 0.01 ? left : 0.01);
        }
    }
    return false;
}

}  // namespace testing
}  // namespace engine
