/*
 * Sets up the frame's event handlers and its system menu when it is built, supplies the hand
 * cursor for lit caption buttons, and sends handled failures to one static observer. The twelve
 * settings are table-driven: each FrameSettings row names a store key, a member pointer and three
 * defaults. setting and setSetting reach the member through std::visit, typed turns a number into
 * a store Variant, and convert turns a stored Variant back into the setting's type. readSettings,
 * writeSettings and newInstanceSettings each walk the table in its order.
 */
#include "frame/SkinFrame.h"

#include "forms/Runtime.h"
#include "vb/Conversions.h"

#include <QCursor>
#include <type_traits>

namespace frame {

namespace {
// As a Long holds it: a CustomBackColor set to the button face equals its
// write default and is not written.
constexpr std::int64_t ButtonFace = static_cast<std::int32_t>(0x8000000F);
// A function-local static, so every frame shares one sink; it stays empty until setErrorObserver
// fills it.
SkinFrame::ErrorObserver& observer()
{
    static SkinFrame::ErrorObserver o;
    return o;
}
} // namespace

// The three numbers are the new-instance, read and write defaults, in that order; Boolean rows use
// -1 for true.
const std::array<FrameSetting, 12> SkinFrame::FrameSettings = {{
    {"ThemeColor", &SkinFrame::m_lThemeColor, 0, 6, 6},
    {"ColorFrom", &SkinFrame::m_lColorFrom, 0x404080, 0x404080, 0x404080},
    {"ColorTo", &SkinFrame::m_lColorTo, 0xC0E0FF, 0xC0E0FF, 0xC0E0FF},
    {"BackColorStyle", &SkinFrame::m_lBackColorStyle, 0, 0, 0},
    {"BorderStyle", &SkinFrame::m_lBorderStyle, 1, 1, 1},
    {"CloseButton", &SkinFrame::m_bCloseButton, -1, -1, -1},
    {"MaxButton", &SkinFrame::m_bMaxButton, -1, -1, -1},
    {"MinButton", &SkinFrame::m_bMinButton, -1, -1, -1},
    {"CustomBackColor", &SkinFrame::m_lCustomBackColor, ButtonFace, ButtonFace, ButtonFace},
    {"Style", &SkinFrame::m_lStyle, 0, 0, 0},
    {"IconSize", &SkinFrame::m_iIconSize, 16, 16, 16},
    {"ChangeAllBackgrounds", &SkinFrame::m_bChangeAllBackgrounds, 0, 0, 0},
}};

SkinFrame::SkinFrame(forms::Form& form, forms::Control* container, const QString& name)
    : UserControl(form, container, name)
{
    // As designed: white.
    setBackColor(0xFFFFFF);
    // The menu is built here, so built-in indices 0 to 6 exist before the host adds any items of
    // its own.
    buildMenu();
    wireEvents();
}

void SkinFrame::wireEvents()
{
    // A click or double-click whose press a grip took is the grip's, and a
    // grip has none of its own.
    onClick = [this] {
        // pressTarget_ is non-null when a grip took the press, and then the click is swallowed.
        if (!pressTarget_)
            UserControl_Click();
    };
    onDblClick = [this] { RouteDblClick(); };
    onMouseDown = Routed(0, *this);
    onMouseMove = Routed(1, *this);
    onMouseUp = Routed(2, *this);
    // UserControl_KeyDown gets 16-bit copies, so code itself goes back to the caller as it came.
    onKeyDown = [this](int& code, int shift) {
        auto c = static_cast<std::int16_t>(code);
        auto s = static_cast<std::int16_t>(shift);
        UserControl_KeyDown(c, s);
    };
    onResize = [this] { UserControl_Resize(); };
    MnuSyst.onClick = [this](int index) { MnuSyst_Click(static_cast<std::int16_t>(index)); };
}

void SkinFrame::buildMenu()
{
    struct Item {
        const char* caption;
        bool enabled;
    } const items[] = {
        {"Restore       ", false},         {"Minimize", true}, {"Maximize", true},      {"-", true},
        {"Close            Alt+F4", true}, {"-", true},        {"Always on Top", true},
    };
    // The count matches the items array; every item shares the name MnuSyst and takes its index i,
    // which forms the control array.
    for (int i = 0; i < 7; ++i) {
        auto& item = MnuSyst.add(new forms::MenuItem(form(), this, QStringLiteral("MnuSyst"), i));
        item.setCaption(QString::fromLatin1(items[i].caption));
        item.setEnabled(items[i].enabled);
        item.setChecked(false);
    }
}

void SkinFrame::ShowHand()
{
    // The frame's own mouse icon, among the program's cursor resources
    // under a number of its own; drawn the first time a caption button
    // lights rather than at every start.
    constexpr int FrameHandCursor = 30001;
    // A static, so the resource is registered and the cursor is built once per program, on the
    // first call, and then shared by every frame.
    static const QCursor hand = [] {
        forms::registerCursorResource(FrameHandCursor, QStringLiteral(":/frame/frame_hand.svg"), QPoint(12, 1));
        return forms::resourceCursor(FrameHandCursor);
    }();
    // handSet_ is per frame, so each frame sets its icon once and later calls only re-select
    // pointer 99.
    if (!handSet_) {
        setMouseIcon(hand);
        handSet_ = true;
    }
    setMousePointer(99);
}

// The flag and class name are ignored. The observer gets procedure, number and description, an
// order that differs from the parameters; with no observer the failure is dropped.
void SkinFrame::ReportError(bool, const QString& number, const QString& description, const QString&,
                            const QString& procedure)
{
    if (observer())
        observer()(procedure, number, description);
}

void SkinFrame::setErrorObserver(ErrorObserver o)
{
    observer() = std::move(o);
}

// Settings ----------------------------------------------------------------

std::int64_t SkinFrame::setting(const FrameSetting& s) const
{
    return std::visit(
        [this](auto member) -> std::int64_t {
            const auto value = this->*member;
            // A bool member comes out as -1 or 0; int16 and int32 members widen unchanged.
            if constexpr (std::is_same_v<decltype(value), const bool>)
                return value ? -1 : 0;
            else
                return value;
        },
        s.member);
}

void SkinFrame::setSetting(const FrameSetting& s, std::int64_t v)
{
    std::visit(
        [this, v](auto member) {
            // Any nonzero value gives true; for numbers, static_cast keeps the low bits, so 70000
            // into an int16 member becomes 4464.
            auto& value = this->*member;
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                value = v != 0;
            else
                value = static_cast<T>(v);
        },
        s.member);
}

namespace {

vb::Variant typed(const FrameSetting& s, std::int64_t v)
{
    return s.kind() == FrameSetting::Boolean ? vb::Variant(v != 0) : vb::Variant(v);
}

// A stored value as its setting's type, as the runtime converts it.
std::int64_t convert(const FrameSetting& s, const vb::Variant& v)
{
    using T = vb::Variant::Type;
    // Null or Empty fails at once, and readSettings then stops at that setting with earlier ones
    // already set.
    if (v.type() == T::Null || v.type() == T::Empty)
        vb::raise(vb::err::TypeMismatch);
    if (s.kind() == FrameSetting::Boolean) {
        if (v.type() == T::Boolean)
            return v == vb::Variant(true) ? -1 : 0;
        if (v.type() == T::String) {
            const QString t = v.toString().trimmed();
            // "True" and "False" match in any case once trimmed; any other string falls through to
            // the numeric test.
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return -1;
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return 0;
        }
        // Any nonzero number is true: 2 gives -1.
        return v.toDouble() != 0 ? -1 : 0;
    }
    // A Boolean stored for a numeric setting counts as -1 or 0, as the runtime converts it.
    const double d = v.type() == T::Boolean ? (v == vb::Variant(true) ? -1.0 : 0.0) : v.toDouble();
    return s.kind() == FrameSetting::Integer ? vb::toInteger(d) : vb::toLong(d);
}

} // namespace

void SkinFrame::readSettings(const forms::PropertyBag& store)
{
    for (const FrameSetting& s : FrameSettings) {
        // The button-face read default is translated now, so a missing CustomBackColor reads as
        // the current RGB button face.
        const std::int64_t def =
            s.readDefault == ButtonFace ? TranslateColor(static_cast<std::int32_t>(ButtonFace)) : s.readDefault;
        setSetting(s, convert(s, store.readProperty(QString::fromLatin1(s.key), typed(s, def))));
    }
}

void SkinFrame::writeSettings(forms::PropertyBag& store) const
{
    for (const FrameSetting& s : FrameSettings)
        store.writeProperty(QString::fromLatin1(s.key), typed(s, setting(s)), typed(s, s.writeDefault));
}

void SkinFrame::newInstanceSettings()
{
    // A new instance holds the translated RGB value, not the system value that the write default
    // compares with.
    for (const FrameSetting& s : FrameSettings)
        setSetting(s,
                   s.newInstance == ButtonFace ? TranslateColor(static_cast<std::int32_t>(ButtonFace)) : s.newInstance);
}

} // namespace frame
