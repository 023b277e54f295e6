/* Waits until the window manager of the display shows the windows mapped on
 * it: the moment an end-to-end script can start its program.
 *
 *   wmprobe [TIMEOUT_MS]
 *
 * A window manager announces itself (_NET_SUPPORTING_WM_CHECK on the root
 * window) before it handles map requests: openbox sets the property while
 * it is still starting, and a window mapped in that gap is never shown (it
 * stays unmapped, with no WM_STATE, while its program waits for it). So
 * once the property is there, a small probe window is mapped and awaited
 * until the window manager has managed it (WM_STATE NormalState) and shows
 * it (viewable). A probe lost in the gap stays lost, so a fresh one is
 * mapped a quarter of a second later, then after twice the time before, up
 * to eight seconds apart; any of them counts. Then the probes are destroyed
 * and awaited until the window manager has let them go (gone from
 * _NET_CLIENT_LIST), so that the program's window is placed and focused as
 * on an empty desktop. Every wait blocks on the X connection's events.
 *
 * Exit status 0 once a probe was shown and let go, 1 when that did not
 * happen within the timeout (default 40 s), 3 when the window manager went
 * away meanwhile (its check window destroyed), 2 without a display. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <time.h>

enum { MaxProbes = 16 };

static long long nowMillis(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

/* A window that went away between an event and a look at it is no fault. */
static int ignoreErrors(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

/* The window a WINDOW-typed property of the root names; None without one. */
static Window rootWindowProperty(Display* d, Window root, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = NULL;
    Window w = None;
    if (XGetWindowProperty(d, root, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success
        && type == XA_WINDOW && format == 32 && items == 1)
        w = (Window) * (unsigned long*)data;
    if (data)
        XFree(data);
    return w;
}

/* The window manager has managed the window and shows it. */
static int shown(Display* d, Window w, Atom wmState)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = NULL;
    int normal = 0;
    if (XGetWindowProperty(d, w, wmState, 0, 2, False, wmState, &type, &format, &items, &after, &data) == Success
        && type == wmState && format == 32 && items >= 1)
        normal = *(unsigned long*)data == NormalState;
    if (data)
        XFree(data);
    return normal;
}

/* One of the windows is still in the window manager's list of clients. */
static int listed(Display* d, Window root, Atom clientList, const Window* windows, int count)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = NULL;
    int found = 0;
    if (XGetWindowProperty(d, root, clientList, 0, 4096, False, XA_WINDOW, &type, &format, &items, &after, &data)
            == Success
        && type == XA_WINDOW && format == 32) {
        const unsigned long* list = (const unsigned long*)data;
        for (unsigned long i = 0; i < items && !found; ++i)
            for (int j = 0; j < count; ++j)
                if (list[i] == windows[j])
                    found = 1;
    }
    if (data)
        XFree(data);
    return found;
}

/* Blocks until an event comes or the time is reached; 0 when it is. */
static int waitForEvent(Display* d, long long until)
{
    for (;;) {
        if (XPending(d) > 0)
            return 1;
        const long long left = until - nowMillis();
        if (left <= 0)
            return 0;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        struct timeval tv = {(time_t)(left / 1000), (suseconds_t)(left % 1000) * 1000};
        if (select(ConnectionNumber(d) + 1, &fds, NULL, NULL, &tv) < 0 && errno != EINTR)
            return 0;
    }
}

int main(int argc, char** argv)
{
    const long timeoutMs = argc > 1 ? strtol(argv[1], NULL, 10) : 40000;
    const long long start = nowMillis();
    const long long deadline = start + timeoutMs;
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "wmprobe: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(d);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    XSelectInput(d, root, PropertyChangeMask);
    XSync(d, False);

    /* The window manager's announcement: from then on it holds the map
     * requests of the screen, so a probe is either shown or lost. */
    Window checkWindow;
    while ((checkWindow = rootWindowProperty(d, root, check)) == None) {
        if (!waitForEvent(d, deadline)) {
            fprintf(stderr, "wmprobe: no window manager within %ld ms\n", timeoutMs);
            XCloseDisplay(d);
            return 1;
        }
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
        }
    }
    XSelectInput(d, checkWindow, StructureNotifyMask);
    XWindowAttributes checkAttributes;
    int gone = !XGetWindowAttributes(d, checkWindow, &checkAttributes);

    Window probes[MaxProbes];
    int count = 0;
    long long nextProbe = 0;
    long retryMs = 250;
    int seen = 0;
    while (!seen && !gone) {
        if (count < MaxProbes && nowMillis() >= nextProbe) {
            const Window w = XCreateSimpleWindow(d, root, 0, 0, 120, 60, 0, 0, 0xFFFFFF);
            XStoreName(d, w, "wmprobe");
            XSelectInput(d, w, StructureNotifyMask | PropertyChangeMask);
            XMapWindow(d, w);
            probes[count++] = w;
            nextProbe = nowMillis() + retryMs;
            if (retryMs < 8000)
                retryMs *= 2;
        }
        XSync(d, False);
        for (int i = 0; i < count && !seen; ++i)
            seen = shown(d, probes[i], wmState);
        if (seen)
            break;
        const long long until = count < MaxProbes && nextProbe < deadline ? nextProbe : deadline;
        if (!waitForEvent(d, until) && nowMillis() >= deadline)
            break;
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == DestroyNotify && e.xdestroywindow.window == checkWindow)
                gone = 1;
        }
    }
    if (gone || !seen) {
        if (gone)
            fprintf(stderr, "wmprobe: the window manager went away\n");
        else
            fprintf(stderr, "wmprobe: none of %d probe windows was shown within %ld ms\n", count, timeoutMs);
        XCloseDisplay(d);
        return gone ? 3 : 1;
    }

    for (int i = 0; i < count; ++i)
        XDestroyWindow(d, probes[i]);
    XSync(d, False);
    while (listed(d, root, clientList, probes, count)) {
        if (!waitForEvent(d, deadline)) {
            fprintf(stderr, "wmprobe: a probe window still listed after %ld ms\n", timeoutMs);
            XCloseDisplay(d);
            return 1;
        }
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
        }
    }
    fprintf(stderr, "wmprobe: shown after %lld ms (%d probe window%s)\n", nowMillis() - start, count,
            count == 1 ? "" : "s");
    XCloseDisplay(d);
    return 0;
}
