#pragma once

#include <string>

#include "Module.h"

namespace devserver {

// The server configuration document that socket modules fetch before they connect: "mobile_loading.php"
// under the web site root. The sample lives in the data folder as "mobile_loading.xml"; "${socket_host}" and
// "${socket_port}" in it become the game socket server's address.
class ServerConfigModule : public Module {
public:
    static constexpr const char* kDocumentFile = "mobile_loading.xml";

    std::string Name() const override { return "server-config"; }
    bool Install(Registry& registry, std::string& error) override;

private:
    std::string document_;
};

// The document with the socket server's address put in; false, with error set, when it is no XML.
bool RenderServerConfig(const std::string& text, const std::string& socketHost, int socketPort,
                        std::string& document, std::string& error);

}  // namespace devserver
