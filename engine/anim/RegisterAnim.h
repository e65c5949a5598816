#pragma once

namespace eng {

// The animator component and the loaders of clips, skeletons and controllers.
void RegisterAnimation();

}  // namespace eng
