#include "game/framework/singleton.hpp"

namespace Halvane::Scripts::Managers {

namespace {

// The source file from the top of the tree: "/home/x/bobbin/game/flow/a.cpp" -> "game/flow/a.cpp".
std::string_view SourceOf(std::string_view file) {
    for (std::string_view top : {"/game/", "/engine/", "/app/", "/tests/"})
        if (std::size_t at = file.rfind(top); at != std::string_view::npos) return file.substr(at + 1);
    return file;
}

}  // namespace

std::string NoManagerLine(std::string_view manager, const CallerPlace& caller) {
    return "No " + std::string(manager) + " in the scene: one is made for " + caller.function + " (" +
           std::string(SourceOf(caller.file)) + ":" + std::to_string(caller.line) + ")";
}

}  // namespace Halvane::Scripts::Managers
