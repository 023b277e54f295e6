#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "frame/SkinFrame.h"

namespace testsupport {
class DlgMsgProbe;
}

namespace study {

// The program's own modal message window: two centred lines of large red
// text and an OK button. It shows the result of a mock examination.
class DlgMsg : public forms::Form {
public:
    DlgMsg();

    // The two lines, set before each show; they stay with the dialog.
    QString str1;
    QString str2;

    // The dialog's event handlers.
    void Form_Load();
    void cmd_Click();

private:
    // The tests read the controls through their probe.
    friend class ::testsupport::DlgMsgProbe;

    // The dialog's design: its controls as each show builds them.
    void buildControls();

    frame::SkinFrame* SkinFrame1 = nullptr;
    forms::Frame* Frame1 = nullptr;
    forms::CommandButton* cmd = nullptr;
    forms::Label* lblLabel2 = nullptr;
    forms::Label* lblLabel1 = nullptr;
};

} // namespace study
