#pragma once

namespace Tavrin {

/// Registers the localisation types (namespace "Tavrin.Localization") with the types they build on. Calling
/// it again does nothing.
void RegisterLocalizationTypes();

} // namespace Tavrin
