#include "ReadingModule.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "DataFiles.h"
#include "Server.h"

namespace devserver {
namespace {

// The local zone fixed for the dates.
class ReadingDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        oldTz_ = tz ? tz : "";
        setenv("TZ", "CST-8", 1);
        tzset();
        std::string error;
        ASSERT_TRUE(ReadWholeFile(DefaultDataDir() + "/" + ReadingModule::kDataFile, data_, error)) << error;
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", oldTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static rapidjson::Document Parse(const std::string& body) {
        rapidjson::Document doc;
        doc.Parse(body.c_str());
        EXPECT_FALSE(doc.HasParseError()) << body;
        return doc;
    }

    std::string data_;

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(ReadingDataTest, WeeksAreDatedFromToday) {
    ReadingModule module;
    std::string error;
    ASSERT_TRUE(module.Load(data_, "http://127.0.0.1:1/", 1700013600, error)) << error;  // Wed 2023-11-15
    struct Expect {
        int id;
        int years;
        int weeks;
        const char* stime;
    } expect[] = {{100, 2022, 46, "2022-11-14 00:00:00"}, {101, 2022, 45, "2025-1"},
                  {116, 2023, 42, "2023-10-16 00:00:00"}, {117, 2023, 43, "2023-10-23 00:00:00"},
                  {118, 2023, 44, "2023-10-30 00:00:00"}, {119, 2023, 45, "2023-11-06 00:00:00"},
                  {120, 2023, 46, "2023-11-13 00:00:00"}};
    rapidjson::Document list = Parse(module.WeekList(2));
    ASSERT_EQ(1, list["ResultCode"].GetInt());
    const auto& weeks = list["Value"]["List"];
    ASSERT_EQ(7u, weeks.Size());
    for (rapidjson::SizeType i = 0; i < weeks.Size(); ++i) {
        SCOPED_TRACE(expect[i].id);
        EXPECT_EQ(expect[i].id, weeks[i]["Id"].GetInt());
        EXPECT_EQ(expect[i].years, weeks[i]["Years"].GetInt());
        EXPECT_EQ(expect[i].weeks, weeks[i]["Weeks"].GetInt());
        EXPECT_STREQ(expect[i].stime, weeks[i]["STime"].GetString());
    }
    EXPECT_STREQ("2023-11-19 23:59:59", weeks[6]["ETime"].GetString());
    EXPECT_STREQ("春天的秘密", weeks[6]["Title"].GetString());

    EXPECT_EQ(0u, Parse(module.WeekList(3))["Value"]["List"].Size()) << "another grade has no weeks";
    EXPECT_EQ(0, Parse(module.WeekList(999))["ResultCode"].GetInt());
}

TEST_F(ReadingDataTest, LastYearsWeekAfterALongYear) {
    ReadingModule module;
    std::string error;
    ASSERT_TRUE(module.Load(data_, "http://h/", 1609905600, error));  // Wed 2021-01-06, ISO week 1
    const ReadingModule::Week& last = module.Weeks()[0];
    EXPECT_EQ(2020, last.years);
    EXPECT_EQ(1, last.weeks);
    EXPECT_EQ("2019-12-30", last.monday);
    EXPECT_EQ(2021, module.Weeks().back().years);
    EXPECT_EQ(1, module.Weeks().back().weeks);
}

TEST_F(ReadingDataTest, AWeeksDaysAndExplanations) {
    ReadingModule module;
    std::string error;
    ASSERT_TRUE(module.Load(data_, "http://127.0.0.1:1/", 1700013600, error));
    rapidjson::Document days = Parse(module.DayList(120));
    ASSERT_EQ(1, days["ResultCode"].GetInt());
    const auto& entries = days["Value"];
    ASSERT_EQ(7u, entries.Size());
    EXPECT_STREQ("2023-11-13", entries[0]["UseDay"].GetString());
    EXPECT_STREQ("2023-11-15", entries[2]["UseDay"].GetString());
    EXPECT_STREQ("2023-11-19", entries[6]["UseDay"].GetString());
    EXPECT_EQ(1, entries[0]["Type"].GetInt());
    EXPECT_EQ(1200, entries[0]["Id"].GetInt());
    EXPECT_EQ(3, entries[1]["Type"].GetInt());
    EXPECT_EQ(12, entries[1]["Id"].GetInt());
    EXPECT_EQ(13, entries[4]["Id"].GetInt());
    EXPECT_STREQ("http://127.0.0.1:1/tolvane/page/spring.html", entries[2]["Contents"].GetString());
    EXPECT_STREQ("http://127.0.0.1:1/tolvane/page/cook.html?from=week", entries[5]["Contents"].GetString());
    for (const auto& e : entries.GetArray()) EXPECT_EQ(120, e["WId"].GetInt());

    rapidjson::Document explain = Parse(module.Explanations(120));
    ASSERT_EQ(8u, explain["Value"].Size());
    EXPECT_STREQ("春天的秘密", explain["Value"][0]["Title"].GetString());
    EXPECT_STREQ("小熊过河", explain["Value"][2]["Title"].GetString());

    EXPECT_EQ(0u, Parse(module.DayList(5))["Value"].Size()) << "an unknown week is empty";
    EXPECT_EQ(0, Parse(module.DayList(999))["ResultCode"].GetInt());
    EXPECT_EQ(0, Parse(module.Explanations(999))["ResultCode"].GetInt());
}

TEST_F(ReadingDataTest, BrokenDataIsRefused) {
    ReadingModule module;
    std::string error;
    for (const char* text : {"", "[]", "{\"weeks\":[]}", "{\"weeks\":[],\"days\":{}}"}) {
        EXPECT_FALSE(module.Load(text, "http://h/", 1700013600, error)) << text;
        EXPECT_NE(std::string::npos, error.find("reading")) << error;
    }
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

TEST(ReadingStarsTest, TheHigherStarsStayPerUserAndBook) {
    ReadingModule module;
    rapidjson::Document none;
    none.Parse(module.Stars(12, "10001").c_str());
    EXPECT_STREQ("0", none["Value"]["ROne"].GetString()) << "stars are texts";
    struct Add {
        int typeId;
        int stars;
        bool ok;
    } adds[] = {{1, 3, true}, {2, 2, true}, {2, 1, true}, {4, 3, true}, {0, 3, false}, {5, 3, false}, {3, 4, false}};
    for (const Add& a : adds) EXPECT_EQ(a.ok, module.AddStars(12, "10001", a.typeId, a.stars)) << a.typeId;
    rapidjson::Document held;
    held.Parse(module.Stars(12, "10001").c_str());
    EXPECT_STREQ("3", held["Value"]["ROne"].GetString());
    EXPECT_STREQ("2", held["Value"]["RTwo"].GetString()) << "a lower result keeps the higher";
    EXPECT_STREQ("0", held["Value"]["RThree"].GetString());
    EXPECT_STREQ("3", held["Value"]["RFour"].GetString());
    rapidjson::Document other;
    other.Parse(module.Stars(13, "10001").c_str());
    EXPECT_STREQ("0", other["Value"]["ROne"].GetString()) << "another book";
}

}  // namespace
}  // namespace devserver
