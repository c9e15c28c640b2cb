// tessaly-host: starts the core as the Android host would and runs the engine loop in real time.
//
//   tessaly-host [--param TEXT] [--settings FILE] [--script FILE] [--frame WxH] [--writable DIR]
//                [--resources DIR]
//
// The host pushes the start parameter, the tokens, the version and the service roots through the natives,
// reports launching finished and then runs passes paced by the animation interval, printing every scene
// change, resolution, dialog, tip and host call as a line. Commands come from the script, then from
// standard input (see HostConsole.h). Without a web site root in the settings it starts the devserver on
// loopback and points the settings at it. The core's own log goes to standard error.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "AppDelegate.h"
#include "HostConsole.h"
#include "HostObserver.h"
#include "HostOnline.h"
#include "HostStage.h"
#include "HostOutput.h"
#include "HostSession.h"
#include "EventServiceModule.h"
#include "Server.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/network/HttpTransport.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "host/HostActivity.h"
#include "host/HostRecorder.h"
#include "host/LocalWebServer.h"
#include "vesk/Vesk.h"
#include "host/NetworkHelper.h"
#include "java/JavaValue.h"
#include "natives/HostNatives.h"
#include "network/NetworkHelperNatives.h"
#include "util/AppSettings.h"
#include "util/JniUtil.h"
#include "util/MySpewFunc.h"

namespace {

using desktop::Output;

// Settings of the host itself, beside the app's: what the Android host would push in.
constexpr const char* kLoginToken = "login_token";
constexpr const char* kPushToken = "push_token";
constexpr const char* kAppVersion = "app_version";
constexpr const char* kReadingRoot = "qvd_url_root";
constexpr const char* kBaseApiRoot = "base_api_url";
constexpr const char* kDefaultVersion = "1.0.0";

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

struct Options {
    std::string param;
    std::string settings;
    std::string script;
    std::string writable;
    std::string resources;
    engine::Size frame{1920, 1080};
};

void Usage() {
    std::fprintf(stderr,
                 "usage: tessaly-host [--param TEXT] [--settings FILE] [--script FILE] [--frame WxH]\n"
                 "                    [--writable DIR] [--resources DIR]\n");
}

bool ParseFrame(const std::string& text, engine::Size& frame) {
    int width = 0;
    int height = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0 ||
        width > 16384 || height > 16384) {
        return false;
    }
    frame = engine::Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tessaly-host: %s needs a value\n", option.c_str());
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--param") {
            options.param = value;
        } else if (option == "--settings") {
            options.settings = value;
        } else if (option == "--script") {
            options.script = value;
        } else if (option == "--writable") {
            options.writable = value;
        } else if (option == "--resources") {
            options.resources = value;
        } else if (option == "--frame") {
            if (!ParseFrame(value, options.frame)) {
                std::fprintf(stderr, "tessaly-host: --frame wants WIDTHxHEIGHT\n");
                return false;
            }
        } else {
            std::fprintf(stderr, "tessaly-host: unknown option %s\n", option.c_str());
            return false;
        }
    }
    return true;
}

// A folder option names a folder that is there; "" when it does, else what is wrong.
std::string CheckFolderOption(const char* option, const std::string& path) {
    std::error_code ec;
    if (path.empty()) return std::string(option) + " names no folder";
    if (!std::filesystem::exists(path, ec)) return std::string(option) + " " + path + ": no such folder";
    if (!std::filesystem::is_directory(path, ec)) return std::string(option) + " " + path + " is not a folder";
    return "";
}

// What is wrong with the options' files and folders, before anything starts; "" when nothing is.
std::string CheckPaths(const Options& options) {
    std::error_code ec;
    if (!options.script.empty() && std::filesystem::is_directory(options.script, ec)) {
        return "--script " + options.script + " is a folder, not a script";
    }
    if (!options.writable.empty()) {
        std::string problem = CheckFolderOption("--writable", options.writable);
        if (!problem.empty()) return problem;
    }
    if (!options.resources.empty()) {
        return CheckFolderOption("--resources", options.resources);
    }
    return "";
}

// The names the app and the host read from the settings file.
bool IsKnownSetting(const std::string& name) {
    static const std::set<std::string> host = {kLoginToken,  kPushToken,   kAppVersion,
                                               kReadingRoot, kBaseApiRoot, kHostActivityClassSetting};
    return AppSettings::HasDefault(name) || host.count(name) != 0;
}

// Loads the settings file: a warning for each name nothing reads (a typo would otherwise go unnoticed),
// and a web site root that the app can use, or an error (values are never shown).
bool LoadSettings(const std::string& path, std::string& error) {
    std::vector<AppSettings::NamedLine> names;
    if (!AppSettings::LoadFile(path, &error, &names)) {
        return false;
    }
    for (const AppSettings::NamedLine& named : names) {
        if (!IsKnownSetting(named.name)) {
            std::fprintf(stderr, "tessaly-host: warning: %s line %d: unknown setting \"%s\"\n", path.c_str(),
                         named.line, named.name.c_str());
        }
    }
    if (AppSettings::IsSet(AppSettings::kWebSiteRoot)) {
        const std::string root = AppSettings::Get(AppSettings::kWebSiteRoot);
        engine::network::UrlParts parts;
        if (root.empty() || !engine::network::SplitUrl(root, parts) || root.back() != '/' ||
            root.find_first_of("?#") != std::string::npos) {
            error = std::string(AppSettings::kWebSiteRoot) + " in " + path +
                    " is not an http or https URL ending with \"/\"";
            return false;
        }
    }
    return true;
}

// A fresh folder for the run, removed at the end; or the folder given, which is kept.
class WritableFolder {
public:
    bool Open(const std::string& given, std::string& error) {
        if (!given.empty()) {
            m_path = given;
            return true;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaly-host-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a writable folder";
            return false;
        }
        m_path = pattern;
        m_owned = true;
        return true;
    }
    ~WritableFolder() {
        if (m_owned) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    bool m_owned = false;
};

// A native of the host activity, called through the natives table as the Java side would.
void CallActivity(const char* method, const char* signature, java::JavaArgs args) {
    if (!host::HostActivity::CallNative(host::HostActivity::NativeCall{method, signature, std::move(args)})) {
        Output::Say(std::string("host: the core has no native ") + method);
    }
}

std::string SettingOr(const char* name, const std::string& fallback) {
    return AppSettings::IsSet(name) ? AppSettings::Get(name) : fallback;
}

void PushHostValues(const std::string& param, const std::string& servicesRoot) {
    const char* text = "(Ljava/lang/String;)V";
    const char* twoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
    CallActivity("nativeSetInitParam", text, java::makeArgs(param));
    if (AppSettings::IsSet(kLoginToken)) {
        CallActivity("nativeSetLoginToken", text, java::makeArgs(AppSettings::Get(kLoginToken)));
    }
    if (AppSettings::IsSet(kPushToken)) {
        CallActivity("nativeOnRegisterPushSuccess", text, java::makeArgs(AppSettings::Get(kPushToken)));
    }
    CallActivity("nativeSetVersion", text, java::makeArgs(SettingOr(kAppVersion, kDefaultVersion)));
    CallActivity("nativeAPIReturn", twoTexts,
                 java::makeArgs(std::string(kReadingRoot), SettingOr(kReadingRoot, servicesRoot)));
    CallActivity("nativeAPIReturn", twoTexts,
                 java::makeArgs(std::string(kBaseApiRoot),
                                SettingOr(kBaseApiRoot, servicesRoot + devserver::EventServiceModule::kBaseApiPath)));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The core's log goes to the Android log (standard error here) from the start, as on the device.
    SpewOutputFunc(MySpewFunc);

    std::string error = CheckPaths(options);
    if (!error.empty()) {
        std::fprintf(stderr, "tessaly-host: %s\n", error.c_str());
        return 2;
    }
    if (!options.settings.empty() && !LoadSettings(options.settings, error)) {
        std::fprintf(stderr, "tessaly-host: %s\n", error.c_str());
        return 2;
    }
    WritableFolder writable;
    if (!writable.Open(options.writable, error)) {
        std::fprintf(stderr, "tessaly-host: %s\n", error.c_str());
        return 2;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable.Path());
    if (!options.resources.empty()) {
        files->setDefaultResourceRootPath(options.resources);
    }

    desktop::Session session;
    std::unique_ptr<devserver::Server> server;
    if (!AppSettings::IsSet(AppSettings::kWebSiteRoot)) {
        server = std::make_unique<devserver::Server>();
        server->SetRecordHook([](const std::string& text) { Output::Say("devserver: " + text); });
        session.Attach(*server);
        if (!server->Start(&error)) {
            std::fprintf(stderr, "tessaly-host: the devserver did not start: %s\n", error.c_str());
            return 1;
        }
        std::string root = server->BaseUrl();
        std::string services = root.substr(0, root.size() - 1);
        AppSettings::Set(AppSettings::kWebSiteRoot, root);
        AppSettings::Set(AppSettings::kEventServiceRoot, services);
        AppSettings::Set(AppSettings::kStatisticsServiceRoot, services);
        AppSettings::Set(AppSettings::kVideoServiceRoot, root + "api/");
        AppSettings::Set(AppSettings::kVideoAssetsRoot, root);
        AppSettings::Set(AppSettings::kInterfaceServiceRoot, services);
        AppSettings::Set(AppSettings::kPictureServerRoot, root + "pic");
        AppSettings::Set(AppSettings::kReadingContentRoot, services);
        AppSettings::Set(AppSettings::kMainSiteRoot, services);
        AppSettings::Set(AppSettings::kBlankPageUrl, root + "blank.html");
        desktop::stage_commands::SetServer(server.get());
        if (!AppSettings::IsSet(AppSettings::kContestPort)) {
            AppSettings::Set(AppSettings::kContestPort, std::to_string(server->ContestPort()));
        }
        Output::Say("host: devserver at " + root + ", game socket " + server->Host() + ":" +
                    std::to_string(server->SocketPort()));
        Output::Say("host: contest socket " + server->Host() + ":" + std::to_string(server->ContestPort()));
    } else {
        Output::Say("host: servers at " + AppSettings::Get(AppSettings::kWebSiteRoot));
    }
    std::string servicesRoot = AppSettings::Get(AppSettings::kEventServiceRoot);

    // What the Java side registers and provides before the engine starts.
    host::HostActivity::Register(GetHostActivityClass());
    host::HostRecorder::Install();
    host::HostRecorder::SetUploadUrl(AppSettings::Get(AppSettings::kWebSiteRoot) + "upload/voice");
    host::EngineJavaHelper::Register();
    engine::android::registerNatives();
    host::NetworkHelper::Register();
    network::RegisterNetworkHelperNatives();
    RegisterHostNatives();
    host::LocalWebServer webServer;
    // "local_web_port" 0 picks a free port; the core reads the bound one from the setting.
    const int webPort = webServer.Start(Vesk::atoi(AppSettings::Get(AppSettings::kLocalWebPort).c_str()));
    if (webPort > 0) {
        AppSettings::Set(AppSettings::kLocalWebPort, std::to_string(webPort));
    }
    Output::Say(webPort > 0 ? "host: local web server on 127.0.0.1:" + std::to_string(webPort)
                            : std::string("host: local web server not started (port taken)"));

    // The host's own socket module, for as long as the app's socket games are not part of the build.
    desktop::HostOnline::Register();
    options.param = desktop::ExpandDevserverRoot(options.param);
    Output::Say("host: start parameter \"" + options.param + "\"");
    PushHostValues(options.param, servicesRoot);

    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithFrameSize("Tessaly", options.frame));
    AppDelegate app;
    app.run();
    Output::Say("host: launching finished");

    desktop::Observer observer;
    desktop::Console console(session);
    if (!options.script.empty() && !console.LoadScript(options.script, error)) {
        Output::Say("host: " + error);
        return 2;
    }
    int exitCode = 0;
    for (;;) {
        const auto next = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(director->getAnimationInterval()));
        if (director->isAnimating()) {
            director->mainLoop();
        }
        observer.Poll();
        session.Poll();
        if (observer.ActivityClosed()) {
            Output::Say("host: the activity is closed, code " + std::to_string(observer.CloseCode()));
            break;
        }
        if (g_stop) {
            Output::Say("host: stopped by a signal");
            break;
        }
        console.Step();
        if (console.Finished()) {
            exitCode = console.ExitCode();
            break;
        }
        std::this_thread::sleep_until(next);
    }
    Output::Say("host: quit");

    session.Stop();
    host::NetworkHelper::Shutdown();
    webServer.Stop();
    if (server) {
        server->Stop();
    }
    return exitCode;
}
