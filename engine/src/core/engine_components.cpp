#include "engine/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"

namespace qv {

// Every component type the engine provides, in one list.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<ShapeRenderer>("ShapeRenderer");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<StripRenderer>("StripRenderer");
    registry.Add<ParticleSystem>("ParticleSystem");
}

}  // namespace qv
