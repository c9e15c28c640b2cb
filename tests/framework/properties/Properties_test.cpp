#include "properties/Properties.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "SpewCapture.h"
#include "properties/OrbProps.h"
#include "properties/PropsUtils.h"
#include "vesk/Vesk.h"

using Vesk::Properties;
using Vesk::PropsUtils;

namespace {

const std::string kMark = "\xEF\xBB\xBF";

std::vector<unsigned char> Binary(const Properties& props) {
    std::vector<unsigned char> out(Properties::MAX_BINARY_SIZE);
    int n = props.ToUTF(out.data(), int(out.size()));
    out.resize(n < 0 ? 0 : size_t(n));
    return out;
}

std::vector<unsigned char> Bytes(std::initializer_list<int> values) {
    std::vector<unsigned char> out;
    for (int v : values) {
        out.push_back((unsigned char)v);
    }
    return out;
}

}  // namespace

TEST(PropertiesText, LoadFollowsTheLineRules) {
    testsupport::ScratchDir dir;
    std::string file = dir.Write("a.properties", kMark + "a = 1\n#b=2\n=3\nc=x=y");
    Properties props;
    ASSERT_TRUE(props.Load(file.c_str()));
    EXPECT_EQ(props.GetMap(), (Properties::PropertyMap{{L"a", L"1"}, {L"c", L"x=y"}}));

    // Without the mark, CR LF endings, blanks around keys and values, a later key winning; only a "#" in
    // the first column makes a comment.
    file = dir.Write("b.properties",
                     "\t key one \t=  v1 \r\nno equals here\r\n\r\n  # not a comment = 3\r\nkey one=v2\r\n"
                     "\xE4\xB8\xAD=\xE6\x96\x87\n");
    Properties other;
    ASSERT_TRUE(other.Load(file.c_str()));
    EXPECT_EQ(other.Get(L"key one"), L"v2");
    EXPECT_EQ(other.Get(L"# not a comment"), L"3");
    EXPECT_EQ(other.Get(L"\u4E2D"), L"\u6587");
    EXPECT_EQ(other.Get(std::string("\xE4\xB8\xAD"), std::string("d")), "\xE6\x96\x87");
    EXPECT_EQ(other.GetMap().size(), 3u);

    EXPECT_FALSE(props.Load((dir / "missing.properties").c_str()));
    EXPECT_EQ(props.GetMap().size(), 2u);
}

TEST(PropertiesText, SaveThenLoadKeepsEveryEntryAndTheIntegrityLine) {
    testsupport::ScratchDir dir;
    Properties props;
    props.Put(L"name", L"\u5B66\u751F");
    props.Put(L"level", L"3");
    std::string file = dir / "saved.properties";
    ASSERT_TRUE(props.Save(file.c_str()));
    std::string bytes = testsupport::ReadFileBytes(file);
    EXPECT_EQ(bytes.substr(0, 3), kMark);
    std::wstring stamp = props.Get(L"vesk.timestamp");
    EXPECT_FALSE(stamp.empty());
    EXPECT_EQ(bytes, kMark + "level=3\nname=\xE5\xAD\xA6\xE7\x94\x9F\nvesk.timestamp=" +
                         Vesk::WideToUTF8(stamp) + "\n");

    Properties loaded;
    ASSERT_TRUE(loaded.Load(file.c_str()));
    EXPECT_EQ(loaded.GetMap(), props.GetMap());
    // The value covers the other entries only; it changes with any of them.
    EXPECT_EQ(loaded.GenerateHash(false), stamp);
    EXPECT_EQ(loaded.Get(L"vesk.timestamp"), L"");
    loaded.Put(L"level", L"4");
    EXPECT_NE(loaded.GenerateHash(true), stamp);
    EXPECT_NE(loaded.Get(L"vesk.timestamp"), L"");
    struct stat st;
    EXPECT_NE(stat((file + ".tmp").c_str(), &st), 0);
}

TEST(PropertiesText, FailedSavesKeepTheOldFile) {
    testsupport::ScratchDir dir;
    std::string file = dir.Write("keep.properties", "old=1\n");
    std::string hashFile = dir.Write("hash.properties", "a=" + std::string(200, 'y'));
    Properties props;
    props.Put(L"big", std::wstring(5000, L'x'));
    // Writes beyond 100 bytes fail (and SIGXFSZ is ignored, so they only fail).
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    testsupport::SpewCapture spew;
    bool saved1 = props.Save(file.c_str());
    bool saved2 = Properties::AddHashToFile(hashFile.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved1);
    EXPECT_FALSE(saved2);
    EXPECT_EQ(testsupport::ReadFileBytes(file), "old=1\n");
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "hash.properties"), "a=" + std::string(200, 'y'));
    struct stat st;
    EXPECT_NE(stat((file + ".tmp").c_str(), &st), 0);
    EXPECT_NE(stat((dir / "hash.properties.tmp").c_str(), &st), 0);

    // A folder in the way of the rename.
    mkdir((dir / "folder.properties").c_str(), 0755);
    EXPECT_FALSE(props.Save((dir / "folder.properties").c_str()));
    EXPECT_FALSE(props.Save((dir / "no/such/dir/x.properties").c_str()));
    EXPECT_EQ(spew.Texts(SPEW_WARNING).size(), 5u);
}

TEST(PropertiesText, AddHashToFileRewritesOnlyTheIntegrityLine) {
    testsupport::ScratchDir dir;
    std::string file = dir.Write("h.properties", "# settings\nb=2\nvesk.timestamp=123\na=1\n\n");
    ASSERT_TRUE(Properties::AddHashToFile(file.c_str()));
    Properties reference;
    reference.Put(L"a", L"1");
    reference.Put(L"b", L"2");
    std::string hash = Vesk::WideToUTF8(reference.GenerateHash(false));
    std::string expected = kMark + "# settings\nb=2\na=1\n\nvesk.timestamp=" + hash;
    EXPECT_EQ(testsupport::ReadFileBytes(file), expected);
    // Again: the same file.
    ASSERT_TRUE(Properties::AddHashToFile(file.c_str()));
    EXPECT_EQ(testsupport::ReadFileBytes(file), expected);
    EXPECT_FALSE(Properties::AddHashToFile((dir / "missing").c_str()));
}

TEST(PropertiesSet, CopySwapAndText) {
    Properties a, b;
    a.Put(L"x", L"1");
    a.Put(L"y", L"2");
    b.Put(L"y", L"3");
    b.Put(L"z", L"4");
    Properties merged;
    merged.Copy(a);
    merged.Copy(b);
    EXPECT_EQ(merged.ToString(), L"x=1, y=3, z=4");
    a.Swap(b);
    EXPECT_EQ(a.GetMap(), b.GetMap());
    EXPECT_EQ(b.ToString(), L"y=3, z=4");
    a.Clear();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Get(L"y", L"dflt"), L"dflt");
    EXPECT_EQ(a.ToString(), L"");
}

TEST(PropertiesBinary, RecordsUseModifiedUtf8) {
    struct Case {
        std::wstring text;
        std::vector<unsigned char> record;
    } cases[] = {
        {L"", Bytes({0, 0})},
        {L"A", Bytes({0, 1, 'A'})},
        {std::wstring(1, L'\0'), Bytes({0, 2, 0xC0, 0x80})},
        {L"\x7F\x80", Bytes({0, 3, 0x7F, 0xC2, 0x80})},
        {L"\x7FF\x800", Bytes({0, 5, 0xDF, 0xBF, 0xE0, 0xA0, 0x80})},
        {L"\uFFFF", Bytes({0, 3, 0xEF, 0xBF, 0xBF})},
        {L"\U0001F600", Bytes({0, 6, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},  // as a surrogate pair
    };
    for (const Case& c : cases) {
        unsigned char buf[16];
        int n = Properties::ToUTF(c.text, buf, int(sizeof(buf)));
        EXPECT_EQ(std::vector<unsigned char>(buf, buf + n), c.record) << c.record.size();
        int consumed = -1;
        EXPECT_EQ(Properties::FromUTF(c.record.data(), int(c.record.size()), &consumed), c.text);
        EXPECT_EQ(consumed, int(c.record.size()));
    }
    unsigned char small[4];
    EXPECT_EQ(Properties::ToUTF(L"abc", small, 4), 0);
    EXPECT_EQ(Properties::ToUTF(L"ab", small, 4), 4);
    EXPECT_EQ(Properties::ToUTF(std::wstring(70000, L'a'), nullptr, 0), 0);
}

TEST(PropertiesBinary, MalformedRecordsGiveEmptyText) {
    struct Case {
        const char* what;
        std::vector<unsigned char> record;
    } cases[] = {
        {"continuation byte first", Bytes({0, 1, 0x80})},
        {"length byte 0x80", Bytes({0x80, 0, 'a'})},
        {"truncated two-byte", Bytes({0, 1, 0xC2})},
        {"bad second byte", Bytes({0, 2, 0xC2, 0x41})},
        {"truncated three-byte", Bytes({0, 2, 0xE0, 0xA0})},
        {"four-byte lead", Bytes({0, 4, 0xF0, 0x9F, 0x98, 0x80})},
        {"length beyond the data", Bytes({0, 5, 'a', 'b'})},
        {"no length", Bytes({0})},
    };
    for (const Case& c : cases) {
        int consumed = -1;
        EXPECT_EQ(Properties::FromUTF(c.record.data(), int(c.record.size()), &consumed), L"") << c.what;
        EXPECT_EQ(consumed, 0) << c.what;
    }
    EXPECT_EQ(Properties::FromUTF(nullptr, 10), L"");
}

TEST(PropertiesBinary, SetsRoundTrip) {
    Properties props;
    props.Put(L"a", L"1");
    props.Put(L"zero", std::wstring(L"x\0y", 3));
    props.Put(L"\u0800", L"\U0001F600");
    props.Put(L"empty", L"");
    std::vector<unsigned char> form = Binary(props);
    ASSERT_GE(form.size(), 2u);
    EXPECT_EQ(int(form[0]) << 8 | form[1], int(form.size()) - 2);  // big-endian count
    // Entries in key order: "a" first.
    EXPECT_EQ(std::vector<unsigned char>(form.begin() + 2, form.begin() + 8), Bytes({0, 1, 'a', 0, 1, '1'}));
    Properties back(form.data(), int(form.size()));
    EXPECT_EQ(back.GetMap(), props.GetMap());

    Properties empty;
    EXPECT_EQ(Binary(empty), Bytes({0, 0}));
    unsigned char tiny[8];
    EXPECT_EQ(props.ToUTF(tiny, int(sizeof(tiny))), -1);

    // An entry too long for a record is left out; a set too large for the form fails.
    Properties big;
    big.Put(L"long", std::wstring(70000, L'a'));
    big.Put(L"short", L"s");
    testsupport::SpewCapture spew;
    std::vector<unsigned char> bigForm = Binary(big);
    EXPECT_EQ(Properties(bigForm.data(), int(bigForm.size())).GetMap(),
              (Properties::PropertyMap{{L"short", L"s"}}));
    Properties huge;
    for (int i = 0; i < 10; ++i) {
        huge.Put(std::to_wstring(i), std::wstring(10000, L'h'));
    }
    std::vector<unsigned char> out(Properties::MAX_BINARY_SIZE);
    EXPECT_EQ(huge.ToUTF(out.data(), int(out.size())), -1);
}

TEST(PropertiesBinary, TruncatedAndCorruptFormsGiveAnEmptySet) {
    Properties props;
    props.Put(L"key", L"value");
    props.Put(L"k2", L"v2");
    std::vector<unsigned char> form = Binary(props);
    std::vector<std::vector<unsigned char>> bad;
    for (size_t cut = 0; cut < form.size(); ++cut) {
        bad.emplace_back(form.begin(), form.begin() + long(cut));
    }
    std::vector<unsigned char> keyOnly = Bytes({0, 5, 0, 3, 'k', 'e', 'y'});
    bad.push_back(keyOnly);
    std::vector<unsigned char> malformed = form;
    malformed[4] = 0x80;  // first byte of the first key
    bad.push_back(malformed);
    std::vector<unsigned char> overlong = form;
    overlong[3] = 0x7F;  // the first key's length runs past the form
    bad.push_back(overlong);
    testsupport::SpewCapture spew;
    for (const auto& bytes : bad) {
        Properties parsed(bytes.empty() ? nullptr : bytes.data(), int(bytes.size()));
        EXPECT_TRUE(parsed.IsEmpty()) << bytes.size();
    }
    EXPECT_EQ(spew.Texts(SPEW_WARNING).size(), bad.size());

    // Bytes after the form are not part of it.
    std::vector<unsigned char> padded = form;
    padded.push_back(0xFF);
    EXPECT_EQ(Properties(padded.data(), int(padded.size())).GetMap(), props.GetMap());
}

TEST(OrbProps, LoadOrderGoesFromTheRootDown) {
    EXPECT_EQ(
        Vesk::OrbProps::LoadOrder("/data/cfg/app.properties"),
        (std::vector<std::string>{"/data/def.properties", "/data/cfg/def.properties",
                                  "/data/cfg/app.properties/def.properties", "/data/cfg/app.properties"}));
    EXPECT_EQ(Vesk::OrbProps::LoadOrder("//x//def.properties"),
              (std::vector<std::string>{"/x/def.properties", "/x/def.properties/def.properties",
                                        "//x//def.properties"}));
    EXPECT_EQ(Vesk::OrbProps::LoadOrder("/x/def.properties").back(), "/x/def.properties/def.properties");
}

TEST(OrbProps, LaterLevelsWin) {
    testsupport::ScratchDir dir;
    dir.Write("def.properties", "a=top\nb=top\nc=top\n");
    dir.Write("cfg/def.properties", "b=cfg\n");
    std::string file = dir.Write("cfg/app.properties", "c=app\n");
    Vesk::OrbProps orb(file.c_str());
    ASSERT_TRUE(orb.GetProperties());
    EXPECT_EQ(orb.GetProperties()->Get(L"a"), L"top");
    EXPECT_EQ(orb.GetProperties()->Get(L"b"), L"cfg");
    EXPECT_EQ(orb.GetProperties()->Get(L"c"), L"app");

    testsupport::SpewCapture spew;
    Vesk::OrbProps none("");
    EXPECT_FALSE(none.GetProperties());
    EXPECT_EQ(spew.Texts(SPEW_LOG),
              std::vector<std::string>{
                  "OrbProps: WARNING! passed in filename null or empty! No properties loaded\n"});

    EXPECT_FALSE(PropsUtils::LoadProperties(""));
    ASSERT_TRUE(PropsUtils::LoadProperties(file.c_str()));
    EXPECT_EQ(PropsUtils::MakeString(L"b", L""), L"cfg");
    PropsUtils::Shutdown();
    EXPECT_EQ(PropsUtils::MakeString(L"b", L"gone"), L"gone");
    ASSERT_TRUE(PropsUtils::LoadProperties(file.c_str()));
    EXPECT_EQ(PropsUtils::MakeInt(L"missing", 7), 7);
    PropsUtils::m_spProperties->Clear();
}

TEST(PropsUtils, TypedLookups) {
    Properties set;
    set.Put(L"yes", L"YES");
    set.Put(L"t", L"t");
    set.Put(L"one", L"1");
    set.Put(L"no", L"no");
    set.Put(L"two", L"2");
    set.Put(L"num", L"42abc");
    set.Put(L"d", L"-2.5");
    set.Put(L"nan", L"-NaN");
    set.Put(L"inf", L"Infinity");
    set.Put(L"bad", L"2.5x");
    set.Put(L"list", L"a, b,,c  d");
    set.Put(L"ints", L"1, 2,,3");
    set.Put(L"doubles", L"0.1,2");
    set.Put(L"app.version", L"1.2.3.4");
    set.Put(L"fmt", L"{0} and {1}, {2} {x} {10");
    set.Put(L"empty", L"");

    EXPECT_TRUE(PropsUtils::MakeBoolean(L"yes", false, &set));
    EXPECT_TRUE(PropsUtils::MakeBoolean(L"t", false, &set));
    EXPECT_TRUE(PropsUtils::MakeBoolean(L"one", false, &set));
    EXPECT_FALSE(PropsUtils::MakeBoolean(L"no", true, &set));
    EXPECT_FALSE(PropsUtils::MakeBoolean(L"two", true, &set));
    EXPECT_TRUE(PropsUtils::MakeBoolean(L"empty", true, &set));
    EXPECT_FALSE(PropsUtils::MakeBoolean(L"missing", false, &set));

    EXPECT_EQ(PropsUtils::MakeInt(L"num", 0, &set), 42);
    EXPECT_EQ(PropsUtils::MakeInt(L"empty", 9, &set), 9);
    EXPECT_EQ(PropsUtils::StringToInt(L"  -17x"), -17);
    EXPECT_DOUBLE_EQ(PropsUtils::MakeDouble(L"d", 0, &set), -2.5);
    EXPECT_TRUE(std::isnan(PropsUtils::MakeDouble(L"nan", 0, &set)));
    EXPECT_TRUE(std::isinf(PropsUtils::MakeDouble(L"inf", 0, &set)));
    EXPECT_DOUBLE_EQ(PropsUtils::MakeDouble(L"missing", 1.5, &set), 1.5);
    EXPECT_THROW(PropsUtils::MakeDouble(L"bad", 0, &set), Vesk::PropsException);

    EXPECT_EQ(PropsUtils::MakeStringVector(L"list", &set),
              (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
    EXPECT_TRUE(PropsUtils::MakeStringVector(L"empty", &set).empty());
    EXPECT_EQ(PropsUtils::MakeIntVector(L"ints", &set), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PropsUtils::MakeIntVectorCSV(L"ints", &set), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PropsUtils::MakeDoubleVector(L"doubles", &set), (std::vector<double>{double(0.1f), 2.0}));
    EXPECT_EQ(PropsUtils::MakeVersion(L"app", &set).GetVersion(), 0x01020304);
    // The suffix is recognised in any case, but the key itself keeps its case.
    EXPECT_THROW(PropsUtils::MakeVersion(L"APP.VERSION", &set), Vesk::PropsException);

    EXPECT_EQ(PropsUtils::MakeFormatString(L"fmt", std::vector<std::wstring>{L"A", L"B"}, &set),
              L"A and B, {2} {x} {10");
    EXPECT_EQ(PropsUtils::MakeFormatString(L"fmt", L"only", &set), L"only and {1}, {2} {x} {10");
    EXPECT_EQ(PropsUtils::MakeFormatString(L"missing", L"x", &set), L"");
    EXPECT_EQ(PropsUtils::GetFirstValidProp({L"missing", L"empty", L"two", L"one"}, &set), L"two");
    EXPECT_EQ(PropsUtils::GetFirstValidProp({L"missing"}, &set), L"");
    EXPECT_TRUE(PropsUtils::DoesPropExist(L"two", &set));
    EXPECT_FALSE(PropsUtils::CanMakeString(L"empty", &set));
    EXPECT_FALSE(PropsUtils::CanMakeInt(L"missing", &set));
    EXPECT_TRUE(PropsUtils::CanMakeStringVector(L"list", &set));
}

TEST(PropsUtils, LookupsThatNeedAValueRaise) {
    Properties set;
    struct Case {
        const char* function;
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {"MakeIntVector", [&] { PropsUtils::MakeIntVector(L"k", &set); },
         "[PropsUtils.cpp::MakeIntVector():198] -> [k] Property not found"},
        {"MakeIntVectorCSV", [&] { PropsUtils::MakeIntVectorCSV(L"k", &set); },
         "[PropsUtils.cpp::MakeIntVectorCSV():226] -> [k] Property not found"},
        {"MakeDoubleVector", [&] { PropsUtils::MakeDoubleVector(L"k", &set); },
         "[PropsUtils.cpp::MakeDoubleVector():300] -> [k] Property not found"},
        {"MakeVersion", [&] { PropsUtils::MakeVersion(L"k", &set); },
         "[PropsUtils.cpp::MakeVersion():349] -> [k.version] Property not found"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.function << " did not raise";
        } catch (const Vesk::PropsException& e) {
            EXPECT_EQ(e.GetDesc(), c.text);
        }
    }
}
