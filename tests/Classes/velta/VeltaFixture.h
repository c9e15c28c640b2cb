/*
 * Supplies the fixture on which the web-game tests run a velta::Game without a real server. The
 * transport is scripted with a version and a zip for a package, Open starts the game and waits for
 * it to settle, and Page then hands the web view a URL as if the page had asked for it. Replies
 * have to be queued before the step that requests them. Close ends the game and may be called
 * repeatedly.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../tolvane/TolvaneTestKit.h"
#include "Server.h"
#include "WebGamesModule.h"
#include "engine/ui/media/WebView.h"
#include "util/AppSettings.h"
#include "velta/Game.h"

namespace veltatest {

// The content root the scripted transport answers for (packages come only from https or loopback).
constexpr const char* kRoot = "https://content.test";

// The devserver's own web-game packages, zipped as it serves them, and its fault packages.
inline const std::string& PackageZip(const std::string& game, const std::string& package) {
    // Built on first use and kept for the whole run, so the returned references stay valid and the
    // zipping is done once.
    static const auto zips = [] {
        std::map<std::pair<std::string, std::string>, std::string> made;
        std::string error;
        devserver::WebGamesModule::MakePackages(devserver::DefaultDataDir() + "/velta", made, error);
        return made;
    }();
    static const auto faults = devserver::WebGamesModule::FaultPackages();
    static const std::string none;
    // Fault packages are looked up first and by package name alone, so they answer for whatever
    // game is given.
    auto fault = faults.find(package);
    if (fault != faults.end()) return fault->second;
    auto found = zips.find({game, package});
    // An unknown package yields a reference to the static empty string.
    return found != zips.end() ? found->second : none;
}

// A web game under a recording parent, its packages answered from a script, sounds on.
class VeltaTest : public tolvanetest::ReadingSoundTest {
protected:
    void SetUp() override {
        ReadingSoundTest::SetUp();
        TolvaneUrl = kRoot;
        s_VoiceRecordCallback = nullptr;
    }
    void TearDown() override {
        // The game goes first, while the parent and the transport it uses still exist.
        Close();
        s_VoiceRecordCallback = nullptr;
        AppSettings::Reset();
        ReadingSoundTest::TearDown();
    }

    // Queues the version text and then the zip. The text's address stops at "?r=", leaving out the
    // value that follows it.
    void AnswerPackage(const std::string& game, const std::string& package, const std::string& version = "1") {
        const std::string base = "/Quorvel/velta/" + game + "/" + package;
        m_transport->Push(base + ".txt?r=", httptest::RecordingTransport::Reply(200, version));
        m_transport->Push(base + ".zip", httptest::RecordingTransport::Reply(200, PackageZip(game, package)));
    }
    velta::Game* Open() {
        // Ends an earlier game, so a test can open afresh several times.
        Close();
        m_game = new velta::Game(&m_parent, "velta3", "");
        m_game->OnInit();
        EXPECT_TRUE(Settle());
        return m_game;
    }
    // The main package served and the page open.
    velta::Game* OpenPage() {
        AnswerPackage("velta3", "velta3");
        Open();
        EXPECT_NE(nullptr, m_game->GetWebView());
        return m_game;
    }
    void Close() {
        if (m_game) {
            // Shutdown comes before the reference is dropped, and the two passes let work that was
            // put off run before the caller goes on.
            m_game->OnShutdown();
            m_game = nullptr;
            engine::testing::runPasses(2);
        }
    }
    engine::ui::WebView* View() const { return m_game->GetWebView(); }
    // Needs an open page, since the view is used without a null check.
    void Page(const std::string& url) const { View()->deliverUrl(url); }
    std::vector<std::string> Scripts() const { return View()->getEvaluatedScripts(); }
    static std::string WebRootFile(const std::string& rel) { return velta::WebRoot() + rel; }
    static bool Exists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }
    std::vector<std::string> UrlsWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& call : m_transport->Calls()) {
            if (call.url.find(part) != std::string::npos) out.push_back(call.url);
        }
        return out;
    }

    // A counting pointer: setting it to null gives up the fixture's reference.
    NiPointer<velta::Game> m_game;
};

}  // namespace veltatest
