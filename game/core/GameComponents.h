#pragma once

// Registers every component type and data asset of the game; call once at start-up.
void RegisterGameComponents();
