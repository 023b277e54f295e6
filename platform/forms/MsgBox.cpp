#include "forms/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace forms {

namespace {
Q_LOGGING_CATEGORY(lcMsgBox, "forms.msgbox", QtWarningMsg)

MsgBoxResponder& responder()
{
    static MsgBoxResponder r;
    return r;
}
QString& title()
{
    static QString t;
    return t;
}
std::optional<bool>& drawnTitle()
{
    static std::optional<bool> on;
    return on;
}

// The system's box. Where the window system draws the title bar (X11) the
// box asks for a close button only. Where Qt draws it (Wayland, the
// compositor drawing none), Qt 6.4's decoration draws minimise, maximise
// and close whatever the window's flags ask, and acts on them; a box of
// fixed size that the compositor then maximises keeps its size against the
// maximised state, and its next frame ends the program's connection. There
// the box goes without Qt's decoration and draws its own title bar: its
// icon, its title and a close button alone, a one-pixel border round it all.
class SystemBox : public QMessageBox {
public:
    SystemBox(const QString& title, const QString& text, StandardButtons buttons, QWidget* parent, bool drawnTitle)
        : QMessageBox(NoIcon, title, text, buttons, parent)
        , drawn_(drawnTitle)
    {
        titleFont_ = font();
        titleFont_.setBold(true);
        if (!drawn_) {
            setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            return;
        }
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setContentsMargins(1, 1 + barHeight(), 1, 1);
        setMouseTracking(true);
    }

    // The room the title needs in the bold face title bars use, with the
    // icon and the buttons beside it.
    int titleRoom() const
    {
        const QFontMetrics m(titleFont_);
        return m.horizontalAdvance(windowTitle()) + 4 * m.height()
            + 2 * style()->pixelMetric(QStyle::PM_TitleBarButtonSize);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QMessageBox::paintEvent(e);
        if (!drawn_)
            return;
        QPainter p(this);
        const QPalette& pal = palette();
        const QRect bar = titleBar(), close = closeButton();
        p.fillRect(bar, pal.color(QPalette::Highlight));
        int x = bar.left() + 6;
        if (!windowIcon().isNull()) {
            windowIcon().paint(&p, QRect(x, bar.center().y() - 7, 16, 16));
            x += 22;
        }
        if (closeLit_)
            p.fillRect(close, pal.color(QPalette::Highlight).lighter(125));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(pal.color(QPalette::HighlightedText), 1.6));
        const qreal inset = close.width() * 0.3;
        const QRectF cross = QRectF(close).adjusted(inset, inset, -inset, -inset);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.bottomLeft(), cross.topRight());
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(titleFont_);
        const QRect text(x, bar.top(), close.left() - 6 - x, bar.height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(titleFont_).elidedText(windowTitle(), Qt::ElideRight, text.width()));
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    // The close button acts at its release over it, as a window manager's
    // does, and closes the box as a window manager's close would: the
    // answer is the one of Escape. A press on the rest of the title moves
    // the box by the compositor's move.
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        if (!drawn_ || e->button() != Qt::LeftButton || !titleBar().contains(at)) {
            QMessageBox::mousePressEvent(e);
            return;
        }
        if (closeButton().contains(at))
            closePressed_ = true;
        else if (windowHandle())
            windowHandle()->startSystemMove();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!closePressed_ || e->button() != Qt::LeftButton) {
            QMessageBox::mouseReleaseEvent(e);
            return;
        }
        closePressed_ = false;
        if (closeButton().contains(e->position().toPoint()))
            close();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (drawn_)
            light(closeButton().contains(e->position().toPoint()));
        QMessageBox::mouseMoveEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        light(false);
        QMessageBox::leaveEvent(e);
    }

    // Should the compositor maximise the box all the same, or make it full
    // screen (by its own key bindings), the box takes the size it is given,
    // as the protocol wants, and asks at once to be normal again: its
    // native window may grow however large, the box itself stays of fixed
    // size.
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e);
        if (drawn_ && windowHandle())
            windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
    void changeEvent(QEvent* e) override
    {
        QMessageBox::changeEvent(e);
        if (!drawn_ || e->type() != QEvent::WindowStateChange || !e->spontaneous())
            return;
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        // After Qt has handled the rest of the compositor's configuration.
        QTimer::singleShot(0, this, [this] {
            const Qt::WindowStates held = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
            if (!held)
                return;
            qCInfo(lcMsgBox) << "the compositor's" << (held & Qt::WindowMaximized ? "maximised" : "full-screen")
                             << "state refused:" << windowTitle();
            setWindowState(windowState() & ~held);
        });
    }

private:
    int barHeight() const { return QFontMetrics(titleFont_).height() + 10; }
    QRect titleBar() const { return QRect(1, 1, width() - 2, barHeight()); }
    QRect closeButton() const
    {
        const QRect bar = titleBar();
        const int side = bar.height() - 4;
        return QRect(bar.right() - 2 - side + 1, bar.top() + 2, side, side);
    }
    void light(bool on)
    {
        if (on == closeLit_)
            return;
        closeLit_ = on;
        update(closeButton());
    }

    const bool drawn_;
    QFont titleFont_;
    bool closeLit_ = false;
    bool closePressed_ = false;
};

int systemBox(const MsgBoxRequest& r)
{
    // The program's boxes carry their text, title and buttons, no icon.
    SystemBox box(r.title, r.prompt, r.buttons == vbYesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                  QApplication::activeWindow(), boxDrawsTitle());
    const std::pair<QMessageBox::StandardButton, QString> labels[] = {{QMessageBox::Yes, QStringLiteral("是(&Y)")},
                                                                      {QMessageBox::No, QStringLiteral("否(&N)")},
                                                                      {QMessageBox::Ok, QStringLiteral("确定")}};
    box.setDefaultButton(r.buttons == vbYesNo ? QMessageBox::Yes : QMessageBox::Ok);
    for (const auto& [button, text] : labels)
        if (QAbstractButton* b = box.button(button)) {
            b->setText(text);
            b->setIcon(QIcon()); // some desktop styles give the buttons icons
        }
    // At least as wide as its title needs: a title bar would otherwise cut
    // it short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(box.titleRoom(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    const int answer = box.exec();
    return answer == QMessageBox::Yes ? vbYes : answer == QMessageBox::No ? vbNo : vbOK;
}
} // namespace

void setMsgBoxResponder(MsgBoxResponder r)
{
    responder() = std::move(r);
}

void setAppTitle(const QString& t)
{
    title() = t;
}

const QString& appTitle()
{
    return title();
}

bool boxDrawsTitle()
{
    if (drawnTitle())
        return *drawnTitle();
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void setBoxDrawsTitle(std::optional<bool> on)
{
    drawnTitle() = on;
}

int msgBox(const QString& prompt, int buttons, const QString& boxTitle)
{
    const MsgBoxRequest request{prompt, buttons, boxTitle.isEmpty() ? title() : boxTitle};
    return responder() ? responder()(request) : systemBox(request);
}

} // namespace forms
