#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "util/HttpRequestUtil.h"

namespace engine {
namespace ui {
class VideoPlayer;
}
}  // namespace engine

// The first sign-in screen: an introduction video looping behind two buttons, sign in and register. It also
// carries an update check for the two regional editions that nothing starts.
class StartScene : public engine::Layer, public HttpRequestUtil::ICallback {
public:
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnLogin() = 0;
        virtual void OnRegister() = 0;
    };

    static engine::Scene* createScene(IListener* listener);
    ENGINE_CREATE_FUNC(StartScene)

    bool init() override;
    void onExit() override;
    std::string getDescription() const override { return "StartScene"; }

    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    void SetListener(IListener* listener) { m_pListener = listener; }
    // The state lets go of the screen: its buttons do nothing from now on.
    void ClearListener() { m_pListener = nullptr; }

    void Play();

    // The update check (nothing calls it).
    void chkBuddyType();
    void chkUpdate();
    void initTipLabel();

    // Handlers that nothing installs.
    void menuStartCallback(engine::Ref* sender);
    void menuLogoutCallback(engine::Ref* sender);
    void menuSkipCallback(engine::Ref* sender);
    void ChangeToAuthen();

    engine::ui::VideoPlayer* GetVideoPlayer() const { return m_pVideoPlayer; }

protected:
    StartScene() = default;
    ~StartScene() override;

private:
    void OnVideoEvent(int event);

    engine::ui::VideoPlayer* m_pVideoPlayer = nullptr;
    engine::Node* m_pBackground = nullptr;
    IListener* m_pListener = nullptr;
};

// Drops the screen's listener unless an update is in progress (nothing installs it).
void OnAnimPlayed(StartScene* scene);

// What an update reply says (no body, an empty one included; not JSON; not an update; an update). Only an
// https package path counts as an update: the host downloads and installs what it names.
struct UpdateInfo {
    enum Result { kNoBody, kParseError, kWrongInfo, kUpdate };
    Result result = kNoBody;
    int resultCode = 0;
    std::string parseError;  // what the JSON reader found wrong
    std::string version;
    std::string path;
};
UpdateInfo ReadUpdateInfo(const std::vector<char>* body);

// The update note, flag and buddy type live for the process.
bool StartSceneIsUpdating();
std::string StartSceneBuddyType();

// Natives of the host activity; any thread.
void nativeSetUpdateInfo(std::int32_t state);
void nativeSetBuddyType(const std::string& text);
