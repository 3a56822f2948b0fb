// EdgeTreatment: the edges chosen from what the GL says it is, and what the
// player's BOBBIN_EDGES asks for.
#include "engine/render/edge_treatment.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Checks three pure functions that settle how edges are smoothed. One tells a software renderer
// from a card by the GL's renderer string, one combines that with the sample limit and the
// player's request, and one turns a name back into a treatment. The choice depends on the first,
// so the same kinds of renderer string appear in both tables.
TEST(EdgeTreatment, SoftwareRenderersAreToldFromGraphicsCardsByTheirName) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The telling word may sit anywhere in the string, as with SwiftShader deep inside the ANGLE
    // name. An empty name counts as a card.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"LLVMPIPE (LLVM 12.0.0, 128 bits)", true},  // case aside
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},  // Mesa on a card names LLVM too
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Adreno (TM) 640", false},
        {"Apple M1", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(EdgeTreatment, FxaaOnSoftware4xOnACardAndWhatWasAskedForWhenTheGlCanGiveIt) {
    const std::string software = "llvmpipe (LLVM 15.0.6, 256 bits)", card = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
    struct Case {
        const char* what;
        // A reference to one of the two strings above, which must outlive the table.
        const std::string& renderer;
        int maxSamples;
        std::optional<EdgeTreatment> asked;
        EdgeTreatment chosen;
    };
    // Without a request, a card gets 4x if it offers at least 4 samples, and everything else gets
    // FXAA. A request overrides that, even 4x on software, but 4x still falls back to FXAA when
    // fewer than 4 samples are offered: with a limit of 1 it can't be had.
    const Case cases[] = {
        {"software", software, 4, std::nullopt, EdgeTreatment::Fxaa},
        {"a card", card, 8, std::nullopt, EdgeTreatment::Msaa4},
        {"a card with exactly 4 samples", card, 4, std::nullopt, EdgeTreatment::Msaa4},
        {"a card without 4 samples", card, 2, std::nullopt, EdgeTreatment::Fxaa},
        {"4x asked for on software", software, 4, EdgeTreatment::Msaa4, EdgeTreatment::Msaa4},
        {"4x asked for where it can't be had", software, 1, EdgeTreatment::Msaa4, EdgeTreatment::Fxaa},
        {"none asked for on a card", card, 8, EdgeTreatment::None, EdgeTreatment::None},
        {"fxaa asked for on a card", card, 8, EdgeTreatment::Fxaa, EdgeTreatment::Fxaa},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseEdgeTreatment(c.renderer, c.maxSamples, c.asked), c.chosen) << c.what;
}

TEST(EdgeTreatment, NamesReadBackAndNothingElseIsOne) {
    // Parsing gives an optional, and an empty one never equals a treatment, so a name that fails
    // to parse fails here too.
    for (EdgeTreatment edges : {EdgeTreatment::None, EdgeTreatment::Fxaa, EdgeTreatment::Msaa4})
        EXPECT_EQ(ParseEdgeTreatment(EdgeTreatmentName(edges)), edges) << EdgeTreatmentName(edges);
    // Fixes the spelling itself; the round trip above would pass with any names that agree with
    // each other.
    EXPECT_EQ(EdgeTreatmentName(EdgeTreatment::Msaa4), "4x");
    // Matching is exact: case, a trailing space or a missing x is enough to be refused.
    for (const char* other : {"", "FXAA", "4", "msaa", "fxaa ", "2x"})
        EXPECT_FALSE(ParseEdgeTreatment(other)) << '"' << other << '"';
}

}  // namespace
