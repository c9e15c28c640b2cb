/*
 * Exercises calls from Java into native code: the tests call Java methods and natives inside the
 * JVM, then look at the core state, recorder, callback or delegate that should have changed. Work
 * meant for the engine thread waits in a queue, so runPasses has to come between such a call and
 * its check; two tests call from a thread of their own to show that nothing is done too early.
 * Game, VersionUtil, g_BaseAPIUrl and the voice delegate are shared by the whole process, so the
 * tests that change them reset them at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JvmEnvironment.h"
#include "SocketRecorder.h"
#include "SpewCapture.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/testing/TestKit.h"
#include "chat/ChatCmdUtil.h"
#include "chat/VoiceUtil.h"
#include "game/Game.h"
#include "java/jni/JniNatives.h"
#include "engine/ui/nodes/Label.h"
#include "fable/VideoPlayerLayer.h"
#include "login/scene/StartScene.h"
#include "public/network/packet/PacketStream.h"
#include "util/JniUtil.h"
#include "util/QRCodeUtil.h"
#include "util/VersionUtil.h"

namespace {

constexpr const char* kActivity = "com.tessaly.app.AppActivity";
constexpr const char* kHandler = "com.tessaly.engine.EngineHandler";
constexpr const char* kEngineHelper = "com.tessaly.engine.EngineHelper";
constexpr const char* kSocket = "com.brennick.framework.network.NetworkHelper";
constexpr const char* kWebServerFile = "com.brennick.webserver.admin.GetFile";
constexpr const char* kS = "(Ljava/lang/String;)V";
constexpr const char* kSS = "(Ljava/lang/String;Ljava/lang/String;)V";

// Keeps the local references of one test step.
class LocalFrame {
public:
    // The test thread does not return to Java between steps, so without a frame its local
    // references would pile up. 32 is the room asked for.
    LocalFrame() { EXPECT_EQ(jvmtest::Env()->PushLocalFrame(32), JNI_OK); }
    // Passing nullptr carries no reference out of the frame, so strings and arrays made inside
    // must not be used afterwards.
    ~LocalFrame() { jvmtest::Env()->PopLocalFrame(nullptr); }
};

// Turns each char into one UTF-16 unit, which is right for ASCII only; a multi-byte UTF-8
// character would become several wrong units.
std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Returns a local reference, which the caller's LocalFrame frees. An empty vector gives an array
// of length 0, not null.
jbyteArray JavaBytes(const std::vector<std::uint8_t>& bytes) {
    JNIEnv* env = jvmtest::Env();
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    return array;
}

// Builds one packet as it travels in the byte stream. The bytes are copied out because the buffer
// ends with this function.
std::vector<std::uint8_t> Framed(std::uint32_t opcode, std::uint32_t subCmd, const std::string& body) {
    CUtlBuffer out;
    packetstream::AppendFrame(out, opcode, subCmd, body.data(), static_cast<int>(body.size()));
    const auto* p = static_cast<const std::uint8_t*>(out.Base());
    return std::vector<std::uint8_t>(p, p + out.TellPut());
}

std::string Body(const jvmtest::SocketRecorder::Event& e) { return std::string(e.body.begin(), e.body.end()); }

// The dialog button reaches the kept callback from the Java handler's thread.
struct Clicks {
    std::mutex mutex;
    std::vector<int> indexes;
    std::vector<std::thread::id> threads;
    std::vector<bool> javaThreads;
};
// Global because the dialog callback is a plain function pointer and cannot carry a context; the
// mutex is there because it runs on another thread.
Clicks g_clicks;

void OnClick(int index) {
    JNIEnv* env = nullptr;
    // GetEnv gives JNI_OK only on a thread that is attached to the JVM, and it does not attach the
    // caller, so the answer shows what kind of thread the callback ran on.
    const bool java = java::jni::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
    std::lock_guard<std::mutex> lock(g_clicks.mutex);
    g_clicks.indexes.push_back(index);
    g_clicks.threads.push_back(std::this_thread::get_id());
    g_clicks.javaThreads.push_back(java);
}

TEST(JniNativesTest, DialogButtonFromTheJavaHandlerReachesTheCallback) {
    MessageBox1("message", "title", "yes", "no", &OnClick);
    // Drops the recorded dialog call, which belongs to the setup and is not checked here.
    jvmtest::TakeCalls(kEngineHelper);
    // The checks follow without a wait, so they rely on press returning after the handler's thread
    // has run the callback.
    jvmtest::CallVoid(kHandler, "press", "(I)V", jint{1});
    std::lock_guard<std::mutex> lock(g_clicks.mutex);
    EXPECT_EQ(g_clicks.indexes, std::vector<int>{1});
    ASSERT_EQ(g_clicks.threads.size(), 1u);
    EXPECT_NE(g_clicks.threads[0], std::this_thread::get_id());
    EXPECT_TRUE(g_clicks.javaThreads[0]);
}

// The socket natives, called as the Java class calls them: connection names arrive as the same UTF-8
// characters whatever they hold, and packets, connects and disconnects reach the named connection.
TEST(JniNativesTest, SocketNativesReachTheNamedConnection) {
    struct Case {
        const char* label;
        std::u16string javaName;
        std::string name;
    };
    const Case cases[] = {
        {"ascii", u"def", "def"},
        {"chinese and beyond 16 bits", u"\u8FDE\u63A5\U0001F600", "\xE8\xBF\x9E\xE6\x8E\xA5\xF0\x9F\x98\x80"},
        {"lone surrogate", u"x\xD800", "x\xEF\xBF\xBD"},
    };
    JNIEnv* env = jvmtest::Env();
    jclass socket = jvmtest::Class(kSocket);
    // Names passed to JNI must match the Java declaration letter for letter, so this spelling has
    // to stay as it is.
    jmethodID packet = env->GetStaticMethodID(socket, "nativeOnPacketArrieved", "(Ljava/lang/String;II[B)V");
    jmethodID data = env->GetStaticMethodID(socket, "nativeOnDataArrived", "(Ljava/lang/String;[B)V");
    jmethodID connect = env->GetStaticMethodID(socket, "nativeOnConnect", "(Ljava/lang/String;)V");
    jmethodID disconnect = env->GetStaticMethodID(socket, "nativeOnDisconnect", "(Ljava/lang/String;I)V");
    ASSERT_TRUE(packet && data && connect && disconnect);
    // The numbers are passed as jint because C varargs do not convert to the Java parameter type.
    // Exceptions are checked after each call, before another JNI call is made.
    auto call = [&](jmethodID native, auto... args) {
        env->CallStaticVoidMethod(socket, native, args...);
        EXPECT_FALSE(env->ExceptionCheck());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The recorder listens under the UTF-8 name while Java passes the UTF-16 one, so events
        // arrive only if the conversion gives exactly these bytes. For the lone surrogate that is
        // x followed by EF BF BD.
        jvmtest::SocketRecorder recorder(c.name);
        LocalFrame frame;
        jstring name = jvmtest::NewUtf16(env, c.javaName);
        call(connect, name);
        call(packet, name, jint{0x121000}, jint{3}, JavaBytes({'h', 'i'}));
        call(packet, name, jint{0x5000B}, jint{0}, JavaBytes({}));
        // nativeOnDataArrived takes raw stream bytes, and the core has to cut the two frames in
        // this one array into packets. nativeOnPacketArrieved above gets opcode, sub-command and
        // body already separated.
        std::vector<std::uint8_t> two = Framed(0x145000, 1, "one");
        const std::vector<std::uint8_t> second = Framed(0x145001, 2, "two");
        two.insert(two.end(), second.begin(), second.end());
        call(data, name, JavaBytes(two));
        call(disconnect, name, jint{-7});

        // Read without waiting, so the natives must have delivered their events before returning.
        // The expected texts show opcodes in hexadecimal.
        const auto events = recorder.Events();
        EXPECT_EQ(recorder.What(), (std::vector<std::string>{"connected", "packet 121000/3", "packet 5000B/0",
                                                              "packet 145000/1", "packet 145001/2", "disconnected -7"}));
        // An if and not an ASSERT: the indexes stay guarded, and the remaining cases still run
        // after a failure.
        if (events.size() == 6) {
            EXPECT_EQ(Body(events[1]), "hi");
            EXPECT_EQ(events[2].bodyPut, 0);
            EXPECT_EQ(Body(events[3]), "one");
            EXPECT_EQ(Body(events[4]), "two");
        }
    }
}

// Keeps the results in a list, so a second delivery would be noticed as well as a wrong text.
class QRWaiter : public QRCodeUtil::IDelegate {
public:
    void OnComplete(const std::string& result) override { results.push_back(result); }
    std::vector<std::string> results;
};

// Looks for part of a line among the SPEW_MESSAGE texts, so anything printed around the wanted
// text does not matter.
bool Logged(const testsupport::SpewCapture& spew, const std::string& text) {
    for (const std::string& line : spew.Texts(SPEW_MESSAGE)) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// Every native of the host activity and the web server, called through the JVM as the host calls it, reaches
// the core: texts arrive as the same characters, and what reaches states runs on the engine thread.
TEST(JniNativesTest, HostNativesReachTheCore) {
    engine::testing::EngineScope engineScope;
    testsupport::SpewCapture spew;
    QRWaiter waiter;
    // Registers the waiter before the scan result is sent; the call into Java that this makes is
    // dropped on the next line.
    QRCodeUtil::StartCameraCapture(&waiter);
    jvmtest::TakeCalls(kActivity);
    JNIEnv* env = jvmtest::Env();
    {
        LocalFrame frame;
        auto text = [env](const std::u16string& t) { return jvmtest::NewUtf16(env, t); };
        jvmtest::CallVoid(kActivity, "nativeSetInitParam", kS, text(u"NoSuchModule|7"));
        jvmtest::CallVoid(kActivity, "nativeSetLoginToken", kS, text(u"token-\u4E2D"));
        jvmtest::CallVoid(kActivity, "nativeOnRegisterPushSuccess", kS, text(u"push-\U0001F600"));
        jvmtest::CallVoid(kActivity, "nativeSetVersion", kS, text(u"3.2\u6D4B"));
        jvmtest::CallVoid(kActivity, "nativeAPIReturn", kSS, text(u"base_api_url"), text(u"https://api/\u4E2D"));
        jvmtest::CallVoid(kActivity, "nativeScanQRCodeActivityClosed", kS, text(u"qr-\U0001F600"));
        jvmtest::CallVoid(kActivity, "nativeChangeState", kSS, text(u"NoSuchModule|8"), text(u"portrait"));
        for (const char* event : {"setStateStop", "setStateStart", "nativeOnScreenOn", "nativeOnScreenOff",
                                  "nativeOnUserPresent", "nativeWebViewActivityClosed"}) {
            jvmtest::CallVoid(kActivity, event, "()V");
        }
        jvmtest::CallVoid(kWebServerFile, "nativeDownloadFileForWebServer", kS, text(u"/www/\u4E2D.html"));
    }
    engine::testing::runPasses(1);

    Game* game = Game::Instance();
    EXPECT_EQ(game->GetStartParam(), "NoSuchModule|7");
    EXPECT_EQ(game->GetLoginToken(), "token-\xE4\xB8\xAD");
    EXPECT_EQ(game->GetPushToken(), "push-\xF0\x9F\x98\x80");
    EXPECT_EQ(VersionUtil::GetVersion(), "3.2\xE6\xB5\x8B");
    EXPECT_EQ(g_BaseAPIUrl, "https://api/\xE4\xB8\xAD");
    EXPECT_EQ(waiter.results, std::vector<std::string>{"qr-\xF0\x9F\x98\x80"});
    // The state change, screen and web server natives have no value read back here, so their log
    // lines are the evidence that they arrived with the right text.
    for (const char* line : {"nativeAPIReturn : base_api_url", "nativeChangeState : NoSuchModule|8", "nativeOnScreenOn",
                             "nativeDownloadFileForWebServer : /www/\xE4\xB8\xAD.html"}) {
        EXPECT_TRUE(Logged(spew, line)) << line;
    }

    game->SetStartParam("");
    game->SetLoginToken("");
    game->SetPushToken("");
    VersionUtil::SetVersion("");
    g_BaseAPIUrl.clear();
}

// The start screen's update natives: the buddy type is stored at once; the update state changes the note on
// the engine thread, also when the host calls from a thread of its own.
TEST(JniNativesTest, UpdateNativesReachTheStartScreen) {
    engine::testing::EngineScope engineScope;
    auto* scene = StartScene::createScene(nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::runPasses(1);
    auto* screen = dynamic_cast<StartScene*>(scene->getChildren().at(0));
    ASSERT_NE(screen, nullptr);
    screen->initTipLabel();
    engine::Label* note = nullptr;
    // The loop does not stop at the first match, so note ends up as the last label in child order.
    for (engine::Node* child : screen->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) note = label;
    }
    ASSERT_NE(note, nullptr);
    {
        LocalFrame frame;
        jvmtest::CallVoid(kActivity, "nativeSetBuddyType", kS, jvmtest::NewUtf16(jvmtest::Env(), u"sx"));
    }
    EXPECT_EQ(StartSceneBuddyType(), "sx");

    // The class and method are looked up here and used on another thread. A method ID may be
    // shared that way, but a local class reference may not, so this relies on jvmtest::Class
    // returning one that is valid on other threads.
    jclass activity = jvmtest::Class(kActivity);
    jmethodID update = jvmtest::StaticMethod(kActivity, "nativeSetUpdateInfo", "(I)V");
    ASSERT_NE(update, nullptr);
    std::thread host([activity, update] {
        JNIEnv* env = nullptr;
        // A thread has to be attached before it can use JNI and detached before it ends. ASSERT
        // here leaves just the lambda, not the test.
        ASSERT_EQ(java::jni::Vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        env->CallStaticVoidMethod(activity, update, jint{1});
        EXPECT_FALSE(env->ExceptionCheck());
        java::jni::Vm()->DetachCurrentThread();
    });
    host.join();
    // The flag is already set when the host's call returns, but the note keeps its old text until
    // the pass below runs on the engine thread.
    EXPECT_TRUE(StartSceneIsUpdating());
    EXPECT_EQ(note->getString(), "正在检查更新");
    engine::testing::runPasses(1);
    EXPECT_EQ(note->getString(), "需要更新。下载完成后，请安装！");

    // Called from the engine thread this time, so the note is hidden at once, without a pass.
    jvmtest::CallVoid(kActivity, "nativeSetUpdateInfo", "(I)V", jint{0});
    EXPECT_FALSE(StartSceneIsUpdating());
    EXPECT_FALSE(note->isVisible());
    // A null Java string counts as an empty text and replaces the "sx" stored earlier. The cast
    // gives the null a reference type.
    jvmtest::CallVoid(kActivity, "nativeSetBuddyType", kS, static_cast<jstring>(nullptr));
    EXPECT_EQ(StartSceneBuddyType(), "");
}

// The video player's orientation answer: from a host thread it is handed to the engine thread, where it
// builds the live player once.
TEST(JniNativesTest, OrientationAnswerReachesTheLivePlayer) {
    engine::testing::EngineScope engineScope;
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    VideoPlayerLayer* player = VideoPlayerLayer::create(nullptr);
    scene->addChild(player);
    engine::testing::runPasses(1);
    jclass activity = jvmtest::Class(kActivity);
    jmethodID resume = jvmtest::StaticMethod(kActivity, "nativeOnResume", kS);
    ASSERT_NE(resume, nullptr);
    std::thread host([activity, resume] {
        JNIEnv* env = nullptr;
        ASSERT_EQ(java::jni::Vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        // NewStringUTF expects modified UTF-8, which is the same as ASCII for this word. The
        // string is a local reference of this thread and goes away when it detaches.
        env->CallStaticVoidMethod(activity, resume, env->NewStringUTF("landscape"));
        EXPECT_FALSE(env->ExceptionCheck());
        java::jni::Vm()->DetachCurrentThread();
    });
    host.join();
    EXPECT_FALSE(player->IsVideoBuilt()) << "not on the host's thread";
    engine::testing::runPasses(1);
    EXPECT_TRUE(player->IsVideoBuilt());
    // The player may be destroyed once it is removed, so its pointer is not used again. The last
    // call then sends the answer when no player is left to take it.
    player->removeFromParent();
    engine::testing::runPasses(1);
    LocalFrame frame;
    jvmtest::CallVoid(kActivity, "nativeOnResume", kS, jvmtest::NewUtf16(jvmtest::Env(), u"landscape"));  // nobody
}

// Gives -1 if the file cannot be examined, which keeps a missing file apart from an empty one.
long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// A recording as the host's recorder leaves it: a 4,096-byte header, then 16-bit stereo samples.
void WriteRecording(const std::string& path, int frames) {
    std::string bytes(4096, '\0');
    // Two samples per frame, left and right. The integer division i / 2 gives both the same value:
    // 6 and 7 both use step 3. For 8192 frames the file has 4096 + 8192 * 4 = 36864 bytes.
    for (int i = 0; i < frames * 2; ++i) {
        const auto v = static_cast<std::int16_t>(std::sin(i / 2 * 0.0627) * 12000.0);
        // Low byte first: a sample of 0x1234 is stored as 34 12.
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the encoder opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The encoder natives of the host activity, with paths that are not ASCII.
TEST(JniNativesTest, HostActivityEncodesARecordingToMp3) {
    engine::testing::TempDir dir;
    // The file is written under its UTF-8 name, while Java later gets the same path in UTF-16 as
    // dir.path() plus the name. The encoder finds it only if both spellings lead to the same
    // bytes.
    const std::string source = dir.file("\xE5\xBD\x95\xE9\x9F\xB3.pcm");  // 录音.pcm
    const std::string target = dir.file("\xF0\x9F\x98\x80.mp3");
    WriteRecording(source, 8192);
    LocalFrame frame;
    JNIEnv* env = jvmtest::Env();
    EXPECT_GE(jvmtest::CallInt(kActivity, "initEncoder", "(IIIII)I", jint{2}, jint{44100}, jint{128}, jint{1}, jint{5}),
              0);
    const jint written =
        jvmtest::CallInt(kActivity, "encodeFile", "(Ljava/lang/String;Ljava/lang/String;)I",
                         jvmtest::NewUtf16(env, Widen(dir.path()) + u"\u5F55\u97F3.pcm"),
                         jvmtest::NewUtf16(env, Widen(dir.path()) + u"\U0001F600.mp3"));
    jvmtest::CallVoid(kActivity, "destroyEncoder", "()V");
    EXPECT_GT(written, 0);
    // Measured after destroyEncoder, the file must be exactly as long as encodeFile reported.
    EXPECT_EQ(FileSize(target), written);
}

// A host activity class of another name gets the natives it declares bound by registration.
TEST(JniNativesTest, HostActivityOfAnotherNameIsBoundByRegistration) {
    const char* other = "com.tessaly.jnitest.OtherActivity";
    ASSERT_NE(jvmtest::Class(other), nullptr);
    // The result is the number of natives bound. Without registration the JVM looks for exported
    // functions whose names contain the class name, so functions exported for another activity
    // would not be found for this one.
    EXPECT_EQ(java::jni::RegisterHostActivityNatives(jvmtest::Env(), other), 2);
    EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
    EXPECT_GE(jvmtest::CallInt(other, "initEncoder", "(IIIII)I", jint{1}, jint{16000}, jint{32}, jint{3}, jint{7}), 0);
    jvmtest::CallVoid(other, "destroyEncoder", "()V");
    // An unknown class binds nothing, and the failed lookup leaves no exception pending.
    EXPECT_EQ(java::jni::RegisterHostActivityNatives(jvmtest::Env(), "com.tessaly.jnitest.NoSuchActivity"), 0);
    EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
}

// Records what the recording answer hands to the voice delegate.
class VoiceDelegate : public VoiceUtil::IDelegate {
public:
    // Copies both arguments, so the checks do not depend on how long the pointers stay valid. The
    // bytes are taken by length because zeros may occur among them.
    void OnVoiceResult(const char* text, const char* data, int length) override {
        this->text = text;
        bytes.assign(data, data + length);
        ++calls;
    }
    std::string text;
    std::vector<char> bytes;
    int calls = 0;
};

// The host's recording answer through the JVM: 4-byte characters and bytes with zeros arrive whole.
TEST(JniNativesTest, VoiceListeningDoneCarriesTextAndBytesWhole) {
    engine::testing::EngineScope engineScope;
    ChatCmdUtil::Instance();
    VoiceDelegate delegate;
    VoiceUtil::SetDelegate(&delegate);
    JNIEnv* env = jvmtest::Env();
    {
        LocalFrame frame;
        jvmtest::CallVoid(kActivity, "nativeVoiceListeningDone", "(Ljava/lang/String;[B)V",
                          jvmtest::NewUtf16(env, u"\u4F60\u597D\U0001F600\U00020000"),
                          JavaBytes({0, 1, 0, 0, 255, 0}));
    }
    // The frame is already closed, so the Java string and array references are gone when the
    // delegate runs; the native must have made its own copies before returning.
    engine::testing::runPasses(1);
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(delegate.text, "\xE4\xBD\xA0\xE5\xA5\xBD\xF0\x9F\x98\x80\xF0\xA0\x80\x80");
    // The data begins with a zero, so treating it as a C string would leave nothing. 255 crosses
    // as the signed byte -1.
    EXPECT_EQ(delegate.bytes, (std::vector<char>{0, 1, 0, 0, static_cast<char>(255), 0}));
    // The test's delegate is about to go out of scope, so VoiceUtil must stop pointing to it
    // first.
    VoiceUtil::SetDelegate(ChatCmdUtil::Instance());
}

}  // namespace
