#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace forms {

// Buttons and answers of the system message box.
constexpr int vbOKOnly = 0;
constexpr int vbYesNo = 4;
constexpr int vbOK = 1;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

struct MsgBoxRequest {
    QString prompt;
    int buttons;
    QString title;
};

// Every message box goes through one responder; tests install one that
// records the request and answers at once. nullptr restores the real box.
using MsgBoxResponder = std::function<int(const MsgBoxRequest&)>;
void setMsgBoxResponder(MsgBoxResponder responder);

// The program's title, used for boxes given no title of their own.
void setAppTitle(const QString& title);
const QString& appTitle();

// Whether the system box draws its own title bar, with its title and a
// close button alone: where Qt would draw it (Wayland), since Qt's
// decoration offers to minimise and maximise every window. Decided by the
// platform unless set (tests set it; nullopt gives the decision back).
bool boxDrawsTitle();
void setBoxDrawsTitle(std::optional<bool> on);

// Modal: returns when the learner has answered.
int msgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

} // namespace forms
