#include "game/maps/back_ground_manager.h"

#include <vector>

#include "engine/data/resources.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "game/maps/background_move.h"
#include "game/maps/cloud_move.h"

namespace qv {

void BackGroundManager::LoadBackGround(int backGround) {
    // The same background stays, its layers where they are.
    if (backGround == currentBackGroundId_) return;
    if (Object* old = currentBg_.Get()) old->scene().Destroy(*old);
    currentBg_.Reset();
    currentBackGroundId_ = backGround;
    FollowCamera();
    const std::string path = "BG/Background " + std::to_string(backGround);
    auto resource = Resources::Of(engine()).Load(path);
    if (!resource) {
        Log::Warning("BackGroundManager: no background " + std::to_string(backGround) + " ('" + path +
                     "'); the map is shown without one");
        return;
    }
    Object* copy = resource->Instantiate(scene(), &object());
    if (!copy) return;
    currentBg_ = copy->ref();
    // Before the layers start: they read the camera's x when they do.
    std::vector<BackgroundMove*> layers;
    copy->GetComponentsInChildren(layers, true);
    for (BackgroundMove* layer : layers) layer->cameraPos = object().ref();
    // Clouds need the camera just as much; the template cannot name an object outside itself.
    std::vector<CloudMove*> clouds;
    copy->GetComponentsInChildren(clouds, true);
    for (CloudMove* cloud : clouds) cloud->cameraPos = object().ref();
    FollowCamera();
}

void BackGroundManager::FollowCamera() {
    Camera* camera = Camera::Main(engine());
    if (!camera) return;
    const Vec3 cameraPosition = camera->object().position();
    const Vec3 own = object().position();
    object().SetPosition({cameraPosition.x, cameraPosition.y, own.z});
    if (Object* bg = currentBg_.Get()) {
        Vec3 local = bg->local().position;
        local.x = -cameraPosition.x;
        bg->SetLocalPosition(local);
    }
}

void BackGroundManager::LateFrame() {
    FollowCamera();
}

}  // namespace qv
