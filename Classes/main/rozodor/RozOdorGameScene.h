#pragma once

#include <string>

#include "base/NiPointer.h"
#include "rozodor/ChallengeInfo.h"

// The mental-arithmetic play scene. What it asks of the state that shows it.
class RozOdorGameScene {
public:
    class IDelegate {
    public:
        // Back to the challenge list.
        virtual void OnClickBack() = 0;
        // The challenge played; may be empty.
        virtual NiPointer<rozodor::ChallengeInfo> GetChallengeInfo() = 0;
        virtual int GetGrade() = 0;
        virtual std::string GetMyUserId() = 0;
        virtual std::string GetMyUserName() = 0;
        virtual std::string GetMyAvatarUrl() = 0;

    protected:
        ~IDelegate() = default;
    };
};
