#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SpewCapture.h"
#include "public/network/packet/PacketBase.h"
#include "util/CUtlBuffer.h"

namespace playertest {

using Bytes = std::vector<unsigned char>;

// Bytes written out by hand as hex digits; blanks and '|' only separate fields for the reader.
inline Bytes Hex(const std::string& text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            continue;
        }
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<unsigned char>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline Bytes operator+(const Bytes& a, const Bytes& b) {
    Bytes out(a.size() + b.size());
    if (!a.empty()) std::memcpy(out.data(), a.data(), a.size());
    if (!b.empty()) std::memcpy(out.data() + a.size(), b.data(), b.size());
    return out;
}

// A string's wire form: 16-bit length and the bytes.
inline Bytes Utf(const std::string& text) {
    Bytes out(2 + text.size());
    out[0] = static_cast<unsigned char>(text.size() & 0xFF);
    out[1] = static_cast<unsigned char>(text.size() >> 8);
    if (!text.empty()) std::memcpy(out.data() + 2, text.data(), text.size());
    return out;
}

// Everything spewed while the capture lived, as one text.
inline std::string Spewed(const testsupport::SpewCapture& spew) {
    std::string text;
    for (const testsupport::SpewCapture::Entry& e : spew.Entries()) {
        text += e.text;
    }
    return text;
}

inline Bytes Written(const CUtlBuffer& b) { return Bytes(b.Base(), b.Base() + b.TellPut()); }

// A received packet whose body holds the bytes.
struct Incoming {
    Incoming(uint32_t opcode, uint32_t sub, const Bytes& body) : packet(opcode, sub) {
        if (!body.empty()) {
            packet.GetBody().Put(body.data(), static_cast<int>(body.size()));
        }
    }
    PacketBase packet;
};

// A buffer to read from, holding the bytes.
struct Reading {
    explicit Reading(const Bytes& bytes) {
        if (!bytes.empty()) {
            buffer.Put(bytes.data(), static_cast<int>(bytes.size()));
        }
    }
    CUtlBuffer buffer;
};

struct Sent {
    uint32_t opcode;
    uint32_t sub;
    Bytes body;
    bool operator==(const Sent& o) const { return opcode == o.opcode && sub == o.sub && body == o.body; }
};

inline Sent Record(PacketBase& packet) { return Sent{packet.GetOpcode(), packet.GetSubCmd(), Written(packet.GetBody())}; }

}  // namespace playertest
