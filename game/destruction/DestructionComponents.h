#pragma once

// Registers the breakable, group, outline, shard-removal and hit-flash components; call once at start-up.
void RegisterDestructionComponents();
