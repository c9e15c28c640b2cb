#pragma once

#include <memory>
#include <string>

namespace host {

// Desktop stand-in for the host's local web server: serves the files of "httpd/www/" in the writable folder
// on 127.0.0.1 (port 8081 unless a test asks for another; 0 picks a free one). GET and HEAD only; no folder
// listings; a request never reaches outside the web root (no "." or ".." segments, no links out of it).
class LocalWebServer {
public:
    static constexpr int kDefaultPort = 8081;

    // webRoot empty: the engine's writable folder + "httpd/www/".
    explicit LocalWebServer(std::string webRoot = std::string());
    ~LocalWebServer();
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    // The bound port, or -1 when it could not be bound. Start on a running server returns its port.
    int Start(int port = kDefaultPort);
    void Stop();
    bool IsRunning() const;
    int Port() const;
    const std::string& WebRoot() const { return webRoot_; }

    // The file a request path maps to, or "" when it is refused or absent (the rules above).
    std::string ResolveRequestPath(const std::string& requestPath) const;

private:
    struct Impl;
    std::string webRoot_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
