/*
 * Follows a question set from the HTTP request to the last media download and checks what
 * QuizDataController holds and reports on the way. ParseXML turns a set into the controller's
 * type, settings and groups; a delivered reply is parsed and then leads to a queue of media files
 * fetched into the file cache. A LoadRecorder set as the delegate logs the steps in order, as
 * strings such as "data", "progress 50", "loaded" or an error text. The stage reached decides what
 * ReLoad does: ask for the set again, resume the queue, or nothing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ExamineTestKit.h"
#include "../filecache/FileCacheTestKit.h"
#include "../http/HttpTestKit.h"
#include "SpewCapture.h"
#include "engine/network/RecordingTransport.h"
#include "engine/testing/TestKit.h"
#include "examine/ExamineMedia.h"
#include "examine/QuizDataController.h"
#include "game/Game.h"
#include "util/FileManager.h"

using engine::network::RecordingTransport;
using examinetest::Deliver;
using examinetest::kPictureRoot;
using examinetest::LoadRecorder;
using examinetest::ReadFixture;

namespace {

std::vector<std::string> Options(const ExamineModel& model) {
    return std::vector<std::string>(model.m_options.begin(), model.m_options.end());
}

std::string Pic(const std::string& path) { return std::string(kPictureRoot) + path; }

class QuestionSetTest : public ::testing::Test {
protected:
    examinetest::RootsScope roots;
    QuizDataController controller;
};

TEST_F(QuestionSetTest, EveryTypeCodeGivesItsQuestionType) {
    struct Case {
        const char* code;
        const char* article;
        int type;  // -1: the set is rejected
    };
    // In these rows the article changes the type for plain "XZ", from 2 to 4, while "XZ_8" stays 2
    // with a passage. Codes match by case and as a whole, so "xz", "XZ_3" and "HX_11" are refused
    // although similar codes exist.
    const Case cases[] = {
        {"XZ", "", 2},       {"XZ", "一段短文", 4}, {"XZ_8", "", 2},  {"PD", "", 2},       {"XZ_P8", "", 0},
        {"XZ_2F4", "", 1},   {"LX", "", 9},         {"LX_5", "", 9},  {"LX_8", "", 10},    {"PX_5", "", 12},
        {"PX_10", "", 13},   {"GL", "", 14},        {"ZH", "", 6},    {"HX_12", "", 11},   {"DX", "", 5},
        {"HX", "", 8},       {"HX_10", "", 7},      {"HX2_15_10", "", 7}, {"XZ_8", "一段短文", 2},
        {"xz", "", -1},      {"XZ_3", "", -1},      {"", "", -1},     {"HX_11", "", -1},
    };
    for (const Case& c : cases) {
        // 99 is no type in the table, so finding it afterwards shows that a refused set left
        // m_type alone.
        controller.m_type = 99;
        const std::string set = std::string("<set subjectType=\"") + c.code + "\" article=\"" + c.article +
                                "\" life=\"4\"><group/></set>";
        EXPECT_EQ(controller.ParseXML(set), c.type >= 0) << c.code;
        EXPECT_EQ(controller.m_type, c.type >= 0 ? c.type : 99) << c.code << ": a rejected set keeps the type";
        EXPECT_EQ(QuizDataController::TypeOfCode(c.code, c.article), c.type) << c.code;
    }
}

TEST_F(QuestionSetTest, SettingsAndQuestionsReadInDocumentOrder) {
    ASSERT_TRUE(controller.ParseXML(ReadFixture("choice_a_b_c.xml")));
    EXPECT_EQ(controller.m_type, 2);
    EXPECT_EQ(controller.m_life, 3);
    EXPECT_EQ(controller.m_passScore, 60);
    // Milliseconds are cut to whole seconds: 90500 gives 90, and the 999 of the media set gives 0.
    EXPECT_EQ(controller.m_totalTime, 90) << "90500 ms";
    EXPECT_EQ(controller.m_taskText, "选出正确的答案");
    ASSERT_EQ(controller.m_groups.Count(), 1);
    const ExamineGroup& group = controller.m_groups[0];
    ASSERT_EQ(group.Count(), 3);
    EXPECT_EQ(group[0]->m_id, 5);
    EXPECT_EQ(group[0]->m_question, "哪些是水果？");
    EXPECT_EQ(group[0]->m_questionText, "哪些是水果？");
    EXPECT_EQ(Options(*group[0]), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(group[0]->m_answer, "A|B");
    EXPECT_EQ(group[1]->m_id, 0) << "no id";
    EXPECT_EQ(group[2]->m_id, 0) << "an id that is not a number";
    EXPECT_EQ(group[1]->m_answer, "对");
}

TEST_F(QuestionSetTest, MediaValuesComeFromTheirAttributesBelowThePictureRoot) {
    ASSERT_TRUE(controller.ParseXML(ReadFixture("media.xml")));
    EXPECT_EQ(controller.m_totalTime, 0) << "999 ms";
    const ExamineModel& q = *controller.m_groups[0][0];
    EXPECT_EQ(q.m_question, Pic("/pic/apple.png"));
    EXPECT_EQ(q.m_questionText, "苹果") << "a picture's caption";
    EXPECT_EQ(Options(q), (std::vector<std::string>{Pic("/pic/apple 苹果.jpg"), Pic("/old/a.png"),
                                                    Pic("/old/b.SWF.png"), "file.png", Pic("/snd/a.mp3")}));
    // The answer gets the same root as its option, so the two strings stay equal and can be
    // compared.
    EXPECT_EQ(q.m_answer, Pic("/pic/apple 苹果.jpg"));
}

TEST_F(QuestionSetTest, ClassificationItemsCarryTheirCategory) {
    ASSERT_TRUE(controller.ParseXML(ReadFixture("classify.xml")));
    EXPECT_EQ(controller.m_type, 14);
    // Each entry of a category becomes a question of its own, with the category's label as both
    // the answer and the sole option. 苹果 and the pear picture belong to 水果 and share its id 3. A
    // label may itself be a picture, as for 白菜.
    const ExamineGroup& items = controller.m_groups[0];
    struct Expected {
        int id;
        std::string question;
        std::string label;
    };
    const std::vector<Expected> expected = {
        {3, "苹果", "水果"}, {3, Pic("/pic/pear.png"), "水果"}, {4, "白菜", Pic("/pic/veg.png")}};
    ASSERT_EQ(items.Count(), 3) << "a category without a label gives no item";
    for (int i = 0; i < items.Count(); ++i) {
        EXPECT_EQ(items[i]->m_id, expected[i].id);
        EXPECT_EQ(items[i]->m_question, expected[i].question);
        EXPECT_EQ(items[i]->m_questionText, "");
        EXPECT_EQ(items[i]->m_answer, expected[i].label);
        EXPECT_EQ(Options(*items[i]), std::vector<std::string>{expected[i].label});
    }
}

TEST_F(QuestionSetTest, EmptyGroupsCountAndThePassageIsTheLatestParses) {
    ASSERT_TRUE(controller.ParseXML(ReadFixture("two_groups.xml")));
    EXPECT_EQ(controller.m_type, 4);
    ASSERT_EQ(controller.m_groups.Count(), 2);
    EXPECT_EQ(controller.m_groups[1].Count(), 0);
    ASSERT_EQ(controller.m_otherList.Count(), 1);
    EXPECT_EQ(controller.m_otherList[0], "小明家门前有一条小河。");
    // A reload parses again: the passage is the new set's, not the first one's.
    ASSERT_TRUE(controller.ParseXML(ReadFixture("choice_a_b_c.xml")));
    // One entry and not two shows that parsing replaces the list. A set without a passage still
    // adds an entry, the empty string.
    ASSERT_EQ(controller.m_otherList.Count(), 1);
    EXPECT_EQ(controller.m_otherList[0], "");
}

TEST_F(QuestionSetTest, EveryFailureEndsInOneErrorWithItsText) {
    struct Case {
        const char* fixture;  // null: no reply at all
        const char* text;
    };
    const Case cases[] = {
        {nullptr, "没有题目数据"},
        {"", "没有题目数据"},
        {"invalid.xml", "题目数据错误"},
        {"unknown_code.xml", "题目数据错误"},
        {"no_group.xml", "题目数据错误"},
    };
    for (const Case& c : cases) {
        LoadRecorder loader;
        controller.m_delegate = &loader;
        if (!c.fixture) {
            controller.OnGotData(nullptr);
        } else {
            // An empty fixture name sends an empty body, which ends in the same text as no reply
            // at all.
            Deliver(controller, *c.fixture ? ReadFixture(c.fixture) : std::string());
        }
        EXPECT_EQ(loader.events, std::vector<std::string>{std::string("error ") + c.text})
            << (c.fixture ? c.fixture : "no reply");
        // The stage stays at the request, so a ReLoad would ask for the set again rather than go
        // on to the media.
        EXPECT_EQ(controller.m_stage, QuizDataController::kStageRequest);
    }
    LoadRecorder loader;
    controller.m_delegate = &loader;
    controller.OnHttpRequestError(1);
    EXPECT_EQ(loader.events, std::vector<std::string>{"error 加载超时，尝试重新加载"});
    // loader dies with this function, before the fixture's controller does, so the pointer to it
    // must be cleared.
    controller.m_delegate = nullptr;
}

TEST_F(QuestionSetTest, MediaPathsThatWouldLeaveThePictureServerAreRefused) {
    struct Case {
        const char* root;
        const char* path;
        bool joined;
    };
    const Case cases[] = {
        {"http://pic.test/res", "/pic/a b 图.png", true},
        {"http://pic.test:8080", "/a.png", true},
        {"http://pic.test", ".evil.test/a.png", false},    // another host
        {"http://pic.test", "@evil.test/a.png", false},    // a user part makes evil.test the host
        {"http://pic.test", ":9090/a.png", false},         // another port
        {"http://pic.test/res", "//evil.test/a.png", false},
        {"http://pic.test/res", "http://evil.test/a.png", false},  // a scheme of its own
        {"http://pic.test/res", "/../secret.png", false},
        {"http://pic.test/res", "/a/%2E%2e/b.png", false},
        {"http://pic.test/res", "/a.png?x#/../b", false},
        {"http://pic.test/res", "/a\\b.png", false},
        {"http://pic.test/res", "/a\x01.png", false},
        {"http://pic.test/res", "/notes..v2.png", true},  // dots inside a name are a name
        {"no-scheme", "/a.png", false},
    };
    for (const Case& c : cases) {
        // The out parameter is written on success alone, so a refused path leaves "unchanged" in
        // it. A joined one is root plus path with nothing encoded: the space and 图 of the first
        // row stay as they are.
        std::string url = "unchanged";
        EXPECT_EQ(examine::JoinMediaUrl(c.root, c.path, url), c.joined) << c.root << " + " << c.path;
        EXPECT_EQ(url, c.joined ? std::string(c.root) + c.path : "unchanged");
    }
    // In a set, such a path fails the whole set.
    AppSettings::Set(AppSettings::kPictureServerRoot, "http://pic.test");
    LoadRecorder loader;
    controller.m_delegate = &loader;
    testsupport::SpewCapture spew;
    Deliver(controller, "<set subjectType=\"PD\"><g><i id=\"1\"><q s=\"@evil.test/x.png\"/><r>a</r></i></g></set>");
    EXPECT_EQ(loader.events, std::vector<std::string>{"error 题目数据错误"});
    // One refused path is enough to leave no groups at all, so a partly read set is not kept.
    EXPECT_EQ(controller.m_groups.Count(), 0);
    EXPECT_EQ(spew.Texts(SPEW_WARNING).size(), 1u);
    controller.m_delegate = nullptr;
}

// One rule tells media from text for the loader, the boards, the frame and the review.
TEST_F(QuestionSetTest, OnlyValuesBelowThePictureRootAreMedia) {
    struct Case {
        std::string value;
        examine::MediaKind kind;
    };
    const Case cases[] = {
        {Pic("/a.png"), examine::MediaKind::kPicture},
        {Pic("/a.png.txt"), examine::MediaKind::kPicture},  // ".png" anywhere
        {Pic("/a.jpg"), examine::MediaKind::kPicture},
        {Pic("/a.mp3"), examine::MediaKind::kSound},
        {Pic("/a.mp3.png"), examine::MediaKind::kPicture},  // the picture test comes first
        {Pic("/a.gif"), examine::MediaKind::kText},
        {"file.png", examine::MediaKind::kText},
        {"http://elsewhere.test/a.png", examine::MediaKind::kText},
        {"", examine::MediaKind::kText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(examine::KindOf(c.value), c.kind) << c.value;
    }
}

// The loader with the cache downloading from a script, inside the calls that start them.
class MediaQueueTest : public ::testing::Test {
protected:
    // The default reply for any URL. Replies that a test pushes for a path are used up first and
    // then this one takes over, so a scripted failure can be followed by success.
    void SetUp() override { downloads.transport->Always("", RecordingTransport::Reply(200, "media bytes")); }
    // Runs while the engine scope and the scripted downloads are still alive. A test may have
    // called Destroy already, so a second call has to be accepted.
    void TearDown() override { controller.Destroy(); }

    static std::string SetOf(const std::vector<std::string>& paths) {
        std::string items;
        for (const std::string& path : paths) {
            items += "<i id=\"1\"><q s=\"" + path + "\"/><r>x</r></i>";
        }
        return "<set subjectType=\"XZ_P8\" time=\"60000\"><g>" + items + "</g></set>";
    }
    // Puts a file where the cache would store this URL, so the loader finds it present. The
    // temporary stream closes at the end of the statement, which makes the file complete before
    // the set is delivered.
    static void Cache(const std::string& url) {
        std::ofstream(tsly::GetFilePath(url), std::ios::binary) << "cached";
    }

    examinetest::RootsScope roots;
    engine::testing::EngineScope scope;
    filecachetest::InlineDownloads downloads;
    LoadRecorder loader;
    QuizDataController controller;
};

TEST_F(MediaQueueTest, ThreeFailuresOverTheQueueStopItAndAReloadResumesAtItsHead) {
    // Exactly three failures: the third reaches the limit, and the next request for /two.png gets
    // the default reply, so the reload can succeed.
    for (int i = 0; i < 3; ++i) {
        downloads.transport->Push("/two.png", RecordingTransport::Reply(500, "down"));
    }
    controller.m_delegate = &loader;
    Deliver(controller, SetOf({"/one.png", "/two.png", "/three.mp3"}));
    ASSERT_TRUE(engine::testing::runUntilIdle());
    EXPECT_EQ(loader.events, (std::vector<std::string>{"data", "progress 33",
                                                       "error 加载失败：code:-2 msg:HTTP status 500"}));
    EXPECT_EQ(controller.m_stage, QuizDataController::kStageMedia);
    EXPECT_EQ(downloads.transport->CallCount(), 4u) << "one, then two three times";

    loader.events.clear();
    controller.ReLoad();
    ASSERT_TRUE(engine::testing::runUntilIdle());
    // The resumed queue starts at /two.png: 2 of 3 files is 66.7, cut to 66, then 100. There is no
    // second "data", because the set itself is not loaded again.
    EXPECT_EQ(loader.events, (std::vector<std::string>{"progress 66", "progress 100", "loaded"}));
    EXPECT_EQ(controller.m_stage, QuizDataController::kStageDone);
    EXPECT_TRUE(tsly::FileManager::getInstance()->IsFileExist(Pic("/three.mp3")));
}

TEST_F(MediaQueueTest, FailuresCountOverTheWholeQueue) {
    // One failure for /one.png and two for /two.png reach the limit of three together. /one.png
    // succeeds on its retry, so progress 50 comes before the error, and that success does not
    // reset the count.
    downloads.transport->Push("/one.png", RecordingTransport::Reply(404, ""));
    downloads.transport->Push("/two.png", RecordingTransport::Reply(404, ""));
    downloads.transport->Push("/two.png", RecordingTransport::Reply(404, ""));
    controller.m_delegate = &loader;
    Deliver(controller, SetOf({"/one.png", "/two.png"}));
    ASSERT_TRUE(engine::testing::runUntilIdle());
    EXPECT_EQ(loader.events,
              (std::vector<std::string>{"data", "progress 50", "error 加载失败：code:-2 msg:HTTP status 404"}));
}

TEST_F(MediaQueueTest, CachedMediaAndTextsAreNotFetched) {
    Cache(Pic("/one.png"));
    Cache(Pic("/two.jpg"));
    controller.m_delegate = &loader;
    Deliver(controller, "<set subjectType=\"XZ_P8\"><g><i><q s=\"/one.png\"/><r>file.png</r><w s=\"/two.jpg\"/>"
                        "<w>http://elsewhere.test/x.mp3</w></i></g></set>");
    // Read before the engine runs, so the set was finished inside Deliver. Two values are cached,
    // "file.png" is text, and the last one lies outside the picture root.
    EXPECT_EQ(loader.events, (std::vector<std::string>{"data", "loaded"})) << "at once, with no progress";
    EXPECT_EQ(controller.m_stage, QuizDataController::kStageDone);
    ASSERT_TRUE(engine::testing::runUntilIdle());
    EXPECT_EQ(downloads.transport->CallCount(), 0u);
}

TEST_F(MediaQueueTest, AFileNamedTwiceIsFetchedOnceAndCountedTwice) {
    controller.m_delegate = &loader;
    Deliver(controller, SetOf({"/same.png", "/same.png"}));
    ASSERT_TRUE(engine::testing::runUntilIdle());
    // The second entry needs no request of its own but still moves the progress: 1 of 2 is 50,
    // then 100.
    EXPECT_EQ(loader.events, (std::vector<std::string>{"data", "progress 50", "progress 100", "loaded"}));
    EXPECT_EQ(downloads.transport->CallCount(), 1u);
}

TEST_F(MediaQueueTest, ALateDownloadDoesNotReachADestroyedLoader) {
    controller.m_delegate = &loader;
    Deliver(controller, SetOf({"/one.png"}));
    // Comes before the engine runs and hands on the download's result. "data" was logged inside
    // Deliver; "progress 100" and "loaded" would follow if the result still got through.
    controller.Destroy();
    ASSERT_TRUE(engine::testing::runUntilIdle());
    EXPECT_EQ(loader.events, std::vector<std::string>{"data"});
}

// The set request on a scripted HTTP transport.
class SetRequestTest : public httptest::HttpFixture {
protected:
    void TearDown() override {
        // Game is a singleton, so a player set by one test would carry over into the next.
        Game::Instance()->Reset();
        HttpFixture::TearDown();
    }
    examinetest::RootsScope roots;
};

TEST_F(SetRequestTest, TheRequestNamesTheCurrentPlayerAndTheGameEncoded) {
    struct Case {
        const char* userId;  // null: no current player
        const char* query;
    };
    // The player id is percent-encoded as one value: in "u 1&gameid=7" the '&' and '=' become %26
    // and %3D, so the query keeps a single gameid, the 42 given to the recorder. Without a player,
    // UserId is sent empty.
    const Case cases[] = {
        {"10001", "UserId=10001&gameid=42&include2to3=yes"},
        {"u 1&gameid=7", "UserId=u%201%26gameid%3D7&gameid=42&include2to3=yes"},
        {nullptr, "UserId=&gameid=42&include2to3=yes"},
    };
    for (const Case& c : cases) {
        m_transport->Clear();
        // Without this reset the last case, which sets no player, would still send the id of the
        // case before it.
        Game::Instance()->Reset();
        if (c.userId) {
            NiPointer<Actor> actor(new Actor());
            actor->SetUserIdText(c.userId);
            Game::Instance()->SetPlayer(actor);
        }
        LoadRecorder loader(42);
        QuizDataController controller;
        m_transport->Push("", RecordingTransport::Reply(200, ReadFixture("choice_a_b_c.xml")));
        controller.Init(&loader);
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_EQ(m_transport->CallCount(), 1u);
        EXPECT_EQ(m_transport->Calls()[0].url,
                  std::string("http://iface.test/gamegroupinterface/GameInterface_v3.ashx?") + c.query);
        EXPECT_EQ(loader.events, (std::vector<std::string>{"data", "loaded"}));
    }
}

TEST_F(SetRequestTest, AReloadAsksAgainOnlyBeforeTheSetArrived) {
    LoadRecorder loader;
    QuizDataController controller;
    // One Init uses up all three failures before it reports the error, so the request is tried
    // three times. The reload adds one successful call, which makes 4.
    for (int i = 0; i < 3; ++i) {
        m_transport->Push("", RecordingTransport::Failure("timed out"));
    }
    controller.Init(&loader);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(loader.events, std::vector<std::string>{"error 加载超时，尝试重新加载"});
    m_transport->Push("", RecordingTransport::Reply(200, ReadFixture("two_groups.xml")));
    controller.ReLoad();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(loader.events.back(), "loaded");
    EXPECT_EQ(m_transport->CallCount(), 4u);
    controller.ReLoad();  // done: nothing more to ask for
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(m_transport->CallCount(), 4u);
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, which the test's ASSERT_FALSE turns into a
// failure naming the id.
std::string SampleSet(int id) {
    std::ifstream in(testsupport::SourcePath("tools/devserver/data/interface/sets/" + std::to_string(id) + ".xml"),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The devserver's sample sets: one for every type code ("XZ" with and without a passage), two groups (also of
// the pairs and the classify boards), and
// the three kinds of set the app refuses.
TEST_F(QuestionSetTest, TheSampleSetsCoverEveryCode) {
    struct Case {
        int id;
        int type;  // -1: refused
        int groups;
    };
    const Case cases[] = {
        {101, 2, 1},  {102, 4, 1},  {103, 2, 1},  {104, 2, 1},  {105, 0, 1},  {106, 1, 1},  {107, 9, 1},
        {108, 9, 1},  {109, 10, 1}, {110, 12, 1}, {111, 13, 1}, {112, 14, 1}, {113, 6, 1},  {114, 11, 1},
        {115, 5, 1},  {116, 8, 1},  {117, 7, 1},  {118, 7, 1},  {120, 2, 2},  {121, 0, 1},  {122, 11, 2}, {123, 14, 2}, {130, -1, 0},
        {131, -1, 0}, {132, -1, 0}, {1, 2, 1},    {2, 2, 1},    {3, 2, 1},    {4, 2, 1},    {5, 2, 1},    {6, 2, 1},
    };
    std::set<int> types;
    // One controller parses all the sets, so each accepted parse has to replace the groups of the
    // one before: set 120 leaves 2 groups and set 121 must then give 1.
    for (const Case& c : cases) {
        const std::string text = SampleSet(c.id);
        ASSERT_FALSE(text.empty()) << c.id;
        EXPECT_EQ(controller.ParseXML(text), c.type >= 0) << c.id;
        if (c.type >= 0) {
            EXPECT_EQ(controller.m_type, c.type) << c.id;
            EXPECT_EQ(controller.m_groups.Count(), c.groups) << c.id;
            types.insert(controller.m_type);
        }
    }
    // The expected types run from 0 to 14, which is 15 numbers, and without 3 that leaves 14.
    // Repeats, such as the many sets of type 2, count once in a std::set.
    EXPECT_EQ(types.size(), 14u) << "every type but 3";
}

}  // namespace
