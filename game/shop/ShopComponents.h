#pragma once
// Registers the shop's component types with the engine.
void RegisterShopComponents();
