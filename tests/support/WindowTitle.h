// The title X holds for the shell's window, as window managers and tools read it: the UTF-8
// _NET_WM_NAME and the older WM_NAME, each decoded to UTF-8 ("" when it is not set).
#pragma once

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

struct WindowTitles {
    std::string netWmName;
    std::string wmName;
};

inline WindowTitles ReadWindowTitles() {
    // freeglut draws straight into its X window, so the current drawable is that window.
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    XSync(display, False);
    WindowTitles titles;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        if (type == utf8 && format == 8)
            titles.netWmName.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    XTextProperty property;
    if (XGetWMName(display, window, &property) != 0 && property.value != nullptr) {
        if (property.encoding == utf8 && property.format == 8) {
            titles.wmName.assign(reinterpret_cast<char*>(property.value), property.nitems);
        } else {
            char** list = nullptr;
            int n = 0;
            if (Xutf8TextPropertyToTextList(display, &property, &list, &n) == Success && n > 0)
                titles.wmName = list[0];
            if (list) XFreeStringList(list);
        }
        XFree(property.value);
    }
    return titles;
}
