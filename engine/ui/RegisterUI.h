#pragma once

namespace eng {

// Registers the UI component types and the loaders of sprites and fonts; call once at start-up.
void RegisterUIComponents();

}  // namespace eng
