#include "ServerConfigModule.h"

#include <gtest/gtest.h>

#include <string>

#include "DevserverTestKit.h"

namespace devserver {
namespace {

TEST(RenderServerConfigTest, PutsTheSocketAddressIntoEveryPlaceholder) {
    const std::string text =
        "<cfg><ServerAddr><a ip=\"${socket_host}\" port=\"${socket_port}\"/>"
        "<b ip=\"${socket_host}\" port=\"${socket_port}\"/></ServerAddr></cfg>";
    std::string document;
    std::string error;
    ASSERT_TRUE(RenderServerConfig(text, "127.0.0.1", 40123, document, error)) << error;
    testkit::ConfigTables tables;
    ASSERT_TRUE(testkit::ReadConfig(document, tables));
    ASSERT_EQ(tables.servers.size(), 2u);
    for (const auto& server : tables.servers) {
        EXPECT_EQ(server.first, "127.0.0.1");
        EXPECT_EQ(server.second, 40123);
    }
}

TEST(RenderServerConfigTest, RefusesTextThatIsNoXmlDocument) {
    for (const char* text : {"", "not xml", "<cfg><ServerAddr></cfg>"}) {
        std::string document = "kept";
        std::string error;
        EXPECT_FALSE(RenderServerConfig(text, "127.0.0.1", 1, document, error)) << text;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(document, "kept");
    }
}

}  // namespace
}  // namespace devserver
