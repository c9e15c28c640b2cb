/*
 * Runs a picture-book hub against scripted downloads whose zip is built in the test from the
 * devserver's own book data. A test first calls AnswerBook to queue the version, package and star
 * replies, then Open, which constructs the hub, starts it and waits for the transfers. The
 * remaining helpers look up buttons in the hub's scene or search the transport's recorded calls.
 */
#pragma once

#include <string>
#include <vector>

#include "DataFiles.h"
#include "ReadingContentModule.h"
#include "Server.h"
#include "TolvaneTestKit.h"
#include "engine/testing/Recorders.h"
#include "fmod/fmod.hpp"
#include "tolvane/reading/HomePage.h"
#include "tolvane/reading/HomePageUI.h"
#include "util/AppSettings.h"
#include "util/SoundConfigUtil.h"

namespace tolvanetest {

constexpr const char* kContentRoot = "http://content.test";

// The four values go out as JSON strings, so a caller passes digits as text, such as "3".
inline std::string StarReply(const std::string& one, const std::string& two, const std::string& three,
                             const std::string& four) {
    return Envelope("{\"ROne\":\"" + one + "\",\"RTwo\":\"" + two + "\",\"RThree\":\"" + three + "\",\"RFour\":\"" +
                    four + "\"}");
}

// The devserver's own book data, packed as it serves it.
inline std::string BookZip(int rid) {
    std::vector<devserver::ReadingContentModule::Entry> entries;
    std::string error;
    // Ids from 900 up pick one of the devserver's fault packages; lower ids read the book's
    // directory under the default data directory.
    if (rid >= 900) {
        entries = devserver::ReadingContentModule::FaultPackages(std::string(kContentRoot) + "/")[rid];
    } else {
        devserver::ReadingContentModule::BookEntries(devserver::DefaultDataDir() + "/reading/books/" +
                                                         std::to_string(rid),
                                                     std::string(kContentRoot) + "/", entries, error);
    }
    return devserver::ReadingContentModule::MakeZip(entries);
}

// A picture-book hub under a recording parent, its package and stars answered from a script, sounds on.
class HubTest : public ReadingSoundTest {
protected:
    void SetUp() override {
        ReadingSoundTest::SetUp();
        // Set before a test can open a hub; BookZip builds its entries with the same root.
        AppSettings::Set(AppSettings::kReadingContentRoot, kContentRoot);
    }
    void TearDown() override {
        // The hub is shut down while the settings and the sound system it was opened with are
        // still in place.
        Close();
        AppSettings::Reset();
        ReadingSoundTest::TearDown();
    }

    // Answers the package of rid (its own data, or the bytes given) and the star request.
    void AnswerBook(int rid, const std::string& stars = StarReply("0", "0", "0", "0"), int packageOf = 0) {
        const std::string game = "/flash/tamor/newqrlm/" + std::to_string(rid) + "/game/";
        m_transport->Push(game + "ver.txt", httptest::RecordingTransport::Reply(200, "1"));
        m_transport->Push(game + "pak.zip", httptest::RecordingTransport::Reply(200, BookZip(packageOf ? packageOf : rid)));
        m_transport->Always("NewQRLMReadUserStarAdd", httptest::RecordingTransport::Reply(200, Envelope("null")));
        m_transport->Always("JoinSomeDay", httptest::RecordingTransport::Reply(200, Envelope("null")));
        // The "?rid" tail keeps this reply apart from NewQRLMReadUserStarAdd, which begins with
        // the same name.
        m_transport->Always("NewQRLMReadUserStar?rid", httptest::RecordingTransport::Reply(200, stars));
    }
    // Queues no replies itself, unlike HomePageTest::Open, so AnswerBook has to come first.
    tolvane::reading::HomePage* Open(int rid, int mode = 0, int thisdayId = 0) {
        Close();
        m_hub = new tolvane::reading::HomePage(&m_parent, rid, "u1", "http://s.test/share", thisdayId, mode);
        m_hub->OnInit();
        EXPECT_TRUE(Settle());
        return m_hub;
    }
    void Close() {
        if (m_hub) {
            m_hub->OnShutdown();
            m_hub = nullptr;
        }
    }
    engine::Scene* HubScene() const { return m_hub->GetScene(); }
    // An activity page's scene in front, as when a page is shown.
    static void ShowAnotherScene() {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        engine::testing::runPasses(2);
    }
    engine::ui::Widget* Button(const std::string& name) const {
        return dynamic_cast<engine::ui::Widget*>(HubScene()->findChildByName(name));
    }
    std::vector<std::string> UrlsWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& call : m_transport->Calls()) {
            if (call.url.find(part) != std::string::npos) out.push_back(call.url);
        }
        return out;
    }
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than end. For "pak.zip" and ".zip" the compare starts at 7 - 4 = 3.
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    NiPointer<tolvane::reading::HomePage> m_hub;
};

}  // namespace tolvanetest
