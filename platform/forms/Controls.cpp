/*
 * Implements the concrete controls on top of Qt widgets. Each constructor hands a freshly made
 * widget to Control, keeps a typed pointer to it, and sets the input flags Control reads
 * (clickOnRelease_, widgetTakesInput_, widgetTakesDblClick_) along with default colours. Setters
 * store the value, push it to the widget, then refit or repaint: a Label resizes to its text under
 * AutoSize, an Image re-renders on every move, and a PictureBox draws onto a persistent Surface
 * that its view paints. Widget signals reach the program's handlers through fireEvent, and
 * CommandButton and TextBox override defaultProcedure so a key handler can change or drop a key
 * before the widget acts on it.
 */
#include "forms/Controls.h"

#include "forms/Form.h"
#include "forms/Picture.h"
#include "forms/Runtime.h"
#include "forms/VirtualKey.h"
#include "vb/Failure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>
#include <cmath>
#include <vector>

namespace forms {

namespace {

// One palette for each set of colours the buttons are painted with; a few
// at most, and a palette beyond them paints as it is.
const QPalette& sharedPalette(const QPalette& palette)
{
    // Function-local static shared by every PushButton for the life of the program; the caller
    // copies the returned palette into its style option at once.
    static std::vector<QPalette> shared;
    for (const QPalette& p : shared)
        if (p == palette)
            return p;
    // Capped at 16 entries; past that the caller's own palette comes back, so such a button paints
    // with a fresh identity as before.
    if (shared.size() >= 16)
        return palette;
    shared.push_back(palette);
    return shared.back();
}

// The style keeps the panel it draws for a button in Qt's pixmap cache,
// found again by the palette's identity (its cacheKey), not its colours,
// and every palette a widget is given is a new identity. A button of a
// window built anew at each load (the result dialog, at every hand-in)
// would leave its pictures there at each load, never found again, until
// the cache's limit (10 MB) pushed them out. Painted with one palette per
// set of colours, every load finds the pictures of the first; the pixels
// are the same.
class PushButton : public QPushButton {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        // Only the palette is swapped; everything else in the option is what initStyleOption
        // filled in.
        option.palette = sharedPalette(option.palette);
        QStylePainter painter(this);
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

} // namespace

// Label ---------------------------------------------------------------

Label::Label(Form& form, Control* container, const QString& name, int index)
    : Control(form, container, name, index, new QLabel)
    , label_(static_cast<QLabel*>(widget()))
{
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wrapping is the default for a label that is not AutoSize; setAutoSize turns it off while
    // AutoSize is on.
    label_->setWordWrap(true);
    // Plain text, so a caption containing markup-like characters shows literally.
    label_->setTextFormat(Qt::PlainText);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    backColor_ = ButtonFace;
    applyColours();
}

void Label::setCaption(const QString& caption)
{
    // The caption is stored as given, CR LF included, so caption() returns exactly what was set;
    // only the widget's copy is converted.
    caption_ = caption;
    // The program breaks lines with CR LF.
    label_->setText(QString(caption).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    fit();
}

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    // Under AutoSize the label grows to its longest line rather than wrapping at a width that fit
    // would then change.
    label_->setWordWrap(!on);
    fit();
}

void Label::setFont(const QFont& font)
{
    Control::setFont(font);
    fit();
}

void Label::fit()
{
    if (!autoSize_)
        return;
    const QFontMetrics fm(label_->font());
    // A 100000-pixel box is too large for any line to wrap, so the rectangle measures the text's
    // own lines, e.g. two lines of a 15-pixel font give about 30.
    const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, label_->text());
    // At least one line high, so an empty caption leaves a one-line label rather than a
    // zero-height one; left and top are kept.
    setGeometryTwips(left(), top(), toTwipsX(r.width()), toTwipsY(std::max(r.height(), fm.height())));
}

// Image ---------------------------------------------------------------

Image::Image(Form& form, Control* container, const QString& name, int index)
    : Control(form, container, name, index, new QLabel)
    , label_(static_cast<QLabel*>(widget()))
{
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Image::setPicture(const Picture& picture)
{
    picture_ = picture;
    // With stretch off, the picture's width and height become the control's size in twips.
    if (!stretch_ && !picture_.isNull())
        setGeometryTwips(left(), top(), picture_.width(), picture_.height());
    show();
    // The same picture, sharp on a scaled screen, once it has been drawn.
    const QString resource = picture_.resource();
    // Only a picture that names a resource can later be replaced by a sharper copy.
    if (!resource.isEmpty())
        whenSharp(resource, [this, label = QPointer<QLabel>(label_), resource](const QPixmap& sharp) {
            // The callback may arrive after the control is gone (the QPointer is null) or after
            // another picture was set (the resource differs); either way it is dropped.
            if (!label || picture_.resource() != resource)
                return;
            // The sharp copy keeps the resource name, so a later callback for the same resource
            // still matches.
            picture_ = Picture(sharp, resource);
            show();
        });
}

void Image::setStretch(bool on)
{
    stretch_ = on;
    show();
}

void Image::move(float left, float top, float width, float height)
{
    // Without stretching the picture decides the size.
    if (!stretch_ && !picture_.isNull()) {
        width = picture_.width();
        height = picture_.height();
    }
    setGeometryTwips(left, top, width, height);
    // Re-rendered on every move because a stretched picture is scaled to the label's new size.
    show();
}

void Image::show()
{
    if (picture_.isNull()) {
        label_->clear();
        return;
    }
    if (stretch_) {
        // Stretched to the label's device pixels, not to its logical size.
        const qreal dpr = picture_.pixmap().devicePixelRatio();
        // E.g. a 100×50 label with a picture of ratio 1.5 scales to 150×75 device pixels; setting
        // the ratio back makes it 100×50 logical again.
        QPixmap p = picture_.pixmap().scaled((QSizeF(label_->size()) * dpr).toSize(), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
        p.setDevicePixelRatio(dpr);
        label_->setPixmap(p);
    } else
        label_->setPixmap(picture_.pixmap());
}

// PictureBox ----------------------------------------------------------

void PictureBox::drawBorder(QPainter& p) const
{
    // Only style 1 draws a border; 0 leaves the surface bare.
    if (borderStyle_ != 1)
        return;
    // Whole device pixels, the same number on each side: a 1-pixel pen
    // scaled by a fractional ratio would come out 1 or 2 pixels wide.
    const qreal dpr = view_->devicePixelRatioF();
    // Thickness in device pixels is the ratio rounded, at least 1: 1.25 gives 1, 1.5 gives 2
    // (lround rounds halves away from zero), 2 gives 2.
    const int n = std::max(1, static_cast<int>(std::lround(dpr)));
    // Rounded up so the far edges land on the last, partly covered device pixel.
    const int w = static_cast<int>(std::ceil(view_->width() * dpr)),
              h = static_cast<int>(std::ceil(view_->height() * dpr));
    p.save();
    // Resetting, then scaling by 1/dpr, lets the rectangles below be given in device pixels;
    // restore hands the caller back its painter state.
    p.resetTransform();
    p.scale(1 / dpr, 1 / dpr);
    const QColor c(100, 100, 100);
    p.fillRect(0, 0, w, n, c);
    p.fillRect(0, h - n, w, n, c);
    p.fillRect(0, 0, n, h, c);
    p.fillRect(w - n, 0, n, h, c);
    p.restore();
}

PictureBox::PictureBox(Form& form, Control* container, const QString& name, int index)
    : Control(form, container, name, index, new SurfaceView)
    , view_(static_cast<SurfaceView*>(widget()))
    , surface_(view_)
{
    // surface_ is constructed from view_, which is why view_ is declared before it.
    view_->setSurface(&surface_);
    // The border is painted by the view rather than drawn into the surface image, so clearing the
    // surface leaves it in place.
    view_->paintOver = [this](QPainter& p) { drawBorder(p); };
    backColor_ = ButtonFace;
    foreColor_ = WindowText;
    // The constructor does not go through setBackColor, so nothing is cleared here; only the
    // surface is told the colour.
    surface_.setBackColor(toQColor(backColor_));
}

PictureBox::PictureBox(const PictureBox& first, int index)
    : Control(first.form(), first.container(), first.name(), index, new SurfaceView)
    , view_(static_cast<SurfaceView*>(widget()))
    , surface_(view_)
{
    view_->setSurface(&surface_);
    view_->paintOver = [this](QPainter& p) { drawBorder(p); };
    // The border style is a PictureBox field; copyFrom copies the properties Control holds.
    borderStyle_ = first.borderStyle_;
    copyFrom(first);
    surface_.setBackColor(toQColor(backColor_));
    // Sizes the surface to the view as it stands after copyFrom, the same call geometryChanged
    // makes.
    surface_.resize(view_->size());
}

void PictureBox::setBackColor(long colour)
{
    const QColor c = toQColor(colour);
    Control::setBackColor(colour);
    surface_.setBackColor(c);
    // A new colour wipes what was drawn: cls clears the surface and puts currentX and currentY
    // back to 0.
    cls();
}

void PictureBox::geometryChanged()
{
    // Keeps the surface image the same pixel size as the view after every geometry change.
    surface_.resize(view_->size());
}

void PictureBox::setBorderStyle(int style)
{
    borderStyle_ = style;
    view_->update();
}

void PictureBox::refresh()
{
    surface_.refresh();
}

void PictureBox::cls()
{
    surface_.clear();
    currentX = 0;
    currentY = 0;
}

void PictureBox::print(const QString& text)
{
    const QFontMetrics fm(font());
    // currentX and currentY are twips and are converted to pixels only for drawing.
    surface_.drawText(font(), toQColor(foreColor_), QPoint(toPixelsX(currentX), toPixelsY(currentY)), text);
    // Each print ends its line: x returns to 0 and y moves down one font height, e.g. 15 pixels at
    // 15 twips per pixel add 225 twips.
    currentX = 0;
    currentY += toTwipsY(fm.height());
    // Refreshed after every print so the text shows without a separate refresh call.
    surface_.refresh();
}

float PictureBox::textWidth(const QString& text) const
{
    return toTwipsX(QFontMetrics(font()).horizontalAdvance(text));
}

// The string is ignored; the result is always one line of the current font.
float PictureBox::textHeight(const QString&) const
{
    return toTwipsY(QFontMetrics(font()).height());
}

// Frame ---------------------------------------------------------------

class Frame::View : public QWidget {
public:
    explicit View(Frame* owner = nullptr) : owner_(owner) { setAutoFillBackground(true); }
    void setOwner(Frame* owner) { owner_ = owner; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Border style 0 paints nothing beyond the auto-filled background, not even the caption.
        if (!owner_ || owner_->borderStyle_ == 0)
            return;
        QPainter p(this);
        const QFontMetrics fm(font());
        // The box's top edge runs through the middle of the caption line.
        const int mid = fm.height() / 2;
        p.setPen(QColor(160, 160, 160));
        p.drawRect(QRect(0, mid, width() - 1, height() - mid - 1));
        if (!owner_->caption_.isEmpty()) {
            const int w = fm.horizontalAdvance(owner_->caption_);
            // The strip from x 6 to w+12 is filled with the back colour to hide the top line
            // behind the caption, whose text starts 3 pixels further in.
            p.fillRect(QRect(6, 0, w + 6, fm.height()), toQColor(owner_->backColor_));
            p.setPen(toQColor(owner_->foreColor_));
            p.drawText(QRect(9, 0, w + 2, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, owner_->caption_);
        }
    }

private:
    Frame* owner_;
};

Frame::Frame(Form& form, Control* container, const QString& name, int index)
    : Control(form, container, name, index, new View)
    , view_(static_cast<View*>(widget()))
{
    // The view was made ownerless inside the Control initialiser; until this line its paintEvent
    // draws nothing.
    view_->setOwner(this);
    // Frames default to white, whereas Label and PictureBox take ButtonFace.
    backColor_ = 0xFFFFFF;
    applyColours();
}

void Frame::setCaption(const QString& caption)
{
    caption_ = caption;
    view_->update();
}

void Frame::setBorderStyle(int style)
{
    borderStyle_ = style;
    view_->update();
}

void Frame::setBackColor(long colour)
{
    Control::setBackColor(colour);
    view_->update();
}

void Frame::setForeColor(long colour)
{
    Control::setForeColor(colour);
    view_->update();
}

// CheckBox ------------------------------------------------------------

CheckBox::CheckBox(Form& form, Control* container, const QString& name, int index)
    : Control(form, container, name, index, new QCheckBox)
    , box_(static_cast<QCheckBox*>(widget()))
{
    // The check box reports its own clicks. It keeps the pointer and keys, but not a
    // double-click's second press, which would toggle it and click a second time.
    clickOnRelease_ = false;
    widgetTakesInput_ = true;
    widgetTakesDblClick_ = false;
    box_->setAutoFillBackground(true);
    applyColours();
    // Qt emits clicked only on user action or click(), never on setChecked, so setValue raises no
    // click event.
    QObject::connect(box_, &QCheckBox::clicked, this, [this] { fireEvent(onClick); });
}

CheckBox::CheckBox(const CheckBox& first, int index) : CheckBox(first.form(), first.container(), first.name(), index)
{
    copyFrom(first);
    // copyFrom covers what Control holds; the caption lives in the widget and is copied here.
    box_->setText(first.caption());
}

QString CheckBox::caption() const
{
    return box_->text();
}

void CheckBox::setCaption(const QString& caption)
{
    box_->setText(caption);
}

int CheckBox::value() const
{
    return box_->isChecked() ? 1 : 0;
}

void CheckBox::setValue(int value)
{
    // Any value other than 1 unticks the box, so setting 2 reads back as 0.
    box_->setChecked(value == 1);
}

// ComboBox ------------------------------------------------------------

ComboBox::ComboBox(Form& form, Control* container, const QString& name, int index)
    : Control(form, container, name, index, new QComboBox)
    , combo_(static_cast<QComboBox*>(widget()))
{
    clickOnRelease_ = false;
    widgetTakesInput_ = true;
    backColor_ = WindowBackground;
    foreColor_ = WindowText;
    applyColours();
    // activated comes from the user's choice only, so setListIndex raises no click.
    QObject::connect(combo_, QOverload<int>::of(&QComboBox::activated), this, [this](int) { fireEvent(onClick); });
}

void ComboBox::addItem(const QString& item)
{
    combo_->addItem(item);
}

int ComboBox::listIndex() const
{
    return combo_->currentIndex();
}

void ComboBox::setListIndex(int index)
{
    // -1 is accepted and clears the selection; any index from count up raises, e.g. 3 in a list of
    // three items.
    if (index < -1 || index >= combo_->count())
        vb::raise(vb::err::InvalidPropertyValue);
    combo_->setCurrentIndex(index);
}

QString ComboBox::text() const
{
    return combo_->currentText();
}

void ComboBox::move(float left, float top, float width, float)
{
    // A drop-down list's height follows its font.
    setGeometryTwips(left, top, width, toTwipsY(combo_->sizeHint().height()));
}

// CommandButton -------------------------------------------------------

CommandButton::CommandButton(Form& form, Control* container, const QString& name, int index)
    : Control(form, container, name, index, new PushButton)
    , button_(static_cast<QPushButton*>(widget()))
{
    clickOnRelease_ = false;
    widgetTakesInput_ = true;
    widgetTakesDblClick_ = false;
    backColor_ = ButtonFace;
    applyColours();
    QObject::connect(button_, &QPushButton::clicked, this, [this] { fireEvent(onClick); });
}

qintptr CommandButton::defaultProcedure(unsigned msg, quintptr wParam, qintptr lParam)
{
    // Return clicks a focused button as it goes down; Space clicks it as it
    // comes up, which the widget does itself.
    if (msg != wm::KeyDown || wParam != vk::Return)
        return Control::defaultProcedure(msg, wParam, lParam);
    // The key handler sees Return first and may set the code to 0 to keep the button from
    // clicking; any other value still clicks.
    int code = vk::Return;
    if (onKeyDown)
        fireEvent([&] { onKeyDown(code, keyShift()); });
    if (code != 0)
        button_->click();
    // Return is consumed in either case, so the base procedure never sees it.
    return 0;
}

QString CommandButton::caption() const
{
    return button_->text();
}

void CommandButton::setCaption(const QString& caption)
{
    button_->setText(caption);
}

// TextBox -------------------------------------------------------------

TextBox::TextBox(Form& form, Control* container, const QString& name, int index)
    : Control(form, container, name, index, new QLineEdit)
    , edit_(static_cast<QLineEdit*>(widget()))
{
    clickOnRelease_ = false;
    widgetTakesInput_ = true;
    backColor_ = WindowBackground;
    foreColor_ = WindowText;
    applyColours();
    QObject::connect(edit_, &QLineEdit::textChanged, this, [this] { fireEvent(onChange); });
}

QString TextBox::text() const
{
    return edit_->text();
}

void TextBox::setText(const QString& text)
{
    // textChanged, and with it the change event, runs inside this call.
    edit_->setText(text);
}

void TextBox::setAlignment(int alignment)
{
    // Any value other than 1 or 2 gives left alignment.
    edit_->setAlignment(alignment == 2 ? Qt::AlignCenter : alignment == 1 ? Qt::AlignRight : Qt::AlignLeft);
}

qintptr TextBox::defaultProcedure(unsigned msg, quintptr wParam, qintptr lParam)
{
    if (msg != wm::Char)
        return Control::defaultProcedure(msg, wParam, lParam);
    // The handler receives the typed character code by reference and may change it.
    int ascii = static_cast<int>(wParam);
    if (onKeyPress)
        fireEvent([&] { onKeyPress(ascii); });
    if (ascii == 0)
        return 0; // discarded
    // A code changed to another printable character is inserted in place of the typed one, e.g. 97
    // changed to 65 inserts 'A'; an unchanged code, or one changed below 32, goes to passToWidget.
    if (ascii != static_cast<int>(wParam) && ascii >= 32) {
        edit_->insert(QString(QChar(ascii)));
        return 0;
    }
    passToWidget();
    return 0;
}

} // namespace forms
