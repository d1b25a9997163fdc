#pragma once

/// Registers the game's screens and HUD behaviours (pause menu, settings, failure and offer screens, aim pad,
/// screen shake, left-handed layout) and its fair interstitial action. Idempotent; needs the types of the ads.
void RegisterUiTypes();
