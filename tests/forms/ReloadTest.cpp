// A window built anew at each load and shown many times in one process (the
// result dialog, once per mock exam) keeps nothing of its earlier loads.
#include "forms/Controls.h"
#include "forms/Form.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A small window with a coloured button, designed: each load builds the
// button anew and each unload destroys it.
struct Dialog : forms::Form {
    Dialog()
    {
        setClientSize(3000, 1500);
        setDesign([this] {
            auto* panel = new forms::Frame(*this, nullptr, QStringLiteral("Frame1"));
            panel->move(60, 60, 2800, 1300);
            panel->setBackColor(0xF0F0F0);
            button = new forms::CommandButton(*this, panel, QStringLiteral("cmd"));
            button->move(900, 700, 1215, 375);
            button->setCaption(QStringLiteral("OK"));
            button->setBackColor(0xF0F0F0);
        });
    }
    forms::CommandButton* button = nullptr;
};

// Shown, painted, its button pressed and painted down, let go, unloaded.
void showAndClose(Dialog& d)
{
    d.show();
    QApplication::processEvents();
    d.repaint();
    QWidget* b = d.button->widget();
    const QPoint at = b->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    d.repaint();
    QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(b, &release);
    d.unload();
    QApplication::processEvents();
}

TEST(Reload, LeavesNoPicturesOfEarlierLoadsInQtsPixmapCache)
{
    // A picture put into the cache first is the first to go once what
    // follows it passes the limit: the pictures of 60 loads of the button
    // (two of about 8 kB each) would, those of one load do not.
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(200); // kB
    QPixmap marker(16, 16);
    marker.fill(Qt::red);
    ASSERT_TRUE(QPixmapCache::insert(QStringLiteral("reload-marker"), marker));
    Dialog d;
    for (int i = 0; i < 60; ++i)
        showAndClose(d);
    QPixmap found;
    EXPECT_TRUE(QPixmapCache::find(QStringLiteral("reload-marker"), &found));
    QPixmapCache::setCacheLimit(10240);
}

// The connections that leave a window's focus signal, as Qt describes
// them in its object dump.
int focusConnections(QObject* window)
{
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { lines << m.split(QLatin1Char('\n')); });
    window->dumpObjectInfo();
    qInstallMessageHandler(previous);
    int count = 0;
    bool inFocusSignal = false;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("signal:")) || t.startsWith(QLatin1String("SIGNALS IN")))
            inFocusSignal = t.contains(QLatin1String("focusObjectChanged"));
        else if (inFocusSignal && t.startsWith(QLatin1String("-->")))
            ++count;
    }
    return count;
}

TEST(Reload, AWindowShownAgainFollowsItsFocusOnce)
{
    // Qt connects a window's focus signal when the window is activated and
    // forgets to take the connection back when a close destroys the native
    // window: without care every show would add one.
    forms::Form owner;
    owner.setClientSize(6000, 4500);
    owner.show();
    Dialog d;
    for (int i = 0; i < 5; ++i)
        showAndClose(d);
    d.show();
    QApplication::processEvents();
    ASSERT_NE(d.window()->windowHandle(), nullptr);
    EXPECT_LE(focusConnections(d.window()->windowHandle()), 1);
    d.unload();
}

} // namespace
