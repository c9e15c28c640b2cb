#include "engine/network/HttpTransport.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace network {

void CancelToken::Cancel() {
    cancelled_.store(true);
    std::lock_guard<std::mutex> lock(mutex_);
    if (abort_) abort_();
}

void CancelToken::SetAbortAction(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    abort_ = std::move(action);
    if (abort_ && cancelled_.load()) abort_();
}

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string DescribeError(httplib::Error error) {
    switch (error) {
    case httplib::Error::Connection: return "could not connect";
    case httplib::Error::ConnectionTimeout: return "connect timed out";
    case httplib::Error::Read: return "reading the reply failed or timed out";
    case httplib::Error::Write: return "sending the request failed";
    case httplib::Error::Canceled: return "cancelled";
    case httplib::Error::SSLConnection: return "TLS connection failed";
    case httplib::Error::SSLLoadingCerts: return "TLS certificates could not be loaded";
    case httplib::Error::SSLServerVerification: return "TLS server certificate not trusted";
    case httplib::Error::Compression: return "reply could not be decompressed";
    default: return "transfer failed";
    }
}

void SetTimeout(int ms, const std::function<void(time_t, time_t)>& set) {
    if (ms < 0) ms = 0;
    set(ms / 1000, static_cast<time_t>(ms % 1000) * 1000);
}

}  // namespace

bool SplitUrl(const std::string& url, UrlParts& out) {
    const size_t sep = url.find("://");
    if (sep == std::string::npos) return false;
    const std::string scheme = Lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") return false;
    const size_t hostStart = sep + 3;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    const std::string authority = url.substr(hostStart, hostEnd - hostStart);
    // No user names in URLs: they would end up in logs and in the Host line.
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    for (unsigned char c : authority) {
        if (c <= ' ' || c >= 0x7f) return false;
    }
    out.schemeHostPort = scheme + "://" + authority;
    std::string rest = url.substr(hostEnd);
    const size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.erase(hash);
    if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
    // The app's URLs come encoded and go out as they are ("+", ",", ";", "'" and every "%xx" unchanged);
    // only bytes that cannot stand on a request line (blanks, controls, non-ASCII) are escaped.
    static const char kHex[] = "0123456789ABCDEF";
    out.pathAndQuery.clear();
    for (unsigned char c : rest) {
        if (c <= ' ' || c >= 0x7f) {
            out.pathAndQuery += '%';
            out.pathAndQuery += kHex[c >> 4];
            out.pathAndQuery += kHex[c & 0xf];
        } else {
            out.pathAndQuery += static_cast<char>(c);
        }
    }
    return true;
}

bool SplitHeaderLine(const std::string& line, std::string& name, std::string& value) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    name = line.substr(0, colon);
    size_t b = colon + 1;
    size_t e = line.size();
    while (b < e && (line[b] == ' ' || line[b] == '\t')) ++b;
    while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\t' || line[e - 1] == '\r' || line[e - 1] == '\n')) --e;
    value = line.substr(b, e - b);
    return true;
}

TransferResult HttplibTransport::Perform(const TransferRequest& request, const BodySink* sink, CancelToken* cancel) {
    TransferResult result;
    UrlParts parts;
    if (!SplitUrl(request.url, parts)) {
        result.error = "unsupported URL";
        return result;
    }
    httplib::Client client(parts.schemeHostPort);
    if (!client.is_valid()) {
        result.error = "unsupported URL";
        return result;
    }
    client.set_url_encode(false);  // SplitUrl already made the target safe to send
    SetTimeout(request.connectTimeoutMs, [&](time_t s, time_t us) { client.set_connection_timeout(s, us); });
    SetTimeout(request.readTimeoutMs, [&](time_t s, time_t us) {
        client.set_read_timeout(s, us);
        client.set_write_timeout(s, us);
    });

    httplib::Headers headers;
    std::string contentType;
    for (const std::string& line : request.headerLines) {
        std::string name, value;
        if (!SplitHeaderLine(line, name, value)) continue;
        if (Lower(name) == "content-type") {
            contentType = value;
        } else {
            headers.emplace(name, value);
        }
    }

    if (cancel) {
        cancel->SetAbortAction([&client] { client.stop(); });
        if (cancel->IsCancelled()) {
            cancel->SetAbortAction({});
            result.error = "cancelled";
            return result;
        }
    }

    bool stoppedBySink = false;
    long seenStatus = 0;
    httplib::Result res{nullptr, httplib::Error::Unknown};
    if (request.method == TransferRequest::Method::Get && sink) {
        res = client.Get(
            parts.pathAndQuery, headers,
            [&](const httplib::Response& response) {
                int64_t length = -1;
                if (response.has_header("Content-Length")) {
                    length = static_cast<int64_t>(response.get_header_value<uint64_t>("Content-Length"));
                }
                seenStatus = response.status;
                if (sink->onResponse && !sink->onResponse(response.status, length)) {
                    stoppedBySink = true;
                    return false;
                }
                return true;
            },
            [&](const char* data, size_t length) {
                if (cancel && cancel->IsCancelled()) return false;
                if (sink->onData && !sink->onData(data, length)) {
                    stoppedBySink = true;
                    return false;
                }
                return true;
            });
    } else if (request.method == TransferRequest::Method::Get) {
        res = client.Get(parts.pathAndQuery, headers);
    } else {
        if (contentType.empty()) contentType = "application/x-www-form-urlencoded";
        res = client.Post(parts.pathAndQuery, headers, request.body, contentType);
    }
    if (cancel) cancel->SetAbortAction({});

    if (cancel && cancel->IsCancelled()) {
        result.error = "cancelled";
        return result;
    }
    if (!res) {
        result.error = stoppedBySink ? "stopped by the receiver" : DescribeError(res.error());
        result.status = seenStatus;
        return result;
    }
    result.completed = true;
    result.status = res->status;
    for (const auto& h : res->headers) result.headerLines.push_back(h.first + ": " + h.second);
    if (sink && request.method == TransferRequest::Method::Post) {
        // POST replies are small; hand them over in one piece.
        bool go = !sink->onResponse || sink->onResponse(res->status, static_cast<int64_t>(res->body.size()));
        if (go && sink->onData && !res->body.empty()) sink->onData(res->body.data(), res->body.size());
    } else if (!sink) {
        result.body = std::move(res->body);
    }
    return result;
}

}  // namespace network
}  // namespace engine
