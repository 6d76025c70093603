#include "platform/graphics_x11.h"

#include "platform/graphics.h"

#if ZOV_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#endif

namespace zov::platform::x11 {

#if ZOV_HAVE_X11

namespace {

Display* Dpy() {
    return static_cast<Display*>(Graphics.x_display);
}

bool Usable() {
    return Graphics.x_display != nullptr && !Graphics.x_failed;
}

// A refused request is noted; Xlib's own handler would end the program.
int On_Error(Display*, XErrorEvent*) {
    Graphics.x_error = true;
    return 0;
}

// A broken connection (server gone, window killed): nothing more is sent; the program goes on
// with the canvas alone. Xlib's own handlers would end the program.
int On_IO_Error(Display*) {
    Graphics.x_failed = true;
    Graphics.x_window = 0;
    Graphics.x_pixmap = 0;
    return 0;
}

void On_IO_Error_Exit(Display*, void*) {
    On_IO_Error(nullptr);
}

// Sends what is queued and waits for the server; false when it refused a request since the
// last check or the connection broke.
bool Synced() {
    Graphics.x_error = false;
    XSync(Dpy(), False);
    return !Graphics.x_error && !Graphics.x_failed;
}

}  // namespace

bool Connect() {
    XSetErrorHandler(On_Error);
    XSetIOErrorHandler(On_IO_Error);
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    XSetIOErrorExitHandler(d, On_IO_Error_Exit, nullptr);
    // The canvas is copied as it is: the default visual must be true colour with 8 bits of
    // red, green and blue in the usual places and 32 bits per pixel.
    const int screen = DefaultScreen(d);
    const Visual* v = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    bool ok = v->c_class == TrueColor && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
              v->blue_mask == 0xFF && depth >= 24;
    int n = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(d, &n);
    bool bpp32 = false;
    for (int i = 0; i < n; ++i) {
        if (formats[i].depth == depth && formats[i].bits_per_pixel == 32) bpp32 = true;
    }
    if (formats != nullptr) XFree(formats);
    if (!ok || !bpp32) {
        XCloseDisplay(d);
        return false;
    }
    Graphics.x_display = d;
    Graphics.x_failed = false;
    return true;
}

void Disconnect() {
    if (Usable()) XCloseDisplay(Dpy());
    Graphics.x_display = nullptr;
    Graphics.x_window = 0;
    Graphics.x_pixmap = 0;
}

bool Open_Window(std::string_view title) {
    if (!Usable()) return false;
    Display* d = Dpy();
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    const Pixmap pixmap = XCreatePixmap(d, root, Graphics_Width, Graphics_Height,
                                        static_cast<unsigned>(DefaultDepth(d, screen)));
    XSetWindowAttributes attrs{};
    attrs.background_pixmap = pixmap;
    attrs.border_pixel = BlackPixel(d, screen);
    const Window w =
        XCreateWindow(d, root, 0, 0, Graphics_Width, Graphics_Height, 0, DefaultDepth(d, screen), InputOutput,
                      DefaultVisual(d, screen), CWBackPixmap | CWBorderPixel, &attrs);
    // A fixed size, and a close button of the window manager that does not end the program
    // (its message is never read; the program closes the window itself).
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = Graphics_Width;
    hints.min_height = hints.max_height = Graphics_Height;
    XSetWMNormalHints(d, w, &hints);
    Atom wm_delete = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, w, &wm_delete, 1);
    Graphics.x_window = w;
    Graphics.x_pixmap = pixmap;
    Set_Title(title);
    XMapWindow(d, w);
    if (!Synced()) {
        Close_Window();
        return false;
    }
    return true;
}

void Set_Title(std::string_view title) {
    if (!Usable() || Graphics.x_window == 0) return;
    const std::string t(title);
    XStoreName(Dpy(), Graphics.x_window, t.c_str());
    XFlush(Dpy());
}

void Show(const std::vector<uint32_t>& canvas) {
    if (!Usable() || Graphics.x_window == 0) return;
    Display* d = Dpy();
    const int screen = DefaultScreen(d);
    // The image refers to the canvas; its data pointer is taken back before it is destroyed.
    XImage* image = XCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)),
                                 ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint32_t*>(canvas.data())),
                                 Graphics_Width, Graphics_Height, 32, Graphics_Width * 4);
    if (image == nullptr) return;
    image->byte_order = LSBFirst;  // the canvas is in the host's order (x86: least significant first)
    const GC gc = XCreateGC(d, Graphics.x_pixmap, 0, nullptr);
    XPutImage(d, Graphics.x_pixmap, gc, image, 0, 0, 0, 0, Graphics_Width, Graphics_Height);
    XFreeGC(d, gc);
    image->data = nullptr;
    XDestroyImage(image);
    XClearWindow(d, Graphics.x_window);
    Synced();
}

void Close_Window() {
    if (Usable()) {
        if (Graphics.x_window != 0) XDestroyWindow(Dpy(), Graphics.x_window);
        if (Graphics.x_pixmap != 0) XFreePixmap(Dpy(), Graphics.x_pixmap);
        XFlush(Dpy());
    }
    Graphics.x_window = 0;
    Graphics.x_pixmap = 0;
}

bool Read_Window(std::vector<uint32_t>& pixels) {
    if (!Usable() || Graphics.x_window == 0) return false;
    // Raised first: where another window covers it the server's image of it is undefined.
    XRaiseWindow(Dpy(), Graphics.x_window);
    if (!Synced()) return false;
    XImage* image =
        XGetImage(Dpy(), Graphics.x_window, 0, 0, Graphics_Width, Graphics_Height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    pixels.assign(static_cast<size_t>(Graphics_Width) * Graphics_Height, 0);
    for (int y = 0; y < Graphics_Height; ++y) {
        for (int x = 0; x < Graphics_Width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels[static_cast<size_t>(y * Graphics_Width + x)] =
                0xFF000000u | static_cast<uint32_t>(p & 0xFFFFFFu);
        }
    }
    XDestroyImage(image);
    return true;
}

#else  // no Xlib: the canvas alone

bool Connect() {
    return false;
}
void Disconnect() {}
bool Open_Window(std::string_view) {
    return false;
}
void Set_Title(std::string_view) {}
void Show(const std::vector<uint32_t>&) {}
void Close_Window() {}
bool Read_Window(std::vector<uint32_t>&) {
    return false;
}

#endif

}  // namespace zov::platform::x11
