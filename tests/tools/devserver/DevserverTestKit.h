#pragma once

// Helpers of the devserver tests: a blocking loopback client of the game socket, a probe module that
// answers with what the server knows about the connection, and a reader of the configuration document.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <map>
#include <string>
#include <vector>

#include "Frame.h"
#include "Module.h"
#include "Packet.h"
#include "LoopbackTcpTable.h"
#include "Server.h"

namespace devserver {
namespace testkit {

// Bounds every wait of a test on the server.
constexpr int kReceiveTimeoutSeconds = 5;

// A fresh folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "devserver-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~TempDir() {
        if (!path_.empty()) {
            std::filesystem::remove_all(path_);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// How many finished handshakes wait in the accept queue of the loopback listener on port, as the kernel
// shows it; -1 when there is no such listener.
inline int AcceptQueueLength(int port) {
    for (const testsupport::TcpSocketRow& row : testsupport::LoopbackTcpSockets()) {
        if (row.localPort == port && row.state == testsupport::kTcpListen) {
            return static_cast<int>(row.rxQueue);
        }
    }
    return -1;
}

// Waits, bounded, until the kernel has finished count handshakes on the listener that nobody accepted.
inline bool WaitForAcceptQueue(int port, int count) {
    return testsupport::WaitForTcpTable([&](const std::vector<testsupport::TcpSocketRow>&) {
        return AcceptQueueLength(port) == count;
    }, kReceiveTimeoutSeconds);
}

// Little-endian int32 values as a body.
inline std::string Ints(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(static_cast<unsigned>(v) >> (8 * i)));
    }
    return out;
}

class TestClient {
public:
    explicit TestClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval timeout{kReceiveTimeoutSeconds, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in addr = LoopbackAddress(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~TestClient() { Close(); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool Connected() const { return connected_; }
    int Fd() const { return fd_; }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    bool SendRaw(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    bool Send(std::uint32_t opcode, std::uint32_t sub, const std::string& body = "", bool compress = false) {
        std::string frame;
        return EncodeFrame(opcode, sub, reinterpret_cast<const unsigned char*>(body.data()), body.size(), compress,
                           frame) &&
               SendRaw(frame);
    }
    bool SendToken(const std::string& token) { return Send(0x5000B, 0, Utf(token)); }

    // The next frame; false on end of stream, error or time-out.
    bool Read(Frame& frame) {
        for (;;) {
            FrameReader::Result result = reader_.Next(frame);
            if (result != FrameReader::Result::kNeedMore) {
                const packetstream::FrameHeader header =
                    packetstream::ReadHeader(reinterpret_cast<const unsigned char*>(raw_.data()) + consumed_);
                lastTag_ = header.tag;
                consumed_ += kFrameHeaderSize + header.length;
                return result == FrameReader::Result::kFrame;
            }
            char chunk[4096];
            ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                ended_ = n == 0;
                return false;
            }
            raw_.append(chunk, static_cast<std::size_t>(n));
            reader_.Append(chunk, static_cast<std::size_t>(n));
        }
    }
    // True once a read found the server's end of the stream (not a time-out).
    bool Ended() const { return ended_; }
    // Reads frames up to the end of the stream; false when the stream did not end in time.
    bool ReadsToEnd(std::vector<Frame>* frames = nullptr) {
        Frame frame;
        while (Read(frame)) {
            if (frames) {
                frames->push_back(frame);
            }
        }
        return ended_;
    }
    // The first token the server sent on this connection.
    std::string ReadToken() {
        Frame frame;
        if (!Read(frame) || frame.opcode != 0x5000B || frame.subCommand != 0) {
            return "";
        }
        return FromUtf(frame.body);
    }
    // Every byte received so far, as it came.
    const std::string& Raw() const { return raw_; }
    // The wire tag of the frame read last.
    unsigned LastTag() const { return lastTag_; }

    // An int of the app's encoding (32-bit little-endian).
    static std::string Int(int v) {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<unsigned>(v) >> (8 * i));
        return out;
    }
    static std::string Utf(const std::string& text) {
        std::string out;
        out.push_back(static_cast<char>(text.size() & 0xFF));
        out.push_back(static_cast<char>(text.size() >> 8));
        return out + text;
    }
    static std::string FromUtf(const std::vector<unsigned char>& body) {
        if (body.size() < 2) {
            return "";
        }
        std::size_t n = body[0] | (body[1] << 8);
        return n + 2 == body.size() ? std::string(body.begin() + 2, body.end()) : "";
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool ended_ = false;
    FrameReader reader_;
    std::string raw_;
    std::size_t consumed_ = 0;  // bytes of raw_ that belong to frames already read
    unsigned lastTag_ = 0;
};

// Counts connection hooks as the socket thread runs them.
class HookModule : public Module {
public:
    std::string Name() const override { return "hooks"; }
    bool Install(Registry& registry, std::string&) override {
        registry.OnConnect([this](Connection&) { Bump(connects_); });
        registry.OnDisconnect([this](Connection&) { Bump(disconnects_); });
        return true;
    }
    // Waits, bounded, until the counts reach the given values.
    bool WaitFor(int connects, int disconnects) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(kReceiveTimeoutSeconds), [&] {
            return connects_ == connects && disconnects_ == disconnects;
        });
    }

private:
    void Bump(int& count) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++count;
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    int connects_ = 0;
    int disconnects_ = 0;
};

// Answers its request opcode with the reply opcode: session id, connection id, how many probes the session
// has seen (kept in the session), then the request body's bytes; compressed when the sub-command is 1.
class ProbeModule : public Module {
public:
    static constexpr std::uint32_t kRequest = 0x12FF01;
    static constexpr std::uint32_t kReply = 0x14FF01;

    struct Count {
        int probes = 0;
    };

    std::string Name() const override { return "probe"; }
    bool Install(Registry& registry, std::string&) override {
        registry.OnPacket(kRequest, [](Connection& connection, Packet& request) {
            Packet reply(kReply, request.SubCommand());
            reply.Body().PutInt(connection.GetSession().Id());
            reply.Body().PutInt(connection.Id());
            reply.Body().PutInt(++connection.GetSession().State<Count>().probes);
            reply.Body().Put(request.Data(), static_cast<int>(request.Size()));
            connection.Send(reply, request.SubCommand() == 1);
        });
        return true;
    }
};

struct ProbeReply {
    int session = 0;
    int connection = 0;
    int probes = 0;
    std::string echo;
};

inline int LeInt(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<int>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<unsigned>(b[at + 3]) << 24));
}

// Reads frames up to the next probe reply (frames of the session channel may come first).
inline bool ReadProbeReply(TestClient& client, ProbeReply& reply) {
    Frame frame;
    while (client.Read(frame)) {
        if (frame.opcode != ProbeModule::kReply || frame.body.size() < 12) {
            continue;
        }
        reply.session = LeInt(frame.body, 0);
        reply.connection = LeInt(frame.body, 4);
        reply.probes = LeInt(frame.body, 8);
        reply.echo.assign(frame.body.begin() + 12, frame.body.end());
        return true;
    }
    return false;
}

inline bool Probe(TestClient& client, ProbeReply& reply, const std::string& body = "", std::uint32_t sub = 0,
                  bool compressRequest = false) {
    return client.Send(ProbeModule::kRequest, sub, body, compressRequest) && ReadProbeReply(client, reply);
}

// The tables of the configuration document, read the way the app reads them.
struct ConfigTables {
    std::vector<std::pair<std::string, int>> servers;
    std::string rank;
    std::map<int, std::string> firstVideos;
    std::map<int, std::string> secondVideos;
    std::map<std::string, int> activities;
    std::vector<std::string> heJiaoYu;
};

inline bool ReadConfig(const std::string& xml, ConfigTables& tables) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    auto each = [](const tinyxml2::XMLElement* parent, auto fn) {
        for (auto* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
            fn(*e);
        }
    };
    each(root->FirstChildElement("ServerAddr"), [&](const tinyxml2::XMLElement& e) {
        if (e.Attribute("ip") && e.Attribute("port")) {
            tables.servers.emplace_back(e.Attribute("ip"), std::atoi(e.Attribute("port")));
        }
    });
    if (auto* rank = root->FirstChildElement("RankEnable")) {
        tables.rank = rank->Attribute("rank") ? rank->Attribute("rank") : "";
    }
    if (auto* videos = root->FirstChildElement("SubjectVideo")) {
        auto read = [&](const tinyxml2::XMLElement* list, std::map<int, std::string>& into) {
            each(list, [&](const tinyxml2::XMLElement& e) {
                if (e.Attribute("type") && e.Attribute("name")) {
                    into[std::atoi(e.Attribute("type"))] = e.Attribute("name");
                }
            });
        };
        const tinyxml2::XMLElement* first = videos->FirstChildElement();
        read(first, tables.firstVideos);
        read(first ? first->NextSiblingElement() : nullptr, tables.secondVideos);
    }
    each(root->FirstChildElement("Activity"), [&](const tinyxml2::XMLElement& e) {
        if (e.Attribute("name") && e.Attribute("enable")) {
            tables.activities[e.Attribute("name")] = std::atoi(e.Attribute("enable"));
        }
    });
    each(root->FirstChildElement("HeJiaoYu"), [&](const tinyxml2::XMLElement& e) {
        if (e.Attribute("name")) {
            tables.heJiaoYu.push_back(e.Attribute("name"));
        }
    });
    return true;
}

}  // namespace testkit
}  // namespace devserver
