/*
 * Serves regular files below one folder over loopback HTTP. Each GET passes through
 * ResolveRequestPath, which turns the request path into a checked real path or an empty string;
 * the file is then read whole and sent with a type chosen by its extension. The running server
 * lives in impl_, so that pointer alone tells whether the server is up.
 */
#include "host/LocalWebServer.h"

#include <httplib.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>

#include "base/Spew.h"
#include "engine/platform/FileUtils.h"
#include "host/HttpServerThread.h"

namespace host {

namespace {

// Looks at the text from the last dot, in lower case, so "A.PNG" is image/png. Without a dot, or
// with one only in a folder name, nothing matches and the generic binary type is returned.
const char* MimeType(const std::string& path) {
    static const struct {
        const char* ext;
        const char* type;
    } kTypes[] = {
        {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".js", "application/javascript"},     {".css", "text/css"},
        {".json", "application/json"},         {".txt", "text/plain; charset=utf-8"},
        {".xml", "application/xml"},           {".png", "image/png"},
        {".jpg", "image/jpeg"},                {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},                 {".svg", "image/svg+xml"},
        {".webp", "image/webp"},               {".mp3", "audio/mpeg"},
        {".wav", "audio/wav"},                 {".ogg", "audio/ogg"},
        {".mp4", "video/mp4"},                 {".wasm", "application/wasm"},
        {".ttf", "font/ttf"},                  {".woff", "font/woff"},
        {".plist", "application/xml"},         {".atlas", "text/plain"},
    };
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) {
        std::string ext = path.substr(dot);
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& t : kTypes) {
            if (ext == t.ext) return t.type;
        }
    }
    return "application/octet-stream";
}

// Resolves links and relative parts to an absolute path; empty when the path does not exist or
// cannot be resolved.
std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

struct LocalWebServer::Impl {
    HttpServerThread http;
};

LocalWebServer::LocalWebServer(std::string webRoot) : webRoot_(std::move(webRoot)) {
    if (webRoot_.empty()) webRoot_ = engine::FileUtils::getInstance()->getWritablePath() + "httpd/www/";
    // The request's relative path is appended directly to the root, so the root has to end in a
    // slash. The default above guarantees that back() has a character to read.
    if (webRoot_.back() != '/') webRoot_ += '/';
}

LocalWebServer::~LocalWebServer() { Stop(); }

// Maps a request path to a file in two stages, first on the text and then on the file system.
// "/a//b.html" yields the segments "a", "" and "b.html", hence "a/b.html" under the root; "/"
// yields no segment and is refused.
std::string LocalWebServer::ResolveRequestPath(const std::string& requestPath) const {
    if (requestPath.empty() || requestPath[0] != '/') return "";
    // A NUL would end the path early once it is passed on as a C string.
    if (requestPath.find('\0') != std::string::npos || requestPath.find('\\') != std::string::npos) return "";
    // Segment by segment: empty ones (doubled slashes) are skipped, "." and ".." refused.
    std::string rel;
    size_t at = 1;
    // The comparison includes the size so that a trailing slash gives one last empty segment,
    // which is skipped; substr accepts a start equal to the size.
    while (at <= requestPath.size()) {
        size_t end = requestPath.find('/', at);
        if (end == std::string::npos) end = requestPath.size();
        const std::string seg = requestPath.substr(at, end - at);
        if (seg == "." || seg == "..") return "";
        if (!seg.empty()) {
            if (!rel.empty()) rel += '/';
            rel += seg;
        }
        at = end + 1;
    }
    if (rel.empty()) return "";
    // The root is resolved as well, since it may itself be reached through a link and the prefix
    // check below compares real paths.
    const std::string root = RealPath(webRoot_);
    if (root.empty()) return "";
    const std::string file = RealPath(webRoot_ + rel);
    // A link may point anywhere; only what really lies in the web root is served.
    if (file.empty() || file.compare(0, root.size() + 1, root + "/") != 0) return "";
    struct stat st;
    // Folders and special files such as pipes are refused here, so a folder's path gives 404
    // instead of a listing.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    return file;
}

int LocalWebServer::Start(int port) {
    if (impl_) return impl_->http.port();
    auto impl = std::make_unique<Impl>();
    httplib::Server& server = impl->http.server();
    // The handler uses this object from the server's threads, so the server has to be gone before
    // webRoot_ is; the destructor ensures it by calling Stop first. Files are looked up on each
    // request, so changes on disk show without a restart.
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string file = ResolveRequestPath(req.path);
        std::string body;
        if (file.empty() || !engine::FileUtils::getInstance()->getContents(file, &body)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.set_content(body, MimeType(file));
    });
    const int bound = impl->http.Start(port);
    if (bound <= 0) {
        Warning("LocalWebServer: port %d on 127.0.0.1 is not free\n", port);
        return -1;
    }
    // Stored only after a successful bind. On failure the local object is destroyed, IsRunning
    // stays false, and Start can be tried again with another port.
    impl_ = std::move(impl);
    Msg("LocalWebServer serving %s on 127.0.0.1:%d\n", webRoot_.c_str(), bound);
    return bound;
}

// Destroying Impl runs the HttpServerThread destructor, which stops the server and waits for its
// thread. Harmless when nothing runs.
void LocalWebServer::Stop() { impl_.reset(); }

bool LocalWebServer::IsRunning() const { return impl_ != nullptr; }

int LocalWebServer::Port() const { return impl_ ? impl_->http.port() : -1; }

}  // namespace host
