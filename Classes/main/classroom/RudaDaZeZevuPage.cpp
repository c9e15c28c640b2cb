/*
 * Connects the lesson screen with the game's state changes and the key-value store. OnInit builds
 * the screen and hands its scene to the delegate; the screen then calls back through the listener
 * methods, which request another state or read and write strings. The subject code is settled in
 * the constructors and becomes the suffix of the per-subject keys.
 */
#include "classroom/RudaDaZeZevuPage.h"

#include <vector>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/KeyValueStore.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "vesk/Vesk.h"

RudaDaZeZevuPage::RudaDaZeZevuPage(GameState::IDelegate* parent, int subject)
    : GameState(parent), m_subject(subject) {}

RudaDaZeZevuPage::RudaDaZeZevuPage(GameState::IDelegate* parent, const std::string& launchText)
    : GameState(parent) {
    // "math|42" gives two items, so user id 42 goes into a new player and the subject becomes 3.
    // "math" alone stops at the size check: the current player stays and the subject remains 1.
    const std::vector<std::string> items = Vesk::explode("|", launchText);
    if (items.size() < 2) {
        return;
    }
    NiPointer<Actor> actor(new Actor());
    actor->SetUserIdText(items[1]);
    actor->SetUserId(Vesk::atoi(items[1].c_str()));
    Game::Instance()->SetPlayer(actor);
    if (items[0] == "math") {
        m_subject = 3;
    } else if (items[0] == "english") {
        m_subject = 2;
    }
}

RudaDaZeZevuPage::~RudaDaZeZevuPage() {
    // Covers a page destroyed without OnShutdown; after OnShutdown the pointer is null and nothing
    // is released twice.
    if (m_scene) {
        m_scene->ForgetListener();
        m_scene->release();
    }
}

void RudaDaZeZevuPage::OnInit() {
    GameState::OnInit();
    // createScene sets m_scene, to null when it fails, so the two checks below also cover a failed
    // build.
    engine::Scene* scene = RudaDaZeZevuPageScene::createScene(this, m_scene);
    if (m_scene) {
        m_scene->retain();  // held while the page may reach it
    }
    if (scene && m_delegate) {
        m_delegate->ChangeScene(scene, 0);
    }
}

void RudaDaZeZevuPage::OnShutdown() {
    if (m_scene) {
        // Shutdown runs while the scene still has its listener; only then is the link cut and the
        // reference given up.
        m_scene->Shutdown();
        // The engine may keep the scene a little longer than the page lives.
        m_scene->ForgetListener();
        m_scene->release();
        m_scene = nullptr;
    }
    GameState::OnShutdown();
}

void RudaDaZeZevuPage::OnAction(const std::string& name) {
    if (name == "key_back" && m_scene) {
        m_scene->OnBackKeyDown();
    }
}

void RudaDaZeZevuPage::OnYuWen() {
    Msg("================== %s, %d\n", "Classes/main/classroom/RudaDaZeZevuPage", 173);
    if (m_delegate) {
        m_delegate->ChangeState("yuwen", 0, 0);
    }
}

void RudaDaZeZevuPage::OnMath() {
    if (m_delegate) {
        m_delegate->ChangeState("math", 0, 0);
    }
}

void RudaDaZeZevuPage::OnEnglish() {
    if (m_delegate) {
        m_delegate->ChangeState("english", 0, 0);
    }
}

void RudaDaZeZevuPage::Exit() {
    if (m_delegate) {
        m_delegate->ChangeState("Exit", 0, 0);
    }
}

// The prefix and subject code form the key: kGradeCode1Key with subject 2 is "grade_code1_2". Read
// must build it the same way, or stored choices are no longer found.
void RudaDaZeZevuPage::Write(const char* prefix, const std::string& value) {
    engine::KeyValueStore::getInstance()->setStringForKey(prefix + std::to_string(m_subject), value);
}

std::string RudaDaZeZevuPage::Read(const char* prefix, int subject) {
    return engine::KeyValueStore::getInstance()->getStringForKey(prefix + std::to_string(subject));
}

void RudaDaZeZevuPage::WriteEdition(std::string& edition) { Write(kEditionKey, edition); }

std::string RudaDaZeZevuPage::ReadEdition(int subject) { return Read(kEditionKey, subject); }

void RudaDaZeZevuPage::WriteGrade(std::string& grade) { Write(kGradeKey, grade); }

// The two codes are separate entries, written one after the other.
void RudaDaZeZevuPage::WriteGradeCode(std::string& code1, std::string& code2) {
    Write(kGradeCode1Key, code1);
    Write(kGradeCode2Key, code2);
}

std::string RudaDaZeZevuPage::ReadGrade(int subject) { return Read(kGradeKey, subject); }

void RudaDaZeZevuPage::ReadGradeCode(int subject, std::string& code1, std::string& code2) {
    code1 = Read(kGradeCode1Key, subject);
    code2 = Read(kGradeCode2Key, subject);
}

// The caller's key replaces the subject code here, so lists are shared between subjects unless
// that key tells them apart.
void RudaDaZeZevuPage::WriteGameList(const std::string& key, const std::string& list) {
    engine::KeyValueStore::getInstance()->setStringForKey(kGameListKey + key, list);
}

void RudaDaZeZevuPage::ReadGameList(const std::string& key, std::string& list) {
    list = engine::KeyValueStore::getInstance()->getStringForKey(kGameListKey + key);
}

void RudaDaZeZevuPage::WriteGradeName(std::string& name) { Write(kGradeNameKey, name); }

std::string RudaDaZeZevuPage::ReadGradeName(int subject) { return Read(kGradeNameKey, subject); }
