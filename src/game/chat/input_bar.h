#pragma once

#include <string>
#include <string_view>

#include "base/weak.h"
#include "engine/geometry.h"
#include "engine/scheduler.h"
#include "engine/ui/text.h"

namespace kingdom {

class EditBox;
class PanelUI;
enum class EditEvent;

/// The lines that the input box gives a text which is `widths` times as wide as the box.
int inputLinesFor(float widths);

/// The chat's input box with its counter. It grows with its text, and the bar that holds it rests at the bottom,
/// rises above the keyboard or is lifted over the emoji panel.
class InputBar : public Tracked {
public:
    enum class State { Resting, Typing, Emoji };

    explicit InputBar(PanelUI& stu);
    InputBar(const InputBar&) = delete;
    InputBar& operator=(const InputBar&) = delete;

    void setVisible(bool visible);

    /// Without control characters.
    std::string text() const;
    void setEditBoxMes(std::string_view text);
    /// Does nothing when the text would become too long.
    void append(std::string_view code);
    /// Gives back the words of a send that failed, unless the player has typed since. After the words of earlier
    /// failures that the box still holds as they were, they follow on, where the two fit.
    void putBack(std::string_view words);

    /// Cuts a move of the emoji panel short.
    void curEditBoxSetFunc(State state);
    bool isEmojiOpen() const { return emojiOpen_; }
    /// Slides the emoji panel in or out, unless it is moving already.
    void setEmojiState(bool open);

private:
    /// A node that the growing box stretches or pushes up, and its height or place before that.
    struct Follower {
        Node& node;
        float start;
    };

    void onEdit(EditEvent event);
    void reSetEditBoxSize();
    void slideTo(float y, double seconds, bool open);

    Node& bar_;
    Node& emojiPanel_;
    Node& emojiBackdrop_;
    Text& counter_;
    EditBox& box_;
    Size lineSize_;
    Follower background_;
    Follower frame_;
    Follower partners_;
    Text ruler_;             // measures the text on one line
    std::string givenBack_;  // what `putBack` left in the box

    State state_ = State::Resting;
    bool emojiOpen_ = false;
    bool isEmojiMoving_ = false;
    TimerId lowering_ = TimerId::None;
};

}  // namespace kingdom
