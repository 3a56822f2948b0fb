#include "game/framework/singleton.hpp"

namespace Halvane::Scripts::Managers {

namespace {

// "void LevelLoader::Start()" -> "LevelLoader::Start".
std::string_view FunctionOf(std::string_view signature) {
    const std::size_t open = signature.find('(');
    if (open != std::string_view::npos) signature = signature.substr(0, open);
    const std::size_t space = signature.rfind(' ');
    return space == std::string_view::npos ? signature : signature.substr(space + 1);
}

// The source file from the top of the tree: "/home/x/bobbin/game/flow/a.cpp" -> "game/flow/a.cpp".
std::string_view SourceOf(std::string_view file) {
    for (std::string_view top : {"/game/", "/engine/", "/app/", "/tests/"})
        if (std::size_t at = file.rfind(top); at != std::string_view::npos) return file.substr(at + 1);
    return file;
}

}  // namespace

std::string NoManagerLine(std::string_view manager, const std::source_location& caller) {
    return "No " + std::string(manager) + " in the scene: one is made for " + std::string(FunctionOf(caller.function_name())) +
           " (" + std::string(SourceOf(caller.file_name())) + ":" + std::to_string(caller.line()) + ")";
}

}  // namespace Halvane::Scripts::Managers
