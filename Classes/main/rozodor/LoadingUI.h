#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "game/FrameUpdater.h"
#include "rozodor/ChallengeInfo.h"
#include "util/HttpRequestUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
}

namespace rozodor {

// The versus screen: the child's picture against the holder's for at least three seconds while the
// challenge's questions are fetched; then it hands the reply (empty after a failure) to its delegate and
// leaves. Engine thread.
class LoadingUI : public SwallowTouchLayerColor, public HttpRequestUtil::ICallback {
public:
    static constexpr const char* kFolder = "rozodor/loading";
    static constexpr const char* kErrorTitle = "出错了";
    static constexpr const char* kErrorText = "请求列表失败，请重试";
    static constexpr float kInterval = 0.1f;
    // Shown at least this long; a reply that came earlier is handed over at the first update past kLeave.
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kLeave = 3.3f;
    static constexpr int kIconSize = 128;

    class IDelegate {
    public:
        // The question reply; empty when the request failed.
        virtual void OnLoadingDone(const std::string& text) = 0;
        virtual std::string GetMyUserName() = 0;
        virtual std::string GetMyAvatarUrl() = 0;

    protected:
        ~IDelegate() = default;
    };

    // Autoreleased, with the request sent; the caller adds it to a node.
    static LoadingUI* create(IDelegate* delegate, NiPointer<ChallengeInfo> challenge);
    ~LoadingUI() override;

    bool init() override;
    std::string getDescription() const override { return "rozodor::LoadingUI"; }

    void ReqExamInfoList();
    void Update(float dt);
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;
    void Exit();

    bool IsDone() const { return m_done; }
    float GetElapsed() const { return m_elapsed; }

protected:
    LoadingUI(IDelegate* delegate, NiPointer<ChallengeInfo> challenge);

private:
    void StopWaiting();

    IDelegate* m_delegate;
    NiPointer<ChallengeInfo> m_challenge;
    engine::Node* m_root = nullptr;
    FrameUpdater<LoadingUI>* m_updater = nullptr;
    float m_elapsed = 0.0f;
    bool m_arrived = false;
    bool m_done = false;
    std::string m_reply;
};

}  // namespace rozodor
