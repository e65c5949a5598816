#pragma once

// Registers the room builder and its data assets (room lists, furniture and small-object lists); call once at start-up.
void RegisterLevelComponents();
