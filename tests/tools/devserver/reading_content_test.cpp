#include "ReadingContentModule.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <string>

#include "Server.h"

namespace devserver {
namespace {

// The names and contents of a zip in memory.
std::map<std::string, std::string> Unzip(const std::string& bytes) {
    std::map<std::string, std::string> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    if (!za) {
        if (src) zip_source_free(src);
        zip_error_fini(&error);
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        std::string content;
        if (st.size < 1024 * 1024) {
            content.resize(st.size);
            zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
            if (f) {
                zip_fread(f, content.data(), st.size);
                zip_fclose(f);
            }
        } else {
            content = "<" + std::to_string(st.size) + " bytes>";
        }
        out[st.name] = content;
    }
    zip_close(za);
    zip_error_fini(&error);
    return out;
}

TEST(ReadingContentTest, BooksArePackedUnderPakWithTheServersAddress) {
    std::vector<ReadingContentModule::Entry> entries;
    std::string error;
    ASSERT_TRUE(ReadingContentModule::BookEntries(DefaultDataDir() + "/reading/books/12", "http://127.0.0.1:9/",
                                                  entries, error))
        << error;
    const auto files = Unzip(ReadingContentModule::MakeZip(entries));
    ASSERT_TRUE(files.count("pak/config.json"));
    EXPECT_NE(std::string::npos, files.at("pak/config.json").find("http://127.0.0.1:9/sample/dot.png"));
    EXPECT_EQ(std::string::npos, files.at("pak/config.json").find("${root}"));
    EXPECT_TRUE(files.count("pak/title.mp3"));
    EXPECT_TRUE(files.count("pak/quiz/q1.mp3"));
    for (const auto& file : files) EXPECT_EQ(0u, file.first.rfind("pak/", 0)) << file.first;
}

TEST(ReadingContentTest, FaultPackagesHoldWhatTheAppMustRefuse) {
    auto faults = ReadingContentModule::FaultPackages("http://h/");
    ASSERT_EQ(7u, faults.size());
    struct Expect {
        int rid;
        const char* entry;
    } expect[] = {{901, "../escape.txt"}, {902, "/tmp/tessaly-absolute.txt"}, {903, "pak/link"},
                  {904, "pak/bg.png"},    {905, "pak/config.json"},          {906, "pak/config.json"},
                  {907, "pak/big.bin"}};
    for (const Expect& e : expect) {
        SCOPED_TRACE(e.rid);
        const auto files = Unzip(ReadingContentModule::MakeZip(faults[e.rid]));
        EXPECT_TRUE(files.count(e.entry));
    }
    EXPECT_EQ("<314572800 bytes>", Unzip(ReadingContentModule::MakeZip(faults[907])).at("pak/big.bin"));
}

}  // namespace
}  // namespace devserver
