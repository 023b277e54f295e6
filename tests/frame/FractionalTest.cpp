// The frame on a scaled screen, one build of this file per scale (the test
// main sets QT_SCALE_FACTOR from TEST_SCALE_FACTOR): 100 %, the reference,
// and 125, 150, 175 and 200 %. Each case checks the device pixels the window
// shows or the pointer meets, against what the same window shows at 100 %.
// The pointer reaches the window as the platform delivers it, at a point
// between device pixels, and Qt hands it to the widget under it.
#include "FrameProbe.h"
#include "Win32Support.h"
#include "frame/SkinFrame.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Menu.h"
#include "forms/Runtime.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>

using testsupport::peek;

namespace {

// What each scale gives: the frame's pixel in device pixels and in twips.
struct Scale {
    double ratio;
    int n;
    double twips;
};
constexpr Scale Scales[] = {{1, 1, 15}, {1.25, 1, 12}, {1.5, 1, 10}, {1.75, 1, 15 / 1.75}, {2, 2, 15}};

const Scale& scale()
{
    const double r = qApp->devicePixelRatio();
    for (const Scale& s : Scales)
        if (std::abs(s.ratio - r) < 1e-9)
            return s;
    ADD_FAILURE() << "no row for the ratio " << r;
    return Scales[0];
}

constexpr int W = 600, H = 400;      // the window, in its own pixels
constexpr int DesignedTop = 36;      // the contained control's top at 100 %, in pixels
constexpr QRgb Inside = 0xFF0000FFu; // its colour, pure blue

class Fractional : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = scale();
        ASSERT_EQ(forms::twipsPerWholePixelY(), static_cast<float>(s.twips));
        form.setCaption(QStringLiteral("Ab"));
        QPixmap icon(16, 16);
        icon.fill(QColor(200, 30, 40));
        form.setIcon(QIcon(icon));
        form.setBorderStyle(0);
        form.setClientSize(W * 15, H * 15);
        skin = new frame::SkinFrame(form, nullptr, QStringLiteral("SkinFrame1"));
        skin->move(0, 0, form.scaleWidth(), form.scaleHeight());
        skin->storedProperties() = {{QStringLiteral("themecolor"), 3}, {QStringLiteral("style"), 3}};
        // A control placed in the frame, as the program's windows have one,
        // 5 pixels below a title bar of 31 at 100 %.
        inside = new forms::Frame(form, skin, QStringLiteral("Frame1"));
        inside->move(60, DesignedTop * 15, (W - 8) * 15, 200 * 15);
        inside->setBackColor(0xFF0000);
        inside->setBorderStyle(0);
        form.show();
        form.move(300 * 15, 200 * 15, form.width(), form.height());
        QApplication::processEvents();
        T = peek(*skin).m_lTitleHeight();
        ASSERT_EQ(T, 31);
    }
    void TearDown() override
    {
        testsupport::setWorkAreaOverride(QRect());
        forms::setPopupResponder(nullptr);
    }

    QImage shot() { return form.window()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // A pointer event at the middle of a device pixel of the frame, through
    // the window. Events apart in time, unless a double-click asks for its
    // second press within the double-click time.
    void send(QEvent::Type type, int dx, int dy, Qt::MouseButton button, Qt::MouseButtons held, int after = 1000)
    {
        QWindow* win = form.window()->windowHandle();
        const QPointF at = QPointF(skin->widget()->mapTo(form.window(), QPoint(0, 0)))
            + QPointF((dx + 0.5) / s.ratio, (dy + 0.5) / s.ratio);
        time += after;
        qt_handleMouseEvent(win, at, win->mapToGlobal(at), held, button, type, Qt::NoModifier, time);
        QApplication::processEvents();
    }
    void moveTo(int dx, int dy, Qt::MouseButtons held = Qt::NoButton)
    {
        send(QEvent::MouseMove, dx, dy, Qt::NoButton, held);
    }
    void click(int dx, int dy)
    {
        send(QEvent::MouseButtonPress, dx, dy, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, dx, dy, Qt::LeftButton, Qt::NoButton, 10);
    }
    // The platform makes the second press a double-click.
    void doubleClick(int dx, int dy)
    {
        click(dx, dy);
        send(QEvent::MouseButtonPress, dx, dy, Qt::LeftButton, Qt::LeftButton, 60);
        send(QEvent::MouseButtonRelease, dx, dy, Qt::LeftButton, Qt::NoButton, 10);
    }
    // A left-button drag by (ddx, ddy) device pixels, from a move onto the
    // starting point.
    void drag(int dx, int dy, int ddx, int ddy)
    {
        moveTo(dx, dy);
        send(QEvent::MouseButtonPress, dx, dy, Qt::LeftButton, Qt::LeftButton);
        moveTo(dx + ddx / 2, dy + ddy / 2, Qt::LeftButton);
        moveTo(dx + ddx, dy + ddy, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, dx + ddx, dy + ddy, Qt::LeftButton, Qt::NoButton);
    }
    // The window's device pixels, as Qt places it.
    QRect device() const
    {
        const QRect g = form.window()->geometry();
        return QRect(qRound(g.x() * s.ratio), qRound(g.y() * s.ratio), qRound(g.width() * s.ratio),
                     qRound(g.height() * s.ratio));
    }

    Scale s{};
    int time = 0;
    forms::Form form;
    frame::SkinFrame* skin = nullptr;
    forms::Frame* inside = nullptr;
    int T = 0;
};

TEST_F(Fractional, TheContainedControlsBeginRightUnderTheTitleBar)
{
    const QImage img = shot();
    const int x = img.width() / 2;
    int line = -1, first = -1;
    const QRgb lineColour = skin->surface().image().pixel(W / 2, T) | 0xFF000000u;
    for (int y = 0; y < img.height() && first < 0; ++y) {
        const QRgb c = img.pixel(x, y) | 0xFF000000u;
        if (line < 0 && c == lineColour)
            line = y;
        if (c == Inside)
            first = y;
    }
    ASSERT_EQ(line, T * s.n) << "the title bar's line";
    const int gapAt100 = DesignedTop - T;
    EXPECT_GT(first, line + s.n - 1) << "the control covers the line";
    EXPECT_LE(first - line, static_cast<int>(std::ceil(s.ratio * gapAt100)) + 1) << "a band under the title bar";
    // The window is as much shorter as the control moved up: the space
    // below it stays as designed.
    const double moved = T * (s.twips - 15);
    EXPECT_NEAR(inside->top(), DesignedTop * 15 + moved, 0.01);
    EXPECT_NEAR(form.height(), H * 15 + moved, 15);
}

TEST_F(Fractional, TheSurfaceCoversTheWindowAndAShortCaptionShowsOnce)
{
    const QImage img = shot();
    const QImage& surface = skin->surface().image();
    // The whole device area, n device pixels per frame pixel.
    EXPECT_EQ(surface.width() * s.n, qRound(W * s.ratio));
    EXPECT_GE(surface.height() * s.n, static_cast<int>(std::floor(form.window()->height() * s.ratio)));
    // The title rows: the caption's ink on the left, and along the middle
    // third nothing but the background, whose colour changes by row only.
    int ink = 0;
    for (int y = 0; y < T * s.n; ++y) {
        const QRgb background = img.pixel(img.width() / 2, y);
        for (int x = img.width() / 3; x < img.width() * 2 / 3; ++x)
            ASSERT_EQ(img.pixel(x, y), background) << "caption ink at " << x << "," << y;
        for (int x = 0; x < img.width() / 3; ++x)
            ink += img.pixel(x, y) != background;
    }
    EXPECT_GT(ink, 40) << "no caption or icon on the left";
    // Every device pixel of the title bar is its frame pixel.
    for (int y = 0; y < T * s.n; ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y) | 0xFF000000u, surface.pixel(x / s.n, y / s.n) | 0xFF000000u) << x << "," << y;
}

TEST_F(Fractional, TheIconsMenuHangsFromTheTitleBarsLowerEdge)
{
    std::vector<QPoint> at;
    forms::setPopupResponder([&](const forms::PopupRequest& r) {
        at.push_back(r.at);
        return -1;
    });
    std::int16_t b = 1, sh = 0;
    float x = 10, y = 10;
    skin->UserControl_MouseDown(b, sh, x, y);
    ASSERT_EQ(at.size(), 1u);
    const QPoint top = skin->widget()->mapToGlobal(QPoint(0, 0));
    // Where Qt puts the menu, in device pixels from the window's top.
    const int dy = qRound(at[0].y() * s.ratio) - qRound(top.y() * s.ratio);
    EXPECT_GE(dy, T * s.n);
    EXPECT_LE(dy, T * s.n + 1);
    EXPECT_LE(std::abs(qRound(at[0].x() * s.ratio) - qRound(top.x() * s.ratio) - 3 * s.n), 1);
}

TEST_F(Fractional, ThePseudoMaximiseStaysInsideTheWorkArea)
{
    // Docked to the window's top, as the programs' frames are, over a
    // contained control that reaches past the window's lower edge.
    skin->setAlign(1);
    inside->setHeight(form.scaleHeight());
    // A screen of 1280 x 1024 device pixels with a panel of 30 at the top,
    // as Qt gives it in the window's pixels.
    const QRect deviceArea(0, 30, 1280, 994);
    const QRect logical(QPoint(qRound(deviceArea.x() / s.ratio), qRound(deviceArea.y() / s.ratio)),
                        QSize(qRound(deviceArea.width() / s.ratio), qRound(deviceArea.height() / s.ratio)));
    testsupport::setWorkAreaOverride(logical);
    moveTo(200 * s.n, 12 * s.n); // the bare title bar
    ASSERT_TRUE(peek(*skin).m_bGripsMade());
    // A double-click on the title, as the pointer gives it.
    const int tx = 200 * s.n, ty = 12 * s.n;
    moveTo(tx, ty);
    doubleClick(tx, ty);
    ASSERT_EQ(peek(*skin).m_iWinState(), 2);
    const QRect d = device();
    EXPECT_TRUE(deviceArea.contains(d)) << d.x() << "," << d.y() << " " << d.width() << "x" << d.height();
    // Short of the area by less than one of the window's pixels on each side.
    const int slack = static_cast<int>(std::ceil(s.ratio));
    EXPECT_LE(d.left() - deviceArea.left(), slack);
    EXPECT_LE(d.top() - deviceArea.top(), slack);
    EXPECT_LE(deviceArea.right() - d.right(), slack);
    EXPECT_LE(deviceArea.bottom() - d.bottom(), slack);

    // Restored by the restore button, the window is smaller than the frame
    // until the pointer's next move over the frame; the first press on a
    // grip's place sizes the window all the same.
    const auto& button = peek(*skin).m_aCapBtn()[1];
    const int bx = (button.Left + button.Width / 2) * s.n, by = (button.Top + button.Height / 2) * s.n;
    moveTo(bx, by);
    click(bx, by);
    ASSERT_EQ(peek(*skin).m_iWinState(), 0);
    const QRect restored = device();
    ASSERT_LT(restored.height() + 100, d.height());
    const int cx = restored.width() / s.n - 3, cy = restored.height() / s.n - 3;
    drag(cx * s.n, cy * s.n, -qRound(40 * s.ratio), -qRound(30 * s.ratio));
    EXPECT_LT(device().width(), restored.width() - 30);
    EXPECT_LT(device().height(), restored.height() - 20);
    EXPECT_EQ(device().topLeft(), restored.topLeft());
}

TEST_F(Fractional, AGripReactsOnAllButItsOutermostPixelAndSizesInPlace)
{
    moveTo(200 * s.n, 12 * s.n); // the bare title bar
    ASSERT_TRUE(peek(*skin).m_bGripsMade());
    const int fw = skin->scaleWidth(), fh = skin->scaleHeight();
    ASSERT_EQ(fw * s.n, qRound(W * s.ratio));
    // Along the middle row, from 12 device pixels in to the right edge:
    // the right grip's pointer at exactly its three frame pixels.
    const int midY = fh * s.n / 2;
    for (int dx = fw * s.n - 12; dx < fw * s.n; ++dx) {
        moveTo(200 * s.n, 12 * s.n); // the bare title bar
        moveTo(dx, midY);
        const bool reacts = peek(*skin).m_picRight()->mousePointer() != 0;
        const bool reach = dx >= (fw - 4) * s.n && dx < (fw - 1) * s.n;
        EXPECT_EQ(reacts, reach) << "device column " << dx;
    }
    // Along the middle column, up to the bottom edge: the bottom grip.
    const int midX = fw * s.n / 2;
    for (int dy = fh * s.n - 12; dy < fh * s.n; ++dy) {
        moveTo(200 * s.n, 12 * s.n); // the bare title bar
        moveTo(midX, dy);
        const bool reacts = peek(*skin).m_picBottom()->mousePointer() != 0;
        const bool reach = dy >= (fh - 4) * s.n && dy < (fh - 1) * s.n;
        EXPECT_EQ(reacts, reach) << "device row " << dy;
    }
    // A corner drag of (-50, -40) window pixels: the window's size follows,
    // its position does not move.
    const QRect before = device();
    const int cx = (fw - 3) * s.n, cy = (fh - 3) * s.n;
    moveTo(cx, cy);
    ASSERT_EQ(peek(*skin).m_picRight()->mousePointer(), 8);
    send(QEvent::MouseButtonPress, cx, cy, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(peek(*skin).m_iSizeMode(), 8);
    const int ex = cx - qRound(50 * s.ratio), ey = cy - qRound(40 * s.ratio);
    moveTo(ex, ey, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, ex, ey, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(peek(*skin).m_iSizeMode(), 0);
    const QRect after = device();
    EXPECT_EQ(after.topLeft(), before.topLeft());
    // The new size reaches 5 frame pixels past the pointer, to the nearest
    // of the window's pixels.
    EXPECT_LE(std::abs(after.width() - (ex / s.n + 5) * s.n), static_cast<int>(std::ceil(s.ratio)));
    EXPECT_LE(std::abs(after.height() - (ey / s.n + 5) * s.n), static_cast<int>(std::ceil(s.ratio)));
}

// A window made smaller than the control it carries: the grips lie over
// that control and still take the pointer. The window grows again by each
// grip; a double-click on a grip sizes nothing and toggles nothing, even
// right after a click on the title.
TEST_F(Fractional, AWindowShrunkPastItsContentsGrowsAgainByEachGrip)
{
    // The contained control reaches down to the bottom grip as well.
    inside->setHeight(form.scaleHeight() - inside->top() - 4 * 15);
    moveTo(200 * s.n, 12 * s.n);
    ASSERT_TRUE(peek(*skin).m_bGripsMade());
    const QRect start = device();
    const int slack = static_cast<int>(std::ceil(s.ratio));
    auto px = [this](int windowPixels) { return qRound(windowPixels * s.ratio); };
    // Each drag from a point of a grip's reach, and the device size it
    // gives: the new edge 5 frame pixels past the pointer.
    struct Step {
        const char* what;
        int fromRight, fromBottom; // frame pixels in from the right and lower edges; 0 the middle
        int dx, dy;                // window pixels
    } const steps[] = {
        {"the corner, in", 3, 3, -80, -40},
        {"the corner, out", 3, 3, 60, 30},
        {"the right grip", 3, 0, 50, 0},
        {"the bottom grip", 0, 3, 0, 45},
    };
    for (const Step& st : steps) {
        const int fw = skin->scaleWidth(), fh = skin->scaleHeight();
        const int x = st.fromRight ? (fw - st.fromRight) * s.n : fw * s.n / 2;
        const int y = st.fromBottom ? (fh - st.fromBottom) * s.n : fh * s.n / 2;
        const QRect before = device();
        const QPointF logical = QPointF((x + 0.5) / s.ratio, (y + 0.5) / s.ratio);
        if (st.dx > 0 || st.dy > 0) {
            ASSERT_TRUE(inside->widget()->geometry().contains(logical.toPoint())) << st.what << ": nothing beneath";
        }
        // The widget under the pointer shows the sizing arrow.
        moveTo(x, y);
        const QWidget* under = form.window()->childAt(logical.toPoint());
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->cursor().shape(),
                  st.fromRight && st.fromBottom ? Qt::SizeFDiagCursor
                      : st.fromRight            ? Qt::SizeHorCursor
                                                : Qt::SizeVerCursor)
            << st.what;
        drag(x, y, px(st.dx), px(st.dy));
        EXPECT_EQ(peek(*skin).m_iSizeMode(), 0) << st.what;
        const QRect after = device();
        EXPECT_EQ(after.topLeft(), start.topLeft()) << st.what;
        const int wantW = st.dx ? ((x + px(st.dx)) / s.n + 5) * s.n : before.width();
        const int wantH = st.dy ? ((y + px(st.dy)) / s.n + 5) * s.n : before.height();
        EXPECT_LE(std::abs(after.width() - wantW), slack) << st.what << ": " << after.width() << " for " << wantW;
        EXPECT_LE(std::abs(after.height() - wantH), slack) << st.what << ": " << after.height() << " for " << wantH;
    }
    // A click on the bare title bar, then straight onto each grip, and a
    // double-click there.
    for (bool right : {true, false}) {
        const int fw = skin->scaleWidth(), fh = skin->scaleHeight();
        const QRect before = device();
        moveTo(200 * s.n, 12 * s.n);
        click(200 * s.n, 12 * s.n);
        ASSERT_TRUE(peek(*skin).m_bOverTitle());
        const int x = right ? (fw - 3) * s.n : fw * s.n / 2, y = right ? fh * s.n / 2 : (fh - 3) * s.n;
        moveTo(x, y);
        doubleClick(x, y);
        moveTo(x - 5 * s.n, y - 5 * s.n, Qt::NoButton);
        EXPECT_EQ(peek(*skin).m_iWinState(), 0) << (right ? "right" : "bottom");
        EXPECT_EQ(device(), before) << (right ? "right" : "bottom");
    }
}

} // namespace
