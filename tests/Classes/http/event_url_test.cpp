/*
 * Checks the URLs of UrlUtil::MakeUrl by taking them apart as a receiver would: Decode cuts a URL
 * after "json=", percent-decodes the rest strictly and parses it, and the tests compare members,
 * signature and values. The fixture gives each service root its own host, so the root tells which
 * form was built, and the known device time makes UnixTime predictable. Tests that need repeatable
 * draws seed Vesk's random engines first. The log is captured where it matters what a call writes
 * there.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>

#include "LogCapture.h"
#include "engine/base/Clock.h"
#include "engine/testing/TestKit.h"
#include "util/AppSettings.h"
#include "util/JniUtil.h"
#include "util/TimeUtil.h"
#include "util/UrlUtil.h"
#include "vesk/Vesk.h"

namespace {

using boost::property_tree::ptree;

// Used as an input to the expected signatures and as a text to search for, so it has to be
// distinctive enough not to turn up by chance.
const char* const kDummyKey = "TESTK-DUMMY-NOTAK-EY000-00000";

// The service's side of the wire, written apart from the app's code: a strict percent-decoder (anything but
// an unreserved byte or a %XX escape is refused) and MD5 from OpenSSL.
bool DecodeStrict(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        // The character functions need a value in the unsigned char range; a UTF-8 byte held in a
        // signed char would be negative.
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == '%' && i + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
            // "%41" becomes "41" read in base 16, which is 65 or 'A'. The index moves on by two
            // here and the loop adds the third step.
            out += static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            // Refuses a raw space or '+', and also an escape cut short at the end, such as "%4",
            // because both hex digits must lie inside the string.
            return false;
        }
    }
    return true;
}

std::string Md5OfOpenSsl(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits with a leading zero for each byte, so the 16 bytes of an MD5 give 32
        // lower-case characters; the third place of the buffer holds the terminator.
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// The root keeps its trailing "json=", json is the decoded text before parsing, and members lists
// the top-level names in the order they were sent, which a ptree preserves.
struct Decoded {
    std::string root;
    std::string json;
    ptree tree;
    std::vector<std::string> members;
};

// Splits the URL after "json=" (a URL without a root is the request alone), decodes and parses the request.
Decoded Decode(const std::string& url) {
    Decoded d;
    // The first match is the right one: in a fully encoded request '=' appears as "%3D", so
    // "json=" cannot occur inside it. The 5 is the length of that marker.
    size_t at = url.find("json=");
    size_t start = at == std::string::npos ? 0 : at + 5;
    d.root = url.substr(0, start);
    EXPECT_TRUE(DecodeStrict(url.substr(start), d.json)) << "not fully percent-encoded: " << url;
    std::istringstream in(d.json);
    // Throws on text that is not JSON, which gtest reports as a failure of the running test.
    boost::property_tree::read_json(in, d.tree);
    for (const auto& member : d.tree) {
        d.members.push_back(member.first);
    }
    return d;
}

class EventUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppSettings::Set(AppSettings::kEventAppKey, kDummyKey);
        AppSettings::Set(AppSettings::kEventServiceRoot, "https://events.test");
        AppSettings::Set(AppSettings::kStatisticsServiceRoot, "https://stats.test");
        g_BaseAPIUrl = "https://base.test/api";
        // Drops a server time that an earlier test may have set.
        TimeUtil::ClearBenchmark();
    }
    void TearDown() override {
        AppSettings::Reset();
        g_BaseAPIUrl.clear();
        TimeUtil::ClearBenchmark();
    }

    engine::testing::EngineScope m_engine;  // the device clock stands at a known second
};

TEST_F(EventUrlTest, EachFormHasItsRootMembersAndSignature) {
    struct Case {
        int type;
        const char* root;
        std::vector<std::string> members;
    };
    const std::vector<std::string> withSession = {"AppId", "Cmd",       "UnixTime",  "Ver",
                                                  "Noce",  "JsonParts", "SessionId", "SKey"};
    // Types 0 and 2 differ only in their root. Type 1 has no SessionId, and type 7 has neither
    // root, SessionId nor SKey.
    const Case cases[] = {
        {0, "https://events.test/api/Transport/EventHandle?json=", withSession},
        {1, "https://stats.test/v1/rat/EventHandle?json=",
         {"AppId", "Cmd", "UnixTime", "Ver", "Noce", "JsonParts", "SKey"}},
        {2, "https://base.test/api?json=", withSession},
        {7, "", {"AppId", "Cmd", "UnixTime", "Ver", "Noce", "JsonParts"}},
    };
    ptree parts;
    parts.put("UserId", "12345");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string url = UrlUtil::MakeUrl("GetUserCanPlayGameCount", parts, c.type);
        // These characters occur in JSON text, so finding one raw means that part of the request
        // went out unencoded.
        for (char raw : {'{', '}', '"', '\n'}) {
            EXPECT_EQ(std::string::npos, url.find(raw)) << url;
        }
        Decoded d = Decode(url);
        EXPECT_EQ(c.root, d.root);
        EXPECT_EQ(c.members, d.members);
        const ptree& t = d.tree;
        EXPECT_EQ("1", t.get<std::string>("AppId"));
        EXPECT_EQ("GetUserCanPlayGameCount", t.get<std::string>("Cmd"));
        EXPECT_EQ(std::to_string(static_cast<long>(engine::Clock::kDefaultWallStart)), t.get<std::string>("UnixTime"));
        EXPECT_EQ("1.0", t.get<std::string>("Ver"));
        EXPECT_EQ("12345", t.get<std::string>("JsonParts.UserId"));
        const std::string noce = t.get<std::string>("Noce");
        EXPECT_EQ(6u, noce.size());
        EXPECT_EQ(std::string::npos, noce.find_first_not_of("0123456789")) << noce;

        // The signed text spells "AppID" where the JSON member is "AppId". A digest depends on
        // every byte, so the two spellings cannot be brought into line on one side alone.
        std::string fields = "AppID=1&Cmd=GetUserCanPlayGameCount&UnixTime=" + t.get<std::string>("UnixTime") +
                             "&Noce=" + noce + "&AppKey=" + kDummyKey;
        if (c.type == 0 || c.type == 2) {
            const std::string session = t.get<std::string>("SessionId");
            // Checked with ASSERT because the loop below indexes up to 23.
            ASSERT_EQ(36u, session.size());
            for (size_t dash : {8u, 13u, 18u, 23u}) {
                EXPECT_EQ('-', session[dash]) << session;
            }
            // The signed text has "Ver=1.0.0" although the member Ver is "1.0", and the session
            // follows the key at the very end.
            EXPECT_EQ(Md5OfOpenSsl("Company=wkpn&Ver=1.0.0&Methord=MD5&" + fields + "&SessionId=" + session),
                      t.get<std::string>("SKey"));
        } else if (c.type == 1) {
            // The type without a session signs the same fields behind a shorter prefix. Type 7
            // matches neither branch, as it has no signature to compare.
            EXPECT_EQ(Md5OfOpenSsl("Methord=MD5&" + fields), t.get<std::string>("SKey"));
        }
        EXPECT_EQ(std::string::npos, d.json.find(kDummyKey)) << "the key is never sent";
    }
}

TEST_F(EventUrlTest, AnEmptyTreeOfTheStatisticsForm) {
    std::string url = UrlUtil::MakeUrl("AnyCommand", ptree(), 1);
    ASSERT_EQ(0u, url.find("https://stats.test/v1/rat/EventHandle?json="));
    Decoded d = Decode(url);
    // JsonParts is present even when the caller passes no parts.
    EXPECT_EQ((std::vector<std::string>{"AppId", "Cmd", "UnixTime", "Ver", "Noce", "JsonParts", "SKey"}), d.members);
}

TEST_F(EventUrlTest, NoceIsSixIndependentDrawsOfADigit) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
        Vesk::SeedRandomEngines(seed);
        std::string expected;
        for (int i = 0; i < 6; ++i) {
            expected += std::to_string(Vesk::RandomLong(0, 9));
        }
        // Seeding again replays the same draws, so MakeNoce must use up exactly these six, in this
        // order. One draw of a six-digit number would fail here.
        Vesk::SeedRandomEngines(seed);
        EXPECT_EQ(MakeNoce(), expected) << seed;
    }
    // Every place takes every digit, leading zeros included.
    std::vector<std::set<char>> seen(6);
    // With 400 rounds, the chance that a fair place misses one given digit is 0.9 to the power of
    // 400, about 5e-19. The engines also run on from the last seed above, so the outcome repeats.
    for (int n = 0; n < 400; ++n) {
        const std::string noce = MakeNoce();
        ASSERT_EQ(noce.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            seen[i].insert(noce[i]);
        }
    }
    for (const std::set<char>& digits : seen) {
        EXPECT_EQ(digits.size(), 10u);
    }
}

TEST_F(EventUrlTest, TheDeviceTimeIsSentNotTheServerCorrectedOne) {
    // Puts the server time an hour ahead; UnixTime must still show the start second without the
    // 3600.
    TimeUtil::SetBenchmarkTime(static_cast<long>(engine::Clock::kDefaultWallStart) + 3600);
    Decoded d = Decode(UrlUtil::MakeUrl("Cmd", ptree(), 0));
    EXPECT_EQ(std::to_string(static_cast<long>(engine::Clock::kDefaultWallStart)), d.tree.get<std::string>("UnixTime"));
}

TEST_F(EventUrlTest, TwoCallsInOneSecondAreSignedApart) {
    // No engine pass runs between the calls, so the clock does not tell them apart. The fixed seed
    // keeps the two draws from matching by rare chance.
    Vesk::SeedRandomEngines(7);
    std::set<std::string> noces, sessions, keys;
    for (int i = 0; i < 2; ++i) {
        Decoded d = Decode(UrlUtil::MakeUrl("SendVerificationCode", ptree(), 0));
        noces.insert(d.tree.get<std::string>("Noce"));
        sessions.insert(d.tree.get<std::string>("SessionId"));
        keys.insert(d.tree.get<std::string>("SKey"));
    }
    EXPECT_EQ(2u, noces.size());
    EXPECT_EQ(2u, sessions.size());
    EXPECT_EQ(2u, keys.size());
}

TEST_F(EventUrlTest, ValuesWithQuerySyntaxSurviveTheRoundTrip) {
    // The first value holds a literal "%41": decoding once gives it back unchanged, while decoding
    // twice would turn "e%41f" into "eAf".
    const std::vector<std::string> values = {
        "a&b=c#d+e%41f", "?x=1&y=2", "100% sure", "quote\" and \\ backslash", "line\nbreak\ttab",
        "slash/and/more", "汉字 and émoji 😀", "{\"nested\":\"json\"}", "~-._ unreserved",
    };
    ptree parts;
    int n = 0;
    for (const std::string& v : values) {
        parts.put("v" + std::to_string(n++), v);
    }
    ptree child;
    child.put("password", "p&ss#w+rd%");
    parts.add_child("inner", child);
    Decoded d = Decode(UrlUtil::MakeUrl("RegisterUser", parts, 0));
    // Numbering starts again, so v0, v1 and so on meet the values they were stored under.
    n = 0;
    for (const std::string& v : values) {
        EXPECT_EQ(v, d.tree.get<std::string>("JsonParts.v" + std::to_string(n++)));
    }
    EXPECT_EQ("p&ss#w+rd%", d.tree.get<std::string>("JsonParts.inner.password"));
}

TEST_F(EventUrlTest, OnlyTheCommandIsLogged) {
    httptest::LogCapture log;
    ptree parts;
    parts.put("Phone", "13800138000");
    parts.put("RandCode", "482913");
    parts.put("Password", "Sup3rSecret!");
    std::vector<std::string> urls;
    for (const char* cmd : {"RegisterCheckRandCode", "RegisterUser", "ResetUserPassword", "AuthenGetRandCode"}) {
        urls.push_back(UrlUtil::MakeUrl(cmd, parts, 0));
    }
    std::string text = log.Log();
    // "Sup3rSecret" is searched without its '!', so it would be found in percent-encoded text too,
    // where that mark is "%21". The host and path parts would show up if a whole URL were logged.
    for (const std::string& secret :
         {std::string(kDummyKey), std::string("13800138000"), std::string("482913"), std::string("Sup3rSecret"),
          std::string("events.test"), std::string("EventHandle")}) {
        EXPECT_EQ(std::string::npos, text.find(secret)) << secret << " in\n" << text;
    }
    EXPECT_NE(std::string::npos, text.find("RegisterCheckRandCode")) << text;
    EXPECT_NE(std::string::npos, text.find("AuthenGetRandCode")) << text;
    for (const std::string& url : urls) {
        EXPECT_EQ(std::string::npos, url.find(kDummyKey));
    }
}

TEST_F(EventUrlTest, ATreeThatIsNoJsonGivesNoUrl) {
    // A ptree node with both a value and children has no JSON form, so Boost's writer rejects it.
    // The caller gets an empty string, and the command name goes to the log.
    ptree parts("a value");
    parts.put("and", "children");
    httptest::LogCapture log;
    EXPECT_EQ("", UrlUtil::MakeUrl("Broken", parts, 0));
    EXPECT_TRUE(log.Contains("Broken")) << log.Log();
}

}  // namespace
