/*
 * Holds the modifier keys as one mask, replaced as a whole, and tests single bits of it: 5 (1 + 4)
 * means Shift and Alt.
 */
#include "ModifierKeys.h"

namespace zk {

ModifierKeys::ModifierKeys() : modifiers(NO_MODIFIER) {}

int ModifierKeys::getModifiers() const { return modifiers; }

void ModifierKeys::setModifiers(int new_modifiers) { modifiers = new_modifiers; }

bool ModifierKeys::isShift() const { return (modifiers & SHIFT_MODIFIER) != 0; }

bool ModifierKeys::isCtrl() const { return (modifiers & CTRL_MODIFIER) != 0; }

bool ModifierKeys::isAlt() const { return (modifiers & ALT_MODIFIER) != 0; }

}  // namespace zk
