#pragma once

#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "base/NiPointer.h"
#include "engine/assets/AssetsManager.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"
#include "util/HttpLoadingUI.h"
#include "util/MessageBoxUtil.h"

namespace engine {
class Scene;
}

namespace tolvane {
namespace reading {

// The hub of one picture book: its package fetched and unpacked into the writable folder on every entry,
// config.json read, the user's stars asked for, and a hub screen from which the activities start.
class HomePage : public GameState,
                 public GameState::IDelegate,
                 public engine::assets::AssetsManager::IDelegate,
                 public HttpLoadingUI::IDelegate,
                 public MessageBoxUtil::IDelegate {
public:
    class BaseUI;
    class UI;
    class UI2;
    class AdviseUI;

    static constexpr const char* kLoadingName = "loading_ui";

    HomePage(GameState::IDelegate* parent, int rid, std::string userId, std::string shareUrl, int thisdayId,
             int mode);
    ~HomePage() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;

    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void SendPacket(PacketBase& packet) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;

    void StartCatalog(int activity);
    void Exit();
    void EnterAction(int activity, int stars);
    void ReqStarData();
    void LoadConfigFile();
    const boost::property_tree::ptree* GetCatalogObjectById(int id) const;
    std::string GetStorePath() const;
    void DismissLoadingUI();
    void OnPlayVideoCallback(const std::string& text);

    void onError(engine::assets::AssetsManager::ErrorCode code) override;
    void onProgress(int percent) override;
    void onSuccess() override;
    void OnHttpLoadingReqDone(const std::string& body, int tag) override;
    void OnHttpLoadingReqError(int code) override;
    // The package dialog's button.
    void onButtonClick(int index) override;

    int GetRid() const { return m_rid; }
    const std::vector<int>& GetStars() const { return m_stars; }
    BaseUI* GetUI() const { return m_ui; }
    engine::Scene* GetScene() const { return m_scene; }
    GameState* GetChild() const { return m_children.GetGameState(); }
    bool HasVersion() const;

    // config.json read into a tree; false (the tree empty) when it is no JSON or nested too deeply.
    static bool ParseConfig(const std::string& text, boost::property_tree::ptree& config);
    // The first "Catalog" entry whose "id" is that integer, or null.
    static const boost::property_tree::ptree* FindCatalog(const boost::property_tree::ptree& config, int id);
    // The hub that the host's "play_video" answer reaches, or null.
    static HomePage* GetLiveHub();
    // The unlock level of star values: the leading activities among the first three with a star.
    static int UnlockLevel(int video, int quiz, int cards);

private:
    void ApplyToScreen();

    int m_rid;
    std::string m_userId;
    std::string m_shareUrl;
    int m_thisdayId;
    int m_mode;
    engine::Scene* m_scene = nullptr;  // retained
    BaseUI* m_ui = nullptr;
    engine::assets::AssetsManager* m_assetsManager = nullptr;  // retained
    std::vector<int> m_stars;
    int m_recordStars = 0;
    boost::property_tree::ptree m_config;
    GameStateManager m_children;
    bool m_dialogShown = false;
};

}  // namespace reading
}  // namespace tolvane
