/*
 * Implements the window-procedure, mouse-tracking and module calls of the Windows layer over the
 * forms runtime. SetWindowLongA swaps a window's procedure, and CallWindowProcA calls the one it
 * returned or, for 0, the window's default handling. Both TrackMouseEvent names share one check
 * that asks the window for a leave notice. Modules are a fixed table keyed by handle and found by
 * name through moduleKey; LoadLibraryA and FreeLibrary count loads, and GetModuleHandleA and
 * GetProcAddress accept a module only while it is loaded from the start or counted.
 */
#include "win32/Win32.h"

#include "win32/Internals.h"

#include <QStringList>
#include <map>
#include <set>

namespace win32 {

LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value)
{
    forms::Window* w = forms::fromHandle(window);
    // Only GWL_WNDPROC is handled; any other index changes nothing and returns 0.
    if (!w || index != GWL_WNDPROC)
        return 0;
    // The API carries a procedure in an integer both ways.
    const auto procedure = reinterpret_cast<WNDPROC>(value); // NOLINT(performance-no-int-to-ptr)
    return reinterpret_cast<LONG_PTR>(w->setProcedure(procedure));
}

qintptr CallWindowProcA(WNDPROC procedure, HWND window, unsigned msg, quintptr wParam, qintptr lParam)
{
    // A non-null procedure takes the message itself; only a null one falls to the window's default
    // handling.
    if (procedure)
        return procedure->call(window, msg, wParam, lParam);
    forms::Window* w = forms::fromHandle(window);
    return w ? w->defaultProcedure(msg, wParam, lParam) : 0;
}

namespace {

BOOL track(TRACKMOUSEEVENT* request)
{
    // The size must match exactly; a request with any other cbSize fails with 0.
    if (!request || request->cbSize != sizeof(TRACKMOUSEEVENT))
        return 0;
    forms::Window* w = forms::fromHandle(request->hwndTrack);
    if (!w)
        return 0;
    // Flags other than TME_LEAVE are ignored, yet the call still succeeds with 1.
    if (request->dwFlags & TME_LEAVE)
        w->requestLeave();
    return 1;
}

struct Module {
    QString name;
    QStringList entries;
    bool loaded;
    // LoadLibraryA calls not yet matched by FreeLibrary; every module starts at 0.
    int loads = 0;
};

std::map<HMODULE, Module>& modules()
{
    static std::map<HMODULE, Module> m = {
        {0x71000000,
         {QStringLiteral("user32"),
          {QStringLiteral("SetWindowLongA"), QStringLiteral("CallWindowProcA"), QStringLiteral("SendMessageA"),
           QStringLiteral("ReleaseCapture"), QStringLiteral("SetWindowPos"), QStringLiteral("SystemParametersInfoA"),
           QStringLiteral("DrawTextExA"), QStringLiteral("SetRect"), QStringLiteral("OffsetRect"),
           QStringLiteral("TrackMouseEvent")},
          true}},
        {0x72000000, {QStringLiteral("comctl32"), {QStringLiteral("_TrackMouseEvent")}, false}},
        {0x73000000,
         {QStringLiteral("kernel32"),
          {QStringLiteral("GetModuleHandleA"), QStringLiteral("LoadLibraryA"), QStringLiteral("FreeLibrary"),
           QStringLiteral("GetProcAddress"), QStringLiteral("GetLocaleInfoA")},
          true}},
        {0x74000000,
         {QStringLiteral("gdi32"),
          {QStringLiteral("CreatePen"), QStringLiteral("SelectObject"), QStringLiteral("DeleteObject"),
           QStringLiteral("MoveToEx"), QStringLiteral("LineTo"), QStringLiteral("SetPixel")},
          true}},
        {0x75000000,
         {QStringLiteral("uxtheme"),
          {QStringLiteral("IsAppThemed"), QStringLiteral("OpenThemeData"), QStringLiteral("GetCurrentThemeName"),
           QStringLiteral("CloseThemeData")},
          false}},
        {0x76000000, {QStringLiteral("olepro32"), {QStringLiteral("OleTranslateColor")}, false}},
    };
    return m;
}

std::map<HMODULE, Module>::iterator find(const QString& name)
{
    // The key is lower case without ".dll", so "USER32.DLL" and "user32" find the same entry.
    const QString key = internal::moduleKey(name);
    auto& m = modules();
    for (auto it = m.begin(); it != m.end(); ++it)
        if (it->second.name == key)
            return it;
    return m.end();
}

} // namespace

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request)
{
    return track(request);
}

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* request)
{
    return track(request);
}

HMODULE GetModuleHandleA(const QString& module)
{
    auto it = find(module);
    // A listed module that is neither loaded from the start nor counted still reports 0.
    return it != modules().end() && (it->second.loaded || it->second.loads > 0) ? it->first : 0;
}

HMODULE LoadLibraryA(const QString& module)
{
    auto it = find(module);
    if (it == modules().end())
        return 0;
    // A module loaded from the start is counted as well, so each load needs its own FreeLibrary.
    ++it->second.loads;
    return it->first;
}

BOOL FreeLibrary(HMODULE module)
{
    auto it = modules().find(module);
    if (it == modules().end() || it->second.loads == 0)
        return it != modules().end() && it->second.loaded ? 1 : 0;
    --it->second.loads;
    return 1;
}

quintptr GetProcAddress(HMODULE module, const QString& entry)
{
    auto it = modules().find(module);
    if (it == modules().end() || !(it->second.loaded || it->second.loads > 0))
        return 0;
    const int at = static_cast<int>(it->second.entries.indexOf(entry));
    // Withdrawn pairs use the table's lower-case module name, and the entry name is matched with
    // its case.
    if (at < 0 || internal::withdrawnExports().count({it->second.name, entry}))
        return 0;
    // An entry's address follows from its place in the list: gdi32's "MoveToEx", at index 3, is
    // 0x74000000 + 0x1000 + 3 * 0x10 = 0x74001030.
    return module + 0x1000 + static_cast<quintptr>(at) * 0x10;
}

std::set<std::pair<QString, QString>>& internal::withdrawnExports()
{
    static std::set<std::pair<QString, QString>> w;
    return w;
}

QString internal::moduleKey(QString name)
{
    name = name.toLower();
    if (name.endsWith(QLatin1String(".dll")))
        name.chop(4);
    return name;
}

} // namespace win32
