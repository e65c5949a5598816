#pragma once
namespace quarrow {
class ILevel;
}

// The game's level reports to analytics: start at the first frame of every level, completion
// when it is left. A failed level is never reported (there is no failure in play).
class ProgressionEvents {
public:
    static void Initiate();
    static void StartLevel();
    static void CompleteLevel();
    // Lets go of the current record (the analytics layer that holds it is being dropped).
    static void Forget() { level = nullptr; }

private:
    static inline quarrow::ILevel* level = nullptr;
};
