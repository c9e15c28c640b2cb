/*
 * Reads the configuration sample once at install, puts the game socket's host and port in place of
 * its markers, checks that the result parses as XML, and serves that one text to each fetch. The
 * port is read during Install, so the socket has to be bound by then for the document to name the
 * right one.
 */
#include "ServerConfigModule.h"

#include <tinyxml2.h>

#include "DataFiles.h"
#include "Server.h"

namespace devserver {

namespace {

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& value) {
    // The search resumes behind the inserted value, so a value that itself contains the pattern is
    // not replaced again and the loop ends.
    for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + value.size())) {
        text.replace(at, pattern.size(), value);
    }
}

}  // namespace

bool RenderServerConfig(const std::string& text, const std::string& socketHost, int socketPort,
                        std::string& document, std::string& error) {
    std::string rendered = text;
    ReplaceAll(rendered, "${socket_host}", socketHost);
    ReplaceAll(rendered, "${socket_port}", std::to_string(socketPort));
    tinyxml2::XMLDocument xml;
    if (xml.Parse(rendered.c_str(), rendered.size()) != tinyxml2::XML_SUCCESS || !xml.RootElement()) {
        error = std::string("the server configuration is no XML document: ") + xml.ErrorStr();
        return false;
    }
    // Assigned only after the parse succeeds, so a failed render leaves the caller's document as
    // it was.
    document = std::move(rendered);
    return true;
}

bool ServerConfigModule::Install(Registry& registry, std::string& error) {
    Server& server = registry.GetServer();
    std::string text;
    if (!ReadWholeFile(server.DataPath(kDocumentFile), text, error) ||
        !RenderServerConfig(text, server.Host(), server.SocketPort(), document_, error)) {
        return false;
    }
    registry.Get(
        "/mobile_loading.php",
        [this](const httplib::Request&, httplib::Response& response) {
            // The "time" query only defeats caches; every fetch gets the same document.
            response.set_content(document_, "text/xml; charset=utf-8");
        },
        "mobile_loading.php?time=<unix time>");
    return true;
}

}  // namespace devserver
