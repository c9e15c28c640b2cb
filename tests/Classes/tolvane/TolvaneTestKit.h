/*
 * Builds the surroundings a reading page needs, tears them down again, and makes the JSON its
 * service would answer with. ReadingTest sets process-wide state (time zone, transport, natives,
 * global callbacks) in SetUp and clears or restores it in TearDown, so derived fixtures call the
 * base SetUp first and the base TearDown last. ReadingSoundTest adds sound on top. The reply
 * builders are free functions that nest: Quote makes a string, EntryJson an object, ListReply an
 * array, and Envelope wraps the result for Answer to queue.
 */
#pragma once

// The reading module on a fresh engine: a running 1136 x 640 scene with the app's layouts, HTTP answered from
// a script, the host activity recording its calls, the local time zone fixed and the wall clock on a chosen
// day, and a parent that writes down what the pages ask of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "../filecache/FileCacheTestKit.h"
#include "../http/HttpTestKit.h"
#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/testing/UiTestKit.h"
#include "game/GameState.h"
#include "host/AndroidDialog.h"
#include "host/EngineJavaHelper.h"
#include "host/HostActivity.h"
#include "java/JavaCalls.h"
#include "natives/HostNatives.h"
#include "util/JniUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "fmod/fmod.hpp"

namespace tolvanetest {

// 2023-11-15, a Wednesday of ISO week 46 of 2023, 10:00 in the fixed zone (UTC+8).
constexpr double kWednesday = 1700013600.0;
constexpr const char* kToday = "2023-11-15";
constexpr int kThisWeek = 46;
constexpr const char* kRoot = "http://reading.test";

// What the pages ask of their parent. Scenes are shown as Game shows them.
struct Parent : GameState::IDelegate {
    struct Change {
        std::string name;
        int a;
        int b;
    };
    // Only this overload is recorded; the one taking three strings is ignored, so such a change
    // never shows up in changes or Names().
    void ChangeState(const std::string& name, int a, int b) override { changes.push_back({name, a, b}); }
    void ChangeState(const std::string&, const std::string&, const std::string&) override {}
    void RunCmd(const std::string&, int) override {}
    void SendPacket(PacketBase&) override {}
    void AddPacketHandler(NiPointer<PacketHandler>) override {}
    void RemovePacketHandler(NiPointer<PacketHandler>) override {}
    void ChangeScene(void* scene, int) override {
        ++scenes;
        // The cast is valid only if the caller turned an engine::Scene* itself into the void*, not
        // a pointer to some other base.
        engine::Director::getInstance()->replaceScene(static_cast<engine::Scene*>(scene));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Change& c : changes) out.push_back(c.name);
        return out;
    }
    std::vector<Change> changes;
    int scenes = 0;
};

class ReadingTest : public httptest::HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        // The value is copied into a string because setenv below may overwrite what getenv points
        // to. m_hadTz tells an unset TZ from an empty one, which TearDown has to restore
        // differently.
        m_oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
        m_hadTz = std::getenv("TZ") != nullptr;
        // POSIX offsets count westward, so "CST-8" means eight hours ahead of UTC, with no
        // daylight saving. tzset makes the C library take it up before any local date is worked
        // out.
        setenv("TZ", "CST-8", 1);
        tzset();
        SetWallTime(kWednesday);
        engine::network::Downloader::setTransport(m_transport);
        engine::network::Downloader::setInlineTransfers(true);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        ResourceUtil::setFileNamePath("res/");
        engine::testing::installView({1136, 640}, {1136, 640});
        // Clear drops what an earlier test recorded before the class is registered again; the host
        // activity below gets the same treatment.
        host::EngineJavaHelper::Clear();
        host::EngineJavaHelper::Register();
        engine::android::registerNatives();
        host::HostActivity::Clear();
        host::HostActivity::Register();
        RegisterHostNatives();
        TolvaneUrl = kRoot;
        s_PlayVideoCallback = nullptr;
        g_TolvaneCollectionResult = nullptr;
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        engine::testing::runPasses(1);
    }
    void TearDown() override {
        // These passes run while the transport, natives and delegates are still installed, so work
        // left over from the test can finish against them.
        engine::testing::runPasses(3);
        engine::network::Downloader::setInlineTransfers(false);
        engine::network::Downloader::setTransport(nullptr);
        MessageBoxUtil::RemoveDelegate(MessageBoxUtil::GetCurrentDelegate());
        host::HostActivity::Unregister();
        host::EngineJavaHelper::Unregister();
        java::JavaNatives::getInstance().removeClass(engine::android::kEngineHandlerClass);
        s_PlayVideoCallback = nullptr;
        g_TolvaneCollectionResult = nullptr;
        TolvaneUrl.clear();
        ResourceUtil::setFileNamePath("");
        if (m_hadTz) {
            setenv("TZ", m_oldTz.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        HttpFixture::TearDown();
    }

    static void SetWallTime(double seconds) {
        // The cast below holds only for a manual clock; with any other clock the call does
        // nothing.
        if (engine::Clock::isManual()) {
            static_cast<engine::ManualClock&>(engine::Clock::get()).setWallTime(seconds);
        }
    }

    // The host commands sent through APIDelegate, as "command=argument".
    static std::vector<std::string> HostCommands() {
        std::vector<std::string> out;
        for (const host::HostActivity::Call& c : host::HostActivity::CallsTo("APIDelegate")) {
            // A call without exactly two arguments becomes "?", so it still keeps its place and is
            // counted in the list.
            out.push_back(c.args.size() == 2 ? c.args[0] + "=" + c.args[1] : "?");
        }
        return out;
    }
    // The reading-service requests sent so far (pictures left out).
    std::vector<std::string> ServiceUrls() const {
        std::vector<std::string> out;
        for (const auto& call : m_transport->Calls()) {
            if (call.url.find("/IOS/") != std::string::npos) out.push_back(call.url);
        }
        return out;
    }
    void Answer(const std::string& urlPart, const std::string& body) {
        m_transport->Push(urlPart, httptest::RecordingTransport::Reply(200, body));
    }
    static bool Settle() { return httptest::RunUntilTransfersDone(); }

    Parent m_parent;

private:
    std::string m_oldTz;
    bool m_hadTz = false;
};

// The same with the sound system started, on the engine's clock.
class ReadingSoundTest : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        FMOD::standin::Reset();
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
        SoundConfigUtil::InitFmodSystem();
    }
    void TearDown() override {
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        ReadingTest::TearDown();
    }
};

// Reply bodies of the reading service.
inline std::string Envelope(const std::string& value, int code = 1) {
    return "{\"ResultCode\":" + std::to_string(code) + ",\"ResultMessage\":\"ok\",\"Value\":" + value + "}";
}

// The defaults describe a Monday entry of week 55, the week id HomePageTest::Open also uses by
// default.
struct Entry {
    int type = 1;
    int id = 0;
    int wid = 55;
    std::string useDay = "2023-11-13";
    std::string title = "数字歌";
    std::string contents = "http://v.test/a.mp4";
    std::string shareUrl = "http://s.test/1";
    int isColl = 0;
};

inline std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Only quotes and backslashes are escaped, so a"b becomes "a\"b". Control characters such
        // as line breaks pass through unescaped and would make the JSON invalid. UTF-8 text is
        // unaffected, since no byte of a multibyte character equals either of the two.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

inline std::string EntryJson(const Entry& e) {
    return "{\"ShareUrl\":" + Quote(e.shareUrl) + ",\"IsColl\":" + std::to_string(e.isColl) +
           ",\"Userbd\":1,\"BDUrl\":\"http://bd.test/x\",\"IsFree\":1,\"Score\":0,\"Briefing\":\"\",\"Id\":" +
           std::to_string(e.id) + ",\"WId\":" + std::to_string(e.wid) + ",\"Title\":" + Quote(e.title) +
           ",\"AppPics\":\"\",\"Pics\":\"http://p.test/big.png\",\"BackGroundPIC\":\"http://p.test/small.png\"," +
           "\"UseDay\":" + Quote(e.useDay) + ",\"DayTag\":\"\",\"Type\":" + std::to_string(e.type) +
           ",\"Contents\":" + Quote(e.contents) + ",\"CreateTime\":\"\",\"Explain\":\"\",\"Orders\":0}";
}

inline std::string ListReply(const std::vector<Entry>& entries) {
    std::string value = "[";
    for (size_t i = 0; i < entries.size(); ++i) value += (i ? "," : "") + EntryJson(entries[i]);
    return Envelope(value + "]");
}

// A week of seven entries, Monday 2023-11-13 to Sunday 2023-11-19 unless shifted by whole weeks.
inline std::vector<Entry> Week(int wid = 55, int weeksBack = 0) {
    std::vector<Entry> entries;
    for (int d = 0; d < 7; ++d) {
        Entry e;
        e.id = 100 + d;
        e.wid = wid;
        std::tm day{};
        day.tm_year = 2023 - 1900;
        day.tm_mon = 10;
        // The day may fall below 1, and mktime then carries it into the month before: weeksBack 2
        // gives 13 - 14 = -1 for the first entry, which becomes 2023-10-30, again a Monday.
        day.tm_mday = 13 + d - 7 * weeksBack;
        // Noon keeps the date steady should mktime shift the time by a daylight saving hour.
        day.tm_hour = 12;
        std::mktime(&day);
        char text[16];
        std::strftime(text, sizeof text, "%F", &day);
        e.useDay = text;
        entries.push_back(e);
    }
    return entries;
}

struct WeekRow {
    int id;
    int years;
    int weeks;
    std::string stime = "2023-11-13 00:00:00";
    std::string etime = "2023-11-19 00:00:00";
};

// The rows sit under "List" inside an object, whereas ListReply sends a bare array. A different
// code changes only the envelope; the rows are still sent.
inline std::string HistoryReply(const std::vector<WeekRow>& rows, int code = 1) {
    std::string list = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const WeekRow& r = rows[i];
        // The std::string is needed because both operands would otherwise be character pointers,
        // which cannot be added.
        list += std::string(i ? "," : "") + "{\"Id\":" + std::to_string(r.id) + ",\"Years\":" +
                std::to_string(r.years) + ",\"Weeks\":" + std::to_string(r.weeks) + ",\"Gradeid\":2,\"STime\":" +
                Quote(r.stime) + ",\"ETime\":" + Quote(r.etime) + ",\"Title\":\"第" + std::to_string(r.weeks) +
                "周的故事\",\"Pics\":\"http://p.test/w.png\",\"Explain\":\"\",\"CreateTime\":\"\"}";
    }
    return Envelope("{\"List\":" + list + "]}", code);
}

// Item 0 describes the week, with Type 0 and weekExplain; the items after it are days with Type 1.
// A count of 3 gives the week plus days 1 and 2, so a full week takes 8, and 0 gives an empty
// array.
inline std::string ExplainReply(int count, const std::string& weekExplain = "本周一起读绘本。") {
    std::string value = "[";
    for (int i = 0; i < count; ++i) {
        value += std::string(i ? "," : "") + "{\"Type\":" + std::to_string(i ? 1 : 0) + ",\"Orders\":" +
                 std::to_string(i) + ",\"Title\":" + Quote(i ? "第" + std::to_string(i) + "天" : "春天的秘密") +
                 ",\"Explain\":" + Quote(i ? "说明" + std::to_string(i) : weekExplain) + "}";
    }
    return Envelope(value + "]");
}

}  // namespace tolvanetest
