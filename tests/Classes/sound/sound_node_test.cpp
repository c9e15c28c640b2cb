/*
 * Follows a sound node from a URL to a playing file, with a scripted transport in place of the
 * network. LoadFromUrl starts a download, later passes bring its result, and the node then plays
 * the cached file through SoundConfigUtil. The tests cover success, a failed reply, and a node
 * destroyed while its download is still under way.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "../filecache/FileCacheTestKit.h"
#include "SoundTestKit.h"
#include "SpewCapture.h"
#include "engine/base/AutoreleasePool.h"
#include "util/FileManager.h"
#include "util/SoundNode.h"

using engine::network::RecordingTransport;
using engine::testing::advance;
using engine::testing::runPasses;

namespace {

const char kUrl[] = "http://media.test/word.wav";

class SoundNodeTest : public soundtest::SoundTest {
protected:
    // Writes a WAV to disk and reads it back in binary mode, which gives a reply body that the
    // sound system can really open.
    std::string WavBytes(int ms) {
        std::ifstream in(Wav("source.wav", ms), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    filecachetest::InlineDownloads downloads;
    // A reference into downloads, so it must stay declared after it: members are initialized in
    // declaration order.
    std::shared_ptr<RecordingTransport>& transport = downloads.transport;
};

TEST_F(SoundNodeTest, DownloadedSoundPlaysOnceAndAgainFromTheStart) {
    transport->Push(kUrl, RecordingTransport::Reply(200, WavBytes(1000)));
    SoundNode* node = SoundNode::create();
    node->retain();
    node->LoadFromUrl(kUrl);
    runPasses(2);
    const std::string path = tsly::GetFilePath(kUrl);
    EXPECT_EQ(node->GetLocalFile(), path);
    ASSERT_TRUE(Playing(path));

    advance(0.5);
    // Half a second in, playing again goes back to position 0 instead of continuing.
    node->PlaySound();
    unsigned int position = 1, length = 0;
    ASSERT_TRUE(SoundConfigUtil::GetSoundPlayInfo(path, position, length));
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(length, 1000u);
    node->release();
}

TEST_F(SoundNodeTest, FailedDownloadPlaysNothingThenOrLater) {
    transport->Push(kUrl, RecordingTransport::Reply(404, ""));
    SoundNode* node = SoundNode::create();
    node->retain();
    node->LoadFromUrl(kUrl);
    runPasses(2);
    EXPECT_TRUE(node->GetLocalFile().empty());
    EXPECT_EQ(SoundConfigUtil::GetChannel(tsly::GetFilePath(kUrl)), nullptr);

    testsupport::SpewCapture spew;
    // With no local file to play, the attempt ends in a logged warning and leaves no channel
    // behind.
    node->PlaySound();
    EXPECT_EQ(SoundConfigUtil::GetChannel(""), nullptr);
    bool logged = false;
    for (const auto& text : spew.Texts(SPEW_WARNING)) {
        logged |= text.find("274") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    node->release();
}

TEST_F(SoundNodeTest, NodeGoneBeforeTheDownloadEndsHearsNothing) {
    transport->Push(kUrl, RecordingTransport::Reply(200, WavBytes(100)));
    SoundNode* node = SoundNode::create();
    node->retain();
    node->LoadFromUrl(kUrl);
    // The pool holds the reference from create(). Clearing it first makes the release below the
    // last one, so the node is really destroyed here.
    engine::AutoreleasePool::getInstance()->clear();
    node->release();  // gone before the download's report arrives
    runPasses(3);     // ASan reports a call into the freed node
    // The download outlives the node: its file still reaches the cache, but nothing plays it.
    EXPECT_TRUE(tsly::FileManager::getInstance()->IsFileExist(kUrl));
    EXPECT_EQ(SoundConfigUtil::GetChannel(tsly::GetFilePath(kUrl)), nullptr);
}

}  // namespace
