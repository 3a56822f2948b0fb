// WornOnBones: an item with parts on the wearer's moving joints (shoes,
// trousers). Its own mesh shows the whole item at rest: what a pickup copy or
// an item on its own is drawn with. Worn by a wearer whose joints its parts
// find, it hides that mesh and shows the parts on the joints instead; without
// such a wearer the parts stay hidden.
#pragma once

#include "engine/core/component.hpp"

class WornOnBones : public engine::Component {
public:
    void Start() override;
    bool OnBones() const { return _onBones; }

    template <class B> static void Reflect(B&) {}

private:
    bool _onBones = false;
};
