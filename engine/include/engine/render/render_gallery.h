// A scene showing every world renderer — sky gradient, parallax hills, a ground strip, crates with soft
// shadows, a ramp, a bike and rider from sprites, coins turned about the vertical axis, a particle fountain
// — with an interface panel drawn over it. `quorvane --gallery` opens it; tests and tools use it as a known
// picture.
#pragma once

namespace qv {

class Engine;
class Scene;

// Fills `scene` with the gallery's objects and adds its overlay to the engine.
void BuildRenderGallery(Engine& engine, Scene& scene);

}  // namespace qv
