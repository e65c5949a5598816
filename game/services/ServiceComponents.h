#pragma once

// Registers the component types and data assets of the advertisement cadence and the service layer.
void RegisterServiceComponents();
