// The window's title: the program and what it runs, "Skyrig — bridge.json". freeglut sets the
// title as Latin-1 text, so the UTF-8 title is set through X itself: _NET_WM_NAME for window
// managers and tools that read it, and WM_NAME as UTF-8 text for the others.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "ShellModules.h"

namespace skyrig {

std::string ShellWindowTitle(const TestEntry& entry) {
    std::string shown = entry.name ? entry.name : "";
    if (entry.file) {
        shown = entry.file;
        const size_t slash = shown.find_last_of('/');
        if (slash != std::string::npos) shown = shown.substr(slash + 1);
    }
    return "Skyrig \u2014 " + shown;
}

void ShellShowWindowTitle(const std::string& title) {
    // freeglut draws straight into its X window, so the current drawable is that window.
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) return;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.c_str()),
                    static_cast<int>(title.size()));
    XTextProperty property;
    property.value = reinterpret_cast<unsigned char*>(const_cast<char*>(title.c_str()));
    property.encoding = XInternAtom(display, "UTF8_STRING", False);
    property.format = 8;
    property.nitems = title.size();
    XSetWMName(display, window, &property);
    XFlush(display);
}

}  // namespace skyrig
