#include "engine/ui/text_label.hpp"

#include "engine/ui/rect_transform.hpp"

namespace engine {

const TextLayout& TextLabel::Layout() {
    RectTransform* rect = GetRectTransform();
    Key key{text, fontSize, color, alignment, wrap, richText, rect ? rect->LocalRect() : UiRect{}};
    if (_laidOut && key == _key) return _layout;
    TextLayoutSettings settings;
    settings.rect = key.rect;
    settings.alignment = alignment;
    settings.wrap = wrap;
    _layout = TextLayout::Build(ParseRichText(text, {fontSize, color, false}, richText), settings);
    _key = std::move(key);
    _laidOut = true;
    return _layout;
}

glm::vec2 TextLabel::PreferredSize() { return Layout().preferredSize; }

}  // namespace engine
