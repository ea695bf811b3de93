#pragma once

// The modifier keys held at the moment a line is run; they select the run-as
// mode (Ctrl+Shift elevated, Ctrl+Alt+Shift another user).
struct KeyState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;

    bool Elevate() const { return Shift && Ctrl; }
    bool PromptUser() const { return Ctrl && Alt && Shift; }
    bool operator==(const KeyState &) const = default;
};
