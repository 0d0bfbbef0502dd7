// The game's view of the world: orthographic, looking down the z axis at its object's x and y. The visible
// height is 2 × orthographicSize world units whatever the window; the width follows the window's aspect.
// Screen points are pixels of the render target, origin top-left, y down (the Painter's space).
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflection.h"
#include "engine/render/geometry.h"

namespace qv {

class Engine;

class Camera : public Component {
  public:
    float orthographicSize = 5.0f;  // half the visible height, world units
    Color backgroundColor = {0.42f, 0.66f, 0.86f, 1.0f};
    // With backgroundGradient the background runs from backgroundColor at the top of the screen to
    // backgroundColor2 at the bottom (a sky).
    bool backgroundGradient = false;
    Color backgroundColor2 = {0.85f, 0.94f, 1.0f, 1.0f};
    bool clearBackground = true;
    int depth = 0;                      // cameras draw from the lowest depth up
    uint32_t cullingMask = 0xffffffff;  // object layers (bit per layer 0..31) this camera draws
    Vec2 offset;                        // world units added to the object's position (camera shake)

    template <class F>
    static void Reflect(F& f) {
        f.Field("orthographicSize", &Camera::orthographicSize, "m");
        f.Field("backgroundColor", &Camera::backgroundColor);
        f.Field("backgroundGradient", &Camera::backgroundGradient);
        f.Field("backgroundColor2", &Camera::backgroundColor2);
        f.Field("clearBackground", &Camera::clearBackground);
        f.Field("depth", &Camera::depth);
        f.Field("cullingMask", &Camera::cullingMask);
        f.Field("offset", &Camera::offset, "m");
    }

    // The render target's size in pixels; the render system sets it every frame. Default 1280×720.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float aspect() const { return static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_); }

    // World point at the centre of the screen.
    Vec2 center() const;
    float PixelsPerUnit() const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Affine2 WorldToScreen() const;
    Rect2 VisibleWorldRect() const;

    // The camera the game looks through: the enabled camera of lowest depth in any scene, or nullptr.
    static Camera* Main(const Engine& engine);
    // The enabled cameras, lowest depth first; cameras of equal depth in the order of the scenes and their
    // object trees.
    static std::vector<Camera*> Enabled(const Engine& engine);

    void OnEnabled() override;
    void OnDisabled() override;
    ~Camera() override;

  private:
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
};

}  // namespace qv
