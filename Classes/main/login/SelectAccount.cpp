#include "login/SelectAccount.h"

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "game/Game.h"
#include "login/AccountLists.h"
#include "login/AccountSave.h"
#include "network/PacketHandler.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "util/ModalAlertDialog.h"

namespace {

const char* const kFailureKey = "SignInStep.failed";

}  // namespace

// ---- SignInStep

void SignInStep::OnShutdown() {
    engine::Director::getInstance()->getScheduler()->unschedule(kFailureKey, this);
    GameState::OnShutdown();
}

void SignInStep::FailSignIn() {
    if (!m_delegate) {
        return;
    }
    Msg("sign-in: the server refused the step\n");
    ModalAlertDialog::StartNotify("登录失败，请重试", 2);
    m_delegate->RunCmd("RemoveNetwork", 0);
    // The start screen once the notice has been read: replacing the scene now would take the notice with it.
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        [this](float) {
            if (m_delegate) {
                m_delegate->ChangeState("Start", 0, 0);
            }
        },
        this, kFailureSeconds, kFailureKey);
}

// ---- SelectAccount

SelectAccount::SelectAccount(GameState::IDelegate* delegate, const std::string& list, const std::string& source)
    : SignInStep(delegate), m_list(list), m_source(source) {}

void SelectAccount::OnInit() {
    GameState::OnInit();
    m_packetHandler->AddHandler(kSelectAccountReply, this);
    if (!ReadAccountList(m_list, m_accounts) || m_accounts.Count() == 0) {
        Warning("SelectAccount: the account list is unreadable or empty\n");
        FailSignIn();
        return;
    }
    if (m_accounts.Count() == 1) {
        OnUserListSelect(m_accounts[0]);
    } else {
        ShowList();
    }
}

void SelectAccount::ShowList() {
    if (m_screen.Show(m_delegate, UserListScene::createScene(this, m_accounts), &UserListScene::ClearDelegate)) {
        m_listFlag = 0;
    }
}

void SelectAccount::OnShutdown() {
    m_screen.Release();
    SignInStep::OnShutdown();
}

void SelectAccount::SendSelectAccount(const UserListScene::data_t& account) {
    if (Actor* actor = Game::Instance()->GetPlayer()) {
        actor->SetUserIdText(account.userId);
    }
    m_chosenUserId = account.userId;
    PacketBase packet(kSelectAccount, static_cast<uint32_t>(account.gid));
    SendPacket(packet);
}

void SelectAccount::OnUserListSelect(const UserListScene::data_t& account) { SendSelectAccount(account); }

void SelectAccount::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != kSelectAccountReply || !m_delegate) {
        return;
    }
    if (static_cast<int>(packet.GetSubCmd()) < 1) {
        FailSignIn();
        return;
    }
    if (m_source == "QRCodeAuthen") {
        const Actor* actor = Game::Instance()->GetPlayer();
        SaveAccount(actor ? actor->GetUserIdText() : m_chosenUserId, "", "2");
    }
    m_delegate->ChangeState("RoleList", 0, 0);
}

int SelectAccount::GetUserListParam() { return 1; }

void SelectAccount::OnUserListBack() {
    if (m_delegate) {
        m_delegate->ChangeState("Authen", 0, 0);
    }
}

void SelectAccount::OnAction(const std::string& name) {
    if (name == "key_back" && m_listFlag == 0) {
        OnUserListBack();
    }
}

void SelectAccount::OnAuthenPhoneBack() {
    if (m_accounts.Count() == 1) {
        OnUserListBack();
    } else {
        ShowList();
    }
}

void SelectAccount::OnAuthenPhoneSkip() {
    if (m_accounts.IsValidIndex(m_selected)) {
        SendSelectAccount(m_accounts[m_selected]);
    }
}

void SelectAccount::OnAuthenPhoneComplete() { OnAuthenPhoneSkip(); }

void SelectAccount::GetAuthenPhoneUid(std::string& uid) {
    if (m_accounts.IsValidIndex(m_selected)) {
        uid = m_accounts[m_selected].userId;
    }
}

// ---- RoleList

RoleList::RoleList(GameState::IDelegate* delegate) : SignInStep(delegate) {}

void RoleList::OnInit() {
    GameState::OnInit();
    m_packetHandler->AddHandler(kRoleListReply, this);
    PacketBase packet(kRoleList, 0);
    SendPacket(packet);
}

void RoleList::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != kRoleListReply || !m_delegate) {
        return;
    }
    const int roles = packet.GetBody().GetInt();
    m_delegate->ChangeState(roles < 1 ? "CreateRole" : "SelectRole", 0, 0);
}

// ---- CreateRole

CreateRole::CreateRole(GameState::IDelegate* delegate, IDelegate* roleDelegate)
    : SignInStep(delegate), m_roleDelegate(roleDelegate) {}

void CreateRole::OnInit() {
    GameState::OnInit();
    m_packetHandler->AddHandler(kCreateRoleReply, this);
    if (!m_roleDelegate) {
        return;
    }
    PacketBase packet(kCreateRole, 0);
    packet.GetBody().PutInt(m_roleDelegate->GetIid());
    packet.GetBody().PutInt(m_roleDelegate->GetGender());
    packet.GetBody().PutUTF(m_roleDelegate->GetNickName());
    SendPacket(packet);
}

void CreateRole::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != kCreateRoleReply || !m_delegate) {
        return;
    }
    if (packet.GetSubCmd() == 0) {
        m_delegate->ChangeState("RoleList", 0, 0);
    } else {
        OnCreateRoleFailed();
    }
}

void CreateRole::OnCreateRoleFailed() { FailSignIn(); }

// ---- SelectRole

SelectRole::SelectRole(GameState::IDelegate* delegate, int index) : SignInStep(delegate), m_index(index) {}

void SelectRole::OnInit() {
    GameState::OnInit();
    m_packetHandler->AddHandler(kSelectRoleReply, this);
    PacketBase packet(kSelectRole, 0);
    packet.GetBody().PutInt(m_index);
    SendPacket(packet);
}

void SelectRole::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != kSelectRoleReply || !m_delegate) {
        return;
    }
    if (packet.GetBody().GetInt() > 0) {
        m_delegate->RunCmd("OnSelectRoleDone", 0);
    } else {
        FailSignIn();
    }
}
