/*
 * Fills a registry with the engine's own component types, pairing every C++ type with the name it
 * is known by. Object::AttachComponent uses such entries: it looks up a new component's type in
 * the global registry and takes the registered name if the component has none of its own. A type
 * that the global registry lacks keeps an empty type name when attached.
 */
#include "engine/anim/animator.h"
#include "engine/anim/bezier_spline.h"
#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/chain_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/target_joint.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/particle_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/input_field.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vector_icon.h"

namespace qv {

// Every component type the engine provides, in one list.
void RegisterEngineComponents(ComponentRegistry& registry) {
    // Physics bridge.
    registry.Add<Rigidbody>("Rigidbody");
    // The name is a separate string, not derived from the class: renaming a class leaves its
    // registered name as it was until the string is changed too.
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<CircleCollider>("CircleCollider");
    registry.Add<PolygonCollider>("PolygonCollider");
    registry.Add<EdgeCollider>("EdgeCollider");
    registry.Add<ChainCollider>("ChainCollider");
    registry.Add<HingeJoint>("HingeJoint");
    registry.Add<TargetJoint>("TargetJoint");
    // Audio.
    registry.Add<AudioSource>("AudioSource");
    // Interface
    registry.Add<Canvas>("Canvas");
    registry.Add<Rect>("Rect");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<VectorIcon>("VectorIcon");
    // AttachComponent looks a component up by the typeid of the actual object, so an entry for a
    // base class does not name its subclasses.
    registry.Add<Button>("Button");
    registry.Add<InputField>("InputField");
    registry.Add<InputDispatcher>("InputDispatcher");
    registry.Add<MenuNavigation>("MenuNavigation");
    // The interface group ends above: these entries, up to the skeletal ones, come from the
    // animation and render headers.
    registry.Add<Animator>("Animator");
    registry.Add<BezierSpline>("BezierSpline");
    registry.Add<Camera>("Camera");
    registry.Add<ShapeRenderer>("ShapeRenderer");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<StripRenderer>("StripRenderer");
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<CameraFollow>("CameraFollow");
    // Skeletal animation: in the world and in the interface.
    registry.Add<SkeletonAnimation>("SkeletonAnimation");
    registry.Add<SkeletonGraphic>("SkeletonGraphic");
}

}  // namespace qv
