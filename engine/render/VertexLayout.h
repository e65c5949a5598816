#pragma once

namespace eng {

// Vertex attribute locations shared by every shader (layout(location = N) in assets/shaders).
struct VertexLayout {
    static constexpr unsigned Position = 0;
    static constexpr unsigned Normal = 1;
    static constexpr unsigned Uv = 2;
    static constexpr unsigned Color = 3;          // rgba, unsigned bytes normalised
    static constexpr unsigned Emission = 4;       // rgb emission + grayscale amount (batches)
    static constexpr unsigned OutlineNormal = 5;  // smoothed normal for the outline hull
    static constexpr unsigned Joints = 6;
    static constexpr unsigned Weights = 7;
};

}  // namespace eng
