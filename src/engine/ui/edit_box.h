#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/scene/shapes.h"
#include "engine/text/glyph_mesh.h"
#include "engine/ui/layout.h"

namespace kingdom {

/// The return key sends `Return` and then `Ended`.
enum class EditEvent { Began, Changed, Return, Ended };

/// A field that the player types into, anchored at its centre. A tap starts the editing and places the caret.
/// What an input method is still composing is shown underlined, and is no part of the text.
class EditBox : public Layout {
public:
    EditBox();
    explicit EditBox(Size size) : EditBox() { setContentSize(size); }
    EditBox(const EditBox& other);

    std::string text() const;
    /// Sends no event. The caret goes to the end, unless the text is the same.
    void setText(std::string_view text);
    /// In characters (code points), though the caret moves and deletes by the clusters that a reader sees as one
    /// character. 0 for no limit.
    std::size_t maxLength() const { return options_.maxLength; }
    void setMaxLength(std::size_t characters) { options_.maxLength = characters; }
    /// At first a box that is high enough for two lines wraps its text; a single line scrolls instead.
    void setSingleLine(bool single);

    const TextStyle& style() const { return options_.style; }
    void setStyle(TextStyle style);
    /// Shown while the box is empty, in the box's font.
    const std::string& placeholder() const { return options_.placeholder; }
    void setPlaceholder(std::string_view text);
    /// That of the text until it is set.
    float placeholderFontSize() const;
    void setPlaceholderFontSize(float size);
    Color placeholderColor() const { return options_.placeholderColor; }
    void setPlaceholderColor(Color color);

    /// Replaces the handler before it.
    void onEdit(std::function<void(EditEvent)> handler) { editHandler_ = std::move(handler); }
    void beginEditing();
    void endEditing();

    void setContentSize(Size size) override;
    void click() override;
    std::string shownText() const override;

protected:
    std::unique_ptr<Node> cloneSelf() const override { return std::make_unique<EditBox>(*this); }
    /// The text, clipped to the box, right after its background.
    void drawParts(DrawList& list, const DrawState& state) override;
    /// The glyphs of the words, where they are to be made again.
    void buildDrawn() override;
    /// Its background's boxes and its words are followed by the frame's record, and so, while it is edited, are the
    /// underline of what an input method composes and the caret, whose blinking shows and hides it.
    bool drawsAsRecorded() const override { return isExactly<EditBox>(); }
    /// While it is edited: the caret's blinking.
    void tick(double dt) override;

private:
    /// The words as drawn, where the scroll that keeps the caret in view puts them, and as parts of them, while the
    /// box is edited, what is being composed underlined and the caret.
    class Words final : public Node {
    public:
        explicit Words(EditBox& box) : box_(box) {}

    protected:
        void draw(DrawList& list, const DrawState& state) override { box_.drawWords(list, state); }
        void drawParts(DrawList& list, const DrawState& state) override {
            box_.drawMarks(list, state.transform * partsToNode(), state.color);
        }
        bool drawsAsRecorded() const override { return true; }

    private:
        EditBox& box_;
    };
    /// A stroke under each character that an input method is composing, in the text's coordinates.
    class Underline final : public Node {
    public:
        explicit Underline(EditBox& box) : box_(box) {}

    protected:
        void draw(DrawList& list, const DrawState& state) override { box_.drawUnderline(list, state); }
        bool drawsAsRecorded() const override { return true; }

    private:
        EditBox& box_;
    };
    /// Clips the words to the box, whose size it takes, and draws them as a part of its own, in its colour: no child
    /// of the box, so that the box's children are its users' alone.
    class Field final : public Node {
    public:
        explicit Field(EditBox& box) : words(box) { setClipping(true); }

        Words words;

    protected:
        void drawParts(DrawList& list, const DrawState& state) override;
        bool drawsAsRecorded() const override { return true; }
    };

    void drawWords(DrawList& list, const DrawState& state);
    /// The parts of the words while the box is edited: the underline and the caret, hidden or not.
    void drawMarks(DrawList& list, const Affine& parentToWorld, Color color);
    void drawUnderline(DrawList& list, const DrawState& state) const;
    /// Shows the caret in the first half of each blink since it last moved, and hides it in the second.
    void blinkCaret();
    /// The glyphs are to be made again: what the label draws has changed.
    void redrawGlyphs() {
        mesh_.invalidate();
        noteRedrawn();
    }
    struct Options {
        TextStyle style{.color = kBlack};
        std::string placeholder;
        float placeholderFontSize = 0;
        Color placeholderColor{140, 140, 140};
        std::size_t maxLength = 0;
        bool singleLine = false;
    };

    /// What of `text` fits beside `kept` characters: whole clusters only, so that no emoji or accent is cut.
    std::string withinLimit(std::string_view text, std::size_t kept) const;
    void insert(std::string_view typed);
    void compose(std::string_view composition);
    void press(Key key);
    /// The characters from `first` to `end`, `end` excluded.
    void erase(std::size_t first, std::size_t end);
    void moveCaret(std::size_t index);
    void notify(EditEvent event);

    bool showsPlaceholder() const { return characters_.empty() && composition_.empty(); }
    TextStyle shownStyle() const;
    void layOut();
    Rect textArea() const;
    TextPlacement placement() const;
    /// Before the shown character `index`, in the text's coordinates.
    Rect caretAt(std::size_t index) const;
    std::size_t indexNearest(Vec2 point) const;

    Options options_;
    std::u32string characters_;
    std::u32string composition_;
    std::size_t caret_ = 0;
    bool editing_ = false;
    double caretMovedAt_ = 0;
    Vec2 textOrigin_;  // moves to keep the caret in view
    TextLayout layout_;
    GlyphMesh mesh_;
    Field field_{*this};
    Underline underline_{*this};
    ColorLayer caretBar_{kBlack, {}};  ///< placed where the caret stands, in the text's colour
    std::function<void(EditEvent)> editHandler_;
};

}  // namespace kingdom
