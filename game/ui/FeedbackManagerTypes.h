#pragma once

// Registers the sound and vibration managers; call once at start-up.
void RegisterFeedbackComponents();
