// Bytes as a bridge navigation of a web game's page and as the host's "voice_record" result: never a crash
// or a hang; a sound only from inside the game's resource folder; a download only under a key of safe
// names; the page's progress calls always one quoted key of those names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/testing/Recorders.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/media/WebView.h"
#include "util/JniUtil.h"
#include "velta/Game.h"

namespace {

bool SafeName(const std::string& text, size_t from, size_t to) {
    return to > from && velta::IsPackageName(text.substr(from, to - from));
}

// "setProgressBar('<game>_<package>|<n>')" with names of the safe kind, or a script that is not a
// progress call.
bool ProgressCallIsSafe(const std::string& script) {
    const std::string head = "setProgressBar('";
    if (script.compare(0, head.size(), head) != 0) {
        return true;
    }
    const size_t bar = script.find('|', head.size());
    if (bar == std::string::npos || script.compare(script.size() - 2, 2, "')") != 0) {
        return false;
    }
    const std::string key = script.substr(head.size(), bar - head.size());
    for (size_t cut = key.find('_'); cut != std::string::npos; cut = key.find('_', cut + 1)) {
        if (SafeName(key, 0, cut) && SafeName(key, cut + 1, key.size())) {
            return true;
        }
    }
    return false;
}

struct World {
    World() {
        engine::testing::installView({1136, 640}, {1136, 640});
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        TolvaneUrl.clear();  // no package is ever fetched
        game = new velta::Game(nullptr, "velta3", "");
        game->OnInit();
        engine::testing::runPasses(2);
        game->OpenWebView(game->PageUrl());
    }
    engine::testing::EngineScope engine;
    NiPointer<velta::Game> game;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ui::WebView* view = world->game->GetWebView();
    if (!view) {
        std::abort();
    }
    engine::testing::SoundRecorder sounds;
    const size_t scripts = view->getEvaluatedScripts().size();
    view->deliverUrl("velta://" + text);
    view->deliverUrl(text);
    world->game->OnVoiceRecord(text);
    engine::testing::runPasses(1);

    const std::string resources = velta::ResourceFolder("velta3");
    for (const std::string& played : sounds.records()) {
        if (played.rfind(resources, 0) != 0 && played != world->game->GetRecordedFile()) {
            std::abort();
        }
    }
    for (velta::GameDownloader* d : world->game->GetDownloaders()) {
        if (!ProgressCallIsSafe("setProgressBar('" + d->GetKey() + "|0')")) {
            std::abort();
        }
    }
    const auto& all = view->getEvaluatedScripts();
    // A sound's callback is the page's own script and may say anything.
    const bool ownScripts = text.find("setProgressBar") != std::string::npos;
    for (size_t i = scripts; !ownScripts && i < all.size(); ++i) {
        if (!ProgressCallIsSafe(all[i])) {
            std::abort();
        }
    }
    // The page stays the game's own.
    if (!world->game->IsOwnPage(view->getUrl())) {
        std::abort();
    }
    return 0;
}
