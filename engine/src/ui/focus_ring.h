// Inside the interface: the ring around the button the keys will press (bright and breathing, so it reads
// on any screen) or around the button under the mouse (soft).
#pragma once

#include "engine/render/painter.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_enums.h"

namespace qv {

struct FocusRingLook {
    UiBox box;  // the button, window pixels
    ImageShape shape = ImageShape::RoundedRect;
    float cornerRadius = 0.0f;  // window pixels
    float scale = 1.0f;         // window pixels per reference pixel
    float unscaledTime = 0.0f;  // s, for the breathing
    bool focus = true;          // false: the hover ring
};

void DrawFocusRing(Painter& painter, const FocusRingLook& look);

}  // namespace qv
