/*
 * Drives the study window's exam mode through the ExamWindow fixture: drawing a paper, the
 * 45-minute clock, hand-in, marking and review, and where the result dialog appears. Each test
 * builds a bank with paperBank, opens the window, clicks the paper tab (4, or 9 for part two) and
 * advances the fake clock to produce timer ticks. The fixture records message boxes in messages
 * and result dialogs in results. answerPaper reads each question's answer digits from the window's
 * recordset, so it must run while a paper is open. The second namespace checks that the result
 * dialog's skinned frame is built anew for each modal show.
 */
#include "Fixture.h"
#include "FrameProbe.h"
#include "Win32Support.h"

#include "forms/Menu.h"
#include "forms/Timer.h"
#include "win32/Win32.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <set>

using fixture::question;

namespace {

// Back colours of the answer sheet's cells, compared both with what a cell shows and with the
// marked colour the window keeps in QuestionColors.
const long NotAnswered = 0xFEFDFF, Current = 0x42BE, Right = 0xFE7F80, Wrong = 0xFE;

class Exam : public fixture::ExamWindow {
protected:
    // A Penmaro bank with exactly the paper's quotas (every question is
    // drawn), the right answer B; `shape` changes rows.
    void paperBank(const std::function<void(std::vector<banks::QuestionRow>&)>& shape = {})
    {
        // With exactly the quotas every row is drawn, so the paper's contents are known.
        std::vector<banks::QuestionRow> rows = paperQuotaRows();
        // The extra row makes the bank 101 rows, one more than the paper, which is why states()
        // later has 101 entries.
        rows.push_back(question(static_cast<int>(rows.size()) + 1, 6)); // never on a paper
        // shape runs after the extra row is added, so it may edit or erase any quota row by index.
        if (shape)
            shape(rows);
        writeBank(rows);
    }

    // Answers the paper question by question through the answer buttons:
    // the first `right` ones right, the rest wrong.
    void answerPaper(study::FormMain& f, int right)
    {
        // An ASSERT failing here leaves only this helper, and the caller goes on, so callers check
        // results themselves.
        const db::Recordset* rs = peek(f).Rs();
        ASSERT_TRUE(rs && rs->isOpen());
        const int n = rs->recordCount();
        for (int i = 0; i < n; ++i) {
            // Each answer is expected to move the paper on by one record, so question i is at
            // position i + 1 before it is answered.
            ASSERT_EQ(rs->absolutePosition(), i + 1);
            const int digit = rs->value(QStringLiteral("ans")).toString().toInt();
            // ans holds a digit from 1 to 4; digit - 1 is its button, and digit % 4 is always
            // another one: for "2" the right button is 1 and the wrong one 2, for "4" the right
            // one is 3 and the wrong one 0.
            f.imgAnswer_Click(static_cast<std::int16_t>(i < right ? digit - 1 : digit % 4));
        }
    }

    // A paper drawn, `right` questions answered right and the rest wrong,
    // and handed in: the result dialog shows its score.
    void sitAndHandIn(study::FormMain& f, int right)
    {
        f.imgNav_Click(4);
        // With right at 0 nothing is answered and the paper is handed in blank.
        if (right > 0)
            answerPaper(f, right);
        // The fixture's default reply to the confirmation lets the hand-in go through.
        f.imgCommit_Click();
    }

    int cellsOf(long colour) const
    {
        // The current cell shows Current instead of its mark, so it is never counted under Right
        // or Wrong.
        int n = 0;
        for (int i = 0; i <= 99; ++i)
            n += peek(*form).optNum()(i).backColor() == colour;
        return n;
    }
};

TEST_F(Exam, StartsWithTheSheetAndTheClock)
{
    paperBank();
    study::FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(4);
    EXPECT_TRUE(w.Timer1().isEnabled());
    EXPECT_TRUE(w.Fr4().isVisible());
    EXPECT_TRUE(w.imgCommit().isVisible());
    EXPECT_EQ(w.lblAll().caption(), QStringLiteral("100 题"));
    EXPECT_EQ(w.lblTime().caption(), QStringLiteral("45:00")); // until the first tick
    EXPECT_EQ(w.optNum()(0).backColor(), Current);
    EXPECT_EQ(cellsOf(NotAnswered), 99);
    // Four rows of 25, touching.
    EXPECT_EQ(w.optNum()(24).left(), 120 + 24 * 550);
    EXPECT_EQ(w.optNum()(25).left(), 120);
    EXPECT_EQ(w.optNum()(99).top(), 30 + 3 * 270);
    EXPECT_EQ(w.optNum()(99).mousePointer(), 99);
    // Exam style: the stored answer in red, the right answer empty.
    EXPECT_TRUE(w.lblMyAnswer().isVisible());
    EXPECT_EQ(w.lblRightAnswer().caption(), QString());
    // One second of the fake clock is one Timer1 tick: 45:00 becomes 44:59.
    clock.advance(1000);
    EXPECT_EQ(w.lblTime().caption(), QStringLiteral("44:59"));
}

TEST_F(Exam, HandInMarksScoresAndReviews)
{
    struct Case {
        int right;
        const char* score;
        const char* verdict;
    };
    // The pass mark is 90: 89 right already fails.
    const Case cases[] = {{90, "您的得分：90分！", "祝贺您通过考试！"},
                          {89, "您的得分：89分！", "未能通过考试,还需多多练习"},
                          {0, "您的得分：0分！", "未能通过考试,还需多多练习"}};
    for (const Case& c : cases) {
        paperBank();
        study::FormMain& f = open();
        const auto w = peek(f);
        results.clear();
        sitAndHandIn(f, c.right);
        ASSERT_EQ(results.size(), 1u) << c.right;
        EXPECT_EQ(results[0].first, QString::fromUtf8(c.score));
        EXPECT_EQ(results[0].second, QString::fromUtf8(c.verdict));
        EXPECT_TRUE(w.Reviewing());
        EXPECT_FALSE(w.Timer1().isEnabled());
        EXPECT_FALSE(w.imgCommit().isVisible());
        EXPECT_EQ(w.lblTime().caption(), QStringLiteral("45:00"));
        // Marked colours are remembered; cell 0 is current again.
        const int answered = c.right > 0 ? 100 : 0;
        EXPECT_EQ(w.QuestionColors()[0], c.right > 0 ? Right : NotAnswered);
        EXPECT_EQ(w.optNum()(0).backColor(), Current);
        EXPECT_EQ(cellsOf(Right), c.right - (c.right > 0 ? 1 : 0));
        EXPECT_EQ(cellsOf(Wrong), answered - c.right);
        EXPECT_EQ(w.Rs()->absolutePosition(), 1);
        f.unload();
    }
}

TEST_F(Exam, NoAtTheConfirmationChangesNothing)
{
    paperBank();
    study::FormMain& f = open();
    f.imgNav_Click(4);
    // The fixture answers the next yes/no box with No.
    answer = forms::vbNo;
    f.imgCommit_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].prompt, QStringLiteral("你确定要交卷吗?"));
    EXPECT_EQ(messages[0].title, QStringLiteral("交卷"));
    EXPECT_EQ(messages[0].buttons, forms::vbYesNo);
    EXPECT_TRUE(peek(f).Timer1().isEnabled());
    EXPECT_TRUE(peek(f).imgCommit().isVisible());
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(peek(f).Reviewing());
}

TEST_F(Exam, TheTimeRunsOutOnceAndALaterHandInMarks)
{
    paperBank();
    study::FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(4);
    // 2699 seconds from 45:00 leave 00:01; the next second ends the time, and the extra minute
    // checks that the message and the tick do not come again.
    clock.advance(2699 * 1000);
    EXPECT_EQ(w.lblTime().caption(), QStringLiteral("00:01"));
    EXPECT_TRUE(messages.empty());
    clock.advance(1000);
    clock.advance(60 * 1000);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].prompt, QStringLiteral("考试时间到!"));
    EXPECT_FALSE(w.Timer1().isEnabled());
    EXPECT_EQ(w.lblTime().caption(), QStringLiteral("00:01"));
    EXPECT_TRUE(w.imgCommit().isVisible());
    EXPECT_TRUE(results.empty());
    f.imgCommit_Click();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, QStringLiteral("您的得分：0分！"));
}

TEST_F(Exam, ANewExamFromAnyState)
{
    paperBank();
    study::FormMain& f = open();
    const auto w = peek(f);
    // Abandoned at 37:12: the next exam shows it until its first tick.
    f.imgNav_Click(4);
    // 468 seconds are 7:48, so 45:00 reads 37:12.
    clock.advance(468 * 1000);
    EXPECT_EQ(w.lblTime().caption(), QStringLiteral("37:12"));
    f.imgAnswer_Click(1);
    f.imgNav_Click(0);
    EXPECT_FALSE(w.Timer1().isEnabled());
    EXPECT_FALSE(w.lblTime().isVisible());
    f.imgNav_Click(4);
    // The new exam's counter restarts at zero while its label keeps the last caption until the
    // first tick, and every row's stored state is cleared, the undrawn row included.
    EXPECT_EQ(w.ExamSeconds(), 0);
    EXPECT_EQ(w.lblTime().caption(), QStringLiteral("37:12"));
    EXPECT_EQ(w.optNum()(0).backColor(), Current);
    EXPECT_EQ(w.optNum()(1).backColor(), NotAnswered);
    EXPECT_EQ(states(), std::vector<QString>(101, QString()));

    // After a hand-in the review test holds during the first second.
    answerPaper(f, 100);
    f.imgCommit_Click();
    f.imgNav_Click(4);
    EXPECT_TRUE(w.Reviewing());
    EXPECT_EQ(w.lblTime().caption(), QStringLiteral("45:00"));
    EXPECT_EQ(w.QuestionColors()[5], Right);
    f.imgNext_Click(); // leaves cell 0 with its remembered colour
    EXPECT_EQ(w.optNum()(0).backColor(), Right);
    clock.advance(1000);
    EXPECT_EQ(w.lblTime().caption(), QStringLiteral("44:59"));
}

TEST_F(Exam, MultipleAnswersAreMarkedAgainstTheDigitsInOrder)
{
    // The first two rows become multiple-answer questions holding the same digits in different
    // orders.
    paperBank([](std::vector<banks::QuestionRow>& rows) {
        rows[0].txbz = QStringLiteral("2");
        rows[0].ans = QStringLiteral("134");
        rows[1].txbz = QStringLiteral("2");
        rows[1].ans = QStringLiteral("431");
    });
    study::FormMain& f = open();
    f.imgNav_Click(4);
    for (int pass = 0; pass < 2; ++pass) {
        // Find each of the two on the paper and answer ACD.
        for (int i = 0; i < 100; ++i) {
            // Clicking a cell moves the recordset to its question, which is how each of the two
            // rows is found.
            f.optNum_Click(static_cast<std::int16_t>(i));
            const QString ans = peek(f).Rs()->value(QStringLiteral("ans")).toString();
            if (ans == QLatin1String(pass == 0 ? "134" : "431")) {
                for (int b : {0, 2, 3})
                    f.imgAnswer_Click(static_cast<std::int16_t>(b));
                // Multiple choices are only submitted by the done button.
                f.imgDone_Click();
                break;
            }
        }
    }
    // Answering A, C and D matches "134" but not "431", so one point and one Wrong cell.
    f.imgCommit_Click();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, QStringLiteral("您的得分：1分！"));
    EXPECT_EQ(cellsOf(Wrong), 1);
}

TEST_F(Exam, AShortPaperIsMarkedOverTheQuestionsItHas)
{
    // Chapter 4 one short of its 15: none of it is drawn.
    paperBank([](std::vector<banks::QuestionRow>& rows) { rows.erase(rows.begin() + 99); });
    study::FormMain& f = open();
    f.imgNav_Click(4);
    const auto w = peek(f);
    EXPECT_EQ(w.lblAll().caption(), QStringLiteral("85 题"));
    answerPaper(f, 85);
    // Cell 90 has no question, so the click leaves the position at the last of the 85.
    f.optNum_Click(90); // no question behind it
    EXPECT_EQ(w.Rs()->absolutePosition(), 85);
    f.imgCommit_Click();
    EXPECT_EQ(results[0].first, QStringLiteral("您的得分：85分！"));
    // Cells beyond the paper are never marked.
    for (int i = 85; i <= 99; ++i)
        EXPECT_EQ(w.QuestionColors()[static_cast<std::size_t>(i)], NotAnswered) << i;
}

TEST_F(Exam, WithoutABankNoPaperIsClaimed)
{
    study::FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(4);
    EXPECT_FALSE(w.Timer1().isEnabled());
    EXPECT_FALSE(w.imgCommit().isVisible());
    EXPECT_FALSE(w.Fr4().isVisible());
    EXPECT_FALSE(w.FR0().isVisible());
    ASSERT_EQ(messages.size(), 1u);
    // No bank is written, so the message names the bank's path.
    EXPECT_EQ(messages[0].prompt, QStringLiteral("题库文件 ") + bank + QStringLiteral(" 无法打开！"));
}

TEST_F(Exam, TheResultDialogCentresEachLineAndShowsTheLatest)
{
    paperBank();
    study::FormMain& f = open();
    // The responder stands in for the modal loop: it records both lines, checks each is centred in
    // Frame1 and closes the dialog.
    forms::setModalResponder([this](forms::Form& shown) {
        auto& dialog = static_cast<study::DlgMsg&>(shown);
        const auto d = peek(dialog);
        results.emplace_back(d.lblLabel1().caption(), d.lblLabel2().caption());
        EXPECT_NEAR(d.lblLabel1().left(), (d.Frame1().width() - d.lblLabel1().width()) / 2, 0.01);
        EXPECT_NEAR(d.lblLabel2().left(), (d.Frame1().width() - d.lblLabel2().width()) / 2, 0.01);
        EXPECT_LT(d.lblLabel1().width(), d.Frame1().width());
        EXPECT_EQ(dialog.caption(), QStringLiteral("Torvasen           "));
        dialog.cmd_Click();
    });
    sitAndHandIn(f, 90);
    sitAndHandIn(f, 0);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].first, QStringLiteral("您的得分：90分！"));
    EXPECT_EQ(results[0].second, QStringLiteral("祝贺您通过考试！"));
    EXPECT_EQ(results[1].first, QStringLiteral("您的得分：0分！"));
    EXPECT_EQ(results[1].second, QStringLiteral("未能通过考试,还需多多练习"));
    // The dialog object outlives its show but is unloaded once closed.
    ASSERT_NE(peek(f).dlgMsg(), nullptr);
    EXPECT_FALSE(peek(f).dlgMsg()->isLoaded());
}

TEST_F(Exam, TheResultDialogStandsOverTheMainWindowAtEveryShow)
{
    paperBank();
    study::FormMain& f = open();
    std::vector<QPoint> centres;
    // Nothing is active yet (as under a display without a window manager):
    // the owner is the window shown before.
    forms::setModalResponder([&](forms::Form& w) { centres.push_back(w.window()->frameGeometry().center()); });
    // Places where the dialog, centred on the owner, lies on the screen.
    const QPoint places[] = {{40, 30}, {-200, -100}, {100, 150}};
    for (const QPoint& p : places) {
        f.window()->move(p);
        sitAndHandIn(f, 0);
    }
    ASSERT_EQ(centres.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        f.window()->move(places[i]);
        const QPoint owner = f.window()->frameGeometry().center();
        // Centring halves odd sizes, so up to 3 pixels of drift are allowed.
        EXPECT_LE((centres[i] - owner).manhattanLength(), 3) << i; // halves rounded
    }
}

TEST_F(Exam, TheResultDialogStaysOnTheScreenWhenItsOwnerDoesNot)
{
    // The owner far to the bottom right: centred on it, the dialog would
    // leave the screen; it stops at the screen's edges instead.
    paperBank();
    study::FormMain& f = open();
    QRect shown;
    forms::setModalResponder([&](forms::Form& w) { shown = w.window()->frameGeometry(); });
    const QRect screen = f.window()->screen()->availableGeometry();
    // One place pushes the dialog past the bottom right, the other past the top left; either way
    // its frame must fit the available area.
    for (const QPoint& p : {QPoint(screen.right() - 100, screen.bottom() - 50), QPoint(-900, -600)}) {
        f.window()->move(p);
        sitAndHandIn(f, 0);
        EXPECT_TRUE(screen.contains(shown)) << p.x() << "," << p.y() << ": " << shown.x() << "," << shown.y();
    }
}

TEST_F(Exam, ThePartTwoExamRuns)
{
    std::vector<banks::QuestionRow> rows;
    int id = 1;
    // Chapters 8 to 14 sum to 100 (10 + 20 + 20 + 10 + 15 + 20 + 5), so the part-two paper takes
    // every one of these rows.
    const std::vector<std::pair<int, int>> quotas = {{8, 10}, {9, 20}, {10, 20}, {11, 10}, {12, 15}, {13, 20}, {14, 5}};
    for (const auto& [chapter, quota] : quotas)
        for (int i = 0; i < quota; ++i)
            rows.push_back(question(id++, chapter, "0", "3", "2"));
    for (int i = 0; i < 30; ++i)
        rows.push_back(question(id++, 1 + i % 4)); // part 1 stays off the paper
    writeBank(rows);
    study::FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(9);
    EXPECT_TRUE(w.Timer1().isEnabled());
    EXPECT_TRUE(w.Fr4().isVisible());
    EXPECT_EQ(w.lblAll().caption(), QStringLiteral("100 题"));
    ASSERT_TRUE(w.Rs() && w.Rs()->isOpen());
    std::set<QString> seen;
    // Question texts are unique per row, so 100 distinct texts mean each part-two row is on the
    // paper once and no part-1 row is.
    for (const vb::Variant& text : w.listed(QStringLiteral("question")))
        seen.insert(text.toString());
    EXPECT_EQ(seen.size(), 100u);
    for (int i = 1; i <= 100; ++i)
        EXPECT_TRUE(seen.count(QStringLiteral("问题%1").arg(i))) << i;
    // Answered through and handed in like the part-1 paper.
    answerPaper(f, 95);
    f.imgCommit_Click();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, QStringLiteral("您的得分：95分！"));
    EXPECT_TRUE(w.Reviewing());
}

} // namespace

namespace {

// The pointer over a control, as the runtime receives it (pixels of the
// control's widget).
void mouse(const forms::Control& c, QEvent::Type type, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    QWidget* w = c.widget();
    // Moves carry no button; presses and releases are of the left button, while held gives the
    // buttons down during the event.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers at once, so the effect is visible on return.
    QApplication::sendEvent(w, &e);
}

// Each show of the result dialog is a new window: what the learner did to
// the last one (pseudo-maximised, pinned on top, a host's menu item) is
// gone, while the dialog's own two lines stay with the dialog.
TEST(ResultDialog, EachShowBuildsTheFrameAnewAtTheDesignedSize)
{
    // A fixed work area makes the maximised size predictable, 800 by 600.
    testsupport::setWorkAreaOverride(QRect(0, 0, 800, 600));
    study::DlgMsg d;
    int shows = 0;
    QSize designed;
    forms::setModalResponder([&](forms::Form& w) {
        auto& dlg = static_cast<study::DlgMsg&>(w);
        const frame::SkinFrame& f = peek(dlg).SkinFrame1();
        const QImage& drawn = f.surface().image();
        // The first show changes the dialog in every way the learner can; the second checks all of
        // it is undone.
        if (shows++ == 0) {
            designed = dlg.window()->size();
            // Hovering inside the frame makes its sizing grips.
            mouse(f, QEvent::MouseMove, QPoint(100, 100)); // the grips
            // The maximise button, clicked.
            const auto& button = testsupport::peek(f).m_aCapBtn()[1];
            ASSERT_TRUE(button.Visible);
            // The centre of caption button 1 is clicked as the maximise button.
            const QPoint max(button.Left + button.Width / 2, button.Top + button.Height / 2);
            mouse(f, QEvent::MouseMove, max);
            mouse(f, QEvent::MouseButtonPress, max, Qt::LeftButton);
            mouse(f, QEvent::MouseButtonRelease, max);
            // Pinned on top from the system menu, at the title's icon.
            forms::setPopupResponder([](const forms::PopupRequest& r) {
                for (std::size_t i = 0; i < r.items.size(); ++i)
                    if (r.items[i]->index() == 6)
                        return static_cast<int>(i);
                return -1;
            });
            // A click on the title's icon opens the system menu, which the responder above
            // answers.
            mouse(f, QEvent::MouseMove, QPoint(3, 5));
            mouse(f, QEvent::MouseButtonPress, QPoint(3, 5), Qt::LeftButton);
            mouse(f, QEvent::MouseButtonRelease, QPoint(3, 5));
            // Cleared so no later popup is answered by this test.
            forms::setPopupResponder(nullptr);
            testsupport::DlgMsgProbe::asIfMenuItemAdded(dlg, QStringLiteral("附加"));
            EXPECT_TRUE(testsupport::peek(f).m_bGripsMade());
            // Adding the item raises the menu's upper bound from 6 to 8.
            EXPECT_EQ(f.MnuSyst.ubound(), 8); // a separator and the item
            EXPECT_EQ(dlg.window()->size(), QSize(800, 600));
            EXPECT_TRUE(dlg.topmost());
        } else {
            // The second show is back at the designed size, with its drawn surface matching,
            // normal window state, the first menu entry disabled, the topmost tick cleared, the
            // menu back to 6 and no grips yet.
            EXPECT_EQ(dlg.window()->size(), designed);
            EXPECT_EQ(drawn.size(), designed);
            EXPECT_EQ(testsupport::peek(f).m_iWinState(), 0);
            EXPECT_FALSE(f.MnuSyst(0).isEnabled());
            EXPECT_TRUE(f.MnuSyst(2).isEnabled());
            EXPECT_FALSE(f.MnuSyst(6).checked());
            EXPECT_FALSE(dlg.topmost());
            EXPECT_EQ(f.MnuSyst.ubound(), 6);
            EXPECT_FALSE(testsupport::peek(f).m_bGripsMade());
            // The text lines are set once on the dialog and show again unchanged.
            EXPECT_EQ(peek(dlg).lblLabel1().caption(), QStringLiteral("第一行"));
        }
        dlg.cmd_Click();
    });
    d.str1 = QStringLiteral("第一行");
    d.str2 = QStringLiteral("第二行");
    d.showModal();
    d.showModal();
    // Reset so the responder and work area do not reach later tests.
    forms::setModalResponder(nullptr);
    testsupport::setWorkAreaOverride(QRect());
    EXPECT_EQ(shows, 2);
    // 360 by 193 is the dialog's designed frame size.
    EXPECT_EQ(designed, QSize(360, 193));
    EXPECT_EQ(d.str2, QStringLiteral("第二行"));
    EXPECT_FALSE(d.isLoaded());
}

} // namespace
