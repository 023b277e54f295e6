// Long use: N mock exams in one process, as a learner sits them, with the
// process's resident size, threads and open files sampled along the way.
//
//   longuse [EXAMS [EVERY]] [--trim] [--abandon]   (default 400 exams, a sample every 50)
//
// The real Penmaro window, on a copy of the sample bank and its pictures in
// a temporary folder. Every input is a mouse press and release sent to the
// control's widget from the application's own event loop, one per turn of
// the loop, so that paints, timers and deferred deletions run between them
// as they do for a learner. Each exam: the exam tab; every question answered
// (a random letter, the next question); the hand-in, its confirmation
// answered Yes by the message-box responder; the result dialog shown
// modally and closed by its button; a review of ten cells of the sheet and
// a few steps back and on.
//
// Columns: the resident size (VmRSS), the heap the program holds (malloc's
// bytes in use, mallinfo2), Qt's pixmap cache in whole MB (the style keeps
// the panels it draws there, up to the cache's limit of 10 MB), threads,
// open file descriptors, the widgets alive and the main window's controls.
//
// Diagnostics, never remedies: --trim returns malloc's free pages to the
// system at each sample (malloc_trim) and prints the size after it, to tell
// what is the allocator's; --abandon ends the process at the last sample
// with nothing torn down, so that a heap profiler's "leaked" allocations are
// the ones alive after the last exam (compare a short run with a long one);
// LONGUSE_PIXMAP_LIMIT=0 in the environment turns Qt's pixmap cache off.
//
// Every answer is written into the bank at once: on a disk an exam takes
// about 2 s of waits on the writes; with TMPDIR=/dev/shm about 0.1 s.
#include "study/FormMain.h"

#include "forms/MsgBox.h"
#include "forms/Picture.h"
#include "forms/Runtime.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
// Its size in use is offered to tests only, and exported.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <thread>

namespace {

// A full Penmaro paper: every question answered before the hand-in.
constexpr int QuestionsPerPaper = 100;

struct Options {
    int exams = 400;
    int every = 50;
    bool trim = false;
    bool abandon = false;
};

long statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

int openFiles()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

double mb(long kb)
{
    return static_cast<double>(kb) / 1024.0;
}

// A click as the learner gives it: the pointer arrives, presses, lets go.
void click(QWidget* w)
{
    const QPointer<QWidget> target(w);
    const QPoint at(w->width() / 2, w->height() / 2);
    const QPoint global = w->mapToGlobal(at);
    const struct {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
    } events[] = {{QEvent::MouseMove, Qt::NoButton, Qt::NoButton},
                  {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
                  {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton}};
    for (const auto& e : events) {
        if (!target)
            return; // the click closed its window
        QMouseEvent me(e.type, QPointF(at), QPointF(global), e.button, e.held, Qt::NoModifier);
        QApplication::sendEvent(target, &me);
    }
}

class Session {
public:
    Session(study::FormMain& form, const Options& options) : form_(form), options_(options) {}

    void start()
    {
        std::printf("platform %s; %d exams, a sample every %d\n", qPrintable(QApplication::platformName()),
                    options_.exams, options_.every);
        std::printf("%6s %9s %9s %9s %8s %5s %8s %9s%s\n", "exams", "RSS MB", "heap MB", "pixmap MB", "threads", "fds",
                    "widgets", "controls", options_.trim ? "  trimmed RSS MB" : "");
        sample(0);
        clock_.start();
        queueExam();
        next();
    }

private:
    void sample(int exams)
    {
        const struct mallinfo2 m = mallinfo2();
        const double heap = static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
        std::printf("%6d %9.1f %9.1f %9.0f %8ld %5d %8lld %9zu", exams, mb(statusKb("VmRSS")), heap,
                    static_cast<double>(QPixmapCache::totalUsed()), statusKb("Threads"), openFiles(),
                    static_cast<long long>(QApplication::allWidgets().size()), form_.controls().size());
        if (options_.trim) {
            malloc_trim(0);
            std::printf("  %15.1f", mb(statusKb("VmRSS")));
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    // One input per turn of the event loop.
    void next()
    {
        QTimer::singleShot(0, qApp, [this] {
            if (steps_.empty()) {
                QApplication::quit();
                return;
            }
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step();
            next();
        });
    }

    void queueExam()
    {
        steps_.push_back([this] { click(control(QStringLiteral("imgNav"), 4)); });
        for (int q = 0; q < QuestionsPerPaper; ++q) {
            steps_.push_back([this] { click(control(QStringLiteral("imgAnswer"), static_cast<int>(random_() % 4))); });
            steps_.push_back([this] { click(control(QStringLiteral("imgNext"))); });
        }
        // The hand-in shows the result dialog modally: the step that closes
        // it runs inside the dialog's own event loop, queued before the
        // hand-in so that it follows the dialog's first turns.
        steps_.push_back([this] {
            QTimer::singleShot(20, qApp, [this] { closeResult(); });
            click(control(QStringLiteral("imgCommit")));
        });
        for (int i = 0; i < 10; ++i)
            steps_.push_back([this] { click(control(QStringLiteral("optNum"), static_cast<int>(random_() % 100))); });
        for (int i = 0; i < 3; ++i)
            steps_.push_back([this] { click(control(QStringLiteral("imgNext"))); });
        steps_.push_back([this] { click(control(QStringLiteral("imgPre"))); });
        steps_.push_back([this] { examDone(); });
    }

    // The result dialog's one button, once the dialog is up.
    void closeResult()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* ok = dialog ? dialog->findChild<QPushButton*>() : nullptr;
        if (!ok) {
            QTimer::singleShot(5, qApp, [this] { closeResult(); });
            return;
        }
        click(ok);
    }

    // A control of the window by its name (and index in its array), as the
    // window lists them: the learner's clicks go to its widget.
    QWidget* control(const QString& name, int index = -1) const
    {
        for (const forms::Control* c : form_.controls())
            if (c->name() == name && c->index() == index)
                return c->widget();
        std::fprintf(stderr, "longuse: no control %s(%d)\n", qPrintable(name), index);
        std::abort();
    }

    void examDone()
    {
        ++done_;
        if (done_ % options_.every == 0 || done_ == options_.exams)
            sample(done_);
        if (done_ < options_.exams) {
            queueExam();
            return;
        }
        std::printf("%.1f s, %.0f ms per exam\n", clock_.elapsed() / 1000.0,
                    static_cast<double>(clock_.elapsed()) / options_.exams);
        if (options_.abandon) {
            std::fflush(stdout);
            // A profiler's writer thread flushes what it has gathered.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            _exit(0);
        }
    }

    study::FormMain& form_;
    Options options_;
    std::deque<std::function<void()>> steps_;
    std::mt19937 random_{20240601};
    int done_ = 0;
    QElapsedTimer clock_;
};

Options parse(int argc, char** argv)
{
    Options o;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trim") == 0)
            o.trim = true;
        else if (std::strcmp(argv[i], "--abandon") == 0)
            o.abandon = true;
        else if (positional++ == 0)
            o.exams = std::max(1, std::atoi(argv[i]));
        else
            o.every = std::max(1, std::atoi(argv[i]));
    }
    return o;
}

bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

// The offscreen platform cannot raise a window and says so at every show.
QtMessageHandler previousHandler = nullptr;
void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message != QLatin1String("This plugin does not support raise()") && previousHandler)
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const Options options = parse(argc, argv);
    QApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(quietRaise);
    forms::prepareScreenPictures();
    forms::installFontSubstitutes();
    forms::setAppTitle(QStringLiteral("Torvasen"));
    forms::registerCursorResource(101, QStringLiteral(":/hand.svg"), QPoint(12, 1));

    // A program folder of its own: the shipped one stays as built.
    QTemporaryDir dir;
    const QString shipped = QFileInfo(QStringLiteral(SAMPLE_BANK)).path();
    if (!dir.isValid() || !QFile::copy(QStringLiteral(SAMPLE_BANK), dir.filePath(QStringLiteral("in.dll")))
        || !copyFolder(shipped + QStringLiteral("/testimages"), dir.filePath(QStringLiteral("testimages")))) {
        std::fprintf(stderr, "cannot copy the program folder %s\n", qPrintable(shipped));
        return 1;
    }
    forms::setAppPath(dir.path());
    forms::setMsgBoxResponder(
        [](const forms::MsgBoxRequest& r) { return r.title == QStringLiteral("交卷") ? forms::vbYes : forms::vbOK; });

    int result = 0;
    {
        study::FormMain form(study::penmaro());
        form.show();
        QTimer::singleShot(0, &app, [&form] { form.PrepareBank(); });
        if (qEnvironmentVariableIsSet("LONGUSE_PIXMAP_LIMIT"))
            QPixmapCache::setCacheLimit(qEnvironmentVariableIntValue("LONGUSE_PIXMAP_LIMIT"));
        Session session(form, options);
        // Once the window is up and the bank ready, as a learner comes to it.
        QTimer::singleShot(500, &app, [&session] { session.start(); });
        result = app.exec();
        form.unload();
    }
    forms::setMsgBoxResponder(nullptr);
    forms::setAppPath(QString());
    return result;
}
