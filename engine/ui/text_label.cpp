/*
 * Builds the label's layout on demand and returns the kept one while the text, style and rectangle
 * equal those of the last build.
 */
#include "engine/ui/text_label.hpp"

#include "engine/ui/rect_transform.hpp"

namespace engine {

bool TextLabel::LaidOutFrom(const UiRect& rect) const {
    // Compared in place: a label drawn every frame copies nothing while it stays the same.
    return _laidOut && _key.fontSize == fontSize && _key.color == color && _key.alignment == alignment &&
           _key.wrap == wrap && _key.richText == richText && _key.rect == rect && _key.text == text;
}

const TextLayout& TextLabel::Layout() {
    RectTransform* rect = GetRectTransform();
    const UiRect area = rect ? rect->LocalRect() : UiRect{};
    if (LaidOutFrom(area)) return _layout;
    TextLayoutSettings settings;
    settings.rect = area;
    settings.alignment = alignment;
    settings.wrap = wrap;
    _layout = TextLayout::Build(ParseRichText(text, {fontSize, color, false}, richText), settings);
    // Must hold each input used above, and LaidOutFrom must compare it; an input left out of
    // either would let an outdated layout be returned.
    _key = Key{text, fontSize, color, alignment, wrap, richText, area};
    _laidOut = true;
    return _layout;
}

glm::vec2 TextLabel::PreferredSize() { return Layout().preferredSize; }

}  // namespace engine
