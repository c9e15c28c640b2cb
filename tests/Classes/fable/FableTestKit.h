#pragma once

#include <string>
#include <vector>

#include "../http/HttpTestKit.h"
#include "fable/FableUploadData.h"
#include "game/Game.h"
#include "util/AppSettings.h"

namespace fabletest {

constexpr const char* kServiceRoot = "http://v.test/api/";

// A screen of the library: writes down each reply as "<type> <data> <body>" ("null" for a failure) and
// withdraws its requests when it goes away.
struct Screen : FableUploadData::ICallback {
    ~Screen() { FableUploadData::GetInstance()->RemoveCallback(this); }
    void OnGotData(const std::vector<char>* bytes, const std::string& data, FableUploadData::TYPE type) override {
        got.push_back(std::to_string(type) + " " + data + " " +
                      (bytes ? std::string(bytes->begin(), bytes->end()) : std::string("null")));
    }
    std::vector<std::string> got;
};

// The HTTP fixture with the service root, a current player 10001 of grade 6, and a client with no token.
class ClientFixture : public httptest::HttpFixture {
protected:
    void SetUp() override {
        httptest::HttpFixture::SetUp();
        AppSettings::Set(AppSettings::kVideoServiceRoot, kServiceRoot);
        NiPointer<Actor> player(new Actor());
        player->SetUserId(10001);
        player->SetUserIdText("10001");
        player->GetSchoolInfo().texts[4] = "6";
        Game::Instance()->SetPlayer(player);
        FableUploadData::GetInstance()->Reset();
    }
    void TearDown() override {
        FableUploadData::GetInstance()->Reset();
        Game::Instance()->Reset();
        AppSettings::Reset();
        httptest::HttpFixture::TearDown();
    }

    static FableUploadData* Client() { return FableUploadData::GetInstance(); }
    static std::string Token(const std::string& token = "abcDEF123", const std::string& staff = "1001") {
        return "{\"SignToken\":\"" + token + "\",\"StaffId\":\"" + staff + "\",\"Gradid\":\"6\"}";
    }
    // The URLs asked for so far, without the root.
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& call : m_transport->Calls()) {
            out.push_back(call.url.compare(0, std::string(kServiceRoot).size(), kServiceRoot) == 0
                              ? call.url.substr(std::string(kServiceRoot).size())
                              : call.url);
        }
        return out;
    }
};

}  // namespace fabletest
