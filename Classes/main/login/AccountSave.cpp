/*
 * Remembers one account on disk with its password encrypted, and refuses a stored password whose
 * seal does not match. Saving runs Seal and then writes the value map; loading looks at the
 * process-wide ClearFailed flag, reads the map and runs Open. Seal and Open must agree on the key,
 * the byte layout and the text Associated builds, so a change to one needs the same change in the
 * other.
 */
#include "login/AccountSave.h"

#include <openssl/evp.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "base/Spew.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ProtectedKeys.h"

namespace {

constexpr const char* kKeyName = "account";
constexpr const char* kSealPrefix = "v1:";
// The sealed text is the prefix followed by the hex of nonce, ciphertext and tag, in that order.
// Changing either size makes accounts already saved unreadable.
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// What the seal is bound to: a seal moved to another name or type does not open.
std::string Associated(const std::string& name, const std::string& type) {
    // The length in front marks where the name ends: name "a" with type "b1" gives "1:ab1", while
    // "ab" with "1" gives "2:ab1".
    return std::to_string(name.size()) + ":" + name + type;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: as a negative signed char, a byte from 0x80 up would make c >> 4
    // a negative index.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Accepts only the digits Hex writes, so capital A to F fail. After a failure bytes may hold the
// part decoded so far.
bool Unhex(const std::string& text, std::string& bytes) {
    if (text.size() % 2 != 0) {
        return false;
    }
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

bool Key(std::string& key) {
    engine::ProtectedKeyProvider* provider = engine::ProtectedKeyProvider::Get();
    // OpenSSL takes the key as a bare pointer without a length, so a key of another size must be
    // refused before it gets there.
    return provider && provider->GetKey(kKeyName, key) && key.size() == engine::ProtectedKeyProvider::kKeyBytes;
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

bool Seal(const std::string& password, const std::string& associated, std::string& sealed) {
    std::string key;
    std::string nonce(kNonceBytes, '\0');
    // GCM must not use a nonce twice under one key, so each seal draws a random one, and a failed
    // or short draw gives up.
    if (!Key(key) || ::getrandom(&nonce[0], nonce.size(), 0) != static_cast<ssize_t>(nonce.size())) {
        return false;
    }
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::string out(password.size() + 16, '\0');
    std::string tag(kTagBytes, '\0');
    int len = 0;
    int total = 0;
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    // OpenSSL needs this order: the cipher before the nonce length, the length before the nonce,
    // the associated text (null output, so authenticated but not encrypted) before the password,
    // and the tag only after Final.
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, Bytes(associated), static_cast<int>(associated.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), o, &len, Bytes(password), static_cast<int>(password.size())) == 1 &&
        (total = len, EVP_EncryptFinal_ex(ctx.get(), o + total, &len) == 1) &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), &tag[0]) == 1;
    if (!ok) {
        return false;
    }
    out.resize(static_cast<size_t>(total + len));
    // A five-byte password makes 12 + 5 + 16 = 33 bytes, so 66 hex digits and 69 characters with
    // the prefix; GCM adds no padding.
    sealed = kSealPrefix + Hex(nonce + out + tag);
    return true;
}

bool Open(const std::string& sealed, const std::string& associated, std::string& password) {
    const std::string prefix = kSealPrefix;
    std::string bytes;
    // Text shorter than the prefix already fails the comparison, so substr never starts past the
    // end. The size check keeps the subtraction below from wrapping; exactly 28 bytes is the seal
    // of an empty password.
    if (sealed.compare(0, prefix.size(), prefix) != 0 || !Unhex(sealed.substr(prefix.size()), bytes) ||
        bytes.size() < kNonceBytes + kTagBytes) {
        return false;
    }
    std::string key;
    if (!Key(key)) {
        return false;
    }
    const std::string nonce = bytes.substr(0, kNonceBytes);
    const std::string cipher = bytes.substr(kNonceBytes, bytes.size() - kNonceBytes - kTagBytes);
    std::string tag = bytes.substr(bytes.size() - kTagBytes);
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::string out(cipher.size() + 16, '\0');
    int len = 0;
    int total = 0;
    auto* o = reinterpret_cast<unsigned char*>(&out[0]);
    // Mirrors Seal, except that the expected tag goes in before Final, which fails when the key,
    // nonce, associated text, ciphertext or tag differs.
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, Bytes(associated), static_cast<int>(associated.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), o, &len, Bytes(cipher), static_cast<int>(cipher.size())) == 1 &&
        (total = len, EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), &tag[0]) == 1) &&
        EVP_DecryptFinal_ex(ctx.get(), o + total, &len) == 1;
    if (!ok) {
        return false;
    }
    out.resize(static_cast<size_t>(total + len));
    // The decrypted bytes are unverified until Final has accepted the tag, so they reach the
    // caller only here.
    password = out;
    return true;
}

// Set when a log-out could not clear the file: what is still there must not sign in.
bool& ClearFailed() {
    static bool failed = false;
    return failed;
}

std::string Text(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

}  // namespace

std::string AccountSavePath() {
    std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    if (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/account.save";
}

bool SaveAccount(const std::string& name, const std::string& password, const std::string& type) {
    std::string sealed;
    if (!Seal(password, Associated(name, type), sealed)) {
        Warning("account: the password could not be sealed; nothing is remembered\n");
        return false;
    }
    engine::ValueMap map;
    map["name"] = engine::Value(name);
    map["passwd"] = engine::Value(sealed);
    map["type"] = engine::Value(type);
    if (!engine::FileUtils::getInstance()->writeValueMapToFile(map, AccountSavePath())) {
        return false;
    }
    // Only a completed write lifts the block, because the file then holds the new account instead
    // of the one that would not clear.
    ClearFailed() = false;
    return true;
}

bool GetSavedAccount(std::string& name, std::string& password, std::string& type) {
    if (ClearFailed()) {
        return false;
    }
    const engine::ValueMap map = engine::FileUtils::getInstance()->getValueMapFromFile(AccountSavePath());
    if (map.empty()) {
        return false;
    }
    const std::string savedName = Text(map, "name");
    const std::string savedType = Text(map, "type");
    const std::string sealed = Text(map, "passwd");
    std::string savedPassword;
    // An account saved with an empty password still has a non-empty seal, so it goes through Open
    // like the others.
    if (!sealed.empty() || map.count("type")) {
        // A type is only trusted together with a seal that opens.
        if (!Open(sealed, Associated(savedName, savedType), savedPassword)) {
            Warning("account: the remembered account does not open; it is not used\n");
            return false;
        }
    }
    // The outputs are assigned after the last check, so a failure cannot leave them half filled.
    name = savedName;
    password = savedPassword;
    type = savedType;
    return true;
}

bool ClearSavedAccount() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = AccountSavePath();
    struct stat st;
    // Runs until one step succeeds: overwrite with an empty map, which GetSavedAccount takes as no
    // account, then delete, then find nothing at the path. lstat does not follow links, so a
    // dangling link still counts as something left.
    if (files->writeValueMapToFile(engine::ValueMap(), path) || files->removeFile(path) ||
        ::lstat(path.c_str(), &st) != 0) {
        ClearFailed() = false;
        return true;
    }
    Warning("account: the remembered account could not be cleared; it will not sign in\n");
    ClearFailed() = true;
    return false;
}
