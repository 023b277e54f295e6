/*
 * Base of every form control: it ties an optional widget to its form, keeps geometry in twips and
 * maps it to widget pixels. It holds colours, cursor, enabled state and tooltip, and applies them
 * to the widget whenever one exists. defaultProcedure turns window-style mouse and key messages
 * into the on* handlers, deciding which also reach the widget.
 */
#include "forms/Control.h"

#include "forms/Form.h"
#include "forms/Runtime.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

namespace forms {

Control::Control(Form& form, Control* container, QString name, int index, QWidget* widget)
    : form_(form)
    , container_(container)
    , name_(std::move(name))
    , index_(index)
    , widget_(widget)
{
    // The widget goes under the container's widget, or under the form's client area when there is
    // none; the control registers with the form either way.
    if (widget_) {
        widget_->setParent(container_ && container_->widget() ? container_->widget() : form_.client());
        attach(widget_);
        widget_->show();
    }
    form_.registerControl(this);
}

Control::~Control()
{
    form_.unregisterControl(this);
    // The control owns its widget and deletes it with itself.
    delete widget_;
}

void Control::move(float left, float top, float width, float height)
{
    setGeometryTwips(left, top, width, height);
}

void Control::setGeometryTwips(float left, float top, float width, float height)
{
    // Worked out before the fields change, so onResize fires only on a change of size: a move to a
    // new left at the same size fires nothing.
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Twips are kept exactly as given; only the pixel size is clamped at 0.
    if (widget_)
        widget_->setGeometry(toPixelsX(left), toPixelsY(top), std::max(0, toPixelsX(width)),
                             std::max(0, toPixelsY(height)));
    geometryChanged();
    if (resized && onResize)
        fireEvent(onResize);
}

// Sets pixels directly, leaving the twips fields alone and firing no resize event.
void Control::setWidgetRect(const QRect& pixels)
{
    if (!widget_)
        return;
    widget_->setGeometry(pixels);
    geometryChanged();
}

QPoint Control::mousePixels(QPointF at) const
{
    // A set pointerPixels_ hook replaces the window's mapping for this control.
    return pointerPixels_ ? pointerPixels_(at) : Window::mousePixels(at);
}

// Copies the look and bounds of another control. The copy ends hidden, and copying the bounds can
// fire onResize when the size differs.
void Control::copyFrom(const Control& first)
{
    tag_ = first.tag_;
    mousePointer_ = first.mousePointer_;
    if (first.mouseIcon_)
        mouseIcon_ = std::make_unique<QCursor>(*first.mouseIcon_);
    applyCursor();
    backColor_ = first.backColor_;
    foreColor_ = first.foreColor_;
    applyColours();
    Control::setFont(first.font());
    setToolTipText(first.toolTipText());
    setGeometryTwips(first.left_, first.top_, first.width_, first.height_);
    setVisible(false);
}

void Control::setVisible(bool visible)
{
    visible_ = visible;
    if (widget_)
        widget_->setVisible(visible);
}

bool Control::isEnabled() const
{
    // With a widget, its own state wins, so a disabled parent widget makes this false.
    return widget_ ? widget_->isEnabled() : enabled_;
}

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (widget_)
        widget_->setEnabled(enabled);
}

QString Control::toolTipText() const
{
    return widget_ ? widget_->toolTip() : QString();
}

void Control::setToolTipText(const QString& text)
{
    // The tip on screen is hidden only when the text is cleared and that tip shows this widget's
    // current text.
    if (!widget_)
        return;
    // A tip on the screen goes with its text, as the system's goes with its
    // tool: Qt would keep it up until the pointer leaves the widget.
    if (text.isEmpty() && QToolTip::isVisible() && !widget_->toolTip().isEmpty()
        && QToolTip::text() == widget_->toolTip())
        QToolTip::hideText();
    widget_->setToolTip(text);
}

void Control::setMousePointer(int pointer)
{
    mousePointer_ = pointer;
    applyCursor();
}

void Control::setMouseIcon(const QCursor& cursor)
{
    mouseIcon_ = std::make_unique<QCursor>(cursor);
    applyCursor();
}

void Control::applyCursor()
{
    if (!widget_)
        return;
    // 7, 8 and 9 pick the sizing cursors and 99 the mouse icon, falling back to the default when
    // no icon is set; any other value uses the default.
    switch (mousePointer_) {
    case 7: widget_->setCursor(Qt::SizeVerCursor); break;
    case 8: widget_->setCursor(Qt::SizeFDiagCursor); break;
    case 9: widget_->setCursor(Qt::SizeHorCursor); break;
    case 99:
        if (mouseIcon_)
            widget_->setCursor(*mouseIcon_);
        else
            widget_->unsetCursor();
        break;
    default: widget_->unsetCursor(); break;
    }
}

void Control::setAlign(int align)
{
    align_ = align;
    // Align 1 on a top-level control puts it at the form's top-left, full scale width, and keeps
    // its height.
    if (align_ == 1 && !container_)
        move(0, 0, form_.scaleWidth(), height_);
}

void Control::zOrder(int position)
{
    if (!widget_)
        return;
    // Position 0 raises the widget; any other value lowers it.
    if (position == 0)
        widget_->raise();
    else
        widget_->lower();
}

QFont Control::font() const
{
    return widget_ ? widget_->font() : QFont();
}

void Control::setFont(const QFont& font)
{
    if (widget_)
        widget_->setFont(font);
}

void Control::setBackColor(long colour)
{
    backColor_ = colour;
    applyColours();
}

void Control::setForeColor(long colour)
{
    foreColor_ = colour;
    applyColours();
}

void Control::applyColours()
{
    if (!widget_)
        return;
    // The back colour fills the Window, Base and Button roles and the fore colour their text
    // roles, so every widget kind shows both.
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, toQColor(backColor_));
    p.setColor(QPalette::Base, toQColor(backColor_));
    p.setColor(QPalette::Button, toQColor(backColor_)); // check boxes, buttons, lists
    p.setColor(QPalette::WindowText, toQColor(foreColor_));
    p.setColor(QPalette::Text, toQColor(foreColor_));
    p.setColor(QPalette::ButtonText, toQColor(foreColor_));
    widget_->setPalette(p);
}

qintptr Control::defaultProcedure(unsigned msg, quintptr wParam, qintptr lParam)
{
    // Shift bits: 1 for Shift, 2 for Control.
    const int shift = ((wParam & MkShift) ? 1 : 0) | ((wParam & MkControl) ? 2 : 0);
    // With pixelScale_ set, handlers get pixel coordinates; otherwise twips.
    const float x = pixelScale_ ? static_cast<float>(lParamX(lParam)) : toTwipsX(lParamX(lParam));
    const float y = pixelScale_ ? static_cast<float>(lParamY(lParam)) : toTwipsY(lParamY(lParam));
    auto mouse = [&](const std::function<void(int, int, float, float)>& handler, int button) {
        if (handler)
            fireEvent([&] { handler(button, shift, x, y); });
    };
    // Relies on message order: anything up to LButtonDblClk is button 1, up to RButtonDblClk is 2,
    // the rest 4; RButtonDown gives 2.
    auto button = [](unsigned m) { return m <= wm::LButtonDblClk ? 1 : m <= wm::RButtonDblClk ? 2 : 4; };
    switch (msg) {
    case wm::MouseMove: {
        // A mask of the held buttons: left and middle held give 5.
        const int held =
            ((wParam & MkLButton) ? 1 : 0) | ((wParam & MkRButton) ? 2 : 0) | ((wParam & MkMButton) ? 4 : 0);
        mouse(onMouseMove, held);
        break;
    }
    case wm::LButtonDown:
    case wm::RButtonDown:
    case wm::MButtonDown: mouse(onMouseDown, button(msg)); break;
    case wm::LButtonDblClk:
        // The second press of a double-click is the double-click and
        // nothing else: no press, and its release is no click. A control
        // without a handler for it hears only the release.
        releaseEndsDblClick_ = true;
        if (onDblClick)
            fireEvent(onDblClick);
        // The widget hears the double-click only when widgetTakesDblClick_ is set; otherwise it
        // stops here.
        if (!widgetTakesDblClick_)
            return 0;
        break;
    case wm::RButtonDblClk:
    // A right or middle double-click counts as another press.
    case wm::MButtonDblClk: mouse(onMouseDown, button(msg)); break;
    case wm::LButtonUp:
    case wm::RButtonUp:
    case wm::MButtonUp: {
        // The flag is read and cleared at the left release, so only the release that ends the
        // double-click loses its click.
        const bool afterDblClick = msg == wm::LButtonUp && releaseEndsDblClick_;
        if (msg == wm::LButtonUp)
            releaseEndsDblClick_ = false;
        mouse(onMouseUp, button(msg));
        const QWidget* w = widget();
        // A click also needs clickOnRelease_ and a release inside the widget's own rectangle.
        if (msg == wm::LButtonUp && !afterDblClick && clickOnRelease_ && onClick && w
            && w->rect().contains(lParamX(lParam), lParamY(lParam)))
            fireEvent(onClick);
        break;
    }
    case wm::KeyDown:
    case wm::SysKeyDown: {
        // Every key goes on to the widget, one the table has no code for
        // as well; only a handler that sets the code to 0 keeps it back.
        const int named = static_cast<int>(wParam);
        int code = named;
        if (onKeyDown)
            fireEvent([&] { onKeyDown(code, keyShift() | (msg == wm::SysKeyDown ? 4 : 0)); });
        // A key with code 0 is passed on even when the handler leaves it at 0.
        if (code != 0 || named == 0)
            passToWidget();
        return 0;
    }
    case wm::Char:
        // A control without a key filter lets the widget type it.
        passToWidget();
        return 0;
    default: return 0;
    }
    // Mouse messages, and a double-click the widget takes, reach the widget only when
    // widgetTakesInput_ is set.
    if (widgetTakesInput_)
        passToWidget();
    return 0;
}

} // namespace forms
