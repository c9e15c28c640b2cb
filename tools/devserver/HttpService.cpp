#include "HttpService.h"

#include <exception>

#include "base/Spew.h"

namespace devserver {

namespace {

// A worker serves one connection at a time, so a few slow clients must not take every worker.
constexpr int kWorkerThreads = 16;
// Bounds how long Stop waits for a client that keeps an idle connection open.
constexpr time_t kKeepAliveSeconds = 1;
// A client that sends nothing for this long loses its worker.
constexpr time_t kReadTimeoutSeconds = 3;
constexpr time_t kWriteTimeoutSeconds = 5;

}  // namespace

HttpService::HttpService() {
    server_.set_keep_alive_timeout(kKeepAliveSeconds);
    server_.set_read_timeout(kReadTimeoutSeconds, 0);
    server_.set_write_timeout(kWriteTimeoutSeconds, 0);
    // Without the library's SO_REUSEPORT: a taken port must fail the bind, not share the traffic.
    server_.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Requests are logged without their query: event-service queries carry signed requests.
    server_.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        Msg("devserver: %s %s -> %d (%zu bytes)\n", request.method.c_str(), request.path.c_str(), response.status,
            response.body.size());
    });
    server_.set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                     std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Warning("devserver: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(), what.c_str());
        response.status = 500;
        response.set_content("internal error", "text/plain; charset=utf-8");
    });
    // The pool is made once the listening loop runs: the moment Start waits for, so that Stop always finds
    // a running loop to end.
    server_.new_task_queue = [this]() -> httplib::TaskQueue* {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            listening_ = true;
        }
        changed_.notify_all();
        return new httplib::ThreadPool(kWorkerThreads);
    };
}

HttpService::~HttpService() { Stop(); }

bool HttpService::Bind(int port, std::string& error) {
    if (bound_) {
        error = "HTTP server already bound";
        return false;
    }
    if (port < 0 || port > 65535) {
        error = "HTTP port out of range";
        return false;
    }
    if (port == 0) {
        port_ = server_.bind_to_any_port("127.0.0.1");
        bound_ = port_ > 0;
    } else {
        bound_ = server_.bind_to_port("127.0.0.1", port);
        port_ = bound_ ? port : 0;
    }
    if (!bound_) {
        error = "cannot bind the HTTP port on 127.0.0.1";
        port_ = 0;
    }
    return bound_;
}

void HttpService::Get(const std::string& pattern, HttpHandler handler) { server_.Get(pattern, std::move(handler)); }

void HttpService::Post(const std::string& pattern, HttpHandler handler) {
    server_.Post(pattern, std::move(handler));
}

bool HttpService::Start(std::string& error) {
    if (!bound_) {
        error = "HTTP server not bound";
        return false;
    }
    if (thread_.joinable()) {
        error = "HTTP server already started";
        return false;
    }
    thread_ = std::thread([this] {
        server_.listen_after_bind();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return listening_ || finished_; });
    if (!listening_) {
        error = "HTTP server did not start listening";
        lock.unlock();
        thread_.join();
        return false;
    }
    return true;
}

void HttpService::Stop() {
    if (bound_ && !thread_.joinable()) {
        // Bound but never started: only a running loop closes the listening socket on stop.
        std::string ignored;
        Start(ignored);
    }
    bound_ = false;
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

}  // namespace devserver
