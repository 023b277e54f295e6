#include "Fixture.h"

#include <algorithm>

using fixture::question;

namespace {

const long NotAnswered = 0xFEFDFF, Current = 0x42BE, Answered = 0x84BFFE, Right = 0xFE7F80, Wrong = 0xFE;
const long Green = 0x8000, Red = 0xFF;

class Answering : public fixture::ExamWindow {
protected:
    // A list of `n` part-1 questions; types and answers from the callback.
    study::FormMain& list(int n, const std::function<void(banks::QuestionRow&)>& shape = {})
    {
        std::vector<banks::QuestionRow> rows;
        for (int id = 1; id <= n; ++id) {
            rows.push_back(question(id, 1));
            if (shape)
                shape(rows.back());
        }
        writeBank(rows);
        study::FormMain& f = open();
        f.imgNav_Click(0);
        return f;
    }

    // A running exam on a paper of exactly the quotas, every right answer B;
    // `shape` changes rows. The clock is past its first tick: until then it
    // shows "45:00", which reads as a review.
    study::FormMain& exam(const std::function<void(std::vector<banks::QuestionRow>&)>& shape = {})
    {
        std::vector<banks::QuestionRow> rows = paperQuotaRows();
        if (shape)
            shape(rows);
        writeBank(rows);
        study::FormMain& f = open();
        f.imgNav_Click(4);
        clock.advance(1000);
        return f;
    }

    // The mark the learner sees: the one shown last lies on top.
    QString mark() const
    {
        const auto w = peek(*form);
        const QObjectList& order = w.FR01().widget()->children();
        const bool ok = w.imgOK().isVisible(), err = w.imgErr().isVisible();
        if (ok && err)
            return order.indexOf(w.imgOK().widget()) > order.indexOf(w.imgErr().widget()) ? QStringLiteral("ok")
                                                                                          : QStringLiteral("err");
        return ok ? QStringLiteral("ok") : err ? QStringLiteral("err") : QString();
    }

    long cell(int i) const { return peek(*form).optNum()(i).backColor(); }
    int position() const { return peek(*form).Rs()->absolutePosition(); }
    QString stored() const { return peek(*form).Rs()->value(QStringLiteral("state")).toString(); }
};

TEST_F(Answering, GoToBoxTakesNumbersInRangeOnly)
{
    study::FormMain& f = list(100);
    struct Case {
        const char* text;
        int question; // where the list stands after the write
        bool message;
    };
    const Case cases[] = {
        {"15", 15, false},   {"0", 1, true}, {"150", 1, true}, {"2.5", 2, false},  {"3.5", 4, false},
        {"100", 100, false}, {".", 1, true}, {"..", 1, true},  {"40000", 1, true}, {"", 1, false},
    };
    const forms::TextBox& box = peek(f).txtCurrent();
    for (const Case& c : cases) {
        fixture::paste(box, QStringLiteral("7")); // from somewhere else
        messages.clear();
        fixture::paste(box, QString::fromLatin1(c.text));
        EXPECT_EQ(position(), c.question) << c.text;
        EXPECT_EQ(title(), QStringLiteral("%1.问题%1").arg(c.question)) << c.text;
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u) << c.text;
        if (c.message) {
            EXPECT_EQ(messages[0].prompt, QStringLiteral("题号无效!范围 1-100")) << c.text;
            EXPECT_EQ(messages[0].title, QStringLiteral("Torvasen"));
            EXPECT_EQ(box.text(), QStringLiteral("1")) << c.text;
        }
    }
    // Keys: digits, the full stop, Enter and Backspace pass.
    for (int key : {int('0'), int('9'), int('.'), 13, 8, int('a'), int('E'), int('-'), int(' '), int('+')}) {
        std::int16_t k = static_cast<std::int16_t>(key);
        f.txtCurrent_KeyPress(k);
        const bool passes = (key >= '0' && key <= '9') || key == '.' || key == 13 || key == 8;
        EXPECT_EQ(k, passes ? key : 0) << key;
    }
}

TEST_F(Answering, PreviousAndNextStopAtTheEnds)
{
    study::FormMain& f = list(3);
    f.imgPre_Click();
    EXPECT_EQ(position(), 1);
    f.imgNext_Click();
    f.imgNext_Click();
    f.imgNext_Click();
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(title(), QStringLiteral("3.问题3"));
    f.imgPre_Click();
    EXPECT_EQ(title(), QStringLiteral("2.问题2"));
}

TEST_F(Answering, TheSheetFollowsMovesInAnExam)
{
    study::FormMain& f = exam();
    ASSERT_EQ(cell(0), Current);
    fixture::paste(peek(f).txtCurrent(), QStringLiteral("3"));
    EXPECT_EQ(cell(0), NotAnswered);
    EXPECT_EQ(cell(2), Current);
    f.imgAnswer_Click(1); // answers 3 and moves on by itself
    EXPECT_EQ(stored(), QString());
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(cell(2), Answered);
    EXPECT_EQ(cell(3), Current);
    f.imgPre_Click(); // leaves 4 unanswered
    EXPECT_EQ(cell(3), NotAnswered);
    EXPECT_EQ(cell(2), Current);
    EXPECT_EQ(stored(), QStringLiteral("B"));
    f.optNum_Click(49);
    EXPECT_EQ(cell(2), Answered);
    EXPECT_EQ(cell(49), Current);
    EXPECT_EQ(position(), 50);
    EXPECT_TRUE(title().startsWith(QStringLiteral("50.问题"))) << title().toStdString();
    // The cell shows its number over the colour.
    const QImage& drawn = peek(f).optNum()(49).surface();
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ink += drawn.pixelColor(x, y) != forms::toQColor(Current);
    EXPECT_GT(ink, 20);
}

TEST_F(Answering, ReviewGivesBackTheMarkedColours)
{
    // Marked right, wrong and not answered in turn.
    study::FormMain& f = exam();
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 2)
            f.imgNext_Click();
        else
            f.imgAnswer_Click(i % 3 == 0 ? 1 : 0); // B right, A wrong; moves on
    }
    f.imgCommit_Click();
    ASSERT_TRUE(peek(f).Reviewing());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(peek(f).QuestionColors()[static_cast<std::size_t>(i)],
                  (i % 3 == 0)       ? Right
                      : (i % 3 == 1) ? Wrong
                                     : NotAnswered)
            << i;
    f.imgNext_Click();
    f.imgNext_Click();
    EXPECT_EQ(cell(0), Right);
    EXPECT_EQ(cell(1), Wrong);
    EXPECT_EQ(cell(2), Current);
    // An answer changed in review does not change the marked colour.
    f.imgAnswer_Click(0);
    f.imgPre_Click();
    EXPECT_EQ(cell(3), Right);
    // A typed jump enters no cell.
    fixture::paste(peek(f).txtCurrent(), QStringLiteral("10"));
    EXPECT_EQ(cell(2), NotAnswered);
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(cell(i), Current) << i;
}

TEST_F(Answering, ACellBehindTheEndOfAShortPaperDoesNothing)
{
    // Chapter 4 one short of its 15: a paper of 85.
    study::FormMain& f = exam([](std::vector<banks::QuestionRow>& rows) { rows.pop_back(); });
    ASSERT_EQ(peek(f).lblAll().caption(), QStringLiteral("85 题"));
    f.imgNext_Click();
    f.optNum_Click(90);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(cell(1), Current);
}

TEST_F(Answering, SingleAnswersInPractice)
{
    study::FormMain& f = list(3, [](banks::QuestionRow& q) { q.ans = QStringLiteral("3"); });
    f.imgAnswer_Click(0); // wrong
    const auto w = peek(f);
    EXPECT_EQ(w.lblMyAnswer().caption(), QStringLiteral("A"));
    EXPECT_EQ(w.lblMyAnswer().foreColor(), Red);
    EXPECT_EQ(mark(), QStringLiteral("err"));
    EXPECT_TRUE(w.lblRightAnswer().isVisible());
    EXPECT_EQ(w.lblRightAnswer().caption(), QStringLiteral("C"));
    EXPECT_EQ(position(), 1);
    f.imgAnswer_Click(2); // right: moves on
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(states()[0], QStringLiteral("C"));

    fixture::choose(peek(f).cboJump(), 1); // manual: stays, marked right
    f.imgAnswer_Click(2);
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(mark(), QStringLiteral("ok"));
    EXPECT_EQ(w.lblMyAnswer().foreColor(), Green);
    EXPECT_EQ(stored(), QStringLiteral("C"));

    // On the last question the window stays.
    fixture::choose(w.cboJump(), 0);
    f.imgNext_Click();
    f.imgAnswer_Click(2);
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(title(), QStringLiteral("3.问题3"));
}

TEST_F(Answering, MultipleAnswersToggleAndConfirm)
{
    study::FormMain& f = list(3, [](banks::QuestionRow& q) {
        q.txbz = QStringLiteral("2");
        q.ans = QStringLiteral("134");
    });
    const auto w = peek(f);
    for (int i : {0, 2, 0, 1})
        f.imgAnswer_Click(static_cast<std::int16_t>(i));
    EXPECT_EQ(w.lblMyAnswer().caption(), QStringLiteral("BC"));
    EXPECT_EQ(stored(), QString()); // nothing stored before the confirm
    f.imgNext_Click();              // moving away unconfirmed discards it
    EXPECT_EQ(states()[0], QString());

    // Confirmed in turn on the same question, each set made from the one
    // before: the letters toggle, and each confirm replaces what is stored.
    struct Case {
        std::vector<int> clicks;
        const char* shown;
        bool right;
    };
    const Case cases[] = {{{2, 0, 3}, "ACD", true}, {{3}, "AC", false}, {{0, 2}, "", false}};
    fixture::choose(w.cboJump(), 1);
    for (const Case& c : cases) {
        for (int i : c.clicks)
            f.imgAnswer_Click(static_cast<std::int16_t>(i));
        EXPECT_EQ(w.lblMyAnswer().caption(), QString::fromLatin1(c.shown));
        f.imgDone_Click();
        EXPECT_EQ(stored(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w.lblRightAnswer().caption(), QStringLiteral("ACD"));
        EXPECT_EQ(mark(), c.right ? QStringLiteral("ok") : QStringLiteral("err")) << c.shown;
        EXPECT_EQ(position(), 2);
    }
}

TEST_F(Answering, TheExamStoresWithoutFeedbackAndReviewStillJudgesConfirms)
{
    // Question 2 takes A and B; the others, one letter each, B.
    std::vector<banks::QuestionRow> rows = paperQuotaRows();
    rows[1].txbz = QStringLiteral("2");
    rows[1].ans = QStringLiteral("12");
    writeBank(rows);
    study::FormMain& f = open();
    const auto w = peek(f);
    // A paper on which question 2 is neither the first nor the last.
    int multiple = 0;
    for (int draw = 0; draw < 50 && (multiple <= 1 || multiple >= 100); ++draw) {
        f.imgNav_Click(4);
        const std::vector<vb::Variant> texts = w.listed(QStringLiteral("question"));
        multiple = static_cast<int>(std::find(texts.begin(), texts.end(), vb::Variant(QStringLiteral("问题2")))
                                    - texts.begin())
            + 1;
    }
    ASSERT_GT(multiple, 1);
    ASSERT_LT(multiple, 100);
    const std::vector<vb::Variant> ids = w.listed(QStringLiteral("question"));

    f.imgAnswer_Click(3); // the first: D, and on
    EXPECT_EQ(position(), 2);
    f.optNum_Click(static_cast<std::int16_t>(multiple - 1));
    f.imgAnswer_Click(0);
    f.imgDone_Click(); // A, and on
    EXPECT_EQ(position(), multiple + 1);
    f.optNum_Click(99);
    f.imgAnswer_Click(1); // the last: B, and the window stays
    EXPECT_EQ(position(), 100);
    EXPECT_FALSE(w.imgOK().isVisible());
    EXPECT_FALSE(w.imgErr().isVisible());
    std::vector<QString> expected(rows.size());
    auto idAt = [&](int place) { return ids[static_cast<std::size_t>(place - 1)].toString().mid(2).toInt(); };
    expected[static_cast<std::size_t>(idAt(1) - 1)] = QStringLiteral("D");
    expected[1] = QStringLiteral("A");
    expected[static_cast<std::size_t>(idAt(100) - 1)] = QStringLiteral("B");
    EXPECT_EQ(states(), expected);

    // Review: a confirmed multiple answer gets a mark of its own.
    f.imgCommit_Click();
    ASSERT_TRUE(w.Reviewing());
    f.optNum_Click(static_cast<std::int16_t>(multiple - 1));
    EXPECT_EQ(mark(), QStringLiteral("err")); // "A" against "AB", from the display
    f.imgAnswer_Click(1);
    fixture::choose(w.cboJump(), 1);
    f.imgDone_Click();
    EXPECT_EQ(stored(), QStringLiteral("AB"));
    EXPECT_EQ(mark(), QStringLiteral("ok"));
}

} // namespace
