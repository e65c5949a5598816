#pragma once

// Registers the player and the thrown-weapon components; call once at start-up.
void RegisterThrowingComponents();
