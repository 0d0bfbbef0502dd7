#include "game/maps/back_ground_manager.h"

#include "engine/data/resources.h"
#include "engine/log.h"

namespace qv {

void BackGroundManager::LoadBackGround(int backGround) {
    // The same background stays, its layers where they are.
    if (backGround == currentBackGroundId_) return;
    if (Object* old = currentBg_.Get()) old->scene().Destroy(*old);
    currentBg_.Reset();
    currentBackGroundId_ = backGround;
    const std::string path = "BG/Background " + std::to_string(backGround);
    auto resource = Resources::Of(engine()).Load(path);
    if (!resource) {
        Log::Warning("BackGroundManager: no background " + std::to_string(backGround) + " ('" + path +
                     "'); the map is shown without one");
        return;
    }
    if (Object* copy = resource->Instantiate(scene(), &object())) currentBg_ = copy->ref();
    // The parallax layers take this object as their camera once they exist.
}

}  // namespace qv
