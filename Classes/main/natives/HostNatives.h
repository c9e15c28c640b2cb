#pragma once

#include <string>

// The natives of the Java host activity through which the host pushes values and events into the core.
// The host may call them on any thread. The setters act at once; the natives that reach states and screens
// (nativeChangeState, nativeAPIReturn, setStateStart, setStateStop, nativeScanQRCodeActivityClosed) run
// their work on the engine thread: at once when called there, else on the next engine pass.

// Answers to APIDelegate that belong to the reading module's pages; null until that module installs them.
typedef void (*HostAnswerHandler)(const std::string& value);
extern HostAnswerHandler g_TolvaneCollectionResult;  // "qvd_collection": the item key, "|" and 0 or 1
extern HostAnswerHandler g_OnUploadFile;             // "upload_file": the uploader's JSON text

// The class of the host's local web server, whose native nativeDownloadFileForWebServer only logs.
constexpr const char* kWebServerFileClass = "com.brennick.webserver.admin.GetFile";

// nativeOnResume belongs to the video player (fable/VideoPlayerLayer.h).
// The update natives nativeSetUpdateInfo and nativeSetBuddyType belong to the start screen
// (login/scene/StartScene.h); they are registered here with the others.

// Puts the natives into java::JavaNatives under the host activity's class (GetHostActivityClass) and the
// web server's class, as the JNI registration would. Safe to call again.
void RegisterHostNatives();

void nativeSetInitParam(const std::string& text);
// Neither token is ever logged; only that one was set.
void nativeSetLoginToken(const std::string& text);
void nativeOnRegisterPushSuccess(const std::string& text);
void nativeSetVersion(const std::string& text);
// Turns the view to the orientation ("landscape", any other text portrait) when its frame does not match,
// then opens the module the parameter names.
void nativeChangeState(const std::string& param, const std::string& orientation);
void nativeAPIReturn(const std::string& command, const std::string& value);
void setStateStart();
void setStateStop();
void nativeOnScreenOn();
void nativeOnScreenOff();
void nativeOnUserPresent();
void nativeWebViewActivityClosed();
// The scanner's result reaches the waiting requester once; without one it is dropped.
void nativeScanQRCodeActivityClosed(const std::string& result);
void nativeDownloadFileForWebServer(const std::string& path);
