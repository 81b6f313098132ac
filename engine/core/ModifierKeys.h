#pragma once

namespace zk {

// Modifier keys held with a key or a click, as a mask.
enum Modifier : int {
    NO_MODIFIER = 0,
    SHIFT_MODIFIER = 1,
    CTRL_MODIFIER = 2,
    ALT_MODIFIER = 4,
};

// The modifier keys held with an input event, shared by keyboard and mouse events.
class ModifierKeys {
  public:
    // No modifier held.
    ModifierKeys();

    // The modifier keys held, a mask of Modifier values.
    int getModifiers() const;
    void setModifiers(int new_modifiers);
    bool isShift() const;
    bool isCtrl() const;
    bool isAlt() const;

  private:
    int modifiers;
};

}  // namespace zk
