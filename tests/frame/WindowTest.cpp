// Window state, mouse, keyboard and the sizing grips, driven through the
// frame's handlers on a window of the test's own.
#include "FrameFixture.h"

#include "forms/Form.h"
#include "forms/Menu.h"
#include "forms/Runtime.h"

#include <QApplication>

namespace {

using SF = frame::SkinFrame;
constexpr float Tw = 15.0f; // twips per pixel at 96 dpi

// Each test builds its own window through framed; TearDown clears the work-area override and the
// popup responder that some tests install, so neither carries over into the next test.
class Window : public fixture::Frame {
protected:
    void TearDown() override
    {
        // An empty rectangle removes any work area a test set for pseudo-maximising. This runs
        // before the base fixture's own teardown.
        testsupport::setWorkAreaOverride(QRect());
        forms::setPopupResponder(nullptr);
        fixture::Frame::TearDown();
    }

    // A window of w x h pixels carrying a frame over all of it, set up as
    // the life cycle sets one up, shown, the grips made by a first move.
    SF& framed(int w = 800, int h = 600, bool grips = true)
    {
        // Assigning a new form releases the previous one through the unique_ptr. Tests that loop
        // over cases can therefore call framed again and get a fresh window each time.
        form = std::make_unique<forms::Form>();
        form->setBorderStyle(0);
        // Sizes are in twips, for example 800 px × 15 = 12000 wide and 600 px × 15 = 9000 high.
        form->setClientSize(w * Tw, h * Tw);
        skin = new SF(*form, nullptr, QStringLiteral("SkinFrame1"));
        skin->move(0, 0, w * Tw, h * Tw);
        // Read at the window's load: khaki, linear, a title of 30 pixels.
        skin->storedProperties() = {
            {QStringLiteral("themecolor"), 3}, {QStringLiteral("style"), 3}, {QStringLiteral("iconsize"), 15}};
        // Showing the form is what loads it, so the stored properties must be assigned before this
        // call for the title-height check below to see them.
        form->show();
        EXPECT_EQ(peek(*skin).m_lTitleHeight(), 30);
        // 1500 twips puts the window at 100, 100 in pixels while keeping its size; tests that
        // restore compare against this position.
        form->move(1500, 1500, w * Tw, h * Tw);
        // The pointer over the window: the frame records where it now is.
        win32::SendMessageA(form->hWnd(), win32::WM_SETCURSOR, form->hWnd(), 0);
        // The recorded restore left equals the twip value just passed to move, so m_rcRestore
        // holds twips, not pixels.
        EXPECT_EQ(peek(*skin).m_rcRestore().Left, 1500);
        // The first mouse move over the frame is what creates the grips. Tests passing false see
        // the frame before that has happened.
        if (grips)
            move(400, 300, 0);
        // Reports from setup are dropped so a test sees only its own;
        // APseudoMaximiseBeforeTheGripsExistStopsAtThem expects exactly one.
        reports.clear();
        return *skin;
    }
    // The stored settings of `framed` with another style or icon size.
    static void restyled(SF& f, std::int32_t style, int iconSize = 15)
    {
        // With the linear style, an icon size of 15 gives the 30 px title seen in framed, and 18
        // gives a 33 px title.
        fixture::readStored(f, {{"Style", style}, {"IconSize", iconSize}});
    }
    // A press in the corner zone of the bottom grip: a corner drag begins.
    static void cornerPress(SF& f)
    {
        std::int16_t b = 0, s = 0;
        // The point is 10 units in from the frame's width at the grip's top row.
        // GripPointersAndTheirCornerZones shows the bottom grip's x 786 of an 800 px window is
        // already in the corner zone.
        float x = static_cast<float>(f.scaleWidth()) - 10, y = 1;
        // A move with no button comes first, so the grip has its corner pointer before the press
        // starts the drag.
        f.m_picBottom_MouseMove(b, s, x, y);
        b = 1;
        f.m_picBottom_MouseDown(b, s, x, y);
        // 8 is the size mode every corner-drag test expects after such a press.
        ASSERT_EQ(peek(f).m_iSizeMode(), 8);
    }
    // The frame's handlers take their arguments by reference, so these helpers copy the values
    // into locals. A move defaults to no button; down and up default to button 1.
    void move(float x, float y, std::int16_t button = 0)
    {
        std::int16_t shift = 0;
        skin->UserControl_MouseMove(button, shift, x, y);
    }
    void down(float x, float y, std::int16_t button = 1)
    {
        std::int16_t shift = 0;
        skin->UserControl_MouseDown(button, shift, x, y);
    }
    void up(float x, float y, std::int16_t button = 1)
    {
        std::int16_t shift = 0;
        skin->UserControl_MouseUp(button, shift, x, y);
    }
    // Twips are turned back into whole pixels, for example a left of 1500 twips gives 100.
    QRect pixels() const
    {
        return QRect(qRound(form->left() / Tw), qRound(form->top() / Tw), qRound(form->width() / Tw),
                     qRound(form->height() / Tw));
    }
    static QRect gripPixels(const forms::Control& g)
    {
        return QRect(qRound(g.left() / Tw), qRound(g.top() / Tw), qRound(g.width() / Tw), qRound(g.height() / Tw));
    }
};

TEST_F(Window, PseudoMaximiseCoversTheWorkAreaAndRestoreComesBack)
{
    testsupport::setWorkAreaOverride(QRect(0, 0, 800, 600));
    SF& f = framed(400, 300);
    std::int32_t l, t, w, h;
    f.TB_GetDesktopWorkArea(l, t, w, h);
    // The work area comes back in twips: 800 × 15 = 12000 and 600 × 15 = 9000.
    EXPECT_EQ(QRect(l, t, w, h), QRect(0, 0, 800 * 15, 600 * 15));
    const QRect before = pixels();
    f.ToggleWindowState();
    EXPECT_EQ(peek(f).m_iWinState(), 2);
    EXPECT_EQ(pixels(), QRect(0, 0, 800, 600));
    EXPECT_TRUE(f.MnuSyst(0).isEnabled());
    EXPECT_FALSE(f.MnuSyst(2).isEnabled());
    // In the pseudo-maximised state the right grip stays visible. After the platform's own
    // maximise in the next test, both grips are hidden instead.
    EXPECT_TRUE(peek(f).m_picRight()->isVisible());
    f.ToggleWindowState();
    EXPECT_EQ(peek(f).m_iWinState(), 0);
    // The window returns to its saved bounds, 100, 100, 400 × 300 in pixels, set up by framed's
    // move to 1500 twips.
    EXPECT_EQ(pixels(), before);
    // The enabled states of MnuSyst(0) and MnuSyst(2) swap back with each toggle.
    EXPECT_FALSE(f.MnuSyst(0).isEnabled());
    EXPECT_TRUE(f.MnuSyst(2).isEnabled());
}

TEST_F(Window, FromThePlatformsMaximisedStateNothingMoves)
{
    SF& f = framed(400, 300);
    form->setWindowState(2);
    // The event loop has to run so the platform state change reaches the frame before the bounds
    // are read.
    QApplication::processEvents();
    const QRect at = pixels();
    // Starting from the platform's maximised state, the toggle leaves m_iWinState at 2 and does
    // not move the window.
    f.ToggleWindowState();
    EXPECT_EQ(peek(f).m_iWinState(), 2);
    EXPECT_TRUE(f.MnuSyst(0).isEnabled());
    EXPECT_FALSE(f.MnuSyst(2).isEnabled());
    EXPECT_FALSE(peek(f).m_picRight()->isVisible());
    EXPECT_FALSE(peek(f).m_picBottom()->isVisible());
    EXPECT_EQ(pixels(), at);
}

TEST_F(Window, APseudoMaximiseBeforeTheGripsExistStopsAtThem)
{
    SF& f = framed(400, 300, false);
    f.ToggleWindowState();
    EXPECT_EQ(peek(f).m_iWinState(), 2);
    // Without grips the toggle still reaches state 2, and it produces exactly this one report.
    EXPECT_EQ(reports, (std::vector<QString>{QStringLiteral("ToggleWindowState:91")}));
    f.ToggleWindowState(); // back to the saved bounds
    EXPECT_EQ(peek(f).m_iWinState(), 0);
}

TEST_F(Window, ContainedControlsAreAlignedBelowTheTitle)
{
    SF& f = framed(400, 300, false);
    // With no contained controls the offset is 0 for any minimum top.
    EXPECT_EQ(f.GetControlsOffset(53), 0); // nothing inside the frame
    auto* a = new forms::Frame(*form, &f, QStringLiteral("a"));
    a->move(0, 540, 600, 600); // 36 px
    auto* b = new forms::Frame(*form, &f, QStringLiteral("b"));
    // Contained tops are 540 / 15 = 36 px for a and 2400 / 15 = 160 px for b; the higher one, a,
    // is what counts.
    b->move(0, 2400, 600, 600); // 160 px
    auto* nested = new forms::Frame(*form, a, QStringLiteral("nested"));
    nested->move(0, 0, 300, 300); // inside a: not contained in the frame
    struct Case {
        std::int16_t minTop, offset;
    } const cases[] = {{53, 17}, {20, -16}, {36, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(f.GetControlsOffset(c.minTop), c.offset) << c.minTop;
    b->setTop(0);
    a->setTop(1520 * Tw);
    b->setTop(1520 * Tw);
    // 20 − 1520 would be −1500. The expected −1000 shows the offset is bounded at this value.
    EXPECT_EQ(f.GetControlsOffset(20), -1000);

    // Relocating moves the controls and the window by the same amount.
    a->setTop(540);
    b->setTop(2400);
    restyled(f, SF::StyleLinear, 18); // a title of 33 pixels
    f.TitleBarHeightSetup();
    const float height = form->height();
    // Each control moves down 17 px, or 255 twips, the same offset as the case {53, 17}. The form
    // grows by the same amount, so the gap below the controls is kept.
    f.RelocateControls(false);
    EXPECT_FLOAT_EQ(a->top(), 540 + 17 * Tw);
    EXPECT_FLOAT_EQ(b->top(), 2400 + 17 * Tw);
    EXPECT_FLOAT_EQ(form->height(), height + 17 * Tw);
    // The nested frame keeps its top because it sits inside a and moves with it.
    EXPECT_FLOAT_EQ(nested->top(), 0);
}

TEST_F(Window, TheTallStyleAddsTenPixelsOnce)
{
    SF& f = framed(400, 300, false);
    auto* a = new forms::Frame(*form, &f, QStringLiteral("a"));
    a->move(0, 900, 600, 600);
    const float h0 = form->height();
    // Going through the styles, the grip-bar style adds 10 px once; applying it twice in a row
    // adds nothing more, and another style takes the 10 px back off.
    struct Step {
        std::int32_t style;
        float extra; // pixels over the first height
    } const steps[] = {{SF::StyleGripBar, 10},
                       {SF::StyleLinear, 0},
                       {SF::StyleCylinder, 0},
                       {SF::StyleGripBar, 10},
                       {SF::StyleGripBar, 10}};
    for (const Step& s : steps) {
        restyled(f, s.style);
        f.RelocateControls(true);
        EXPECT_FLOAT_EQ(form->height(), h0 + s.extra * Tw) << s.style;
        EXPECT_FLOAT_EQ(a->top(), 900 + s.extra * Tw) << s.style;
    }
    // Pseudo-maximised (over a work area where the window already is), the
    // saved normal height takes the change.
    move(200, 200); // the grips, which the toggle hides and shows
    // Setting the work area to the window's own bounds keeps the size unchanged when
    // pseudo-maximising, so the form height stays at h0 + 10 px for the check at the end.
    testsupport::setWorkAreaOverride(pixels());
    f.ToggleWindowState();
    ASSERT_EQ(peek(f).m_iWinState(), 2);
    const std::int32_t saved = peek(f).m_rcRestore().Height;
    restyled(f, SF::StyleLinear);
    f.RelocateControls(true);
    // When pseudo-maximised, the 10 px (150 twips) removed by leaving the grip-bar style comes off
    // the saved normal height instead of the window.
    EXPECT_EQ(peek(f).m_rcRestore().Height, saved - 150);
    EXPECT_FLOAT_EQ(form->height(), h0 + 10 * Tw);
}

TEST_F(Window, TheGripsLieAlongTheRightAndBottomEdges)
{
    SF& f = framed(800, 600);
    ASSERT_TRUE(peek(f).m_bGripsMade());
    // For an 800 × 600 window the right grip sits at x = width − 4 from y 39, with height − 40 =
    // 560. The bottom grip sits at y = height − 4 from x 4, with width − 8 = 792.
    EXPECT_EQ(gripPixels(*peek(f).m_picRight()), QRect(796, 39, 3, 560));
    EXPECT_EQ(gripPixels(*peek(f).m_picBottom()), QRect(4, 596, 792, 3));
    EXPECT_EQ(peek(f).m_picRight()->backColor(), 0x486B62);
    // In front of the frame: the grip's pixels are what the window shows.
    const QImage shot = form->window()->grab().toImage();
    // The colour value 0x486B62 has red in its low byte, so the grabbed pixel reads as qRgb(0x62,
    // 0x6B, 0x48).
    EXPECT_EQ(shot.pixel(797, 300), qRgb(0x62, 0x6B, 0x48));
    // Laid out again at every resize.
    form->setClientSize(600 * Tw, 500 * Tw);
    // Moving the frame to the new size is the resize that lays the grips out again. For 600 × 500
    // the same rules give x 596 and height 460, and y 496 and width 592.
    f.move(0, 0, 600 * Tw, 500 * Tw);
    EXPECT_EQ(gripPixels(*peek(f).m_picRight()), QRect(596, 39, 3, 460));
    EXPECT_EQ(gripPixels(*peek(f).m_picBottom()), QRect(4, 496, 592, 3));
}

TEST_F(Window, GripPointersAndTheirCornerZones)
{
    SF& f = framed(800, 600);
    std::int16_t b = 0, s = 0;
    struct Case {
        bool right;
        float x, y;
        int pointer;
    } const cases[] = {
        {false, 785, 1, 7},
        {false, 786, 1, 8}, // window x 789 and 790
        {true, 1, 550, 9},
        {true, 1, 551, 8}, // window y 589 and 590
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        if (c.right) {
            f.m_picRight_MouseMove(b, s, x, y);
            EXPECT_EQ(peek(f).m_picRight()->mousePointer(), c.pointer) << c.y;
        } else {
            f.m_picBottom_MouseMove(b, s, x, y);
            EXPECT_EQ(peek(f).m_picBottom()->mousePointer(), c.pointer) << c.x;
        }
    }
}

TEST_F(Window, BorderDragsStopAtTheirMinimums)
{
    SF& f = framed(800, 600);
    // The right grip's arrow shown by a move over it, then the corner's.
    std::int16_t b = 0, s = 0;
    // The point is on the right grip, away from its corner zone.
    float x = 1, y = 200;
    f.m_picRight_MouseMove(b, s, x, y);
    ASSERT_EQ(peek(f).m_picRight()->mousePointer(), 9);
    cornerPress(f);
    move(100, 10, 1);
    // A pointer at 100, 10 would make the window far smaller; the drag stops at 135 × 50.
    EXPECT_EQ(pixels().size(), QSize(135, 50));
    // Once the drag reaches its limits, both grips' pointers are back at 0.
    EXPECT_EQ(peek(f).m_picRight()->mousePointer(), 0);
    EXPECT_EQ(peek(f).m_picBottom()->mousePointer(), 0);
    EXPECT_FLOAT_EQ(f.width(), form->width());
}

// From either grip's corner zone: the window follows the pointer, and the
// release on that grip ends the drag.
TEST_F(Window, ACornerDragFollowsThePointerUntilTheGripsRelease)
{
    for (bool right : {false, true}) {
        // A fresh window each pass, so the bottom-grip pass cannot affect the right-grip pass.
        SF& f = framed(800, 600);
        int resized = 0;
        f.ReSize = [&] { ++resized; };
        const forms::PictureBox& grip = right ? *peek(f).m_picRight() : *peek(f).m_picBottom();
        // The grip's own pixels of a window point.
        auto own = [&grip](float wx, float wy) { return QPointF(wx - grip.left() / Tw, wy - grip.top() / Tw); };
        // Member-function pointers let one sequence drive either grip; the values are copied to
        // locals because the handlers take references.
        auto call = [&](void (SF::*handler)(std::int16_t&, std::int16_t&, float&, float&), std::int16_t button,
                        QPointF at) {
            std::int16_t b = button, s = 0;
            auto x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
            (f.*handler)(b, s, x, y);
        };
        const auto down = right ? &SF::m_picRight_MouseDown : &SF::m_picBottom_MouseDown;
        const auto moved = right ? &SF::m_picRight_MouseMove : &SF::m_picBottom_MouseMove;
        const auto up = right ? &SF::m_picRight_MouseUp : &SF::m_picBottom_MouseUp;
        // Window point 797, 597 lies inside both grips' corner zones.
        call(moved, 0, own(797, 597)); // the corner zone
        ASSERT_EQ(grip.mousePointer(), 8) << right;
        call(down, 1, own(797, 597));
        EXPECT_EQ(peek(f).m_iSizeMode(), 8);
        call(moved, 1, own(500, 400));
        EXPECT_EQ(pixels().size(), QSize(505, 405)) << right;
        EXPECT_GT(resized, 0);
        // The grips follow the new size by the same rules: y 405 − 4 = 401 and width 505 − 8 =
        // 497; x 505 − 4 = 501 and height 405 − 40 = 365.
        EXPECT_EQ(gripPixels(*peek(f).m_picBottom()), QRect(4, 401, 497, 3));
        EXPECT_EQ(gripPixels(*peek(f).m_picRight()), QRect(501, 39, 3, 365));
        call(up, 1, own(500, 400));
        EXPECT_EQ(peek(f).m_iSizeMode(), 0) << right;
        // After the release, left-button moves on the frame and on the grip no longer change the
        // size.
        move(300, 300, 1);
        call(moved, 1, own(300, 300));
        EXPECT_EQ(pixels().size(), QSize(505, 405)) << right;
    }
}

TEST_F(Window, WithoutASizableBorderOrPseudoMaximisedTheGripsDoNothing)
{
    for (bool pseudo : {false, true}) {
        SF& f = framed(800, 600);
        if (pseudo) {
            testsupport::setWorkAreaOverride(QRect(0, 0, 800, 600));
            f.ToggleWindowState();
        } else {
            // This clears the frame's own border style, not the form's, which framed already set
            // to 0.
            f.setBorderStyle(0);
        }
        std::int16_t b = 1, s = 0;
        // x 790 is in the corner zone, yet with no sizable border or when pseudo-maximised, no
        // pointer shows and no size mode starts.
        float x = 790, y = 1;
        f.m_picBottom_MouseMove(b, s, x, y);
        EXPECT_EQ(peek(f).m_picBottom()->mousePointer(), 0);
        f.m_picBottom_MouseDown(b, s, x, y);
        EXPECT_EQ(peek(f).m_iSizeMode(), 0);
        x = 200;
        f.m_picBottom_MouseMove(b, s, x, y);
        EXPECT_EQ(pixels().size(), QSize(800, 600)) << pseudo;
    }
}

TEST_F(Window, ThePressOnTheIconOpensTheMenu)
{
    SF& f = framed(400, 300);
    std::vector<forms::PopupRequest> popups;
    // Each request is recorded, and returning −1 closes the menu without choosing an item.
    forms::setPopupResponder([&](const forms::PopupRequest& r) {
        popups.push_back(r);
        return -1;
    });
    int downs = 0;
    f.MouseDown = [&](std::int16_t&, std::int16_t&, float&, float&) {
        // The MouseDown event is raised only after the menu has closed, so the popup is already
        // counted when it arrives.
        EXPECT_EQ(popups.size(), 1u); // raised after the menu has closed
        ++downs;
    };
    down(3, 5);
    ASSERT_EQ(popups.size(), 1u);
    // The menu opens under the press at the title's lower edge: x 3, and y 30, the title height.
    EXPECT_EQ(popups[0].at, f.widget()->mapToGlobal(QPoint(3, 30)));
    ASSERT_GE(popups[0].defaultIndex, 0);
    EXPECT_EQ(popups[0].items[static_cast<std::size_t>(popups[0].defaultIndex)], &f.MnuSyst(4));
    // The handler is cleared so the later presses are not counted in downs.
    f.MouseDown = nullptr;
    // x 2 and x 23 both fall outside the zone that opened the menu at x 3, so no further menu
    // opens.
    down(2, 5);
    down(23, 5); // IconSize 15 + 8

    // A right-button press on the icon opens no menu either.
    down(3, 5, 2);
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(downs, 1);
}

TEST_F(Window, ButtonsLightUnderThePointer)
{
    SF& f = framed(400, 300);
    const auto& close = peek(f).m_aCapBtn()[0];
    const auto& minimise = peek(f).m_aCapBtn()[2];
    // The highlight's outline is drawn inside the button rectangle, so one pixel in from the
    // corner changes colour when the button is lit.
    const int gx = close.Left + 1, gy = close.Top + 1; // inside the highlight's outline
    const std::int32_t bare = at(gx, gy);
    move(200, 10);
    EXPECT_EQ(peek(f).m_iLitBtn(), -1);
    move(close.Left + 9, close.Top + 9);
    EXPECT_EQ(peek(f).m_iLitBtn(), 0);
    EXPECT_EQ(f.mousePointer(), 99);
    // Lighting the close button repaints this pixel; lighting minimise restores it.
    EXPECT_NE(at(gx, gy), bare);
    EXPECT_EQ(f.toolTipText(), QStringLiteral("关闭"));
    move(minimise.Left + 9, minimise.Top + 9);
    EXPECT_EQ(peek(f).m_iLitBtn(), 2);
    EXPECT_EQ(at(gx, gy), bare);
    EXPECT_TRUE(peek(f).m_aCapBtn()[2].Hot);
    move(100, 10);
    // Moving onto the bare title clears both the lit index and minimise's Hot flag, and resets the
    // pointer to 0.
    EXPECT_EQ(peek(f).m_iLitBtn(), -1);
    EXPECT_EQ(f.mousePointer(), 0);
    EXPECT_FALSE(peek(f).m_aCapBtn()[2].Hot);
    EXPECT_TRUE(peek(f).m_bOverTitle());
}

TEST_F(Window, ReleasesOverTheCloseButton)
{
    SF& f = framed(400, 300);
    std::vector<std::string> seen;
    f.MouseUp = [&](std::int16_t& b, std::int16_t&, float&, float&) { seen.push_back("MouseUp" + std::to_string(b)); };
    f.BtnCloseClick = [&] {
        EXPECT_TRUE(form->isLoaded());
        seen.push_back("BtnCloseClick");
    };
    const auto& close = peek(f).m_aCapBtn()[0];
    move(close.Left + 9, close.Top + 9);
    // A right-button release over close raises only MouseUp and leaves the window loaded.
    up(close.Left + 9, close.Top + 9, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"MouseUp2"}));
    EXPECT_TRUE(form->isLoaded());
    up(close.Left + 9, close.Top + 9, 1);
    // A left-button release raises MouseUp first, then BtnCloseClick while the form is still
    // loaded; the form unloads after that.
    EXPECT_EQ(seen, (std::vector<std::string>{"MouseUp2", "MouseUp1", "BtnCloseClick"}));
    EXPECT_FALSE(form->isLoaded());
}

TEST_F(Window, ReleasesOverTheOtherButtons)
{
    testsupport::setWorkAreaOverride(QRect(0, 0, 800, 600));
    SF& f = framed(400, 300);
    const auto& max = peek(f).m_aCapBtn()[1];
    move(max.Left + 9, max.Top + 9);
    // Releasing over button 1 pseudo-maximises to the 800 × 600 work area.
    up(max.Left + 9, max.Top + 9);
    EXPECT_EQ(peek(f).m_iWinState(), 2);
    EXPECT_EQ(pixels(), QRect(0, 0, 800, 600));
    const auto& min = peek(f).m_aCapBtn()[2];
    move(min.Left + 9, min.Top + 9);
    up(min.Left + 9, min.Top + 9);
    // A release over minimise clears the lit button and its Hot flag until the pointer moves
    // again.
    EXPECT_EQ(peek(f).m_iLitBtn(), -1);
    EXPECT_FALSE(peek(f).m_aCapBtn()[2].Hot);
    move(min.Left + 9, min.Top + 9);
    EXPECT_EQ(peek(f).m_iLitBtn(), 2); // lit again at the next move
}

TEST_F(Window, AltF4ClosesOnlyWithTheCloseButtonShown)
{
    for (bool shown : {false, true}) {
        SF& f = framed(400, 300);
        f.setCloseButton(shown);
        bool clicked = false;
        f.BtnCloseClick = [&] { clicked = true; };
        std::int16_t f4 = 115, alt = 4, ctrlAlt = 6, plain = 0;
        // F4 without a modifier never closes the window.
        f.UserControl_KeyDown(f4, plain);
        EXPECT_TRUE(form->isLoaded());
        // With the close button shown, mask 6 is sent, which still has the Alt bit 4 set, and it
        // closes the window. With the button hidden, plain Alt leaves the form loaded.
        f.UserControl_KeyDown(f4, shown ? ctrlAlt : alt);
        EXPECT_EQ(form->isLoaded(), !shown);
        // Closing by key never raises BtnCloseClick.
        EXPECT_FALSE(clicked);
    }
}

TEST_F(Window, DoubleClicksToggleOnlyWithTheMaximiseButton)
{
    testsupport::setWorkAreaOverride(QRect(0, 0, 800, 600));
    SF& f = framed(400, 300);
    int dbl = 0;
    f.DblClick = [&] { ++dbl; };
    move(100, 10);
    down(100, 10);
    f.UserControl_DblClick();
    EXPECT_EQ(peek(f).m_iWinState(), 2);
    EXPECT_EQ(dbl, 1);
    // A title double-click with the maximise button present toggles the state, raises DblClick,
    // and resets the down button to 0.
    EXPECT_EQ(peek(f).m_iDownButton(), 0);
    move(100, 150); // below the title: only the event
    down(100, 150);
    f.UserControl_DblClick();
    EXPECT_EQ(peek(f).m_iWinState(), 2);
    EXPECT_EQ(dbl, 2);
    f.setMaxButton(false);
    move(100, 10);
    down(100, 10);
    f.UserControl_DblClick();
    // Without the maximise button, a title double-click raises no DblClick, does not toggle, and
    // leaves the down button at 1.
    EXPECT_EQ(dbl, 2);
    EXPECT_EQ(peek(f).m_iDownButton(), 1);
    EXPECT_EQ(peek(f).m_iWinState(), 2);
}

TEST_F(Window, MovesWithoutTheLeftButtonRecordNothing)
{
    SF& f = framed(400, 300);
    std::int16_t b = 0, s = 0;
    float x = 1, y = 100; // over the right grip: its arrow shows
    f.m_picRight_MouseMove(b, s, x, y);
    ASSERT_EQ(peek(f).m_picRight()->mousePointer(), 9);
    // Puts a known restore rectangle in place so the checks below can see whether a move
    // overwrites it.
    testsupport::FrameProbe::asIfNormalBoundsWere(f, {1, 2, 3, 4});
    move(200, 200, 0);
    // A move without a button clears the grip's pointer but records no bounds.
    EXPECT_EQ(peek(f).m_picRight()->mousePointer(), 0);
    EXPECT_EQ(peek(f).m_rcRestore().Left, 1);
    move(200, 200, 1); // a left-button move below the title records the bounds
    // 400 px × 15 = 6000 twips, the window's current width.
    EXPECT_EQ(peek(f).m_rcRestore().Width, 400 * 15);
    // Pseudo-maximised (over a work area where the window already is):
    // lighting still works, nothing is recorded.
    testsupport::setWorkAreaOverride(pixels());
    // Because the work area equals the current bounds, this toggle changes the state without
    // changing the size.
    f.ToggleWindowState();
    ASSERT_EQ(peek(f).m_iWinState(), 2);
    testsupport::FrameProbe::asIfNormalBoundsWere(f, {1, 2, 3, 4});
    move(200, 200, 1);
    EXPECT_EQ(peek(f).m_rcRestore().Left, 1);
    move(peek(f).m_aCapBtn()[0].Left + 9, peek(f).m_aCapBtn()[0].Top + 9, 1);
    // Pseudo-maximised, a left-button move records nothing but still lights a button.
    EXPECT_EQ(peek(f).m_iLitBtn(), 0);
}

} // namespace

namespace {

TEST_F(Window, ChangeAllBackgroundsRecoloursTheWindowsControlsAtAResize)
{
    for (bool change : {false, true}) {
        SF& f = framed(400, 300);
        auto* panel = new forms::Frame(*form, &f, QStringLiteral("panel"));
        panel->move(600, 900, 1500, 1500);
        auto* box = new forms::TextBox(*form, &f, QStringLiteral("box")); // the window background colour
        box->move(3000, 900, 1500, 400);
        auto* button = new forms::CommandButton(*form, &f, QStringLiteral("button"));
        button->move(3000, 1800, 1500, 400);
        button->setStyle(0);
        // Settings are read after the controls exist; nothing is recoloured until the resize
        // below.
        fixture::readStored(f, {{"ChangeAllBackgrounds", change}, {"BackColorStyle", SF::BackThemeFill}});
        form->setClientSize(420 * Tw, 300 * Tw);
        f.move(0, 0, 420 * Tw, 300 * Tw); // a resize
        const QImage shot = form->window()->grab().toImage();
        const QRgb fill = qRgb(0xF8, 0xF8, 0xF2), white = qRgb(255, 255, 255);
        // Pixel 60, 80 lies inside the panel, which spans 40 to 140 px across and 60 to 160 px
        // down.
        EXPECT_EQ(shot.pixel(60, 80), change ? fill : white) << change;
        EXPECT_EQ(box->backColor(), static_cast<long>(0x80000005));
        // The style-0 button is switched to style 1 only when all backgrounds change.
        EXPECT_EQ(button->style(), change ? 1 : 0);
        EXPECT_EQ(peek(f).m_picRight()->backColor(), 0x486B62); // the grips keep the frame colour
        // The right grip of a 420 px window starts at x 416, so x 417 is inside it and still shows
        // the frame colour.
        EXPECT_EQ(shot.pixel(417, 150), qRgb(0x62, 0x6B, 0x48));
    }
}

} // namespace
