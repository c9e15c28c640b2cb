/*
 * Checks how VideoDataManager turns replies of the service into video records and keeps their
 * marks, counts and listeners up to date. Doc passes reply text through fable::ReadReply; Parse
 * without a kind then rebuilds the video list, and Parse with a kind applies one reply to the
 * records. Marks and Listener turn the outcome into plain values that a table can hold. The last
 * test gives the reply reader extreme input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fable/VideoData.h"
#include "fable/VideoReply.h"

namespace {

// The result of ReadReply is dropped on purpose of use: text that cannot be read still yields a
// document, which is how the tests hand bad replies to Parse.
rapidjson::Document Doc(const std::string& text) {
    std::vector<char> bytes(text.begin(), text.end());
    rapidjson::Document doc;
    fable::ReadReply(&bytes, doc);
    return doc;
}

// Four elements but three records: the bare 3 is no object and is skipped, so the video with id 3
// ends up at index 2. Videos 2 and 3 lack members that must then read as zero.
const char* kList =
    "[{\"Id\":1,\"VideoName\":\"守株待兔\",\"VideoImgPath\":\"c/1.jpg\",\"VideoPath\":\"c/1.mp4\",\"WatchNum\":5,"
    "\"PraiseNum\":6,\"CollectionNum\":7},{\"Id\":2,\"VideoName\":\"亡羊补牢\"},3,{\"Id\":3}]";

// Writes down each notification as "<id>".
struct Listener : VideoData::IDelegate {
    void OnDataUpdated(NiPointer<VideoData> data) override {
        // Noted before onUpdate runs, so a listener that removes itself in there still counts this
        // call.
        seen.push_back(data->m_id);
        if (onUpdate) {
            onUpdate(data);
        }
    }
    std::vector<int> seen;
    std::function<void(NiPointer<VideoData>)> onUpdate;
};

// Writes "id:marks " for each record in list order. Small letters are the video's own marks;
// capital P and C say that the user's liked or collected list has arrived. "2:pcP " is video 2,
// liked and collected, with the liked list loaded.
std::string Marks(const VideoDataManager& m) {
    std::string out;
    for (int i = 0; i < m.GetCount(); ++i) {
        NiPointer<VideoData> d = m.GetDataByIndex(i);
        out += std::to_string(d->m_id) + ":" + (d->m_watched ? "w" : "") + (d->m_praised ? "p" : "") +
               (d->m_collected ? "c" : "") + (d->m_praiseListLoaded ? "P" : "") +
               (d->m_collectionListLoaded ? "C" : "") + " ";
    }
    return out;
}

TEST(VideoList, ParseBuildsTheRecordsAndReadsMissingMembersAsZero) {
    VideoDataManager m;
    m.Parse(Doc(kList));
    ASSERT_EQ(m.GetCount(), 3);
    NiPointer<VideoData> first = m.GetData(1);
    EXPECT_EQ(first->m_name, "守株待兔");
    EXPECT_EQ(first->m_imgPath, "c/1.jpg");
    EXPECT_EQ(first->m_videoPath, "c/1.mp4");
    EXPECT_EQ(first->m_watchNum, 5);
    EXPECT_EQ(first->m_praiseNum, 6);
    EXPECT_EQ(first->m_collectionNum, 7);
    EXPECT_EQ(m.GetData(2)->m_watchNum, 0);
    EXPECT_EQ(m.GetDataIndex(3), 2);
    EXPECT_EQ(m.GetDataIndex(9), -1);
    EXPECT_FALSE(m.GetDataByIndex(-1));
    EXPECT_FALSE(m.GetDataByIndex(3));

    m.Parse(Doc("{\"Id\":1}"));
    EXPECT_EQ(m.GetCount(), 0) << "the list is emptied first";
    m.Parse(Doc(kList));
    m.Parse(Doc("not json"));
    EXPECT_EQ(m.GetCount(), 0);
}

// Both arrival orders of the video list and the user's lists end with the same marks.
TEST(VideoList, MarksOfTheUsersListsSurviveAListThatArrivesLater) {
    const std::string liked = "[{\"videoid\":1}]", collected = "[{\"videoid\":2}]", watched = "[{\"videoid\":3}]";
    VideoDataManager listFirst, listLast;
    listFirst.Parse(Doc(kList));
    for (VideoDataManager* m : {&listFirst, &listLast}) {
        m->Parse(Doc(liked), FableUploadData::TYPE_PRAISED_LIST);
        m->Parse(Doc(collected), FableUploadData::TYPE_COLLECTED_LIST);
        m->Parse(Doc(watched), FableUploadData::TYPE_WATCHED_LIST);
    }
    // The records here were first made from ids alone. The late list has to fill in names and
    // counts without clearing the marks.
    listLast.Parse(Doc(kList));
    EXPECT_EQ(Marks(listFirst), "1:pPC 2:cPC 3:wPC ");
    EXPECT_EQ(Marks(listLast), Marks(listFirst));
    EXPECT_EQ(listLast.GetData(1)->m_name, "守株待兔");
}

TEST(VideoList, RepliesOfEachKind) {
    // A result of 1 does not mean that something changed: a list reply that is no array gives 1
    // and tells nobody. Counts missing from an accepted reply are stored as 0, hence "1/0/0". A
    // collected list tells the marked video first and then the whole list, giving {3, 1, 2, 3},
    // whereas a liked list tells each video once.
    struct Case {
        const char* what;
        int type;
        std::string reply;
        int result;
        std::string marks;     // after the reply, on the list 1, 2, 3 with video 2 collected and liked
        std::string counts;    // of video 1: watch/praise/collection
        std::vector<int> told;
    } cases[] = {
        {"collect", 0, "{\"Video\":{\"Id\":1,\"PraiseNum\":9,\"CollectionNum\":8,\"WatchNum\":4}}", 1,
         "1:c 2:pc 3: ", "4/9/8", {1}},
        {"collect, no Video", 0, "{\"Id\":1}", 0, "1: 2:pc 3: ", "5/6/7", {}},
        {"collect, unknown id", 0, "{\"Video\":{\"Id\":99}}", 0, "1: 2:pc 3: ", "5/6/7", {}},
        {"collect, not an object", 0, "[1]", 0, "1: 2:pc 3: ", "5/6/7", {}},
        {"uncollect is the object itself", 2, "{\"Id\":2,\"CollectionNum\":1}", 1, "1: 2:p 3: ", "5/6/7", {2}},
        {"uncollect several", 3, "[{\"Id\":2},{\"Id\":1,\"WatchNum\":1},\"x\"]", 1, "1: 2:p 3: ", "1/0/0", {2, 1}},
        {"uncollect several, not an array", 3, "{}", 1, "1: 2:pc 3: ", "5/6/7", {}},
        {"like with PraiseLog", 4, "{\"Video\":{\"Id\":1},\"PraiseLog\":{}}", 1, "1:p 2:pc 3: ", "0/0/0", {1}},
        {"like, PraiseLog null", 4, "{\"Video\":{\"Id\":2},\"PraiseLog\":null}", 1, "1: 2:c 3: ", "5/6/7", {2}},
        {"like, PraiseLog absent", 4, "{\"Video\":{\"Id\":2}}", 1, "1: 2:c 3: ", "5/6/7", {2}},
        {"watch log", 6, "{\"Video\":{\"Id\":3},\"WacthLog\":{\"x\":1}}", 1, "1: 2:pc 3:w ", "5/6/7", {3}},
        {"watched list, unknown id made", 7, "[{\"videoid\":3},{\"videoid\":44}]", 1, "1: 2:pc 3:w 44:w ",
         "5/6/7", {3}},
        {"liked list", 5, "[{\"videoid\":1}]", 1, "1:pP 2:pcP 3:P ", "5/6/7", {1, 2, 3}},
        {"collected list", 1, "[{\"videoid\":3}]", 1, "1:C 2:pcC 3:cC ", "5/6/7", {3, 1, 2, 3}},
        {"list, not an array", 1, "{\"videoid\":3}", 1, "1: 2:pc 3: ", "5/6/7", {}},
        {"search hit is not read", 8, "{}", 0, "1: 2:pc 3: ", "5/6/7", {}},
        {"hot list is not read here", 9, "[{\"videoid\":3}]", 0, "1: 2:pc 3: ", "5/6/7", {}},
    };
    for (const Case& c : cases) {
        // A new manager for each row, so no mark or count carries over from the row before.
        VideoDataManager m;
        m.Parse(Doc(kList));
        m.GetData(2)->m_collected = true;
        m.GetData(2)->m_praised = true;
        Listener listener;
        // Only the three listed videos have a listener, so video 44, made while parsing, never
        // shows up in told.
        for (int id : {1, 2, 3}) {
            m.GetData(id)->AddDelegate(&listener);
        }
        EXPECT_EQ(m.Parse(Doc(c.reply), c.type), c.result) << c.what;
        EXPECT_EQ(Marks(m), c.marks) << c.what;
        NiPointer<VideoData> one = m.GetData(1);
        EXPECT_EQ(std::to_string(one->m_watchNum) + "/" + std::to_string(one->m_praiseNum) + "/" +
                      std::to_string(one->m_collectionNum),
                  c.counts)
            << c.what;
        EXPECT_EQ(listener.seen, c.told) << c.what;
    }
}

TEST(VideoRecord, AListenerThatRemovesItselfDoesNotDisturbTheOthers) {
    NiPointer<VideoData> d(new VideoData(1));
    Listener a, b, c;
    // Changes the listener list while NotifyUpdate is walking it. If the removal shifted the
    // entries under that walk, b, which follows a, would be skipped.
    a.onUpdate = [&](NiPointer<VideoData> data) {
        data->RemoveDelegate(&a);
        data->AddDelegate(&c);
    };
    d->AddDelegate(&a);
    d->AddDelegate(&b);
    d->AddDelegate(&b);
    d->AddDelegate(nullptr);
    // Adding b twice and adding null both leave the count alone.
    EXPECT_EQ(d->GetDelegateCount(), 2);
    d->NotifyUpdate();
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.size(), 1u);
    EXPECT_TRUE(c.seen.empty()) << "added during the call: heard from the next one";
    d->NotifyUpdate();
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.size(), 2u);
    EXPECT_EQ(c.seen.size(), 1u);
}

TEST(VideoList, SelectionsKeepListOrder) {
    VideoDataManager m;
    m.Parse(Doc(kList));
    // The ids arrive as 3, 1 but the selection below comes out as 1, 3, the order of the video
    // list.
    m.Parse(Doc("[{\"videoid\":3},{\"videoid\":1}]"), FableUploadData::TYPE_WATCHED_LIST);
    CUtlVector<NiPointer<VideoData>> watched, unwatched;
    m.GetWatchedDataList(watched, true);
    m.GetWatchedDataList(unwatched, false);
    ASSERT_EQ(watched.Count(), 2);
    EXPECT_EQ(watched[0]->m_id, 1);
    EXPECT_EQ(watched[1]->m_id, 3);
    ASSERT_EQ(unwatched.Count(), 1);
    CUtlVector<int> ids;
    m.GetIdList(ids);
    EXPECT_EQ(ids.Count(), 3);
    EXPECT_FALSE(VideoDataManagerSingleton::Instance());
    VideoDataManagerSingleton::SetVideoDataManager(&m);
    EXPECT_EQ(VideoDataManagerSingleton::Instance(), &m);
    // The singleton keeps the address of a local manager, so it is cleared before m is destroyed.
    // The null check above also relies on this.
    VideoDataManagerSingleton::SetVideoDataManager(nullptr);
}

TEST(VideoReplyReader, DeepNestingAndOddNumbersAreHarmless) {
    // A parser that calls itself for each level could run out of stack at 100000 levels.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    rapidjson::Document doc = Doc(deep);
    VideoDataManager m;
    m.Parse(doc);
    m.Parse(doc, FableUploadData::TYPE_WATCHED_LIST);
    EXPECT_EQ(m.GetCount(), 0);
    rapidjson::Document odd = Doc("{\"a\":1e300,\"b\":-1e300,\"c\":2.9,\"d\":\"7\",\"e\":true}");
    // Numbers beyond the range of int stop at its limits, because converting them directly is
    // undefined in C++. Fractions are cut off, so 2.9 gives 2, and the text "7" is not converted.
    EXPECT_EQ(fable::IntMember(odd, "a"), 2147483647);
    EXPECT_EQ(fable::IntMember(odd, "b"), -2147483647 - 1);
    EXPECT_EQ(fable::IntMember(odd, "c"), 2);
    EXPECT_EQ(fable::IntMember(odd, "d"), 0);
    EXPECT_EQ(fable::TextMember(odd, "e"), "");
    EXPECT_FALSE(fable::ReadReply(nullptr, odd));
    // A failed read clears the document passed in, so members of an earlier reply cannot be taken
    // for new ones.
    EXPECT_TRUE(odd.IsNull());
}

}  // namespace
