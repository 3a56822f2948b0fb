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

TextLabel::TextEnd TextLabel::EndOfText() {
    RectTransform* rect = GetRectTransform();
    TextLayoutSettings settings;
    settings.rect = rect ? rect->LocalRect() : UiRect{};
    settings.alignment = alignment;
    settings.wrap = wrap;
    // A bar typed after the text lands where the next character would, on an empty text,
    // after a line break or at a wrap alike.
    const TextLayout probe = TextLayout::Build(ParseRichText(text + "|", {fontSize, color, false}, richText), settings);
    if (probe.glyphs.empty() || probe.lines.empty()) return {settings.rect.Center(), fontSize};
    const PlacedGlyph& bar = probe.glyphs.back();
    const TextLine& line = probe.lines[static_cast<std::size_t>(bar.line)];
    return {{bar.origin.x, line.baseline + (line.ascent - line.descent) * 0.5f}, line.ascent + line.descent};
}

}  // namespace engine
