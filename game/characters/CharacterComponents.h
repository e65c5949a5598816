#pragma once

// Registers the people's component types and hands the explosion routine its people pass.
void RegisterCharacterComponents();
