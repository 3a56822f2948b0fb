// TextLabel: a text drawn inside its rectangle ("LEVEL 7", "Tap to Start"),
// with inline colour and size tags (see text_layout.hpp) unless richText is
// off. The layout is worked out here, in the rectangle's local space, and
// kept until the text, its style or the rectangle's size change; the renderer
// draws the glyphs it lists.
//
// Labels are not raycast targets unless the scene says so: a caption over the
// game must not swallow the player's taps.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/graphic.hpp"
#include "engine/ui/text_layout.hpp"

namespace engine {

class TextLabel : public Graphic {
public:
    TextLabel() { raycastTarget = false; }

    std::string text;                                     // UTF-8, "\n" breaks lines
    float fontSize = 36.0f;                               // em size, canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;                                     // break lines at the rectangle's width
    bool richText = true;                                 // read colour and size tags

    // Copied into the text's own storage, which a label keeps: a counter that changes every
    // frame allocates nothing once its text has had room for its longest value.
    void SetText(std::string_view value) { text.assign(value); }
    // The glyphs as laid out now, in the rectangle's local space (pivot at the origin).
    const TextLayout& Layout();
    // The size the text needs: its widest line without wrapping, and its height as laid out.
    glm::vec2 PreferredSize();
    // Where a character typed next would go, in the rectangle's local space: the pen's x
    // after the last character, the middle of its line (y) and the line's height, for a
    // text field's caret. Laid out anew on each call.
    struct TextEnd {
        glm::vec2 point{0.0f};
        float lineHeight = 0.0f;
    };
    TextEnd EndOfText();

    template <class B> static void Reflect(B& t) {
        t.Field("text", &TextLabel::text);
        t.Field("fontSize", &TextLabel::fontSize);
        t.Field("color", &TextLabel::color);
        t.Field("alignment", &TextLabel::alignment);
        t.Field("wrap", &TextLabel::wrap);
        t.Field("richText", &TextLabel::richText);
        t.Field("raycastTarget", &TextLabel::raycastTarget);
    }

private:
    struct Key {
        std::string text;
        float fontSize = -1.0f;
        Color color;
        TextAlignment alignment = TextAlignment::TopLeft;
        bool wrap = false;
        bool richText = false;
        UiRect rect;
        friend bool operator==(const Key&, const Key&) = default;
    };
    // Whether the kept layout was made from the label as it is now, in this rectangle.
    bool LaidOutFrom(const UiRect& rect) const;

    Key _key;
    bool _laidOut = false;
    TextLayout _layout;
};

}  // namespace engine
