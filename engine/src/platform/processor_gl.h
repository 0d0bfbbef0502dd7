// Whether the GL the window would get can only rasterise on the processor, told before its library is
// loaded. Loading a software GL (its driver and code generator) takes tens of milliseconds of the start, only
// for the game to learn that its own rasteriser draws the window for a third of the work. Told only where it
// is certain: without a GPU device the user can open, or where an X server offers no direct rendering and
// the only GPUs are ones reached through it. Anywhere else the library is loaded and its renderer's name
// decides.
#pragma once

#include <string>

namespace qv {

// Why the window's GL would rasterise on the processor, or empty when it may draw on a GPU (or that cannot
// be told without loading it). `videoDriver` is SDL's current one.
std::string WhyGlRunsOnTheProcessor(const char* videoDriver);

}  // namespace qv
