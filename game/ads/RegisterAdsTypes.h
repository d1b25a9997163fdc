#pragma once

/// Registers the ads component and action types with the TypeRegistry; calling it again does nothing.
void RegisterAdsTypes();
