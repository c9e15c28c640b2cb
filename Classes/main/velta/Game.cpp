#include "velta/Game.h"

#include <algorithm>
#include <utility>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/media/WebView.h"
#include "game/ReleaseAfterPass.h"
#include "tolvane/reading/PackagePath.h"
#include "tolvane/reading/RecordPage.h"
#include "util/AppSettings.h"
#include "util/JniUtil.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

namespace velta {

namespace {

NiPointer<Game>& LiveSlot() {
    static NiPointer<Game> live;
    return live;
}

Game* GameOf(engine::ui::WebView* view) { return view ? static_cast<Game*>(view->getUserData()) : nullptr; }

// The names the page gives are checked before anything acts on them: a refused one makes the command
// count as one with too few items.
bool IsSafeFile(const Game& game, const std::string& file) { return !game.SoundPath(file).empty(); }

void HandleCommand(engine::ui::WebView* view, const std::string& command) {
    Msg("=========== _WebViewCallback1 %s\n", command.c_str());
    const std::vector<std::string> items = Vesk::explode("|", command);
    if (items.empty()) {
        return;
    }
    Game* game = GameOf(view);
    const std::string& name = items[0];
    const size_t n = items.size();
    if (name == "velta://log") {
        for (size_t i = 1; i < n; ++i) {
            Msg("%s\n", items[i].c_str());
        }
        return;
    }
    if (!game) {
        return;
    }
    if (name == "velta://close") {
        engine::Director::getInstance()->setClearColor(engine::Color4F(0, 0, 0, 1));
        game->Exit();
    } else if (name == "velta://download") {
        if (n >= 3 && IsPackageName(items[1]) && IsPackageName(items[2])) {
            game->DownloadAssets(items[1], items[2]);
        }
    } else if (name == "velta://start_record") {
        game->StartVoiceRecord();
    } else if (name == "velta://stop_record") {
        ::StopVoiceRecord();
    } else if (name == "velta://replay_record") {
        game->ReplayVoiceRecord();
    } else if (name == "velta://stop_replay_record") {
        game->StopReplayVoiceRecord();
    } else if (name == "velta://play_sound") {
        if (n >= 4 && IsSafeFile(*game, items[1])) {
            game->PlaySound(items[1], Vesk::atoi(items[2].c_str()), items[3]);
        }
    } else if (name == "velta://stop_sound" || name == "velta://pause_sound" || name == "velta://resume_sound") {
        if (n < 2 || !IsSafeFile(*game, items[1])) {
            return;
        }
        if (name == "velta://stop_sound") {
            game->StopSound(items[1]);
        } else if (name == "velta://pause_sound") {
            game->PauseSound(items[1]);
        } else {
            game->ResumeSound(items[1]);
        }
    }
}

}  // namespace

int LocalWebPort() {
    const std::string text = AppSettings::Get(AppSettings::kLocalWebPort);
    const int port = Vesk::atoi(text.c_str());
    return port > 0 && port < 65536 ? port : 8081;
}

// ---- the bridge ----

void WebViewCallback(engine::ui::WebView* view, const std::string& url) {
    Msg("=========== _WebViewCallback %s\n", url.c_str());
    Game* game = GameOf(view);
    // Commands count only from the game's own page: a page that got into the view some other way gets no
    // microphone, no downloads and no sounds.
    if (!game || !game->IsOwnPage(view->getUrl())) {
        Warning("web games: a bridge call from a page that is not the game's is ignored\n");
        return;
    }
    NiPointer<Game> keep(game);
    engine::ui::RefGuard keepView(view);
    const std::string decoded = Vesk::UrlDecode(url);
    // explode drops nothing: empty commands stay, and are no command.
    for (const std::string& command : Vesk::explode("~", decoded)) {
        HandleCommand(view, command);
        if (GameOf(view) != game) {
            return;
        }
    }
}

engine::ui::WebView* CreateWebview() {
    engine::ui::WebView* view = engine::ui::WebView::create();
    if (!view) {
        return nullptr;
    }
    view->setJavascriptInterfaceScheme("velta");
    view->setOnJSCallback(&WebViewCallback);
    view->setOnShouldStartLoading([](engine::ui::WebView* sender, const std::string& url) {
        Game* game = GameOf(sender);
        if (game && game->IsOwnPage(url)) {
            return true;
        }
        Warning("web games: a navigation away from the game's pages is refused\n");
        return false;
    });
    view->setTag(kWebViewTag);
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getWinSize();
    view->setContentSize(size);
    view->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    return view;
}

void VeltaVoiceRecord(const std::string& json) {
    NiPointer<Game> game = LiveSlot();
    if (!game) {
        Msg("voice_record: no web game\n");
        return;
    }
    game->OnVoiceRecord(json);
}

// ---- the game ----

Game* Game::GetLiveGame() { return LiveSlot(); }

Game::Game(GameState::IDelegate* parent, std::string name, std::string userId)
    : GameState(parent), m_name(std::move(name)), m_userId(std::move(userId)) {}

Game::~Game() {
    for (GameDownloader* d : m_downloaders) {
        d->release();
    }
    if (m_termDownloader) {
        m_termDownloader->release();
    }
    if (m_scene) {
        m_scene->release();
    }
}

void Game::OnInit() {
    GameState::OnInit();
    m_scene = engine::Scene::create();
    m_scene->retain();
    if (TermDownloader* term = TermDownloader::create()) {
        m_termDownloader = term;
        term->retain();
        term->SetDelegate(this);
        m_scene->addChild(term);
        term->StartLoading(m_name);
    }
    if (m_delegate) {
        m_delegate->ChangeScene(m_scene, 0);
    }
    LiveSlot() = this;
}

void Game::OnShutdown() {
    SoundConfigUtil::CancelAllEffects();
    m_soundCallbacks.clear();
    if (m_termDownloader) {
        m_termDownloader->Shutdown();
        m_termDownloader->removeFromParent();
        m_termDownloader->release();
        m_termDownloader = nullptr;
    }
    std::vector<GameDownloader*> downloads;
    downloads.swap(m_downloaders);
    for (GameDownloader* d : downloads) {
        d->Shutdown();
        d->removeFromParent();
        d->release();
    }
    if (engine::ui::WebView* view = GetWebView()) {
        view->setUserData(nullptr);
        view->loadURL("about:blank");
        view->removeFromParent();
    }
    if (s_VoiceRecordCallback == &VeltaVoiceRecord) {
        s_VoiceRecordCallback = nullptr;
    }
    GameState::OnShutdown();
    if (LiveSlot() == this) {
        // Released at the end of the pass: the shutdown may come from inside this game's own call.
        ReleaseAfterPass(LiveSlot());
        LiveSlot() = nullptr;
    }
}

void Game::ChangeState(const std::string& name, int a, int b) {
    if (m_delegate) {
        m_delegate->ChangeState(name, a, b);
    }
}

void Game::ChangeState(const std::string&, const std::string&, const std::string&) {}

void Game::RunCmd(const std::string&, int) {}

void Game::SendPacket(PacketBase&) {}

void Game::AddPacketHandler(NiPointer<PacketHandler>) {}

void Game::RemovePacketHandler(NiPointer<PacketHandler>) {}

void Game::ChangeScene(void* scene, int transition) {
    if (m_delegate) {
        m_delegate->ChangeScene(scene, transition);
    }
}

std::string Game::PageUrl() const {
    return "http://127.0.0.1:" + std::to_string(LocalWebPort()) + "/" + m_name + "/index.html?" +
           std::to_string(TimeUtil::getTime()) + "&uid=" + Vesk::UrlEncodeComponent(m_userId);
}

bool Game::IsOwnPage(const std::string& url) const {
    const std::string prefix = "http://127.0.0.1:" + std::to_string(LocalWebPort()) + "/" + m_name + "/";
    return url.compare(0, prefix.size(), prefix) == 0 && !engine::FileUtils::hasDotDotSegment(url);
}

engine::ui::WebView* Game::GetWebView() const {
    return m_scene ? dynamic_cast<engine::ui::WebView*>(m_scene->getChildByTag(kWebViewTag)) : nullptr;
}

void Game::OnTermDownloaderDone() {
    if (m_termDownloader) {
        // It leaves the scene itself, from inside its own report.
        m_termDownloader->autorelease();
        m_termDownloader = nullptr;
    }
    OpenWebView(PageUrl());
}

void Game::OnTermDownloaderError() { Exit(); }

void Game::OpenWebView(const std::string& url) {
    if (!m_scene) {
        return;
    }
    engine::ui::WebView* view = GetWebView();
    if (!view) {
        view = CreateWebview();
        if (!view) {
            return;
        }
        view->setUserData(this);
        m_scene->addChild(view);
        engine::Director::getInstance()->setClearColor(engine::Color4F(0, 0, 0, 0));
    }
    Msg("web game page %s\n", url.c_str());
    view->loadURL(url);
}

void Game::Exit() {
    if (m_delegate) {
        m_delegate->ChangeState("Exit", 0, 0);
    }
}

void Game::EvaluateJS(const std::string& script) {
    if (engine::ui::WebView* view = GetWebView()) {
        view->evaluateJS(script);
    }
}

// ---- sub-packages ----

void Game::DownloadAssets(const std::string& game, const std::string& package) {
    const std::string key = game + "_" + package;
    if (GameDownloader* running = GetGameDownloader(key)) {
        OnGameDownloaderProgress(key, running->GetLastProgress());
        return;
    }
    GameDownloader* d = GameDownloader::create();
    if (!d || !m_scene) {
        return;
    }
    d->SetDelegate(this);
    d->SetKey(key);
    d->retain();
    m_downloaders.push_back(d);
    m_scene->addChild(d);
    d->DownloadAssets(game, package);
}

GameDownloader* Game::GetGameDownloader(const std::string& key) const {
    for (GameDownloader* d : m_downloaders) {
        if (d->GetKey() == key) {
            return d;
        }
    }
    return nullptr;
}

void Game::RemoveGameDownloader(const std::string& key) {
    auto found = std::find_if(m_downloaders.begin(), m_downloaders.end(),
                              [&key](GameDownloader* d) { return d->GetKey() == key; });
    if (found == m_downloaders.end()) {
        return;
    }
    GameDownloader* d = *found;
    m_downloaders.erase(found);
    // It is inside its own report.
    d->autorelease();
}

void Game::OnGameDownloaderProgress(const std::string& key, int percent) {
    EvaluateJS("setProgressBar('" + key + "|" + std::to_string(percent) + "')");
}

void Game::OnGameDownloaderDone(const std::string& key) {
    OnGameDownloaderProgress(key, 101);
    RemoveGameDownloader(key);
}

void Game::OnGameDownloaderError(const std::string& key) {
    OnGameDownloaderProgress(key, -1);
    RemoveGameDownloader(key);
}

// ---- sounds ----

std::string Game::SoundPath(const std::string& file) const {
    std::string folder = ResourceFolder(m_name);
    folder.pop_back();
    return tolvane::reading::PackagePath::Resolve(folder, file);
}

void Game::PlaySound(const std::string& file, int loop, const std::string& callback) {
    const std::string path = SoundPath(file);
    if (path.empty()) {
        return;
    }
    Msg("======= PlaySound %s\n", path.c_str());
    // A sound started again ends its earlier play silently, so the new callback is not run by that end.
    m_soundCallbacks.erase(path);
    SoundConfigUtil::CancelEffect(path);
    if (!callback.empty()) {
        m_soundCallbacks[path] = callback;
    }
    SoundConfigUtil::ResumeMusic();
    SoundConfigUtil::PlaySound(path, loop != 0, this);
}

void Game::OnPlayDone(const std::string& file) {
    auto found = m_soundCallbacks.find(file);
    if (found == m_soundCallbacks.end()) {
        return;
    }
    const std::string script = found->second;
    m_soundCallbacks.erase(found);
    Msg("======= evaluateJS %s\n", script.c_str());
    EvaluateJS(script);
}

void Game::StopSound(const std::string& file) {
    const std::string path = SoundPath(file);
    if (path.empty()) {
        return;
    }
    m_soundCallbacks.erase(path);
    SoundConfigUtil::StopEffect(path);
}

void Game::PauseSound(const std::string& file) {
    const std::string path = SoundPath(file);
    if (!path.empty()) {
        SoundConfigUtil::PauseEffect(path);
    }
}

void Game::ResumeSound(const std::string& file) {
    const std::string path = SoundPath(file);
    if (!path.empty()) {
        SoundConfigUtil::ResumeEffect(path);
    }
}

// ---- voice ----

void Game::StartVoiceRecord() {
    s_VoiceRecordCallback = &VeltaVoiceRecord;
    ::StartVoiceRecord(15, 1);
}

void Game::OnVoiceRecord(const std::string& json) {
    tolvane::reading::RecordPage::HostResult result;
    if (!tolvane::reading::RecordPage::ParseHostResult(json, result)) {
        Warning("voice_record: not a result the game reads\n");
        return;
    }
    if (result.ret == 2) {
        return;
    }
    if (s_VoiceRecordCallback == &VeltaVoiceRecord) {
        s_VoiceRecordCallback = nullptr;
    }
    if (result.ret == 1 && !result.filename.empty()) {
        m_recordedFile = result.filename;
        EvaluateJS("replayRecord()");
        return;
    }
    Msg("voice_record: no take (%d)\n", result.ret);
}

void Game::ReplayVoiceRecord() {
    if (m_recordedFile.empty()) {
        return;
    }
    SoundConfigUtil::ResumeMusic();
    SoundConfigUtil::PlayEffect(m_recordedFile, nullptr);
    SoundConfigUtil::SetVolume(m_recordedFile, 0.9f);
}

void Game::StopReplayVoiceRecord() {
    if (!m_recordedFile.empty()) {
        SoundConfigUtil::StopEffect(m_recordedFile);
    }
}

}  // namespace velta
