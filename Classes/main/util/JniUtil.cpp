#include "util/JniUtil.h"

#include "base/Spew.h"
#include "host/AndroidDialog.h"
#include "java/JavaCalls.h"
#include "util/AppSettings.h"
#include "vesk/Vesk.h"

HostResultCallback s_PlayVideoCallback = nullptr;
HostResultCallback s_VoiceRecordCallback = nullptr;
std::string TolvaneUrl;
std::string g_BaseAPIUrl;

namespace {

const char* const kSourcePath = "Classes/main/util/JniUtil.cpp";
const char* const kStringString = "(Ljava/lang/String;Ljava/lang/String;)V";

template <typename... A>
java::JavaCallResult CallHost(const char* method, const char* signature, A&&... args) {
    return java::JavaCalls::getInstance().callWith(GetHostActivityClass(), method, signature,
                                                   std::forward<A>(args)...);
}

int Called(const java::JavaCallResult& result) { return result ? 1 : 0; }

}  // namespace

void SetHostActivityClass(const std::string& className) { AppSettings::Set(kHostActivityClassSetting, className); }

std::string GetHostActivityClass() {
    std::string className = AppSettings::Get(kHostActivityClassSetting);
    return className.empty() ? kDefaultHostActivityClass : className;
}

int closeActivity(int code) { return Called(CallHost("closeActivity", "(I)V", static_cast<std::int32_t>(code))); }

int APIDelegate(const std::string& command, const std::string& argument) {
    Msg("======%s, %d", kSourcePath, __LINE__);
    return Called(CallHost("APIDelegate", kStringString, command, argument));
}

int openHtmlWeb(const std::string& a, const std::string& b) { return Called(CallHost("openHtmlWeb", kStringString, a, b)); }

int OnlineShare(const std::string& title, const std::string& url) { return APIDelegate("share", title + "|" + url); }

int StartVoiceRecord(float maxSeconds, float minSeconds) {
    return APIDelegate("start_voice_record", Vesk::MakeNumberString(static_cast<double>(maxSeconds)) + "|" +
                                                 Vesk::MakeNumberString(static_cast<double>(minSeconds)));
}

int StopVoiceRecord() { return APIDelegate("stop_voice_record", ""); }

int PlayVideo(const std::string& argument) { return APIDelegate("play_video", argument); }

int UploadFile(const std::string& path) { return APIDelegate("upload_file", path); }

int UmenStatistics(const std::string& event) { return APIDelegate("um_statistics", event); }

int TolvaneTouristNotify(const std::string& text) { return APIDelegate("tolvane_tourist", text); }

int HuiBenActivity() { return APIDelegate("tolvane_heibenhuodong", ""); }

int CollectionTolvane(int id, int flag) {
    return APIDelegate("collection", Vesk::MakeNumberString(id) + "|" + Vesk::MakeNumberString(flag));
}

int CheckAppleAudit() { return 0; }

std::string downloadFileDown(const std::string& value) { return value; }

void MessageBox1(const char* message, const char* title, const char* firstButton, const char* secondButton,
                 MessageBoxCallback callback) {
    engine::android::showDialog(message, title, firstButton, secondButton, callback);
}

void DismissMessageBox() { engine::android::dismissDialog(); }

int AppUtil::GotoAppStore() { return Called(CallHost("openAppMarket", "()V")); }
