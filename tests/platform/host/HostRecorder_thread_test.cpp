// The host's voice recorder and uploader stand-in: answers a pass later, a real MP3 as long as the take, and
// the take's bytes posted to the devserver over loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sndfile.h>

#include "Server.h"
#include "engine/testing/TestKit.h"
#include "host/HostActivity.h"
#include "host/HostRecorder.h"
#include "java/JavaCalls.h"

using host::HostActivity;
using host::HostRecorder;

namespace {

// Seconds of sound in an MP3 file, as the sound stand-in would read them; -1 when it is none.
double Seconds(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return -1;
    sf_close(file);
    return info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : -1;
}

// Picks a string value out of flat JSON by searching for the quoted key. The 4 added to the key's
// length covers its two quotes, the colon and the opening quote of the value, so for "filename"
// the value starts 12 characters after the match. A missing key or a number value gives an empty
// string.
std::string Field(const std::string& json, const std::string& key) {
    const std::string::size_type at = json.find("\"" + key + "\":\"");
    if (at == std::string::npos) return std::string();
    const std::string::size_type from = at + key.size() + 4;
    return json.substr(from, json.find('"', from) - from);
}

class HostRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostActivity::Clear();
        HostActivity::Register();
        HostRecorder::Reset();
        HostRecorder::Install();
        // Each answer from the host arrives here and is kept as "key=value", in order of arrival.
        java::JavaNatives::getInstance().addFunction(
            HostActivity::ClassName(), "nativeAPIReturn", "(Ljava/lang/String;Ljava/lang/String;)V",
            [this](const std::string& key, const std::string& value) { got.push_back(key + "=" + value); });
    }
    void TearDown() override {
        HostRecorder::Reset();
        // The native function holds a pointer to this fixture, so it must be gone before the
        // fixture is destroyed.
        java::JavaNatives::getInstance().removeClass(HostActivity::ClassName());
        HostActivity::Unregister();
        HostActivity::Clear();
    }
    // Sends a command through the Java call table by class, method and signature, so the tests
    // cover the lookup as well as the recorder.
    static void Api(const std::string& command, const std::string& argument) {
        java::JavaCalls::getInstance().call(HostActivity::ClassName(), "APIDelegate",
                                            "(Ljava/lang/String;Ljava/lang/String;)V",
                                            java::makeArgs(command, argument));
    }

    engine::testing::EngineScope scope;
    std::vector<std::string> got;
};

TEST_F(HostRecorderTest, ATakeIsAnMp3AsLongAsTheRecordingEndedByStopOrByItsLimit) {
    // The first number is the longest take in seconds. At 40 it is out of reach here, so the take
    // is ended by the stop call.
    Api("start_voice_record", "40.00000000|3.00000000");
    EXPECT_TRUE(got.empty()) << "a pass later";
    engine::testing::runPasses(1);
    // The start gets its own answer, ret 2, before the one that carries the finished take.
    ASSERT_EQ((std::vector<std::string>{"voice_record={\"ret\":2}"}), got);
    engine::testing::advance(2.0);
    Api("stop_voice_record", "");
    Api("stop_voice_record", "");  // a second stop ends nothing
    engine::testing::runPasses(1);
    ASSERT_EQ(2u, got.size());
    const std::string take = Field(got[1], "filename");
    EXPECT_NE(std::string::npos, got[1].find("\"ret\":1")) << got[1];
    EXPECT_NE(std::string::npos, got[1].find("\"time\":2")) << got[1];
    // MP3 sound is stored in whole frames with some padding, so the length is compared with a
    // tolerance.
    EXPECT_NEAR(2.0, Seconds(take), 0.15);

    // At its limit the take ends by itself.
    got.clear();
    Api("start_voice_record", "1.50000000|1.00000000");
    // Advancing 2 seconds passes the 1.5 second limit with no stop call. It also delivers both
    // answers, so no separate pass is run.
    engine::testing::advance(2.0);
    ASSERT_EQ(2u, got.size());
    EXPECT_NE(std::string::npos, got[1].find("\"time\":2")) << got[1];
    // The answer reports time 2 while the sound lasts 1.5 seconds, so the file is measured on its
    // own.
    EXPECT_NEAR(1.5, Seconds(Field(got[1], "filename")), 0.15);
    EXPECT_EQ(2, HostRecorder::TakeCount());
}

TEST_F(HostRecorderTest, SwitchedTheRecorderFailsOrIsRefusedAndTheUploaderFails) {
    struct Case {
        HostRecorder::Recording mode;
        const char* answer;
    } cases[] = {{HostRecorder::Recording::kFail, "voice_record={\"ret\":0}"},
                 {HostRecorder::Recording::kRefuse, "voice_record={\"ret\":3}"}};
    for (const Case& c : cases) {
        got.clear();
        HostRecorder::SetRecording(c.mode);
        Api("start_voice_record", "40|3");
        engine::testing::runPasses(1);
        EXPECT_EQ(std::vector<std::string>{c.answer}, got);
        // Neither a failure nor a refusal may leave the recorder thinking a take is in progress.
        EXPECT_FALSE(HostRecorder::IsRecording());
    }
    // No upload address, or switched off: the upload fails, naming the path it was given.
    got.clear();
    Api("upload_file", "/nowhere/take.mp3");
    engine::testing::runPasses(1);
    ASSERT_EQ(1u, got.size());
    // Finding the text at position 0 means the answer begins with it; what follows is checked
    // through Field.
    EXPECT_EQ(0u, got[0].find("upload_file={\"ret\":0,")) << got[0];
    EXPECT_EQ("/nowhere/take.mp3", Field(got[0], "filename"));
}

TEST_F(HostRecorderTest, AnUploadPostsTheTakeToTheDevserverAndAnswersItsAddress) {
    devserver::Server server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    HostRecorder::SetUploadUrl(server.BaseUrl() + "upload/voice");
    const std::string take = scope.writablePath() + "take.mp3";
    const std::string bytes = HostRecorder::EncodeTone(1.0);
    // The temporary stream closes at the end of this statement, so all the bytes are on disk
    // before the upload reads them.
    std::ofstream(take, std::ios::binary) << bytes;
    Api("upload_file", take);
    engine::testing::runPasses(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_NE(std::string::npos, got[0].find("\"ret\":1,\"msg\":\"ok\"")) << got[0];
    EXPECT_EQ(take, Field(got[0], "filename"));
    const std::string url = Field(got[0], "url");
    // The address uses a name chosen on the receiving side, take1.mp3, and not the local take.mp3.
    EXPECT_EQ(server.BaseUrl() + "upload/voice/take1.mp3", url);
    httplib::Client client(devserver::kLoopbackHost, server.HttpPort());
    auto back = client.Get("/upload/voice/take1.mp3");
    ASSERT_TRUE(back);
    // Fetching the file back and comparing all its bytes shows that the upload arrived whole,
    // which the answer alone would not prove.
    EXPECT_EQ(bytes, back->body);

    // The upload address is still set, so this failure comes from the switch alone.
    HostRecorder::SetUploading(false);
    got.clear();
    Api("upload_file", take);
    engine::testing::runPasses(1);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(0u, got[0].find("upload_file={\"ret\":0,")) << got[0];
    server.Stop();
}

}  // namespace
