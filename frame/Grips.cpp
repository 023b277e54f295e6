#include "frame/SkinFrame.h"

#include "forms/Form.h"
#include "forms/Runtime.h"

#include <QLoggingCategory>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace frame {

namespace {
// Where each pointer event of the frame and its grips goes, for tracing a
// gesture that went astray (QT_LOGGING_RULES="frame.route.debug=true").
Q_LOGGING_CATEGORY(lcRoute, "frame.route", QtWarningMsg)
} // namespace

void SkinFrame::MakeGrips()
{
    forms::Form& f = parentForm();
    auto make = [&](const char* name) {
        auto& grip =
            static_cast<forms::PictureBox&>(f.addControl(QStringLiteral("vb.PictureBox"), QString::fromLatin1(name)));
        grip.setScaleMode(3);
        grip.setBorderStyle(0);
        grip.setBackColor(m_lFrameColor);
        grip.setVisible(true);
        grip.zOrder(0);
        return &grip;
    };
    m_picRight = make("m_picRight");
    m_picBottom = make("m_picBottom");
    for (forms::PictureBox* grip : {m_picRight, m_picBottom}) {
        // A grip's pointer events carry the frame's pixels, as the frame's
        // own do: the router gives its handlers their own pixels from the
        // corner of its reach as the window is at that moment (the frame
        // fits itself to the window before each move).
        grip->setPointerPixels([this, grip](QPointF at) {
            const QWidget* own = grip->widget();
            const QWidget* frame = widget();
            if (!own || !frame)
                return at.toPoint();
            return mousePixels(at + QPointF(own->pos() - frame->pos()));
        });
        grip->onMouseDown = Routed(0, *grip);
        grip->onMouseMove = Routed(1, *grip);
        grip->onMouseUp = Routed(2, *grip);
        grip->onDblClick = [this] { RouteDblClick(); };
    }
    PlaceGrips();
    m_bGripsMade = true;
}

void SkinFrame::PlaceGrips()
{
    const forms::Form& f = parentForm();
    const float tx = forms::twipsPerWholePixelX(), ty = forms::twipsPerWholePixelY();
    const float W = f.scaleWidth(), H = f.scaleHeight();
    const float T = static_cast<float>(m_lTitleHeight);
    m_picRight->move(W - 4 * tx, (T + 9) * ty, 3 * tx, H - (T + 10) * ty);
    m_picBottom->move(4 * tx, H - 4 * ty, W - 8 * tx, 3 * ty);
    for (forms::PictureBox* grip : {m_picRight, m_picBottom})
        grip->setWidgetRect(GripCover(GripReach(*grip)));
}

QRect SkinFrame::GripReach(const forms::PictureBox& grip) const
{
    // By the window's size, as the grips are placed: the frame itself fits
    // the window only at the pointer's next move over it.
    const QWidget* host = parentForm().client();
    const QWidget* own = widget();
    const QSize window =
        host && own ? surface().pixelsFor(host->size(), own->devicePixelRatioF()) : QSize(scaleWidth(), scaleHeight());
    const int W = window.width(), H = window.height(), T = static_cast<int>(m_lTitleHeight);
    if (&grip == m_picRight)
        return QRect(QPoint(W - 4, T + 9), QPoint(W - 2, H - 2));
    return QRect(QPoint(4, H - 4), QPoint(W - 5, H - 2));
}

QRect SkinFrame::GripCover(const QRect& reach) const
{
    const QWidget* w = widget();
    if (!w)
        return reach;
    // A pointer on the reach lies on its frame pixels' device pixels; Qt
    // gives it to the widget on the window pixel nearest to it.
    const qreal dpr = w->devicePixelRatioF();
    const qreal perPixel = forms::wholePixelScale(dpr) / dpr;
    auto first = [perPixel](int from) { return qRound(from * perPixel); };
    auto last = [perPixel](int to) { return qRound((to + 1) * perPixel - 1e-6); };
    const QRect cover(QPoint(first(reach.left()), first(reach.top())),
                      QPoint(last(reach.right()), last(reach.bottom())));
    return cover.translated(w->pos());
}

forms::PictureBox* SkinFrame::GripAt(float x, float y) const
{
    if (!m_bGripsMade)
        return nullptr;
    const QPoint at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    for (forms::PictureBox* grip : {m_picRight, m_picBottom})
        if (grip && grip->isVisible() && GripReach(*grip).contains(at))
            return grip;
    return nullptr;
}

std::function<void(int, int, float, float)> SkinFrame::Routed(int kind, forms::Control& from)
{
    return [this, kind, &from](int button, int shift, float x, float y) {
        auto b = static_cast<std::int16_t>(button);
        auto s = static_cast<std::int16_t>(shift);
        RouteMouse(kind, from, b, s, x, y);
    };
}

void SkinFrame::RouteMouse(int kind, forms::Control& from, std::int16_t& Button, std::int16_t& Shift, float& X,
                           float& y)
{
    using Handler = void (SkinFrame::*)(std::int16_t&, std::int16_t&, float&, float&);
    // The handler of this kind of event, of three: down, move, up.
    auto of = [kind](Handler down, Handler moved, Handler up) { return kind == 0 ? down : kind == 1 ? moved : up; };
    // A move with no button down ends a press whose release went elsewhere
    // (to the move loop of a title drag).
    if (kind == 1 && Button == 0)
        pressHeld_ = false;
    forms::PictureBox* grip = pressHeld_ ? pressTarget_ : GripAt(X, y);
    qCDebug(lcRoute) << kind << from.name() << Button << X << y << "to" << (grip ? grip->name() : name()) << "size mode"
                     << m_iSizeMode << "held" << pressHeld_;
    if (kind == 0) {
        pressTarget_ = grip;
        pressHeld_ = true;
    } else if (kind == 2) {
        pressHeld_ = false;
    }
    if (!grip) {
        const Handler handler =
            of(&SkinFrame::UserControl_MouseDown, &SkinFrame::UserControl_MouseMove, &SkinFrame::UserControl_MouseUp);
        (this->*handler)(Button, Shift, X, y);
        ShowPointerOf(from, *this);
        return;
    }
    const QRect reach = GripReach(*grip);
    float gx = X - static_cast<float>(reach.left()), gy = y - static_cast<float>(reach.top());
    const Handler handler = grip == m_picRight
        ? of(&SkinFrame::m_picRight_MouseDown, &SkinFrame::m_picRight_MouseMove, &SkinFrame::m_picRight_MouseUp)
        : of(&SkinFrame::m_picBottom_MouseDown, &SkinFrame::m_picBottom_MouseMove, &SkinFrame::m_picBottom_MouseUp);
    (this->*handler)(Button, Shift, gx, gy);
    ShowPointerOf(from, *grip);
}

void SkinFrame::ShowPointerOf(forms::Control& from, const forms::Control& to)
{
    // The pointer shows what the handling chose, over whichever widget it
    // lies; a widget showing another's pointer gets its own back once the
    // pointer is its own again.
    QWidget* shown = from.widget();
    const QWidget* own = to.widget();
    if (!shown || !own)
        return;
    const auto lent = std::find(cursorLent_.begin(), cursorLent_.end(), &from);
    if (&from != &to) {
        shown->setCursor(own->cursor());
        if (lent == cursorLent_.end())
            cursorLent_.push_back(&from);
    } else if (lent != cursorLent_.end()) {
        cursorLent_.erase(lent);
        from.setMousePointer(from.mousePointer());
    }
}

void SkinFrame::RouteDblClick()
{
    if (!pressTarget_)
        UserControl_DblClick();
}

void SkinFrame::GripDown(forms::PictureBox& grip)
{
    if (m_iWinState != 2)
        m_iSizeMode = static_cast<std::int16_t>(grip.mousePointer());
}

void SkinFrame::GripMove(forms::PictureBox& grip, bool right, std::int16_t& Button, std::int16_t& Shift, float& X,
                         float& y, const char* procedure)
{
    reportOnFailure(procedure, [&] {
        if (m_iWinState == 2) {
            grip.setMousePointer(0);
            return;
        }
        if (m_lBorderStyle == 1) {
            // The corner zones begin 10 pixels before the window's edges.
            if (right)
                grip.setMousePointer(y > static_cast<float>(scaleHeight()) - m_lTitleHeight - 20 ? 8 : 9);
            else
                grip.setMousePointer(X > static_cast<float>(scaleWidth()) - 15 ? 8 : 7);
        }
        if (m_iSizeMode > 0) {
            const QRect reach = GripReach(grip);
            float x = X + static_cast<float>(reach.left());
            float yy = y + static_cast<float>(reach.top());
            UserControl_MouseMove(Button, Shift, x, yy);
        }
    });
}

void SkinFrame::m_picRight_MouseDown(std::int16_t&, std::int16_t&, float&, float&)
{
    GripDown(*m_picRight);
}

void SkinFrame::m_picRight_MouseMove(std::int16_t& Button, std::int16_t& Shift, float& X, float& y)
{
    GripMove(*m_picRight, true, Button, Shift, X, y, "m_picRight_MouseMove");
}

void SkinFrame::m_picRight_MouseUp(std::int16_t&, std::int16_t&, float&, float&)
{
    m_iSizeMode = 0;
}

void SkinFrame::m_picBottom_MouseDown(std::int16_t&, std::int16_t&, float&, float&)
{
    GripDown(*m_picBottom);
}

void SkinFrame::m_picBottom_MouseMove(std::int16_t& Button, std::int16_t& Shift, float& X, float& y)
{
    GripMove(*m_picBottom, false, Button, Shift, X, y, "m_picBottom_MouseMove");
}

void SkinFrame::m_picBottom_MouseUp(std::int16_t&, std::int16_t&, float&, float&)
{
    m_iSizeMode = 0;
}

void SkinFrame::UserControl_Resize()
{
    reportOnFailure("UserControl_Resize", [&] {
        // Placed on its window but not yet sited there (its settings not
        // read): there is no title to paint, and nobody sees the surface.
        if (ambientUserMode() && !m_frmParent && !parentForm().isLoaded()) {
            if (ReSize)
                ReSize();
            return;
        }
        cls();
        if (m_bChangeAllBackgrounds) {
            // Any style outside the three takes the button face here.
            std::int32_t colour = TranslateColor(static_cast<std::int32_t>(0x8000000F));
            StyleBackColor(colour);
            ChangeBackgrounds(colour);
        }
        DrawTitleBar();
        if (ReSize)
            ReSize();
        if (m_bGripsMade) {
            PlaceGrips();
            for (forms::PictureBox* grip : {m_picRight, m_picBottom}) {
                grip->setBackColor(m_lFrameColor);
                grip->refresh();
            }
        }
    });
}

} // namespace frame
