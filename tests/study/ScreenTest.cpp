// What the learner sees of the question panel, read off the rendered
// window's pixels.
#include "Fixture.h"
#include "study/TextFit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>

using fixture::question;

namespace {

// The question panel as it is drawn now.
QImage panel(const study::FormMain& f)
{
    return peek(f).FR01().widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of the panel a control of the panel covers.
QImage under(const QImage& shot, const forms::Control& c)
{
    return shot.copy(c.widget()->geometry());
}

// A mark's picture alone on the panel's white.
QImage onWhite(const forms::Image& mark)
{
    const QPixmap& picture = mark.picture().pixmap();
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPixmap(0, 0, picture);
    p.end();
    return image;
}

int differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

bool greenish(QRgb p)
{
    return qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40;
}

int greenPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += greenish(image.pixel(x, y));
    return n;
}

// The ink of `text` in `font` with nothing cut: what a reader must see.
int greenInk(const QString& text, const QFont& font)
{
    QImage image(800, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(0, 128, 0));
    p.drawText(QRect(20, 20, 760, 160), Qt::AlignLeft | Qt::AlignTop, text);
    p.end();
    return greenPixels(image);
}

// How many ideographs one line of `width` pixels holds.
int ideographsPerLine(const QFont& font, int width)
{
    int n = 1;
    while (study::wrapText(font, width, QString(n + 1, QChar(0x8F66))).lines.size() == 1)
        ++n;
    return n;
}

class Screen : public fixture::ExamWindow {
protected:
    study::FormMain& practice(const std::vector<banks::QuestionRow>& rows)
    {
        writeBank(rows);
        study::FormMain& f = open();
        f.imgNav_Click(0);
        return f;
    }
};

TEST_F(Screen, TheMarkShownLastIsTheOnlyOneSeen)
{
    // Manual jumping, so a right answer stays on screen after a wrong one.
    study::FormMain& f = practice({question(1, 1, "0", "3", "2")});
    const auto w = peek(f);
    fixture::choose(w.cboJump(), 1);
    const QImage tick = onWhite(w.imgOK()), cross = onWhite(w.imgErr());
    ASSERT_NE(tick, cross);
    struct Step {
        int button;
        const QImage* seen;
    };
    for (const Step& s : {Step{0, &cross}, Step{1, &tick}, Step{2, &cross}, Step{1, &tick}}) {
        f.imgAnswer_Click(static_cast<std::int16_t>(s.button));
        EXPECT_EQ(differing(under(panel(f), w.imgOK()), *s.seen), 0) << "after " << s.button;
    }
}

// The review after a hand-in shows every question's right answer, answered
// or not: the paper's questions take the cases in turn, each with a picture
// reaching the bottom of its area.
TEST_F(Screen, EveryLetterOfTheRightAnswerIsReadable)
{
    struct Case {
        const char* ans;
        const char* letters;
    };
    const Case cases[] = {{"1", "A"}, {"24", "BD"}, {"123", "ABC"}, {"134", "ACD"}, {"1234", "ABCD"}};
    std::vector<banks::QuestionRow> rows = paperQuotaRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].txbz = QStringLiteral("2");
        rows[i].ans = QString::fromLatin1(cases[i % std::size(cases)].ans);
        rows[i].bmp = QStringLiteral("\\tall.png");
    }
    QDir().mkpath(folder + QStringLiteral("/testimages"));
    QImage tall(501, 220, QImage::Format_RGB32);
    tall.fill(Qt::white);
    ASSERT_TRUE(tall.save(folder + QStringLiteral("/testimages/tall.png")));
    writeBank(rows);
    study::FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(4);
    f.imgCommit_Click(); // nothing answered
    ASSERT_TRUE(w.Reviewing());
    std::set<std::string> seen;
    for (int move = 0; move < 99 && seen.size() < std::size(cases); ++move) {
        f.imgNext_Click();
        const QString ans = w.Rs()->value(QStringLiteral("ans")).toString();
        const Case* c = std::find_if(std::begin(cases), std::end(cases),
                                     [&](const Case& x) { return ans == QLatin1String(x.ans); });
        ASSERT_NE(c, std::end(cases)) << ans.toStdString();
        if (!seen.insert(c->ans).second)
            continue;
        ASSERT_EQ(w.lblRightAnswer().caption(), QString::fromLatin1(c->letters));
        // Everything green on the panel's answer line is the right answer.
        const QImage shot = panel(f);
        const QRect label = w.lblRightAnswer().widget()->geometry();
        const QImage line = shot.copy(QRect(label.left(), label.top() - 10, 400, label.height() + 20));
        EXPECT_EQ(greenPixels(line), greenInk(QString::fromLatin1(c->letters), w.lblRightAnswer().font()))
            << c->letters;
    }
    EXPECT_EQ(seen.size(), std::size(cases));
}

TEST_F(Screen, TheWindowIsSetInTahoma)
{
    study::FormMain& f = practice({question(1, 1)});
    // The metric-compatible Tahoma of fonts-wine, which the set-up installs.
    for (const forms::Control* c : {static_cast<const forms::Control*>(&peek(f).lblTitle()),
                                    static_cast<const forms::Control*>(&peek(f).lblRightAnswer())})
        EXPECT_EQ(QFontInfo(c->font()).family(), QStringLiteral("Tahoma")) << c->name().toStdString();
    // A folder without it registers nothing (DejaVu Sans then stands in).
    EXPECT_FALSE(forms::registerTahoma(dir.path()));
}

// Pixels at least half-way from white to any text colour of the panel
// (black, red, green, orange): the strokes of its letters.
int strokes(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += 255 - std::min({qRed(p), qGreen(p), qBlue(p)}) >= 128;
        }
    return n;
}

// The strokes `text` makes in `font`, drawn on white with nothing cut.
int strokesOf(const QString& text, const QFont& font)
{
    QImage image(800, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(20, 20, 760, 160), Qt::AlignLeft | Qt::AlignTop, text);
    p.end();
    return strokes(image);
}

// A label as it draws itself, on white: its letters alone, whatever lies
// under it on the panel.
QImage drawnAlone(const forms::Control& c)
{
    const QPixmap own = c.widget()->grab();
    QImage image(own.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPixmap(0, 0, own);
    p.end();
    return image;
}

// Where a drop-down list draws its current item: its box without the frame
// and the arrow.
QImage itemField(const forms::ComboBox& list)
{
    auto* combo = static_cast<QComboBox*>(list.widget());
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = true;
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return combo->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(field);
}

// What the window's bold texts add to the screen, each the text the window
// itself puts there, against the same text in the designed font and in its
// regular weight.
TEST_F(Screen, BoldTextIsDrawnBold)
{
    // Question 88 takes all four letters.
    std::vector<banks::QuestionRow> rows = paperQuotaRows();
    rows[87].txbz = QStringLiteral("2");
    rows[87].ans = QStringLiteral("1234");
    writeBank(rows);
    study::FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(0);
    ASSERT_EQ(w.txtCurrent().text(), QStringLiteral("1"));
    const QImage one = drawnAlone(w.txtCurrent());
    fixture::choose(w.cboJump(), 1); // stay on the answered question
    fixture::paste(w.txtCurrent(), QStringLiteral("88"));
    for (std::int16_t letter : {0, 1, 2, 3})
        f.imgAnswer_Click(letter);
    f.imgDone_Click(); // right: the same four letters in both labels

    struct Case {
        const forms::Control& control;
        QString text;
        int drawn;         // the strokes the window shows
        QString without{}; // the text the strokes are counted beyond
    };
    std::vector<Case> cases = {
        {w.lblAll(), QStringLiteral("100 题"), strokes(drawnAlone(w.lblAll()))},
        {w.lblMyAnswer(), QStringLiteral("ABCD"), strokes(drawnAlone(w.lblMyAnswer()))},
        {w.lblRightAnswer(), QStringLiteral("ABCD"), strokes(drawnAlone(w.lblRightAnswer()))},
        // The box's frame drawn alike with either number.
        {w.txtCurrent(), QStringLiteral("88"), strokes(drawnAlone(w.txtCurrent())) - strokes(one), QStringLiteral("1")},
        // The frame's caption stands in its top line, above every control.
        {w.FR01(), w.FR01().caption(),
         strokes(panel(f).copy(QRect(0, 0, w.FR01().widget()->width(), QFontMetrics(w.FR01().font()).height())))},
        {w.cboJump(), QStringLiteral("手动"), strokes(itemField(w.cboJump()))},
    };
    fixture::choose(w.cboJump(), 0);
    cases.push_back({w.cboJump(), QStringLiteral("自动"), strokes(itemField(w.cboJump()))});
    f.imgNav_Click(4);
    clock.advance(1000);
    cases.push_back({w.lblTime(), QStringLiteral("44:59"), strokes(drawnAlone(w.lblTime()))});

    // The windows are laid out for the bold face's widths.
    const QString boldFace = QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf");
    ASSERT_TRUE(QFile::exists(boldFace));
    const QString digits = QStringLiteral("0123456789");
    for (const Case& c : cases) {
        const std::string name = c.control.name().toStdString() + " " + c.text.toStdString();
        const QFont designed = c.control.font();
        ASSERT_TRUE(designed.bold()) << name;
        const QRawFont face(boldFace, QFontInfo(designed).pixelSize());
        double width = 0;
        for (const QPointF& advance : face.advancesForGlyphIndexes(face.glyphIndexesForString(digits)))
            width += advance.x();
        EXPECT_NEAR(QFontMetricsF(designed).horizontalAdvance(digits), width, 0.01) << name;
        QFont regularFont = designed;
        regularFont.setBold(false);
        const int bold = strokesOf(c.text, designed) - strokesOf(c.without, designed);
        const int regular = strokesOf(c.text, regularFont) - strokesOf(c.without, regularFont);
        EXPECT_GT(regular, 10) << name;
        // What the window draws is the bold face's letters, not the
        // regular weight's.
        EXPECT_NEAR(c.drawn, bold, bold / 20) << name;
        EXPECT_GE(c.drawn, regular * 6 / 5) << name << ": regular " << regular << ", drawn " << c.drawn;
    }
}

TEST_F(Screen, AMessageBoxShowsItsTextAndButtonsOnly)
{
    study::FormMain& f = practice({question(1, 1)});
    forms::setMsgBoxResponder(nullptr); // the real box, looked at and closed below
    struct Shot {
        QImage image;
        QString text;
    };
    std::vector<Shot> shots;
    auto lookAndClose = [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Above the buttons, whose default one has a coloured focus frame.
            const auto* buttons = box->findChild<QDialogButtonBox*>();
            const int top = buttons ? buttons->geometry().top() : box->height();
            shots.push_back({box->grab(QRect(0, 0, box->width(), top)).toImage().convertToFormat(QImage::Format_RGB32),
                             box->text()});
            box->done(QMessageBox::Yes);
        });
    };
    lookAndClose();
    f.imgNav_Click(7); // OK only
    lookAndClose();
    forms::msgBox(QStringLiteral("你确定要交卷吗?"), forms::vbYesNo, QStringLiteral("交卷"));
    ASSERT_EQ(shots.size(), 2u);
    for (const Shot& s : shots) {
        // The text is drawn in greys; an icon would bring colour (the blue
        // of information, the blue or yellow of a question).
        int coloured = 0;
        for (int y = 0; y < s.image.height(); ++y)
            for (int x = 0; x < s.image.width(); ++x) {
                const QColor c = s.image.pixelColor(x, y);
                coloured += c.hsvSaturation() > 80 && c.value() > 60;
            }
        EXPECT_EQ(coloured, 0) << s.text.toStdString();
    }
}

// Dark pixels: the ink of black text on the panel's white.
int ink(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 160;
    return n;
}

// The ink of a label as the panel shows it, and of its caption wrapped at
// its width with nothing cut; both without the strip where `other`, a
// label drawn there too, overlaps it.
std::pair<int, int> seenAndWholeInk(const QImage& shot, const forms::Label& label, const forms::Label& other)
{
    const QRect r = label.widget()->geometry();
    QImage seen = shot.copy(r);
    QImage whole(r.width(), 4000, QImage::Format_RGB32);
    whole.fill(Qt::white);
    QPainter p(&whole);
    p.setFont(label.font());
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, r.width(), 4000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QString(label.caption()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    p.end();
    const QRect strip = r.intersected(other.widget()->geometry()).translated(-r.topLeft());
    for (QImage* image : {&seen, &whole}) {
        QPainter blank(image);
        blank.fillRect(strip, Qt::white);
    }
    return {ink(seen), ink(whole)};
}

TEST_F(Screen, LongTextsGetASmallerFontDownToNinePoints)
{
    const QString clause = QStringLiteral("在高速公路上行驶遇到前方车辆紧急制动时应当");
    auto times = [](const QString& t, int n) {
        QString out;
        for (int i = 0; i < n; ++i)
            out += t;
        return out;
    };
    struct Case {
        const char* name;
        QString question, option;
        bool lowered, whole; // a smaller font; every character seen
    };
    const Case cases[] = {
        {"short", QStringLiteral("问题"), QStringLiteral("甲"), false, true},
        {"three lines an option", times(clause, 7), times(clause, 2) + QStringLiteral("减速"), true, true},
        {"short again", QStringLiteral("问题"), QStringLiteral("乙"), false, true},
        {"too long even at the floor", times(clause, 14), times(clause, 7), true, false},
    };
    std::vector<banks::QuestionRow> rows;
    for (const Case& c : cases) {
        rows.push_back(question(static_cast<int>(rows.size()) + 1, 1));
        rows.back().question = c.question;
        rows.back().ans1 = rows.back().ans2 = rows.back().ans3 = rows.back().ans4 = c.option;
    }
    study::FormMain& f = practice(rows);
    const auto w = peek(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage shot = panel(f);
        for (const forms::Label* label : {&w.lblTitle(), &w.lblAnswer()}) {
            // The two labels overlap by a few pixels, where both draw.
            const forms::Label& other = label == &w.lblTitle() ? w.lblAnswer() : w.lblTitle();
            const auto [seen, whole] = seenAndWholeInk(shot, *label, other);
            const double points = label->font().pointSizeF();
            if (c.lowered) {
                EXPECT_LT(points, 15);
                EXPECT_GE(points, 9);
            } else {
                EXPECT_EQ(points, 15);
            }
            if (c.whole) {
                EXPECT_EQ(seen, whole) << label->name().toStdString();
            } else {
                EXPECT_LT(seen, whole) << label->name().toStdString();
            }
        }
        if (!c.whole) {
            EXPECT_EQ(w.lblAnswer().font().pointSizeF(), 9);
        }
        f.imgNext_Click();
    }
}

TEST_F(Screen, ATitleKeepsItsSizeUntilItsLettersReachThePicture)
{
    // A line holds a little under 46 ideographs at 15 pt; the picture area
    // begins 415 pixels from the title's left and 46 pixels below its top.
    const int perLine = ideographsPerLine(study::TitleLabel.font(), 920);
    struct Case {
        const char* name;
        QString question;
        bool designSize;
    };
    const Case cases[] = {
        {"two lines, the second running over the picture area", QString(perLine + 24, QChar(0x8F66)), true},
        {"two lines with descenders", QString(perLine + 20, QChar(0x8F66)) + QStringLiteral(" gjpqy"), true},
        {"three lines", QString(2 * perLine + 25, QChar(0x8F66)), false},
    };
    std::vector<banks::QuestionRow> rows;
    for (const Case& c : cases) {
        rows.push_back(question(static_cast<int>(rows.size()) + 1, 1));
        rows.back().question = c.question;
        rows.back().bmp = QStringLiteral("\\wide.png");
    }
    // A dark picture across the whole area, which hides what lies under it.
    QDir().mkpath(folder + QStringLiteral("/testimages"));
    QImage wide(501, 220, QImage::Format_RGB32);
    wide.fill(QColor(20, 20, 20));
    ASSERT_TRUE(wide.save(folder + QStringLiteral("/testimages/wide.png")));
    study::FormMain& f = practice(rows);
    const auto w = peek(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(study::wrapText(study::TitleLabel.font(), 920, w.lblTitle().caption()).lines.size(),
                  c.designSize ? 2u : 3u);
        if (c.designSize) {
            EXPECT_EQ(w.lblTitle().font().pointSizeF(), 15);
        } else {
            EXPECT_LT(w.lblTitle().font().pointSizeF(), 15);
        }
        // Every letter is seen: the title's ink outside the picture area is
        // the whole of it.
        QImage shot = panel(f);
        QPainter p(&shot);
        p.fillRect(w.FrameBack().widget()->geometry(), Qt::white);
        p.end();
        const auto [seen, whole] = seenAndWholeInk(shot, w.lblTitle(), w.lblAnswer());
        EXPECT_EQ(seen, whole);
        f.imgNext_Click();
    }
}

TEST(TextFit, MeasuresAsTheLabelDrawsAndFindsALetterLeftAlone)
{
    const QString clause = QStringLiteral("在高速公路上行驶遇到前方车辆紧急制动时应当");
    const QString texts[] = {QStringLiteral("短"), clause + clause + clause, QStringLiteral("A、正确\r\nB、错误\r\n"),
                             QStringLiteral("A、ABS (anti-lock) 防抱死制动系统\r\nB、") + clause + clause
                                 + QStringLiteral("\r\nC、乙")};
    const QFont fonts[] = {study::TitleLabel.font(), forms::font(QStringLiteral("Tahoma"), 9),
                           forms::font(QStringLiteral("Tahoma"), 12, true)};
    for (const QString& text : texts)
        for (const QFont& font : fonts)
            for (int width : {388, 920}) {
                const QRect drawn = QFontMetrics(font).boundingRect(
                    QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
                const study::Wrap w = study::wrapText(font, width, text);
                EXPECT_EQ(w.height, drawn.height()) << text.toStdString() << " " << font.pointSizeF() << " " << width;
                EXPECT_EQ(w.width, drawn.width()) << text.toStdString() << " " << font.pointSizeF() << " " << width;
            }

    // A line of n characters; one more is left alone on a line of its own.
    const QFont font = study::OptionsLabel.font();
    const int perLine = ideographsPerLine(font, 388);
    struct Case {
        QString text;
        bool orphan;
    };
    const Case cases[] = {{QString(perLine, QChar(0x8F66)), false},
                          {QString(perLine + 1, QChar(0x8F66)), true},
                          {QString(perLine + 1, QChar(0x8F66)) + QStringLiteral("。"), true},
                          {QString(perLine + 2, QChar(0x8F66)), false},
                          {QStringLiteral("A、甲\r\nB、乙"), false}};
    for (const Case& c : cases)
        EXPECT_EQ(study::wrapText(font, 388, c.text).orphan, c.orphan) << c.text.size();
}

bool reddish(QRgb p)
{
    return qRed(p) > qGreen(p) + 60 && qRed(p) > qBlue(p) + 60;
}

TEST_F(Screen, InARunningExamTheLearnersLettersAreRedAfterAGreenPractice)
{
    writeBank(paperQuotaRows("0", "1"));
    study::FormMain& f = open();
    const auto w = peek(f);
    f.imgNav_Click(0);
    fixture::choose(w.cboJump(), 1);
    f.imgAnswer_Click(0); // right: green
    auto colours = [&] {
        const QImage letters = under(panel(f), w.lblMyAnswer());
        int red = 0, green = 0;
        for (int y = 0; y < letters.height(); ++y)
            for (int x = 0; x < letters.width(); ++x) {
                red += reddish(letters.pixel(x, y));
                green += greenish(letters.pixel(x, y));
            }
        return std::make_pair(red, green);
    };
    ASSERT_GT(colours().second, 0);
    ASSERT_EQ(colours().first, 0);
    // The exam shows the learner's answer red, as given and shown again.
    f.imgNav_Click(4);
    f.imgAnswer_Click(0);
    ASSERT_EQ(w.lblMyAnswer().caption(), QStringLiteral("A"));
    EXPECT_GT(colours().first, 0);
    EXPECT_EQ(colours().second, 0);
    f.imgNext_Click();
    f.imgPre_Click();
    ASSERT_EQ(w.lblMyAnswer().caption(), QStringLiteral("A"));
    EXPECT_GT(colours().first, 0);
    EXPECT_EQ(colours().second, 0);
}

// One colour all over: nothing drawn there.
bool blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

// An empty list shows its count and nothing of any question: no text, no
// option, no answer button, no letters, no mark, no picture, whether it
// replaces a list whose question was answered wrong (cross, red and green
// letters on screen) or is the first list of the run (the design's
// placeholders). Moving, answering and going to a number then do nothing.
TEST_F(Screen, AnEmptyListShowsItsCountAndABlankPanel)
{
    // Chapter 1 only, none of it error-prone; Penmaro reads four chapter boxes.
    const std::vector<banks::QuestionRow> rows = {question(1, 1, "0", "3", "1"), question(2, 1, "0", "3", "1")};
    struct Case {
        const char* name;
        bool replacing;
        bool chapter; // a ticked chapter without questions, else the empty error-prone set
    };
    const Case cases[] = {{"error-prone, replacing", true, false},
                          {"error-prone, first list", false, false},
                          {"chapter, replacing", true, true},
                          {"chapter, first list", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBank(rows);
        study::FormMain& f = open();
        const auto w = peek(f);
        if (c.replacing) {
            f.imgNav_Click(0);
            f.imgAnswer_Click(1); // wrong: the cross, B in red, A in green
            ASSERT_TRUE(w.imgErr().isVisible());
        }
        if (c.chapter) {
            f.imgNav_Click(1);
            fixture::tick(w.chkChapter()(1)); // chapter 2
            f.imgSelect_Click();
        } else {
            f.imgNav_Click(3);
        }
        EXPECT_EQ(w.lblAll().caption(), QStringLiteral("0 题"));
        EXPECT_TRUE(w.FR0().isVisible());
        EXPECT_FALSE(w.Fr1().isVisible());
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(w.txtCurrent().text(), QString());
        const QImage shown = panel(f);
        std::vector<const forms::Control*> empty = {&w.lblTitle(), &w.lblAnswer(), &w.FrameBack(), &w.imgDone()};
        for (int i = 0; i <= 3; ++i)
            empty.push_back(&w.imgAnswer()(i));
        for (const forms::Control* part : empty)
            EXPECT_TRUE(blank(under(shown, *part))) << part->name().toStdString() << " shows something";
        const std::vector<const forms::Control*> marks = {&w.lblMyAnswer(), &w.lblRightAnswer(), &w.imgOK(),
                                                          &w.imgErr()};
        for (const forms::Control* part : marks) {
            const QImage area = under(shown, *part);
            int coloured = 0;
            for (int y = 0; y < area.height(); ++y)
                for (int x = 0; x < area.width(); ++x)
                    coloured += reddish(area.pixel(x, y)) || greenish(area.pixel(x, y));
            EXPECT_EQ(coloured, 0) << part->name().toStdString() << " shows letters or a mark";
        }

        f.imgNext_Click();
        f.imgPre_Click();
        f.imgAnswer_Click(0);
        f.imgDone_Click();
        f.optNum_Click(0);
        fixture::paste(w.txtCurrent(), QStringLiteral("1"));
        fixture::paste(w.txtCurrent(), QString());
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(differing(panel(f), shown), 0) << "the panel changed";
        f.unload();
        form.reset();
    }
}

// A question without its text is shown with an empty text after its
// number, with its options and answer buttons, as any other.
TEST_F(Screen, AQuestionWithoutItsTextIsShownWholeWithAnEmptyText)
{
    std::vector<banks::QuestionRow> rows = {question(1, 1), question(2, 1), question(3, 1)};
    rows[1].question = vb::Variant::null();
    rows[1].ans1 = QStringLiteral("第二题的甲");
    study::FormMain& f = practice(rows);
    const auto w = peek(f);
    const QImage first = panel(f);
    f.imgNext_Click();
    EXPECT_EQ(w.txtCurrent().text(), QStringLiteral("2"));
    EXPECT_EQ(w.lblTitle().caption(), QStringLiteral("2."));
    const QImage second = panel(f);
    EXPECT_GT(differing(under(second, w.lblTitle()), under(first, w.lblTitle())), 0) << "the title is question 1's";
    EXPECT_GT(differing(under(second, w.lblAnswer()), under(first, w.lblAnswer())), 0)
        << "the options are question 1's";
    for (int i = 0; i <= 3; ++i)
        EXPECT_FALSE(blank(under(second, w.imgAnswer()(i)))) << "no answer button " << i;
    fixture::choose(w.cboJump(), 1); // manual: the mark stays on screen
    f.imgAnswer_Click(0);            // right: marked and stored as for any question
    EXPECT_TRUE(w.imgOK().isVisible());
    EXPECT_EQ(states()[1], QStringLiteral("A"));
}

} // namespace
