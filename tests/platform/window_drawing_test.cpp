/*
 * Checks which renderer names software_renderer counts as drawing on the processor. Names like
 * llvmpipe, softpipe, swrast and GDI Generic count, in any letter case. A GPU name that mentions
 * LLVM, a generic "Software Rasterizer" and an empty name do not.
 */
#include "platform/window_drawing.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowDrawing, OnlyRenderersThatDrawOnTheProcessorAreSoftware) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", false},  // not a name Mesa gives
        {"Mesa DRI swrast", true},
        {"GDI Generic", true},
        {"LLVMPIPE", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},  // LLVM, but a GPU
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::software_renderer(c.renderer), c.software) << c.renderer;
}

}  // namespace
