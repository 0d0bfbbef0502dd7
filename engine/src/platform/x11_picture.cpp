#include "platform/x11_picture.h"

#include <SDL_syswm.h>

#if defined(QV_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace qv {

bool ShowPictureOnX11Window(SDL_Window* window, const SDL_Surface* picture) {
#if defined(QV_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (!window || !picture || picture->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, xwindow, &a) || a.width != picture->w || a.height != picture->h)
        return false;
    // ARGB8888 is the usual true-colour visual's own layout, 32 bits a pixel.
    const Visual* v = a.visual;
    if ((a.depth != 24 && a.depth != 32) || v->red_mask != 0xff0000 || v->green_mask != 0xff00 ||
        v->blue_mask != 0xff)
        return false;
    XImage* image = XCreateImage(display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, 0,
                                 static_cast<char*>(picture->pixels), static_cast<unsigned>(picture->w),
                                 static_cast<unsigned>(picture->h), 32, picture->pitch);
    if (!image) return false;
    const bool fits = image->bits_per_pixel == 32;
    if (fits) {
        // The pixels are in this machine's byte order; Xlib swaps them if the server's differs.
        image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
        GC gc = XCreateGC(display, xwindow, 0, nullptr);
        XPutImage(display, xwindow, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture->w),
                  static_cast<unsigned>(picture->h));
        XFreeGC(display, gc);
        XSync(display, False);
    }
    image->data = nullptr;  // the picture's own pixels
    XDestroyImage(image);
    return fits;
#else
    (void)window;
    (void)picture;
    return false;
#endif
}

}  // namespace qv
