#pragma once

#include <zk/Event.h>
#include <zk/EventKeyboard.h>
#include <zk/EventMouse.h>
#include <zk/Object.h>
#include <zk/Vector.h>

class Reticle;

// The player's character: walks on W, A, S, D, shoots arrows (left click), swings a sword (right
// click) and casts spells (E) at its reticle, and ends the game when it goes.
class Hero : public zk::Object {
  public:
    // How far the hero's box stands inside its figure on each side, in cells: a hero flush against a
    // wall touches it only in the picture, not in the world's collisions.
    static constexpr float FIGURE_INSET = 0.05f;

    // Type "Hero", sprite "hero", registered for keyboard, mouse and step events, with a new reticle.
    Hero();
    // Brings up the game-over screen and removes the reticle.
    ~Hero() override;

    // Keyboard, mouse and step events go to their handlers (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    void handleKeyboard(const zk::EventKeyboard *p_keyboard_event);
    void handleMouse(const zk::EventMouse *p_mouse_event);
    // Counts both timers down to 0.
    void handleStep();

    // One move attempt by delta, when the move timer allows and the target lies strictly inside
    // the world boundary.
    void moveBy(zk::Vector delta);
    // One attack attempt towards a world position; all three share the attack timer.
    void shootArrow(zk::Vector target);
    // Also needs mana left.
    void castSpell(zk::Vector target);
    void swingSword(zk::Vector target);

    // The game ended with the hero standing (it reached the objective): from now on it ignores the
    // keyboard and the mouse, and its removal brings no game-over screen.
    void finish();
    bool isFinished() const;

    int getHealth() const;
    void reduceHealth();
    int getMana() const;
    void spendMana();

    // The hero's target marker (owned by the world).
    Reticle *getReticle() const;
    // Steps left before the next move and the next attack.
    int getMoveTimer() const;
    int getAttackTimer() const;

  private:
    // The unit vector from the hero to target, (0,0) when target is the hero's position.
    zk::Vector aimAt(zk::Vector target) const;

    Reticle *reticle;
    int attack_cooldown;
    int attack_timer;
    int move_cooldown;
    int move_timer;
    int health;
    int mana;
    bool finished;
};
