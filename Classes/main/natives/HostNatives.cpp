/*
 * Carries what the Java host reports into the game. RegisterHostNatives binds Java method names
 * and their JNI signatures to free functions, which either store a value at once or pass work on
 * through OnEngineThread. Queued work owns copies of its strings, because the caller's references
 * need not outlive the call. API answers are then routed by command name, either to a callback
 * that may be null or to a global address string.
 */
#include "natives/HostNatives.h"

#include <functional>
#include <utility>

#include "base/Spew.h"
#include "fable/VideoPlayerLayer.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "chat/VoiceUtil.h"
#include "game/Game.h"
#include "java/JavaCalls.h"
#include "login/scene/StartScene.h"
#include "util/JniUtil.h"
#include "util/QRCodeUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/VersionUtil.h"

HostAnswerHandler g_TolvaneCollectionResult = nullptr;
HostAnswerHandler g_OnUploadFile = nullptr;

namespace {

// JNI descriptors: the parameter types stand in the parentheses and V means no return value. Each
// must agree with the parameters of the function registered beside it.
constexpr const char* kString = "(Ljava/lang/String;)V";
constexpr const char* kStringString = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kNone = "()V";

// States and screens are the engine thread's: work from another thread waits for the next pass.
void OnEngineThread(std::function<void()> work) {
    // On the engine thread the work has finished when this returns; from another thread it has
    // only been queued, so a caller must not count on its effects yet.
    engine::Director* director = engine::Director::getInstance();
    if (director->isEngineThread()) {
        work();
    } else {
        director->getScheduler()->performFunctionInEngineThread(std::move(work));
    }
}

// An answer that comes while no handler is set is dropped, not kept for a later one.
void CallIfSet(HostAnswerHandler handler, const std::string& value) {
    if (handler) {
        handler(value);
    }
}

void ChangeState(const std::string& param, const std::string& orientation) {
    // Without a view the turn is skipped, but the state change below still happens.
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        const engine::Size frame = view->getFrameSize();
        const bool landscape = orientation == "landscape";
        // A 720 x 1280 frame asked for "landscape" has width below height, so it becomes 1280 x
        // 720. A square frame passes both tests and is never turned.
        if ((landscape && frame.width < frame.height) || (!landscape && frame.width > frame.height)) {
            view->setFrameSize(frame.height, frame.width);
            // The application reports launching finished again, which re-applies the resolution only.
            if (engine::Application* app = engine::Application::getInstance()) {
                app->run();
            }
        }
    }
    // Comes after the turn, so the frame already has its new shape when the module is opened.
    Game::Instance()->ChangeStateByParam(param);
    Msg("nativeChangeState : %s\n", param.c_str());
}

void ApiReturn(const std::string& command, const std::string& value) {
    // Commands are matched by exact text, and an unknown one changes nothing. The two address
    // commands overwrite the stored text even with an empty value, while the others depend on a
    // handler being set.
    if (command == "qvd_collection") {
        CallIfSet(g_TolvaneCollectionResult, value);
    } else if (command == "voice_record") {
        CallIfSet(s_VoiceRecordCallback, value);
    } else if (command == "upload_file") {
        CallIfSet(g_OnUploadFile, value);
    } else if (command == "qvd_url_root") {
        TolvaneUrl = value;
    } else if (command == "play_video") {
        CallIfSet(s_PlayVideoCallback, value);
    } else if (command == "base_api_url") {
        g_BaseAPIUrl = value;
    }
}

}  // namespace

void RegisterHostNatives() {
    java::JavaNatives& natives = java::JavaNatives::getInstance();
    // Looked up once and used for every registration except the last, which belongs to the web
    // server's class.
    const std::string activity = GetHostActivityClass();
    natives.addFunction(activity, "nativeSetInitParam", kString, &nativeSetInitParam);
    natives.addFunction(activity, "nativeSetLoginToken", kString, &nativeSetLoginToken);
    natives.addFunction(activity, "nativeOnRegisterPushSuccess", kString, &nativeOnRegisterPushSuccess);
    natives.addFunction(activity, "nativeSetVersion", kString, &nativeSetVersion);
    natives.addFunction(activity, "nativeChangeState", kStringString, &nativeChangeState);
    natives.addFunction(activity, "nativeAPIReturn", kStringString, &nativeAPIReturn);
    natives.addFunction(activity, "setStateStart", kNone, &setStateStart);
    natives.addFunction(activity, "setStateStop", kNone, &setStateStop);
    natives.addFunction(activity, "nativeOnScreenOn", kNone, &nativeOnScreenOn);
    natives.addFunction(activity, "nativeOnScreenOff", kNone, &nativeOnScreenOff);
    natives.addFunction(activity, "nativeOnUserPresent", kNone, &nativeOnUserPresent);
    natives.addFunction(activity, "nativeWebViewActivityClosed", kNone, &nativeWebViewActivityClosed);
    natives.addFunction(activity, "nativeScanQRCodeActivityClosed", kString, &nativeScanQRCodeActivityClosed);
    natives.addFunction(activity, "nativeSetUpdateInfo", "(I)V", &nativeSetUpdateInfo);
    natives.addFunction(activity, "nativeSetBuddyType", kString, &nativeSetBuddyType);
    natives.addFunction(activity, "nativeOnResume", kString, &nativeOnResume);
    // The second parameter, [B, is a Java byte array, so none of the shared descriptors fits.
    natives.addFunction(activity, "nativeVoiceListeningDone", "(Ljava/lang/String;[B)V", &nativeVoiceListeningDone);
    natives.addFunction(kWebServerFileClass, "nativeDownloadFileForWebServer", kString,
                        &nativeDownloadFileForWebServer);
}

void nativeSetInitParam(const std::string& text) {
    Game::Instance()->SetStartParam(text);
    Msg("init param string : %s\n", text.c_str());
}

void nativeSetLoginToken(const std::string& text) {
    Game::Instance()->SetLoginToken(text);
    Msg("login token : %s\n", text.empty() ? "cleared" : "set");
}

void nativeOnRegisterPushSuccess(const std::string& text) {
    Game::Instance()->SetPushToken(text);
    Msg("push token : %s\n", text.empty() ? "cleared" : "set");
}

void nativeSetVersion(const std::string& text) { VersionUtil::SetVersion(text); }

void nativeChangeState(const std::string& param, const std::string& orientation) {
    // Both strings are captured by value, since the lambda may run after the caller's strings are
    // gone.
    OnEngineThread([param, orientation] { ChangeState(param, orientation); });
}

void nativeAPIReturn(const std::string& command, const std::string& value) {
    // Logged on the calling thread before the work is queued, so the line marks arrival, not
    // handling. The value is left out of the log.
    Msg("nativeAPIReturn : %s\n", command.c_str());
    OnEngineThread([command, value] { ApiReturn(command, value); });
}

void setStateStart() {
    // Music resumes before the game hears of the foreground; setStateStop likewise pauses it
    // before the background notice.
    OnEngineThread([] {
        SoundConfigUtil::ResumeMusic();
        Game::Instance()->OnEnterForeground();
    });
}

void setStateStop() {
    OnEngineThread([] {
        SoundConfigUtil::PauseMusic();
        Game::Instance()->OnEnterBackground();
    });
}

void nativeOnScreenOn() { Msg("nativeOnScreenOn\n"); }

// Empty, yet still registered, so the host's call has a function to land on.
void nativeOnScreenOff() {}

void nativeOnUserPresent() {}

void nativeWebViewActivityClosed() {}

void nativeScanQRCodeActivityClosed(const std::string& result) {
    OnEngineThread([result] { QRCodeUtil::OnScanResult(result); });
}

void nativeDownloadFileForWebServer(const std::string& path) { Msg("nativeDownloadFileForWebServer : %s\n", path.c_str()); }
