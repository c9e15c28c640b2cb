#pragma once

#include <string>

// Calls from the core to the Java host activity. Each call looks the host's static method up first; when
// that fails the call is skipped and the function returns 0 (1 when the host was called).

// The host activity's class: the setting "host_activity_class" (AppSettings), by default the desktop host's.
constexpr const char* kHostActivityClassSetting = "host_activity_class";
constexpr const char* kDefaultHostActivityClass = "com.tessaly.app.AppActivity";
void SetHostActivityClass(const std::string& className);
std::string GetHostActivityClass();

// Ends the activity with the exit code; the core does not tear itself down.
int closeActivity(int code);
// The host's generic command channel; some commands are answered later through nativeAPIReturn.
int APIDelegate(const std::string& command, const std::string& argument);
int openHtmlWeb(const std::string& a, const std::string& b);

// Command wrappers over APIDelegate.
int OnlineShare(const std::string& title, const std::string& url);
int StartVoiceRecord(float maxSeconds, float minSeconds);
int StopVoiceRecord();
int PlayVideo(const std::string& argument);
int UploadFile(const std::string& path);
int UmenStatistics(const std::string& event);
int TolvaneTouristNotify(const std::string& text);
int HuiBenActivity();
int CollectionTolvane(int id, int flag);

// The play-count checks ask it; always false on this platform.
int CheckAppleAudit();
std::string downloadFileDown(const std::string& value);

// The engine's native two-button dialog: the pressed button's index reaches callback, possibly on another
// thread. Nothing is shown for a null message.
typedef void (*MessageBoxCallback)(int index);
void MessageBox1(const char* message, const char* title, const char* firstButton, const char* secondButton,
                 MessageBoxCallback callback);
void DismissMessageBox();

// Slots through which host answers (nativeAPIReturn) reach their requesters. A page installs its own just
// before it asks; the last one installed gets the next answer; nothing here clears them.
typedef void (*HostResultCallback)(const std::string& value);
extern HostResultCallback s_PlayVideoCallback;
extern HostResultCallback s_VoiceRecordCallback;

// Web-service roots the host hands in: the reading module's API root and the third event-service root.
extern std::string TolvaneUrl;
extern std::string g_BaseAPIUrl;

class AppUtil {
public:
    static int GotoAppStore();
};
