#pragma once

#include "engine/base/Ref.h"
#include "platform/Subject.h"

/// The game's side of the social-network plug-in: starts logins and
/// logouts, and passes the plug-in's answers on to its observers (the
/// title scene while it is shown). The login state lives on the Java side
/// and is asked anew each time. A process-wide singleton.
class FacebookMgr : public engine::Ref, public Subject {
public:
    static FacebookMgr* GetInstance();

    void Login();
    void Logout();
    bool IsLogin() const;
    /// An answer of the plug-in; text is null when the plug-in sent none.
    void OnGetResponse(int event, const char* text);

private:
    FacebookMgr() = default;
};
