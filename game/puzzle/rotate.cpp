/*
 * Turns the object by a spin that Start fixes once from rotateSpeed.
 */
#include "game/puzzle/rotate.hpp"

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

void Rotate::Start() { _rotate = glm::vec3(0.0f, 0.0f, rotateSpeed); }

void Rotate::Update() { GetTransform().Rotate(_rotate * GetWorld().Time().smoothDeltaTime, engine::Space::Self); }
