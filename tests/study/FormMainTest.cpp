/*
 * Tests of the study main window, driven through its click handlers over a bank each test writes
 * into its own program folder, with the window's controls read back through peek. Window writes
 * the bank and opens the form, and its states() reads the stored answers over a second connection,
 * so a test can check what reached the file as well as what is on screen. ExamWindow adds a clock
 * the test drives, records each result dialog's two captions, and answers the hand-in confirmation
 * Yes. In these tests nav entry 0 is sequential practice of part 1, 3 is intensive practice, 4 is
 * the exam and 5 is part 2.
 */
#include "Fixture.h"
#include "RawBank.h"

#include "banks/format/BankFormat.h"
#include "forms/MsgBox.h"
#include "forms/Runtime.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using study::FormMain;

namespace {

// The same password Window::writeBank uses by default, so in the failing-opening cases only the
// file's absence or the other password differs.
const QString Password = QStringLiteral(BANK_PASSWORD);
using fixture::chapters;
using fixture::question;
using Window = fixture::Window;
using ExamWindow = fixture::ExamWindow;

// Cell colours the review checks: NotAnswered is the first legend colour and the fill of every
// cell on start, and Current is the second legend colour.
const long NotAnswered = 0xFEFDFF, Current = 0x42BE;

TEST_F(Window, StartsIdleWithTheMenuReady)
{
    writeBank({question(1, 1)});
    FormMain& f = open();
    const auto w = peek(f);
    EXPECT_EQ(w.cboJump().text(), QStringLiteral("自动"));
    // The legend's five option buttons, in order; their first two colours are the ones the review
    // gives unanswered and current cells.
    const long legend[] = {0xFEFDFF, 0x42BE, 0x84BFFE, 0xFE7F80, 0xFE};
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(w.optE()(i).backColor(), legend[i]);
    for (long c : w.QuestionColors())
        EXPECT_EQ(c, 0xFEFDFF);
    EXPECT_FALSE(w.FR0().isVisible());
    EXPECT_EQ(w.imgNav()(0).mousePointer(), 99);
    EXPECT_EQ(w.optNum()(0).mousePointer(), 99);
    EXPECT_EQ(w.imgNav()(1).left(), 3090); // Penmaro's second tab
    EXPECT_EQ(w.FR01().foreColor(), 0x8000);
    // Opening the window opens neither the connection nor a list; both wait for a tab.
    EXPECT_EQ(w.Conn(), nullptr);
    EXPECT_EQ(w.Rs(), nullptr);
    // Closing before any list does nothing but close.
    f.unload();
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(Window, SequentialPracticeClearsAnswersAndShowsTheFirstQuestion)
{
    // Chapters (id % 7) + 1 for ids 1 to 10 stay within 1 to 7 (id 7 gives 1, id 6 gives 7), so
    // part 1 holds 10 questions; ids 11 and 12 in chapter 9 make up part 2.
    std::vector<banks::QuestionRow> rows;
    for (int id = 1; id <= 12; ++id)
        rows.push_back(question(id, id <= 10 ? (id % 7) + 1 : 9));
    // A stored letter and a Null are both expected to become empty text, because states() would
    // report the Null as "<null>"; the clear also reaches ids 11 and 12, outside the list.
    rows[3].state = QStringLiteral("B");
    rows[4].state = vb::Variant::null();
    writeBank(rows);
    FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(0);
    EXPECT_EQ(w.lblAll().caption(), QStringLiteral("10 题"));
    EXPECT_EQ(w.lblTitle().caption(), QStringLiteral("1.问题1"));
    EXPECT_EQ(w.txtCurrent().text(), QStringLiteral("1"));
    EXPECT_FALSE(w.SuppressJump());
    EXPECT_TRUE(w.FR0().isVisible());
    EXPECT_FALSE(w.Fr4().isVisible());
    EXPECT_FALSE(w.imgCommit().isVisible());
    EXPECT_EQ(states(), std::vector<QString>(12, QString()));

    // Answers given are gone when the tab is clicked again.
    f.imgNext_Click();
    // Question 2's answer A is stored at once, so states()[1] (id 2) can be checked before the tab
    // is clicked again.
    f.imgAnswer_Click(0);
    ASSERT_EQ(states()[1], QStringLiteral("A"));
    f.imgNav_Click(0);
    EXPECT_EQ(states(), std::vector<QString>(12, QString()));
    // Clicking the tab again puts the list back on its first record, and CurBookmark follows it.
    EXPECT_EQ(w.Rs()->absolutePosition(), 1);
    EXPECT_EQ(w.Rs()->value(QStringLiteral("question")).toString(), QStringLiteral("问题1"));
    EXPECT_EQ(w.CurBookmark(), w.Rs()->bookmark()); // question 1's

    // Part 2's list starts its numbering at 1 again, with question 11 first.
    f.imgNav_Click(5); // part 2
    EXPECT_EQ(w.lblAll().caption(), QStringLiteral("2 题"));
    EXPECT_EQ(w.lblTitle().caption(), QStringLiteral("1.问题11"));
}

TEST_F(Window, IntensivePracticeListsTheErrorProneQuestionsOfPartOne)
{
    // Ids 5, 2 and 9 are marked error-prone; 9 lies in chapter 9 (part 2) and 3 is unmarked, so
    // the list is ids 2 then 5, in id order.
    writeBank({question(5, 1, "1"), question(2, 3, "1"), question(3, 2), question(9, 9, "1")});
    FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(3);
    EXPECT_EQ(w.lblAll().caption(), QStringLiteral("2 题"));
    EXPECT_EQ(w.lblTitle().caption(), QStringLiteral("1.问题2"));
    f.imgNext_Click();
    EXPECT_EQ(w.lblTitle().caption(), QStringLiteral("2.问题5"));
}

TEST_F(Window, AnOpeningThatFailsNamesTheBankAndLeavesTheCount)
{
    struct Case {
        const char* name;
        bool write;
        QString password;
    };
    // One opening fails because no file exists; the other because the file was written with
    // password "x" while the window opens with BANK_PASSWORD.
    const Case cases[] = {{"missing bank", false, Password}, {"wrong password", true, QStringLiteral("x")}};
    for (const Case& c : cases) {
        // Removed first, so a case never finds the previous case's file.
        QFile::remove(bank);
        if (c.write)
            writeBank({question(1, 1)}, c.password);
        FormMain& f = open();
        // Cleared after opening, so only the two clicks' messages are counted.
        messages.clear();
        f.imgNav_Click(0);
        f.imgNav_Click(3);
        // The count label keeps "xxxx" instead of any number.
        EXPECT_EQ(peek(f).lblAll().caption(), QStringLiteral("xxxx")) << c.name;
        // Each click names the file once.
        ASSERT_EQ(messages.size(), 2u) << c.name;
        for (const auto& m : messages)
            EXPECT_EQ(m.prompt, QStringLiteral("题库文件 ") + bank + QStringLiteral(" 无法打开！")) << c.name;
        EXPECT_FALSE(peek(f).FR0().isVisible()) << c.name;
        f.unload();
    }
    // An empty list opens: the count is 0 and no question is shown.
    writeBank({question(1, 9)});
    FormMain& f = open();
    f.imgNav_Click(3);
    EXPECT_EQ(peek(f).lblAll().caption(), QStringLiteral("0 题"));
    EXPECT_EQ(peek(f).lblTitle().caption(), QString()); // not the design's placeholder
}

// Each mode's display of a question, reached as the learner reaches it.
// Every right answer is A.
TEST_F(ExamWindow, TheLearnerSeesWhatTheModeShows)
{
    // Right answer A on every row, and every question drawn onto the paper.
    writeBank(paperQuotaRows("0", "1"));
    FormMain& f = open();
    const auto w = peek(f);
    struct Step {
        const char* mode;
        std::function<void()> reach;
        const char* mine; // the letters shown; none when null
        long colour;
        const char* right; // the right answer's caption
        bool rightShown, ok, err;
    };
    const long Red = 0xFF, Green = 0x8000;
    // The steps run in order on one window, each starting from the question and mode the previous
    // one left.
    const Step steps[] = {
        {"practice, unanswered", [&] { f.imgNav_Click(0); }, nullptr, 0, "A", false, false, false},
        {"practice, wrong",
         [&] {
             f.imgAnswer_Click(1); // wrong: stays
             f.imgNext_Click();
             f.imgPre_Click();
         },
         "B", Red, "A", true, false, true},
        // Green letters left on the panel for the exam to come.
        {"practice, right",
         [&] {
             f.imgAnswer_Click(0); // right: moves on
             f.imgPre_Click();
         },
         "A", Green, "A", true, true, false},
        // Another program writes into the bank under the open list: no
        // answer the learner gave to it.
        {"practice, letters another program wrote into the bank",
         [&] {
             // After this write, the next question shows no letters although its stored state is
             // A, so the letters shown come from the learner's own answers in this list.
             rawbank::Raw(bank).exec(QStringLiteral("UPDATE shiti2012 SET state='A'"));
             f.imgNext_Click();
         },
         nullptr, 0, "A", false, false, false},
        {"exam, unanswered", [&] { f.imgNav_Click(4); }, "", Red, "", false, false, false},
        {"exam, answered right",
         [&] {
             f.imgAnswer_Click(0); // moves on
             f.imgPre_Click();
         },
         "A", Red, "", false, false, false},
        // Question 2 answered wrong, question 3 not at all, then the review.
        {"review, wrong",
         [&] {
             // Question 2 is answered B (wrong), question 3 is left, and the paper is handed in
             // before the review moves on.
             f.imgNext_Click();
             f.imgAnswer_Click(1);
             f.imgCommit_Click();
             f.imgNext_Click();
         },
         "B", Red, "A", true, false, true},
        {"review, unanswered", [&] { f.imgNext_Click(); }, nullptr, 0, "A", true, false, false},
    };
    for (const Step& c : steps) {
        SCOPED_TRACE(c.mode);
        c.reach();
        EXPECT_EQ(w.lblMyAnswer().isVisible(), c.mine != nullptr);
        if (c.mine) {
            EXPECT_EQ(w.lblMyAnswer().caption(), QString::fromLatin1(c.mine));
            EXPECT_EQ(w.lblMyAnswer().foreColor(), c.colour);
        }
        EXPECT_EQ(w.lblRightAnswer().isVisible(), c.rightShown);
        EXPECT_EQ(w.lblRightAnswer().caption(), QString::fromLatin1(c.right));
        EXPECT_EQ(w.imgOK().isVisible(), c.ok);
        EXPECT_EQ(w.imgErr().isVisible(), c.err);
    }
    // The single hand-in produced exactly one result dialog.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(Window, OptionLinesButtonsAndTheConfirmButton)
{
    // The fourth argument is the question type and the fifth the right answer; a Null or an empty
    // option removes both its line and its button.
    banks::QuestionRow twoOptions = question(1, 1, "0", "1");
    twoOptions.ans3 = vb::Variant::null();
    twoOptions.ans4 = QString();
    banks::QuestionRow noA = question(2, 1, "0", "2");
    noA.ans1 = vb::Variant::null();
    // With option A Null and type 2, the right answer "31" still reads as AC and the confirm
    // button appears.
    noA.ans = QStringLiteral("31");
    banks::QuestionRow untyped = question(3, 1);
    // A Null type shows no confirm button.
    untyped.txbz = vb::Variant::null();
    writeBank({twoOptions, noA, untyped});
    FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(0);
    // The line after B keeps its break when C and D are absent, while the full list in the next
    // question ends at D with none.
    EXPECT_EQ(w.lblAnswer().caption(), QStringLiteral("A、甲\r\nB、乙\r\n"));
    EXPECT_EQ(w.lblAnswer().toolTipText(), w.lblAnswer().caption());
    const bool shown[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.imgAnswer()(i).isVisible(), shown[i]) << i;
    EXPECT_FALSE(w.imgDone().isVisible());

    f.imgNext_Click();
    EXPECT_EQ(w.lblAnswer().caption(), QStringLiteral("B、乙\r\nC、丙\r\nD、丁"));
    EXPECT_FALSE(w.imgAnswer()(0).isVisible());
    EXPECT_TRUE(w.imgAnswer()(3).isVisible());
    EXPECT_TRUE(w.imgDone().isVisible());
    EXPECT_EQ(w.lblRightAnswer().caption(), QStringLiteral("AC"));

    f.imgNext_Click();
    EXPECT_FALSE(w.imgDone().isVisible());
}

TEST_F(ExamWindow, TheTenthQuestionWritesItsNumberWithoutAJump)
{
    // Every question on the paper, right answer B.
    writeBank(paperQuotaRows());
    FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(0);
    // A jump to the question on screen would land where the list already
    // is; what gives it away in practice is the bookmark it records (the
    // moves leave it alone).
    const vb::Variant first = w.CurBookmark();
    // Nine moves take the list from question 1 to question 10, the first two-digit number written
    // into the box.
    for (int i = 1; i < 10; ++i)
        f.imgNext_Click();
    EXPECT_EQ(w.txtCurrent().text(), QStringLiteral("10"));
    EXPECT_TRUE(w.lblTitle().caption().startsWith(QStringLiteral("10.问题10")));
    EXPECT_EQ(w.Rs()->absolutePosition(), 10);
    EXPECT_FALSE(w.SuppressJump());
    // The bookmark recorded on the tab click is unchanged, so writing "10" ran no jump.
    EXPECT_EQ(w.CurBookmark(), first);
    f.imgNext_Click();
    EXPECT_EQ(w.txtCurrent().text(), QStringLiteral("11"));
    EXPECT_EQ(w.CurBookmark(), first);

    // In review a jump would take the current colour back from the cell of
    // the question shown: a typed jump enters no cell, and the cell it
    // leaves gets its marked colour.
    f.imgNav_Click(4);
    f.imgCommit_Click(); // nothing answered
    // Cell optNum(i) belongs to question i + 1: each move paints the new cell Current and leaves
    // the previous one NotAnswered, since nothing was answered.
    for (int i = 1; i <= 10; ++i) {
        f.imgNext_Click();
        ASSERT_EQ(w.txtCurrent().text(), QString::number(i + 1));
        EXPECT_EQ(w.optNum()(i).backColor(), Current) << "the cell of question " << i + 1;
        EXPECT_EQ(w.optNum()(i - 1).backColor(), NotAnswered) << i;
    }
}

TEST_F(Window, PicturesStandCentredAndAMissingOneHidesNothing)
{
    QDir().mkpath(folder + QStringLiteral("/testimages"));
    // 300 twips (20 px) narrower than the picture area.
    QImage narrow(481, 100, QImage::Format_RGB32);
    narrow.fill(Qt::red);
    ASSERT_TRUE(narrow.save(folder + QStringLiteral("/testimages/narrow.png")));
    QFile junk(folder + QStringLiteral("/testimages/junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // Names with a leading separator are looked up under testimages; the last names the existing
    // picture without one and still shows nothing.
    const char* pictures[] = {"\\narrow.png", "\\missing.png", "\\junk.png", "narrow.png"};
    std::vector<banks::QuestionRow> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(question(i + 1, 1));
        rows.back().bmp = QString::fromLatin1(pictures[i]);
        rows.back().state = QStringLiteral("B");
    }
    writeBank(rows);
    FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(0);
    EXPECT_FALSE(w.imgTitlePic().picture().isNull());
    EXPECT_EQ(w.imgTitlePic().left(), 150);
    EXPECT_EQ(w.imgTitlePic().top(), 0);
    EXPECT_TRUE(w.imgTitlePic().isVisible());
    for (int i = 1; i < 4; ++i) {
        f.imgNext_Click();
        f.imgAnswer_Click(1); // wrong: stays
        // Shown again, with the answer given.
        f.imgPre_Click();
        f.imgNext_Click();
        ASSERT_EQ(w.Rs()->absolutePosition(), i + 1);
        EXPECT_TRUE(w.imgTitlePic().picture().isNull()) << pictures[i];
        // The answers are still shown.
        EXPECT_TRUE(w.lblMyAnswer().isVisible()) << pictures[i];
        EXPECT_TRUE(w.imgErr().isVisible()) << pictures[i];
    }
    // A missing or unreadable picture raises no message box.
    EXPECT_TRUE(messages.empty());
}

TEST_F(Window, HiddenEntriesSevenAndEightOnlySpeak)
{
    writeBank({question(1, 1), question(2, 1)});
    FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(0);
    f.imgNext_Click();
    // Entries 7 and 8 each give one message and leave the list on question 2 with the question
    // frame shown.
    f.imgNav_Click(7);
    f.imgNav_Click(8);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].prompt, QStringLiteral("2013年科目一考试已取消动画！"));
    EXPECT_EQ(messages[1].prompt, QStringLiteral("2013年科目一考试已取消多选！"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Torvasen"));
    EXPECT_EQ(messages[0].buttons, forms::vbOKOnly);
    EXPECT_EQ(w.Rs()->absolutePosition(), 2);
    EXPECT_TRUE(w.FR0().isVisible());

    // Closing closes the list and the connection.
    f.unload();
    EXPECT_EQ(w.Rs(), nullptr);
    EXPECT_EQ(w.Conn(), nullptr);
}

// The right answer in letters, from the bank's digits: each letter once,
// in the order A to D, whatever else the value holds.
TEST_F(Window, TheRightAnswersLettersAreSortedAndFromDigits)
{
    struct Case {
        const char* ans;
        const char* letters;
    };
    // Digits 1 to 4 become A to D, each once and sorted ("1132" gives ABC, "431" gives ACD); other
    // characters are ignored ("x 4" gives D) and letters yield nothing.
    const Case cases[] = {{"421", "ABD"}, {"ab", ""}, {"1132", "ABC"}, {"", ""},      {"x 4", "D"},
                          {"31", "AC"},   {"2", "B"}, {"134", "ACD"},  {"431", "ACD"}};
    std::vector<banks::QuestionRow> rows;
    for (const Case& c : cases)
        rows.push_back(question(static_cast<int>(rows.size()) + 1, 1, "0", "3", c.ans));
    writeBank(rows);
    FormMain& f = open();
    f.imgNav_Click(0);
    for (const Case& c : cases) {
        EXPECT_EQ(peek(f).lblRightAnswer().caption(), QString::fromLatin1(c.letters)) << c.ans;
        f.imgNext_Click();
    }
}

TEST_F(ExamWindow, OnlyTheExamEntriesKeepAReviewGoing)
{
    std::vector<banks::QuestionRow> rows = paperQuotaRows();
    // A chapter 9 question beyond the paper's quotas, so the bank holds more than the paper draws.
    rows.push_back(question(static_cast<int>(rows.size()) + 1, 9));
    writeBank(rows);
    FormMain& f = open();
    // For each entry a fresh exam is started and handed in; only entries 4 and 9 leave the review
    // running, including the message-only entries 7 and 8.
    for (std::int16_t entry = 0; entry <= 9; ++entry) {
        // The review a hand-in leaves.
        f.imgNav_Click(4);
        f.imgCommit_Click();
        ASSERT_TRUE(peek(f).Reviewing());
        f.imgNav_Click(entry);
        EXPECT_EQ(peek(f).Reviewing(), entry == 4 || entry == 9) << entry;
    }
}

TEST_F(Window, APracticeTabStopsARunningExam)
{
    std::vector<banks::QuestionRow> rows;
    // One hundred questions over chapters 1 to 4 (30, 30, 25 and 15); id 101 is marked error-prone
    // so intensive practice lists something.
    for (int id = 1; id <= 100; ++id)
        rows.push_back(question(id, id <= 30 ? 1 : id <= 60 ? 2 : id <= 85 ? 3 : 4));
    rows.push_back(question(101, 1, "1"));
    writeBank(rows);
    FormMain& f = open();
    const auto w = peek(f);
    // Each round restarts the exam, so each practice entry is checked against a running timer.
    for (std::int16_t entry : {0, 1, 2, 3, 5, 6}) {
        f.imgNav_Click(4);
        ASSERT_TRUE(w.Timer1().isEnabled());
        f.imgNav_Click(entry);
        EXPECT_FALSE(w.Timer1().isEnabled()) << entry;
        EXPECT_FALSE(w.lblTime().isVisible()) << entry;
        EXPECT_FALSE(w.imgCommit().isVisible()) << entry;
    }
}

TEST_F(Window, ClosingDuringAnExamReleasesTheListAndTheSheet)
{
    std::vector<banks::QuestionRow> rows;
    for (int id = 1; id <= 100; ++id)
        rows.push_back(question(id, id <= 30 ? 1 : id <= 60 ? 2 : id <= 85 ? 3 : 4));
    writeBank(rows);
    FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(4);
    ASSERT_TRUE(w.Timer1().isEnabled());
    // The exam creates one answer-sheet cell per question beyond the design's cell 0, up to index
    // 99 for 100 questions.
    ASSERT_TRUE(w.optNum().exists(99));
    f.unload();
    EXPECT_EQ(w.Rs(), nullptr);
    EXPECT_EQ(w.Conn(), nullptr);
    for (int i = 1; i <= 99; ++i)
        EXPECT_FALSE(w.optNum().exists(i)) << i;
    // Closing removes the cells the exam added but keeps the design's cell 0.
    EXPECT_TRUE(w.optNum().exists(0));
    // Closing mid-exam stores no answer in any row.
    EXPECT_EQ(states(), std::vector<QString>(rows.size(), QString())); // nothing marked or stored
}

TEST_F(Window, PartTwoIsChaptersEightToFourteen)
{
    // Chapters 7, 8, 14 and 15: part 2 lists 8 and 14, part 1 lists 7, and 15 belongs to neither.
    writeBank({question(1, 7), question(2, 8), question(3, 14), question(4, 15)});
    FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(5);
    EXPECT_EQ(w.lblAll().caption(), QStringLiteral("2 题"));
    EXPECT_EQ(w.lblTitle().caption(), QStringLiteral("1.问题2"));
    f.imgNext_Click();
    EXPECT_EQ(w.lblTitle().caption(), QStringLiteral("2.问题3"));
    f.imgNav_Click(0); // and part 1 up to chapter 7
    EXPECT_EQ(w.lblAll().caption(), QStringLiteral("1 题"));
    EXPECT_EQ(w.lblTitle().caption(), QStringLiteral("1.问题1"));
}

} // namespace
