/*
 * Builds small PNG pictures in memory, writes them to the writable path or hands them out as
 * scripted HTTP replies, and checks what IconNode and ItemIcon then show. Png makes the bytes,
 * WriteFile stores them and Sprites reads the result back from the node's children. The tests
 * share the fixture's engine scope and its recorded transport, and the texture cache is cleared
 * around each test. A picture from a local file is checked right after the call, while one from a
 * URL needs passes to run first, so those nodes are retained.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FileCacheTestKit.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/image/TextureFile.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Sprite.h"
#include "util/FileManager.h"
#include "util/GameConfigUtil.h"
#include "util/IconNode.h"
#include "util/ItemIcon.h"

using engine::network::RecordingTransport;

namespace {

// Appends the highest byte first by shifting 24, 16, 8 and 0 bits: 40 becomes 00 00 00 28. PNG
// stores its lengths, sizes and checksums in this order, and the zlib checksum uses it too.
void PutBE32(std::string& out, unsigned int v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

// A PNG of one grey pixel row per line, uncompressed through a stored zlib block; width or height 0 gives a
// picture without area (its data is then empty).
std::string Png(unsigned int width, unsigned int height) {
    std::string raw;
    for (unsigned int y = 0; y < height; ++y) {
        // Each PNG row starts with a filter byte; 0 means the pixels follow unfiltered.
        raw.push_back('\0');
        raw.append(width, '\x80');
    }
    std::string zlib = "\x78\x01";
    // Marks the final block as stored, that is, uncompressed. Its length field has 16 bits, so the
    // raw data must stay below 65536 bytes.
    zlib.push_back('\x01');
    const unsigned int n = static_cast<unsigned int>(raw.size());
    // The length goes in low byte first, followed by its complement, which a decoder compares. A
    // 40 by 20 picture has 20 * 41 = 820 = 0x0334 raw bytes, giving 34 03 and then CB FC.
    zlib.push_back(static_cast<char>(n & 0xFF));
    zlib.push_back(static_cast<char>(n >> 8));
    zlib.push_back(static_cast<char>(~n & 0xFF));
    zlib.push_back(static_cast<char>((~n >> 8) & 0xFF));
    zlib += raw;
    // The Adler-32 checksum that ends a zlib stream: a sums the bytes, b sums the running values
    // of a. It covers the raw data only, not the block header.
    unsigned int a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBE32(zlib, (b << 16) | a);

    auto chunk = [](std::string& out, const char* type, const std::string& data) {
        // The length counts the data alone, while the checksum below covers the four type letters
        // as well.
        PutBE32(out, static_cast<unsigned int>(data.size()));
        std::string body = std::string(type, 4) + data;
        unsigned int crc = 0xFFFFFFFFu;
        for (unsigned char c : body) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) {
                // The subtraction turns a low bit of 1 into a mask of all ones and 0 into zero, so
                // the polynomial is applied only when a set bit is shifted out.
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
        }
        out += body;
        PutBE32(out, crc ^ 0xFFFFFFFFu);
    };
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    PutBE32(ihdr, width);
    PutBE32(ihdr, height);
    // The explicit length is needed because the literal contains zero bytes: read as a plain C
    // string it would end after the first byte.
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // function returns. Binary mode keeps the line-end bytes in the PNG signature unchanged.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PictureNodesTest : public ::testing::Test {
protected:
    PictureNodesTest() { engine::TextureFile::clearCache(); }
    // The body runs before the members are destroyed, so both caches are emptied while the engine
    // scope still exists.
    ~PictureNodesTest() override {
        GameConfigUtil::Clear();
        engine::TextureFile::clearCache();
    }

    // The node's sprites, in order.
    static std::vector<engine::Sprite*> Sprites(const engine::Node* node) {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : node->getChildren()) {
            // Children of other kinds are skipped, so the result counts pictures and not every
            // child.
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                out.push_back(sprite);
            }
        }
        return out;
    }

    engine::testing::EngineScope scope;
    filecachetest::InlineDownloads downloads;
    // Refers to a member of downloads, so it has to be declared after it.
    std::shared_ptr<RecordingTransport>& transport = downloads.transport;
};

TEST_F(PictureNodesTest, IconFitsThePictureToTheIconSize) {
    const std::string picture = scope.writablePath() + "pic.png";
    WriteFile(picture, Png(40, 20));
    struct Case {
        const char* name;
        int width, height;
        float scaleX, scaleY;
    };
    // The picture is 40 by 20 and each side is scaled on its own: 80 / 40 = 2 and 80 / 20 = 4. The
    // proportions are not kept, and one side of 0 or less turns scaling off for both.
    const Case cases[] = {
        {"no icon size: natural", 0, 0, 1.0f, 1.0f},
        {"icon size", 80, 80, 2.0f, 4.0f},
        {"one side 0: natural", 80, 0, 1.0f, 1.0f},
        {"negative: natural", -10, 30, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IconNode* icon = IconNode::create();
        ASSERT_NE(icon, nullptr);
        icon->SetIconSize(c.width, c.height);
        icon->LoadFromLocal(picture);
        const auto sprites = Sprites(icon);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_FLOAT_EQ(sprites[0]->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(sprites[0]->getScaleY(), c.scaleY);
        EXPECT_EQ(sprites[0]->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(sprites[0]->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    }
}

TEST_F(PictureNodesTest, IconWithAZeroSizeOrBrokenPictureShowsNothing) {
    // The last name is deliberately not written below, so loading it finds no file.
    const std::string files[] = {"zero-width.png", "zero-height.png", "broken.png", "missing.png"};
    WriteFile(scope.writablePath() + files[0], Png(0, 10));
    WriteFile(scope.writablePath() + files[1], Png(10, 0));
    WriteFile(scope.writablePath() + files[2], "not a picture");
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        IconNode* icon = IconNode::create();
        icon->SetIconSize(50, 50);
        icon->LoadFromLocal(scope.writablePath() + file);
        EXPECT_TRUE(icon->getChildren().empty());
    }
}

TEST_F(PictureNodesTest, IconByUrlShowsThePictureOnceItArrivesAndNothingOnAnError) {
    const std::string ok = "http://img.test/avatar.png";
    const std::string bad = "http://img.test/none.png";
    transport->Push(ok, RecordingTransport::Reply(200, Png(10, 10)));
    transport->Push(bad, RecordingTransport::Reply(404, ""));
    IconNode* shown = IconNode::create();
    IconNode* failed = IconNode::create();
    // The passes below empty the autorelease pool, so the test holds its own reference to both
    // nodes until it has read their children.
    shown->retain();
    failed->retain();
    shown->SetIconSize(30, 20);
    // Both calls return 1, so the result says nothing about whether the picture will arrive.
    EXPECT_EQ(shown->LoadFromUrl(ok), 1);
    EXPECT_EQ(failed->LoadFromUrl(bad), 1);
    EXPECT_TRUE(shown->getChildren().empty());
    engine::testing::runPasses(2);
    ASSERT_EQ(Sprites(shown).size(), 1u);
    EXPECT_FLOAT_EQ(Sprites(shown)[0]->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(Sprites(shown)[0]->getScaleY(), 2.0f);
    EXPECT_TRUE(failed->getChildren().empty());

    // A cached picture is shown inside the call.
    IconNode* again = IconNode::create();
    again->LoadFromUrl(ok);
    EXPECT_EQ(Sprites(again).size(), 1u);
    shown->release();
    failed->release();
}

TEST_F(PictureNodesTest, IconGoneBeforeItsPictureArrivesHearsNothing) {
    const std::string url = "http://img.test/late.png";
    transport->Push(url, RecordingTransport::Reply(200, Png(4, 4)));
    IconNode* icon = IconNode::create();
    icon->retain();
    icon->LoadFromUrl(url);
    // Drops the reference that create() left in the pool, which makes the release below the last
    // one while the download is still pending.
    engine::AutoreleasePool::getInstance()->clear();
    icon->release();
    engine::testing::runPasses(3);  // ASan reports a call into the freed node
    // The download is stored although its node is gone.
    EXPECT_TRUE(tsly::FileManager::getInstance()->IsFileExist(url));
}

TEST_F(PictureNodesTest, ItemIconShowsTheTablePictureAndTheCountInTheCorner) {
    const std::string dir = scope.writablePath();
    engine::FileUtils::getInstance()->createDirectory(dir + "item");
    WriteFile(dir + "item/gold.png", Png(8, 8));
    WriteFile(dir + "item/plain", Png(6, 6));
    WriteFile(dir + "gameconfig.xml", R"(<config><item><rows>
        <row iid="1" path="swf/item/gold.swf"/>
        <row iid="2" path="swf/item/plain"/>
        <row iid="3" path="swf"/>
        <row iid="4" name="no path"/>
        <row iid="5" path="swf/item/none.swf"/>
      </rows></item></config>)");
    // The table gives relative paths, so the pictures are found only once the writable path is
    // searched. This has to come before the first icon is made.
    engine::FileUtils::getInstance()->addSearchPath(dir);
    struct Case {
        int iid;
        int count;
        bool picture;
    };
    // Rows 3 to 5 have a path without a picture name, no path and a missing file, and 99 has no
    // row. Their icons are still created with a count label; only the sprite is left out.
    const Case cases[] = {
        {1, 0, true}, {1, 3, true}, {2, 12, true}, {3, 1, false}, {4, 1, false}, {5, 1, false}, {99, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("iid " + std::to_string(c.iid) + " count " + std::to_string(c.count));
        ItemIcon* icon = ItemIcon::create(c.iid, c.count);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(Sprites(icon).size(), c.picture ? 1u : 0u);
        engine::Label* label = icon->GetCountLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(c.count));
        // A count of 0 hides the label but still sets its text to 0, while -2 is shown.
        EXPECT_EQ(label->isVisible(), c.count != 0);
        EXPECT_EQ(label->getPosition(), engine::Vec2(25, -25));
        // Anchored at its right edge, the label grows to the left as the count gets longer.
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(1, 0));
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), 20.0f);
        EXPECT_EQ(label->getTextColor(), engine::Color4B(0, 0, 0, 255));
        // An explicit choice overrides the rule by count, so even a 0 can be shown.
        icon->setNumVisible(true);
        EXPECT_TRUE(label->isVisible());
        icon->setNumVisible(false);
        EXPECT_FALSE(label->isVisible());
    }
    // The table's swf/item/gold.swf loses its leading folder and gets the png ending.
    EXPECT_EQ(Sprites(ItemIcon::create(1, 0))[0]->getTextureFile(), "item/gold.png");
}

}  // namespace
