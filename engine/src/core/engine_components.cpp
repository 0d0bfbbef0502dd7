#include "engine/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_dispatcher.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace qv {

// Every component type the engine provides, in one list.
void RegisterEngineComponents(ComponentRegistry& registry) {
    // Interface
    registry.Add<Canvas>("Canvas");
    registry.Add<Rect>("Rect");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<InputField>("InputField");
    registry.Add<InputDispatcher>("InputDispatcher");
}

}  // namespace qv
