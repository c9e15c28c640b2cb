#pragma once

#include <string>

#include "stage/Avatar.h"
#include "stage/Role.h"

// A signed-in child in the online world, the own one or another. Engine thread.
class Player : public Role, public PlayerAvatar::IService {
public:
    // Kept with the player; not used by the stages.
    struct BuddyInfo {
        std::string text;
        int values[13] = {};
    };

    static constexpr int kMaxText = 128;
    // Smallest wire size: user id, two empty texts, gender, the smallest avatar record, title, an int, x, y,
    // an empty facing and the buddy flag.
    static constexpr int kMinWireSize = 4 + 2 + 2 + 1 + Avatar::kMinWireSize + 4 + 4 + 4 + 4 + 2 + 4;

    explicit Player(Role::IDelegate* delegate);
    ~Player() override;

    // The player record: user id, a dropped text, name, gender byte, the avatar record, title, an int,
    // position, facing, buddy flag and, when it is 1, the buddy record. A string over 128 bytes is stepped
    // over (the field stays empty). False when an avatar count is malformed; the fields read up to there are
    // kept, so readers that must change nothing read a fresh player first.
    bool Deserialize(CUtlBuffer& buffer) override;
    NiPointer<Avatar> AllocateAvatar() override;
    // 0 girl; any other value boy (1 selects the boy's default body).
    int GetGender() override { return m_gender; }

    void SetGender(int gender) { m_gender = gender; }
    int GetTitle() const { return m_title; }
    void SetTitle(int title) { m_title = title; }
    // The figure's body becomes that item's; 0 returns to the player's own body.
    void ChangeAvatar(int itemId);
    // The same behind the change animation.
    void ChangeAvatarWithAnim(int itemId);
    // The body the figure shows: the changed one, or the avatar's own.
    int GetShownBodyId() const;

    // The sign-in's number, kept twice (the first is also the int behind the title in the record).
    int GetLogInValue(int index) const { return m_logInValue[index]; }
    void SetLogInValue(int index, int value) { m_logInValue[index] = value; }
    const std::string& GetLogInText() const { return m_logInText; }
    void SetLogInText(const std::string& text) { m_logInText = text; }
    // The account's user id as text, sent by the HTTP requests that name the user.
    const std::string& GetUserIdText() const { return m_userIdText; }
    void SetUserIdText(const std::string& text) { m_userIdText = text; }
    const BuddyInfo& GetBuddyInfo() const { return m_buddyInfo; }

private:
    int m_gender;
    int m_title;
    int m_logInValue[2];
    std::string m_logInText;
    std::string m_userIdText;
    BuddyInfo m_buddyInfo;
    int m_changedBodyId;
};
