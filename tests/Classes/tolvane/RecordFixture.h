#pragma once

// A read-aloud page of book 12 under a recording parent: the story answered from a script, the host's
// recorder stand-in installed and its uploader answering from the test.

#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>

#include "TolvaneTestKit.h"
#include "host/HostRecorder.h"
#include "tolvane/reading/RecordUI.h"

namespace tolvanetest {

inline std::string RecordEntry(const std::string& maxtime = "30") {
    std::string list;
    for (int i = 0; i < 3; ++i) {
        const std::string p = "p" + std::to_string(i);
        list += std::string(i ? "," : "") + "{\"sound\":\"" + p + ".mp3\",\"img\":\"" + p + ".png\",\"tip\":\"第" +
                std::to_string(i + 1) + "页\",\"mintime\":\"3\",\"maxtime\":\"" + maxtime + "\"}";
    }
    return "{\"id\":3,\"dir\":\"record\",\"share_title\":\"我读的|绘本\",\"list\":[" + list + "]}";
}

// The story reply: one item per address ("" for a page without a take).
inline std::string StoryReply(const std::vector<std::string>& sounds) {
    std::string value = "[";
    for (size_t i = 0; i < sounds.size(); ++i) {
        value += std::string(i ? "," : "") + "{\"Id\":" + std::to_string(1201 + i) + ",\"UserSound\":\"" +
                 sounds[i] + "\"}";
    }
    return Envelope(value + "]");
}

class RecordTest : public ReadingSoundTest {
protected:
    using RecordPage = tolvane::reading::RecordPage;

    void SetUp() override {
        ReadingSoundTest::SetUp();
        host::HostRecorder::Reset();
        host::HostRecorder::Install();
        UploadAnswers(true);
        m_transport->Always("NewQRLMReadUserStarAdd", httptest::RecordingTransport::Reply(200, Envelope("null")));
        m_transport->Always("NewQRLMStoryUserInfo", httptest::RecordingTransport::Reply(200, Envelope("null")));
    }
    void TearDown() override {
        Close();
        host::HostRecorder::Reset();
        ReadingSoundTest::TearDown();
    }
    // The host's uploader: answers ret 1 with an address for the path it was handed, or ret 0.
    static void UploadAnswers(bool ok) {
        host::HostActivity::HandleWith("APIDelegate:upload_file", [ok](const std::vector<std::string>& args) {
            const std::string path = args.size() == 2 ? args[1] : std::string();
            host::HostActivity::PostNative(host::HostActivity::ApiReturn(
                "upload_file", ok ? "{\"ret\":1,\"msg\":\"ok\",\"url\":\"http://up.test/a&b.mp3\",\"filename\":\"" +
                                        path + "\"}"
                                  : std::string("{\"ret\":0}")));
        });
    }
    // The host's uploader takes the file and never answers.
    static void UploadHangs() {
        host::HostActivity::HandleWith("APIDelegate:upload_file", [](const std::vector<std::string>&) {});
    }
    // The book's package is book 12's unless another is given.
    RecordPage* Open(const std::vector<std::string>& sounds = {"", "", ""}, int stars = 0,
                     const std::string& entry = RecordEntry(), const std::string& pak = "") {
        Close();
        m_entry = boost::property_tree::ptree();
        std::istringstream in(entry);
        boost::property_tree::read_json(in, m_entry);
        m_transport->Push("NewQRLMReadStory", httptest::RecordingTransport::Reply(200, StoryReply(sounds)));
        m_page = new RecordPage(&m_parent, &m_entry,
                                pak.empty() ? testsupport::SourcePath("tools/devserver/data/reading/books/12/") : pak,
                                12, "u1", "http://s.test/share|12", stars);
        m_page->OnInit();
        EXPECT_TRUE(Settle());
        engine::testing::runPasses(3);
        if (m_page->GetRecordUI()) {
            engine::testing::tapAt(engine::Vec2(5, 5));  // the recording tutorial, shown once
            engine::testing::runPasses(2);
        }
        return m_page;
    }
    void Close() {
        if (m_page) {
            m_page->OnShutdown();
            m_page = nullptr;
        }
    }
    RecordPage::RecordUI* Screen() const { return m_page->GetRecordUI(); }
    engine::Node* Part(const std::string& path) const { return Screen()->GetRoot()->getChildByPath(path); }
    std::vector<unsigned int> States() const {
        std::vector<unsigned int> out;
        for (int i = 0; i < m_page->GetRecords().Count(); ++i) out.push_back(m_page->GetRecords()[i].state);
        return out;
    }
    int Sent(const std::string& part) const {
        int n = 0;
        for (const auto& call : m_transport->Calls()) n += call.url.find(part) != std::string::npos;
        return n;
    }
    static int HostCalls(const std::string& command) {
        int n = 0;
        for (const std::string& c : HostCommands()) n += c.rfind(command + "=", 0) == 0;
        return n;
    }
    // Records page 0's take through the host's recorder: the request, the start, a second, the stop.
    void RecordTake() {
        Screen()->OnClickRecord();
        engine::testing::runPasses(2);
        ASSERT_EQ(0, Screen()->GetRecorderState());
        engine::testing::advance(1.0);
        Screen()->OnClickStop();
        engine::testing::runPasses(3);
    }

    boost::property_tree::ptree m_entry;
    NiPointer<RecordPage> m_page;
};

}  // namespace tolvanetest
