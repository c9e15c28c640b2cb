#pragma once

#include <string>
#include <vector>

#include "fable/FablePageScene.h"
#include "fable/FableUploadData.h"
#include "fable/VideoData.h"
#include "game/GameState.h"
#include "util/HttpRequestUtil.h"

// The state of the video library: one library of videos of one type. It owns and publishes the list of
// videos, shows the library's scene, asks for the list and the user's three lists, routes the back key to
// the topmost window, and leaves to where it came from.
class FablePage : public GameState,
                  public FablePageScene::IDelegate,
                  public HttpRequestUtil::ICallback,
                  public FableUploadData::ICallback {
public:
    static constexpr const char* kListFailedTip = "视频加载失败,请稍后再试";

    // Opened from a subject page of the classroom.
    FablePage(GameState::IDelegate* delegate, int videoType, int backTarget);
    // Opened by the host: "Fable|<user id>|<video type>|<back target>".
    FablePage(GameState::IDelegate* delegate, const std::string& launchText);
    ~FablePage() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;
    // Back to the subject page it came from; opened by the host (no back target), the activity closes.
    void Exit() override;

    // The video list.
    void OnGotData(const std::vector<char>* bytes) override;
    void OnHttpRequestError(int code) override;
    // The user's lists.
    void OnGotData(const std::vector<char>* bytes, const std::string& data, FableUploadData::TYPE type) override;

    int GetVideoType() const { return m_videoType; }
    int GetBackTarget() const { return m_backTarget; }
    FablePageScene* GetScene() const { return m_scene; }
    VideoDataManager& GetVideoList() { return m_list; }

private:
    int m_videoType = 0;
    int m_backTarget = 0;
    VideoDataManager m_list;
    FablePageScene* m_scene = nullptr;  // retained while the state runs
};
