#include "platform/processor_gl.h"

#ifdef __linux__
#include <dirent.h>
#include <unistd.h>
#endif
#if defined(QV_HAVE_X11)
#include <X11/Xlib.h>
#endif

#include <cstring>

namespace qv {

#ifdef __linux__
namespace {

struct GpuDevices {
    bool any = false;  // some GPU device node the user can open
    // Some of them belong to a driver that draws GL on an X server without the server's direct rendering
    // extensions: NVIDIA's own, ARM Mali's and Vivante's, and a Windows host's GPU under WSL.
    bool drawWithoutDri = false;
};

bool CanOpen(const std::string& path) {
    return access(path.c_str(), R_OK | W_OK) == 0;
}

GpuDevices FindGpuDevices() {
    GpuDevices found;
    // The kernel's render and card nodes: Mesa's hardware drivers, and the vendors' own that use them.
    if (DIR* dri = opendir("/dev/dri")) {
        while (const dirent* entry = readdir(dri)) {
            const char* name = entry->d_name;
            const bool node = std::strncmp(name, "renderD", 7) == 0 || std::strncmp(name, "card", 4) == 0;
            if (node && CanOpen(std::string("/dev/dri/") + name)) {
                found.any = true;
                break;
            }
        }
        closedir(dri);
    }
    for (const char* node : {"/dev/nvidiactl", "/dev/nvidia0", "/dev/mali0", "/dev/galcore", "/dev/dxg"}) {
        if (CanOpen(node)) found.any = found.drawWithoutDri = true;
    }
    return found;
}

#if defined(QV_HAVE_X11)
// Whether the X server lets its clients render on a GPU themselves (DRI3 or DRI2), told by the server named
// in DISPLAY; -1 when the server cannot be asked. A virtual or remote-desktop server (Xvfb, a VNC server)
// has neither, and Mesa's GL then draws on the processor whatever GPUs the machine has.
int XServerRendersDirect() {
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    int opcode = 0, event = 0, error = 0;
    const bool direct = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                        XQueryExtension(display, "DRI2", &opcode, &event, &error);
    XCloseDisplay(display);
    return direct ? 1 : 0;
}
#endif

}  // namespace
#endif

std::string WhyGlRunsOnTheProcessor(const char* videoDriver) {
#ifdef __linux__
    const GpuDevices gpus = FindGpuDevices();
    if (!gpus.any) return "no GPU device the game can open";
#if defined(QV_HAVE_X11)
    if (!gpus.drawWithoutDri && videoDriver && std::strcmp(videoDriver, "x11") == 0 &&
        XServerRendersDirect() == 0)
        return "the X server offers no direct rendering";
#endif
#endif
    (void)videoDriver;
    return {};
}

}  // namespace qv
