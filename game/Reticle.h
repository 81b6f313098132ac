#pragma once

#include <zk/Event.h>
#include <zk/Object.h>

// The hero's target marker: a red '+' that follows the mouse pointer and never collides.
class Reticle : public zk::Object {
  public:
    // Spectral, drawn above everything, registered for mouse events, at the middle of the world.
    Reticle();
    // Moves to the world cell under the pointer on mouse moves (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    // Draws the '+'; returns the display manager's result (-1 when there is no window).
    int draw() override;

  private:
    // Moves to the world cell under the pointer, when the window knows where that is.
    bool placeUnderPointer();

    // Whether it has stood under the pointer yet; until then each step tries again.
    bool placed;
};
