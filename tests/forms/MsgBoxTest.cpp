// The system message box where Qt would draw its title bar (Wayland): Qt's
// decoration offers to minimise and maximise every window, so the box draws
// its own, with its title and a close button alone, read here off its
// pixels. A maximised or full-screen state the compositor gives it all the
// same (its key bindings) is taken and left at once: the box keeps its size.
// The offscreen platform reports state changes the way a compositor does.
#include "forms/MsgBox.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The real box, with its own title bar, for the length of a test; then the
// test main's responder again.
class DrawnBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        forms::setMsgBoxResponder(nullptr);
        forms::setBoxDrawsTitle(true);
    }
    void TearDown() override
    {
        forms::setBoxDrawsTitle(std::nullopt);
        forms::setMsgBoxResponder([](const forms::MsgBoxRequest&) { return forms::vbOK; });
    }
    // Runs `look` on the box once it is up; the box must be answered there.
    static int ask(int buttons, const QString& title, const std::function<void(QMessageBox&)>& look)
    {
        QTimer::singleShot(0, [look] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            look(*box);
        });
        return forms::msgBox(QStringLiteral("题号无效!范围 1-354"), buttons, title);
    }
};

void mouse(QWidget* w, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The title bar as drawn: its rows (those of the bar's colour at its left
// edge), and on them the columns of the close button's glyph, the rightmost
// run of other pixels.
struct TitleBar {
    int top = -1, bottom = -1;
    int glyphLeft = -1, glyphRight = -1;
    int inkLeftOf(int x, const QImage& image, QRgb ground) const
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int i = 2; i < x; ++i)
                n += image.pixel(i, y) != ground;
        return n;
    }
};

TitleBar titleBarOf(const QImage& image, QRgb ground)
{
    TitleBar t;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(3, y) == ground) {
            if (t.top < 0)
                t.top = y;
            t.bottom = y;
        } else if (t.top >= 0) {
            break;
        }
    if (t.top < 0)
        return t;
    for (int x = image.width() - 3; x > 1; --x) {
        bool ink = false;
        for (int y = t.top; y <= t.bottom && !ink; ++y)
            ink = image.pixel(x, y) != ground;
        if (ink && t.glyphRight < 0)
            t.glyphRight = x;
        if (ink)
            t.glyphLeft = x;
        else if (t.glyphRight >= 0)
            break;
    }
    return t;
}

} // namespace

TEST_F(DrawnBox, HasATitleAndACloseButtonAloneWhichAnswersAsEscape)
{
    struct Case {
        int buttons;
        const char* title;
        int answer; // of the close button: Escape's
    } const cases[] = {{forms::vbOKOnly, "Torvasen", forms::vbOK}, {forms::vbYesNo, "交卷", forms::vbNo}};
    for (const Case& c : cases) {
        bool looked = false;
        const int answer = ask(c.buttons, QString::fromUtf8(c.title), [&](QMessageBox& box) {
            looked = true;
            // No decoration of Qt's, which would offer to minimise and maximise.
            EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint) << c.title;
            const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb ground = box.palette().color(QPalette::Highlight).rgb();
            const TitleBar bar = titleBarOf(image, ground);
            ASSERT_EQ(bar.top, 1) << c.title << ": no title bar drawn at the top";
            const int height = bar.bottom - bar.top + 1;
            EXPECT_GE(height, 16) << c.title;
            // The close button's glyph at the right end.
            ASSERT_GE(bar.glyphLeft, 0) << c.title;
            EXPECT_GT(bar.glyphLeft, image.width() - height - 2) << c.title;
            EXPECT_LT(bar.glyphRight - bar.glyphLeft, height) << c.title;
            // Left of it, two buttons' room of bare ground, where Qt's
            // decoration has its maximise and minimise buttons; the icon
            // and the title further left.
            const int bare = bar.glyphLeft - 2 * height;
            ASSERT_GT(bare, 0) << c.title;
            EXPECT_EQ(bar.inkLeftOf(bar.glyphLeft, image, ground), bar.inkLeftOf(bare, image, ground))
                << c.title << ": something drawn beside the close button";
            EXPECT_GT(bar.inkLeftOf(bare, image, ground), 50) << c.title << ": no icon or title";
            const QPoint close((bar.glyphLeft + bar.glyphRight) / 2, (bar.top + bar.bottom) / 2);
            mouse(&box, QEvent::MouseButtonPress, close);
            mouse(&box, QEvent::MouseButtonRelease, close);
        });
        EXPECT_TRUE(looked);
        EXPECT_EQ(answer, c.answer) << c.title;
    }
}

TEST_F(DrawnBox, LeavesTheCompositorsMaximisedOrFullScreenStateAndKeepsItsSize)
{
    for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        QSize size, during, after;
        Qt::WindowStates left = state;
        const int answer = ask(forms::vbOKOnly, QString(), [&](QMessageBox& box) {
            size = box.size();
            // Its native window takes whatever size the compositor gives
            // (one that kept its fixed size would contradict the state and
            // end the connection).
            ASSERT_NE(box.windowHandle(), nullptr);
            during = box.windowHandle()->maximumSize();
            // As the compositor would: on the native window, reported back.
            box.windowHandle()->setWindowStates(state);
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
            left = box.windowState();
            after = box.size();
            box.done(QMessageBox::Ok);
        });
        EXPECT_EQ(answer, forms::vbOK);
        EXPECT_GT(during.width(), size.width() * 10) << state;
        EXPECT_GT(during.height(), size.height() * 10) << state;
        EXPECT_FALSE(left & state) << state << ": still in the compositor's state";
        EXPECT_EQ(after, size) << state;
    }
}
