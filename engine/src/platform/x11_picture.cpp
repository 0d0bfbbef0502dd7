#include "platform/x11_picture.h"

#include <SDL_syswm.h>

#if defined(QV_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#endif

namespace qv {

#if defined(QV_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

bool attachFailed = false;
int NoteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// The whole picture in one request through memory shared with the X server: it lands at once, never half
// drawn, and costs no copy through the socket. False when the server cannot share memory with us (a
// remote display); nothing was shown then.
bool PutShared(Display* display, Window window, Visual* visual, int depth, const SDL_Surface* picture) {
    if (!XShmQueryExtension(display)) return false;
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                                    static_cast<unsigned>(picture->w), static_cast<unsigned>(picture->h));
    if (!image) return false;
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height);
    bool shown = false;
    segment.shmid = image->bits_per_pixel == 32 ? shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600) : -1;
    if (segment.shmid >= 0) {
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = True;
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
            XSync(display, False);
            attachFailed = false;
            auto* previous = XSetErrorHandler(NoteAttachFailure);
            const bool attached = XShmAttach(display, &segment) && (XSync(display, False), !attachFailed);
            XSetErrorHandler(previous);
            if (attached) {
                for (int y = 0; y < picture->h; ++y)
                    std::memcpy(
                        image->data + static_cast<size_t>(y) * image->bytes_per_line,
                        static_cast<const char*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch,
                        static_cast<size_t>(picture->w) * 4);
                GC gc = XCreateGC(display, window, 0, nullptr);
                XShmPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture->w),
                             static_cast<unsigned>(picture->h), False);
                XFreeGC(display, gc);
                XShmDetach(display, &segment);
                XSync(display, False);
                shown = true;
            }
            shmdt(segment.shmaddr);
        }
        shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    image->data = nullptr;
    XDestroyImage(image);
    return shown;
}

// The picture through the socket; Xlib sends a large one in bands of rows.
bool PutThroughSocket(Display* display, Window window, Visual* visual, int depth,
                      const SDL_Surface* picture) {
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                 static_cast<char*>(picture->pixels), static_cast<unsigned>(picture->w),
                                 static_cast<unsigned>(picture->h), 32, picture->pitch);
    if (!image) return false;
    const bool fits = image->bits_per_pixel == 32;
    if (fits) {
        // The pixels are in this machine's byte order; Xlib swaps them if the server's differs.
        image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
        GC gc = XCreateGC(display, window, 0, nullptr);
        XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture->w),
                  static_cast<unsigned>(picture->h));
        XFreeGC(display, gc);
        XSync(display, False);
    }
    image->data = nullptr;  // the picture's own pixels
    XDestroyImage(image);
    return fits;
}

}  // namespace
#endif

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
    return PutShared(display, xwindow, a.visual, a.depth, picture) ||
           PutThroughSocket(display, xwindow, a.visual, a.depth, picture);
#else
    (void)window;
    (void)picture;
    return false;
#endif
}

}  // namespace qv
