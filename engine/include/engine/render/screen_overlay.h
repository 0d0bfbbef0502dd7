// Something drawn over the world in screen pixels after the world's renderers (the interface canvases, a
// debug overlay). An EngineSystem that also implements ScreenOverlay is drawn by the render system, lowest
// overlayOrder first.
#pragma once

namespace qv {

class Painter;

class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    virtual int overlayOrder() const { return 0; }
    virtual void DrawOverlay(Painter& painter) = 0;
};

}  // namespace qv
