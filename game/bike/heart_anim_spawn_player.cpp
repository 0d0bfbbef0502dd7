/*
 * Moves its object at each enabling, keeping the object's own z; if a camera or the root is unset,
 * nothing moves.
 */
#include "game/bike/heart_anim_spawn_player.h"

#include "engine/object.h"

namespace qv {

void HeartAnimSpawnPlayer::OnEnabled() {
    Camera* ui = cameraUI.Get();
    Camera* main = cameraMain.Get();
    Object* from = root.Get();
    if (!ui || !main || !from) return;
    Vec2 screen = ui->WorldToScreenPoint(from->position().xy());
    point_ = Vec3{main->ScreenToWorldPoint(screen), object().position().z};
    object().SetPosition(point_);
}

}  // namespace qv
