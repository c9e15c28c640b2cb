#pragma once

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "tolvane/reading/ActivityPage.h"
#include "util/CUtlVector.h"
#include "util/FileManager.h"
#include "util/HttpLoadingUI.h"
#include "tolvane/reading/WorksWindow.h"

namespace engine {
class Scene;
}

namespace tolvane {
namespace reading {

// The child's read-aloud takes of a picture book, page by page with a strip of thumbnails; turning to a
// page plays its take. No state opens it.
class WorksPage : public ActivityPage, public HttpLoadingUI::IDelegate, public tsly::FileManager::ICallback {
public:
    struct audio_info {
        int id = 0;
        std::string remoteUrl;
        std::string localPath;
    };
    class UI;

    static constexpr const char* kLoadingName = "loading_ui";

    WorksPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath, int rid,
              std::string userId, std::string shareUrl);

    void OnInit() override;
    void OnShutdown() override;
    void Back();
    void Share();
    // The file of page i's take, "" when it has none.
    std::string TakeOf(int page) const;

    void OnHttpLoadingReqDone(const std::string& body, int tag) override;
    void OnHttpLoadingReqError(int code) override;
    void OnLoadedComplete(const std::string& url) override;
    void OnLoadedProgress(const std::string& url, double received, double expected) override;
    void OnLoadedError(const std::string& url, int errorCode, int internalErrorCode,
                       const std::string& errorText) override;

    const CUtlVector<audio_info>& GetTakes() const { return m_takes; }
    const std::string& GetShareUrl() const { return m_shareUrl; }
    UI* GetUI() const { return m_ui; }

private:
    void ReqData();
    void LoadAudioFile();
    void LoadingAudio();

    std::string m_shareUrl;
    UI* m_ui = nullptr;
    CUtlVector<audio_info> m_takes;
    int m_index = 0;
    float m_share = 0;
};

class WorksPage::UI : public PageWorksWindow<WorksPage> {
public:
    static engine::Scene* CreateScene(WorksPage* page, UI*& screen);
    std::string getDescription() const override { return "reading::WorksPage::UI"; }

protected:
    explicit UI(WorksPage* page) : PageWorksWindow(page) {}
};

}  // namespace reading
}  // namespace tolvane
