/*
 * Fits the ride's view to the widget's current aspect ratio at each draw, then renders its world
 * into that box.
 */
#include "game/screens/reel_view.h"

#include "engine/engine.h"
#include "engine/render/render_system.h"
#include "game/services/reel_ride.h"

namespace qv {

void ReelView::Draw(UiPaint& paint) {
    // The height check also guards the division below.
    if (!ride_ || paint.box.h <= 0.0f) return;
    ride_->FitView(paint.box.w / paint.box.h);
    if (RenderSystem* render = engine().GetSystem<RenderSystem>())
        render->DrawView(ride_->world(), ride_->camera(), Rect2{paint.box.min(), paint.box.max()});
}

}  // namespace qv
