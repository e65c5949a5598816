#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace eng {
class Camera;
}

// The bot's people targets: the chest of every person in the room who can still be knocked
// about (standing, lying or getting up; not the knocked-out ones), in screen pixels
// (bottom-left origin, like the breakables' targets). Each person counts twice, so the bot
// aims at people about as often as at a few whole objects.
void AddPeopleTargets(const eng::Camera& camera, glm::vec2 screen, std::vector<glm::vec2>& targets);
