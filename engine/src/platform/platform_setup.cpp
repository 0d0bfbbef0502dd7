#include "engine/platform_setup.h"

#include <memory>

#include "engine/anim/tweens.h"
#include "engine/audio/audio_system.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/physics/physics_layers.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/sprite_library.h"
#include "engine/services/analytics_service.h"
#include "engine/services/notification_service.h"
#include "engine/services/remote_config_service.h"
#include "engine/services/url_opener.h"
#include "engine/ui/ui_system.h"
#include "sdl_input.h"
#include "sdl_text_cache.h"
#include "sdl_window.h"

namespace qv {
namespace {

// The player's keys and gamepad buttons, under the data root.
constexpr const char* BINDINGS_FILE = "input/bindings.json";

// Owns the SDL side of input. It sits before Input in the engine's list so that it is released while
// Input still lives (it detaches itself from Input on the way out) and before the window shuts SDL down.
class SdlInputHolder : public EngineSystem {
  public:
    explicit SdlInputHolder(Input& input) : sdl(std::make_unique<SdlInput>(input)) {}
    std::unique_ptr<SdlInput> sdl;
};

}  // namespace

bool UseDataFolder(const std::string& dataRoot, std::string& error) {
    DataError problem;
    if (!PhysicsLayers::LoadProject(dataRoot, problem)) {
        error = problem.ToString();
        return false;
    }
    SpriteLibrary::Global().SetDirectory(dataRoot + "/sprites");
    SdlTextCache::SetDataFolder(dataRoot);
    return true;
}

bool InstallPlatform(Engine& engine, const PlatformOptions& options, std::string& error) {
    const std::string dataRoot =
        options.dataRoot.empty() ? Resources::Of(engine).dataRoot() : options.dataRoot;
    if (!UseDataFolder(dataRoot, error)) return false;
    auto display = Display::Open(options.display, error);
    if (!display) return false;
    const bool headless = display->headless();

    auto input = std::make_unique<Input>();
    if (auto* window = dynamic_cast<SdlWindow*>(display.get())) {
        auto* holder = engine.AddSystem(std::make_unique<SdlInputHolder>(*input));
        window->AddEventListener(holder->sdl.get());
    }
    Input* inputRaw = engine.AddSystem(std::move(input));

    auto& resources = Resources::Of(engine);
    if (!options.dataRoot.empty()) resources.SetDataRoot(options.dataRoot);
    inputRaw->LoadBindingsFile(resources.dataRoot() + "/" + BINDINGS_FILE);
    engine.AddSystem(std::make_unique<PreferenceStore>(
        options.profileDir.empty() ? PreferenceStore::DefaultProfileDir() : options.profileDir));
    Tweens::Of(engine);
    AudioSystemOptions audio = AudioSystem::GameOptions(resources.dataRoot(), headless || options.silent);
    audio.record = options.recordAudio;
    engine.AddSystem(std::make_unique<AudioSystem>(audio));
    engine.AddSystem(std::make_unique<UiSystem>(engine, inputRaw));
    // The desktop's device services. Rewarded videos are the game's own (it installs its reel).
    InstallAnalytics(engine, options.analyticsFile);
    InstallRemoteConfig(engine);
    InstallNotifications(
        engine, options.profileDir.empty() ? PreferenceStore::DefaultProfileDir() : options.profileDir,
        headless);
    // The store page opens in the desktop's browser; a headless run never starts one.
    if (headless)
        engine.AddSystem(std::make_unique<LogUrlOpener>());
    else
        engine.AddSystem(CreatePlatformUrlOpener());

    // Last: the render system and the display are released after everything that draws or plays.
    Display::Install(engine, std::move(display));
    Log::Info(std::string("Platform ready: ") + (headless ? "headless" : "window") + ", data at " +
              resources.dataRoot());
    return true;
}

}  // namespace qv
