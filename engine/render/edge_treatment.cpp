/*
 * Picks an edge treatment from the renderer string, the sample limit and an optional request, and
 * turns treatments into text and back. Parsing tries the naming function's own results, so both
 * directions share one spelling.
 */
#include "engine/render/edge_treatment.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>

namespace engine {

namespace {

bool ContainsCaseAside(std::string_view text, std::string_view part) {
    const auto same = [](char a, char b) {
        // A plain char may be negative, which std::tolower does not accept apart from EOF, hence
        // the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

}  // namespace

bool IsSoftwareRenderer(std::string_view glRenderer) {
    // Mesa's rasterisers ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", the old "swrast"),
    // Google's SwiftShader (a browser's WebGL without a GPU: "ANGLE (Google, Vulkan 1.3.0
    // (SwiftShader Device ...))") and Microsoft's WARP ("Microsoft Basic Render Driver").
    static constexpr std::array<std::string_view, 5> kSoftware{"llvmpipe", "softpipe", "swrast", "SwiftShader",
                                                               "Basic Render"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view name) { return ContainsCaseAside(glRenderer, name); });
}

EdgeTreatment ChooseEdgeTreatment(std::string_view glRenderer, int maxSamples, std::optional<EdgeTreatment> asked) {
    // A request wins before the renderer's name is looked at: Msaa4 asked for on llvmpipe stays
    // Msaa4 when maxSamples is 4 or more.
    const EdgeTreatment wanted = asked ? *asked : IsSoftwareRenderer(glRenderer) ? EdgeTreatment::Fxaa : EdgeTreatment::Msaa4;
    if (wanted == EdgeTreatment::Msaa4 && maxSamples < 4) return EdgeTreatment::Fxaa;
    return wanted;
}

std::string_view EdgeTreatmentName(EdgeTreatment edges) {
    switch (edges) {
        case EdgeTreatment::None: return "none";
        case EdgeTreatment::Fxaa: return "fxaa";
        case EdgeTreatment::Msaa4: return "4x";
    }
    // Reached only by a value outside the three enumerators.
    return "none";
}

std::optional<EdgeTreatment> ParseEdgeTreatment(std::string_view name) {
    // The match is exact, case included: "4x" is found on the third try, while "4X" or empty text
    // gives nullopt.
    for (EdgeTreatment edges : {EdgeTreatment::None, EdgeTreatment::Fxaa, EdgeTreatment::Msaa4})
        if (name == EdgeTreatmentName(edges)) return edges;
    return std::nullopt;
}

}  // namespace engine
