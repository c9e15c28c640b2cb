// The host answers a recording on a thread of its own: the text and bytes are copied at once and reach the
// voice delegate on the engine thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "chat/ChatCmdUtil.h"
#include "chat/VoiceUtil.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"

namespace {

class Delegate : public VoiceUtil::IDelegate {
public:
    void OnVoiceResult(const char* text, const char* data, int length) override {
        onEngineThread = engine::Director::getInstance()->isEngineThread();
        this->text = text;
        bytes.assign(data, data + length);
        ++calls;
    }
    bool onEngineThread = false;
    std::string text;
    std::vector<char> bytes;
    int calls = 0;
};

TEST(VoiceUtilThreadTest, AnAnswerFromAnotherThreadIsHandledOnTheEngineThread) {
    engine::testing::EngineScope engine;
    ChatCmdUtil::Instance();  // the chat service is the delegate in the app; this test takes its place
    Delegate delegate;
    VoiceUtil::SetDelegate(&delegate);
    {
        java::ByteArray audio{1, 0, 2, 0};
        std::string text = "你好\xF0\x9F\x98\x80";
        std::thread host([&audio, &text] {
            nativeVoiceListeningDone(text, audio);
            // The caller's copies may go at once.
            audio.assign(4, 9);
            text = "gone";
        });
        host.join();
    }
    EXPECT_EQ(delegate.calls, 0);
    engine::testing::runPasses(1);
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_TRUE(delegate.onEngineThread);
    EXPECT_EQ(delegate.text, "你好\xF0\x9F\x98\x80");
    EXPECT_EQ(delegate.bytes, (std::vector<char>{1, 0, 2, 0}));
    VoiceUtil::SetDelegate(ChatCmdUtil::Instance());
}

}  // namespace
