/*
 * Pins down how AppSettings resolves a name: a value that was set or loaded comes first, then the
 * built-in default, then an empty string. The settings are static, so the fixture resets them
 * around each test. A file is taken as a whole or refused as a whole, and a refusal must leave its
 * text out of the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "engine/testing/TestKit.h"
#include "util/AppSettings.h"

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { AppSettings::Reset(); }
    void TearDown() override { AppSettings::Reset(); }

    // Binary mode keeps "\r\n" as written, so the parser meets the carriage return on every
    // platform. The temporary stream closes at the end of its statement, so the file is complete
    // before the path is returned. A second call replaces the first file.
    std::string Write(const std::string& text) {
        std::string path = m_dir.file("settings.txt");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    engine::testing::TempDir m_dir;
};

TEST_F(AppSettingsTest, DefaultsServeTheDevserver) {
    EXPECT_EQ("http://127.0.0.1:8080/", AppSettings::Get(AppSettings::kWebSiteRoot));
    EXPECT_EQ("http://127.0.0.1:8080", AppSettings::Get(AppSettings::kEventServiceRoot));
    EXPECT_EQ("http://127.0.0.1:8080", AppSettings::Get(AppSettings::kStatisticsServiceRoot));
    EXPECT_EQ(29u, AppSettings::Get(AppSettings::kEventAppKey).size());
    EXPECT_EQ("", AppSettings::Get("no_such_setting"));
}

TEST_F(AppSettingsTest, FileOverridesDefaultsAndKeepsOtherNames) {
    std::string path = Write(
        "# deployment\n"
        "\n"
        "  web_site_root =  https://example.test/  \r\n"
        "event_app_key=AAAAA-BBBBB-CCCCC-DDDDD-EEEEE\n"
        "some_module_setting = a=b\n"
        "web_site_root = https://later.test/\n"
        "empty_value =\n");
    std::string error;
    std::vector<AppSettings::NamedLine> names;
    ASSERT_TRUE(AppSettings::LoadFile(path, &error, &names)) << error;
    std::vector<std::pair<std::string, int>> seen;
    for (const AppSettings::NamedLine& n : names) seen.emplace_back(n.name, n.line);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"web_site_root", 3},
                                                              {"event_app_key", 4},
                                                              {"some_module_setting", 5},
                                                              {"web_site_root", 6},
                                                              {"empty_value", 7}}));
    EXPECT_TRUE(AppSettings::HasDefault(AppSettings::kEventAppKey));
    EXPECT_FALSE(AppSettings::HasDefault("some_module_setting"));
    EXPECT_EQ("https://later.test/", AppSettings::Get(AppSettings::kWebSiteRoot)) << "the later line wins";
    EXPECT_EQ("AAAAA-BBBBB-CCCCC-DDDDD-EEEEE", AppSettings::Get(AppSettings::kEventAppKey));
    EXPECT_EQ("a=b", AppSettings::Get("some_module_setting"));
    EXPECT_EQ("", AppSettings::Get("empty_value"));
    EXPECT_EQ("http://127.0.0.1:8080", AppSettings::Get(AppSettings::kEventServiceRoot)) << "not in the file";
    EXPECT_TRUE(AppSettings::IsSet(AppSettings::kWebSiteRoot));
    // An empty value still counts as set; Get alone could not tell it from an unknown name.
    EXPECT_TRUE(AppSettings::IsSet("empty_value"));
    EXPECT_FALSE(AppSettings::IsSet(AppSettings::kEventServiceRoot)) << "only its default";

    AppSettings::Reset();
    EXPECT_EQ("http://127.0.0.1:8080/", AppSettings::Get(AppSettings::kWebSiteRoot));
    EXPECT_FALSE(AppSettings::IsSet(AppSettings::kWebSiteRoot));
}

TEST_F(AppSettingsTest, AMalformedFileChangesNothingAndLogsNoValue) {
    AppSettings::Set(AppSettings::kEventAppKey, "SET-BEFORE");
    // The first line is well formed, so the old key surviving shows that nothing is applied before
    // the whole file has been read.
    std::string path = Write(
        "event_app_key = SECRT-SECRT-SECRT-SECRT-SECRT\n"
        "this line has no equals sign\n");
    httptest::LogCapture log;
    std::string error;
    EXPECT_FALSE(AppSettings::LoadFile(path, &error));
    EXPECT_NE(std::string::npos, error.find("line 2")) << error;
    EXPECT_EQ("SET-BEFORE", AppSettings::Get(AppSettings::kEventAppKey));
    EXPECT_FALSE(log.Contains("SECRT")) << log.Log();
    EXPECT_FALSE(log.Contains("no equals")) << log.Log();

    EXPECT_FALSE(AppSettings::LoadFile(m_dir.file("missing.txt"), &error));
    EXPECT_NE(std::string::npos, error.find("missing.txt"));
    // The error text is optional: a null pointer is accepted for it.
    EXPECT_FALSE(AppSettings::LoadFile(Write("= value without a name\n"), nullptr));
}

}  // namespace
