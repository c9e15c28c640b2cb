#pragma once

#include <string>

#include "base/NiRefObject.h"

// The school record of the sign-in: six texts as the server sends them, the fifth being the grade id.
struct SchoolInfo {
    std::string texts[6];

    const std::string& GradeId() const { return texts[4]; }
};

// The player's session, held by Game as its current player. Here it is the account record that the
// services name the player by: the user id as a number and as text, the school record with the grade id,
// and the sign-in record's further texts. Engine thread.
class Actor : public NiRefObject {
public:
    Actor() = default;
    ~Actor() override = default;

    int GetUserId() const { return m_userId; }
    void SetUserId(int userId) { m_userId = userId; }
    // Sent by the HTTP requests that name the user.
    const std::string& GetUserIdText() const { return m_userIdText; }
    void SetUserIdText(const std::string& text) { m_userIdText = text; }

    SchoolInfo& GetSchoolInfo() { return m_schoolInfo; }
    const SchoolInfo& GetSchoolInfo() const { return m_schoolInfo; }
    // Empty without a sign-in to the game server.
    const std::string& GetGradeId() const { return m_schoolInfo.GradeId(); }

    // Texts 2, 13 and 14 of the sign-in record; kept, not read here.
    std::string logInTexts[3];

private:
    int m_userId = 0;
    std::string m_userIdText;
    SchoolInfo m_schoolInfo;
};
