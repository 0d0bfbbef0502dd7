// The one way the testers' panel gets into a game: the app calls this when started with --cheats. A normal
// start never loads the panel's template, so no press of any button can reach it.
#pragma once

namespace qv {

class Scene;

// Builds "UI/Cheat" on the home screen of the loaded "Home" scene (shown and hidden with it). False, with a
// logged reason, when the scene has no home screen or the template does not load.
bool InstallCheatPanel(Scene& home);

}  // namespace qv
