/*
 * Brings the app up on the first launch report and keeps the animation and Game in step when the
 * app goes to the background and returns. Launching makes a view if the Director has none, fits
 * the design resolution to its frame, sets the resource folders for the device kind, then starts
 * Game and the sound. m_launched separates that first pass from later reports, which go straight
 * to SetResolution.
 */
#include "AppDelegate.h"

#include <algorithm>
#include <utility>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Types.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "game/Game.h"
#include "util/MySpewFunc.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace {

// The tablet layout belongs to the iPad build; this core is built for Android phones and tablets alike.
constexpr bool kTabletTarget = false;

struct DesignSize {
    float width;
    float height;
};

// Entry 0 is the design resolution; entries 1 to 3 choose the content scale by the frame's height.
constexpr DesignSize kDesignSizes[4] = {{1136, 640}, {1136, 640}, {1136, 640}, {1136, 640}};
constexpr DesignSize kTabletDesignSize = {1024, 768};

}  // namespace

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 16;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    if (m_launched) {
        SetResolution();
        return true;
    }
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        director->setOpenGLView(engine::GLView::create("Tessaly"));
    }
    director->setDisplayStats(false);
    // Needs the view set just above; without one SetResolution warns and sets neither resolution
    // nor scale.
    SetResolution();
    director->setAnimationInterval(1.0 / 60.0);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (kTabletTarget) {
        ResourceUtil::setFileNamePath("resIpad/");
        Game::Instance()->SetDeviceKind(Game::kDeviceTablet);
        files->addSearchPath("resIpad");
        files->addSearchPath("resIpad/avatar");
    } else {
        // Runs while kTabletTarget is false. The path prefix, the device kind and the search paths
        // belong together, so change them as one.
        ResourceUtil::setFileNamePath("res/");
        Game::Instance()->SetDeviceKind(Game::kDevicePhone);
        files->addSearchPath("res");
        files->addSearchPath("res/avatar");
    }

    // Hooked up before Game starts, so that what the two starts below log already goes through
    // MySpewFunc.
    SpewOutputFunc(MySpewFunc);
    Game::Instance()->Start();
    SoundConfigUtil::InitFmodSystem();
    m_launched = true;
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Msg("applicationDidEnterBackground\n");
    engine::Director::getInstance()->stopAnimation();
    Game::Instance()->OnEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    Msg("applicationWillEnterForeground\n");
    engine::Director::getInstance()->startAnimation();
    Game::Instance()->OnEnterForeground();
}

void AppDelegate::SetResolution() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        Warning("SetResolution without a view\n");
        return;
    }
    const engine::Size frame = view->getFrameSize();
    Msg("frame size : %d, %d\n", static_cast<int>(frame.width), static_cast<int>(frame.height));

    DesignSize sizes[4];
    // The table is constant and the entries may be turned below, so each call works on its own
    // copy.
    std::copy(std::begin(kDesignSizes), std::end(kDesignSizes), sizes);
    for (DesignSize& size : sizes) {
        if (kTabletTarget) {
            size = kTabletDesignSize;
        }
        // A frame of 1080 by 1920 turns each entry to 640 by 1136, so the height tests below
        // compare upright with upright.
        if (frame.height > frame.width) {
            std::swap(size.width, size.height);
        }
    }
    view->setDesignResolutionSize(sizes[0].width, sizes[0].height, engine::ResolutionPolicy::SHOW_ALL);

    // A frame of 1920 by 1080 is higher than 640 and takes entry 3, giving min(1136 / 1136, 640 /
    // 640) = 1. The entries are equal, so the factor is 1 for any frame until the table holds
    // different sizes.
    const DesignSize& chosen = frame.height > sizes[2].height ? sizes[3]
                               : frame.height > sizes[1].height ? sizes[2]
                                                                : sizes[1];
    director->setContentScaleFactor(std::min(chosen.width / sizes[0].width, chosen.height / sizes[0].height));
}
