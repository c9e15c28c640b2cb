#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"
#include "util/SoundConfigUtil.h"
#include "velta/Downloaders.h"

namespace engine {
class Scene;
namespace ui {
class WebView;
}
}  // namespace engine

namespace velta {

// The web view's tag in the game's scene.
constexpr int kWebViewTag = 10;

// The local web server's port: the setting "local_web_port" (8081 unless set).
int LocalWebPort();

// A web game: its main package behind the loading overlay, then its page in a window-sized web view, and
// the page's bridge (the "velta" scheme). Engine thread.
class Game : public GameState,
             public GameState::IDelegate,
             public TermDownloader::IDelegate,
             public GameDownloader::IDelegate,
             public SoundConfigUtil::IPlayEffectCallback {
public:
    Game(GameState::IDelegate* parent, std::string name, std::string userId);
    ~Game() override;

    void OnInit() override;
    void OnShutdown() override;

    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void SendPacket(PacketBase& packet) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;

    void OnTermDownloaderDone() override;
    void OnTermDownloaderError() override;
    void OnGameDownloaderDone(const std::string& key) override;
    void OnGameDownloaderError(const std::string& key) override;
    void OnGameDownloaderProgress(const std::string& key, int percent) override;
    void OnPlayDone(const std::string& file) override;

    // "http://127.0.0.1:<port>/<name>/index.html?<unix time>&uid=<user id>".
    std::string PageUrl() const;
    // Whether a page address lies below the game's own folder on the local server.
    bool IsOwnPage(const std::string& url) const;
    void OpenWebView(const std::string& url);
    void Exit();

    // What the bridge calls.
    void DownloadAssets(const std::string& game, const std::string& package);
    GameDownloader* GetGameDownloader(const std::string& key) const;
    void RemoveGameDownloader(const std::string& key);
    void StartVoiceRecord();
    void ReplayVoiceRecord();
    void StopReplayVoiceRecord();
    void PlaySound(const std::string& file, int loop, const std::string& callback);
    void StopSound(const std::string& file);
    void PauseSound(const std::string& file);
    void ResumeSound(const std::string& file);
    void OnVoiceRecord(const std::string& json);

    // The full path of a file the page names below the resource folder, or "" when it is refused.
    std::string SoundPath(const std::string& file) const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetRecordedFile() const { return m_recordedFile; }
    const std::map<std::string, std::string>& GetSoundCallbacks() const { return m_soundCallbacks; }
    const std::vector<GameDownloader*>& GetDownloaders() const { return m_downloaders; }
    engine::Scene* GetScene() const { return m_scene; }
    engine::ui::WebView* GetWebView() const;

    // The game that runs, or null.
    static Game* GetLiveGame();

private:
    void EvaluateJS(const std::string& script);

    std::string m_name;
    std::string m_userId;
    engine::Scene* m_scene = nullptr;
    GameStateManager m_children;
    std::vector<GameDownloader*> m_downloaders;  // children of the scene, retained while listed
    TermDownloader* m_termDownloader = nullptr;  // retained while it runs
    std::string m_recordedFile;
    std::map<std::string, std::string> m_soundCallbacks;
};

// The web view of a game: the "velta" scheme with the bridge as its script callback, tag 10, window-sized,
// at the window's centre. Navigations to anything but its game's own pages are refused.
engine::ui::WebView* CreateWebview();

// The page's bridge: every "velta:" navigation of the web view, whole.
void WebViewCallback(engine::ui::WebView* view, const std::string& url);

// The host's recording result, for the live game; installed as the voice-record callback before each
// recording request.
void VeltaVoiceRecord(const std::string& json);

}  // namespace velta
