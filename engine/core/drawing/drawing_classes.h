#pragma once

namespace orvane::engine {

// Registers "TGPen", "TGBrush" and "TGFont" with the engine's class registry (as "Globe Pen",
// "Globe Brush" and "Globe Font"), so engine XML can name them. Called once at start-up;
// calling it again changes nothing.
void RegisterDrawingClasses();

}  // namespace orvane::engine
