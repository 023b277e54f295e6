#pragma once

#include "study/DlgMsg.h"
#include "study/FormMain.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace testsupport {

// The elements of a control array, read-only: a test reaches an element and
// reads it, and clicks it through its widget as the learner would.
template <class T>
class Elements {
public:
    explicit Elements(const forms::ControlArray<T>& array) : array_(array) {}
    const T& operator()(int index) const { return array_(index); }
    bool exists(int index) const { return array_.exists(index); }
    int count() const { return array_.count(); }
    int ubound() const { return array_.ubound(); }

private:
    const forms::ControlArray<T>& array_;
};

// What the tests see of the main window: every member, read-only, under its
// own name. Tests arrange their cases through what the window does (its
// event handlers, the learner's input on its controls, the bank file, the
// clock); nothing the window can be in needs arranging by hand.
class FormMainProbe {
public:
    explicit FormMainProbe(const study::FormMain& f) : f_(f) {}

    // Window state.
    const db::Connection* Conn() const { return f_.Conn.get(); }
    const db::Recordset* Rs() const { return f_.Rs.get(); }
    const vb::Variant& CurBookmark() const { return f_.CurBookmark; }
    bool SuppressJump() const { return f_.SuppressJump; }
    std::int16_t ExamSeconds() const { return f_.ExamSeconds; }
    bool Reviewing() const { return f_.Reviewing; }
    const std::array<long, 100>& QuestionColors() const { return f_.QuestionColors; }
    const std::map<int, study::FormMain::GivenAnswer>& GivenAnswers() const { return f_.GivenAnswers; }
    bool answerUnsaved() const { return f_.answerUnsaved_; }
    bool clearPending() const { return f_.clearPending_; }
    // The result dialog, once the window has made it.
    const study::DlgMsg* dlgMsg() const { return f_.dlgMsg_.get(); }

    // Controls.
    const frame::SkinFrame& SkinFrame1() const { return *f_.SkinFrame1; }
    const forms::Frame& Frame1() const { return *f_.Frame1; }
    const forms::Frame& FR0() const { return *f_.FR0; }
    const forms::Frame& FR01() const { return *f_.FR01; }
    const forms::Timer& Timer1() const { return f_.Timer1; }
    const forms::Frame& Fr4() const { return *f_.Fr4; }
    Elements<forms::PictureBox> optNum() const { return Elements(f_.optNum); }
    const forms::Frame& Frame2() const { return *f_.Frame2; }
    Elements<forms::PictureBox> optE() const { return Elements(f_.optE); }
    Elements<forms::Label> lbl() const { return Elements(f_.lbl); }
    const forms::Frame& FrameBack() const { return *f_.FrameBack; }
    const forms::Image& imgTitlePic() const { return *f_.imgTitlePic; }
    const forms::ComboBox& cboJump() const { return *f_.cboJump; }
    const forms::TextBox& txtCurrent() const { return *f_.txtCurrent; }
    const forms::Image& imgDone() const { return *f_.imgDone; }
    const forms::Image& imgCommit() const { return *f_.imgCommit; }
    const forms::Label& lblTime() const { return *f_.lblTime; }
    const forms::Image& imgOK() const { return *f_.imgOK; }
    const forms::Label& lblRightAnswer() const { return *f_.lblRightAnswer; }
    const forms::Label& lblMyAnswer() const { return *f_.lblMyAnswer; }
    const forms::Image& imgNext() const { return *f_.imgNext; }
    const forms::Image& imgPre() const { return *f_.imgPre; }
    Elements<forms::Image> imgAnswer() const { return Elements(f_.imgAnswer); }
    const forms::Label& lblAnswer() const { return *f_.lblAnswer; }
    const forms::Label& lblTitle() const { return *f_.lblTitle; }
    const forms::Label& lblAll() const { return *f_.lblAll; }
    const forms::Image& imgErr() const { return *f_.imgErr; }
    Elements<forms::Image> imgNav() const { return Elements(f_.imgNav); }
    const forms::Image& imgBack() const { return *f_.imgBack; }
    const forms::Frame& Fr1() const { return *f_.Fr1; }
    Elements<forms::CheckBox> chkChapter() const { return Elements(f_.chkChapter); }
    const forms::Image& imgSelect() const { return *f_.imgSelect; }

    // A column's values down the open list, in list order (none when no list
    // is open). The list is walked and put back on the record it stood on,
    // so the window finds it as it left it.
    std::vector<vb::Variant> listed(const QString& column) const;

private:
    const study::FormMain& f_;
};

// What the tests see of the result dialog, while it is shown: its controls,
// read-only. Its two lines, str1 and str2, are the dialog's public members.
class DlgMsgProbe {
public:
    explicit DlgMsgProbe(const study::DlgMsg& d) : d_(d) {}

    const frame::SkinFrame& SkinFrame1() const { return *d_.SkinFrame1; }
    const forms::Frame& Frame1() const { return *d_.Frame1; }
    const forms::CommandButton& cmd() const { return *d_.cmd; }
    const forms::Label& lblLabel2() const { return *d_.lblLabel2; }
    const forms::Label& lblLabel1() const { return *d_.lblLabel1; }

    // As if the dialog had put an item of its own on its frame's system
    // menu, as a host of the frame may (the program's dialog puts none).
    static void asIfMenuItemAdded(study::DlgMsg& d, const QString& caption);

private:
    const study::DlgMsg& d_;
};

// The probes: `peek(form).Rs()`, `peek(dialog).lblLabel1()`.
inline FormMainProbe peek(const study::FormMain& f)
{
    return FormMainProbe(f);
}

inline DlgMsgProbe peek(const study::DlgMsg& d)
{
    return DlgMsgProbe(d);
}

} // namespace testsupport
