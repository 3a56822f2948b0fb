#include "game/data/camera_manager.hpp"

// The camera holder has no behaviour of its own: the per-scene base does the
// registering, and the field is set by scene data.
