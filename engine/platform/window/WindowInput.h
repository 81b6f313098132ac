#pragma once

#include "InputSource.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

namespace zk {

class WindowDisplay;

// The keyboard and mouse of the window a WindowDisplay draws in, as engine events: presses marked as
// repeats from the system's key repeat, releases, typed text, the mouse with its cell, resizes. The
// window owns Alt+Enter (full screen) and keeps the picture's proportions when resized.
class WindowInput : public InputSource {
  public:
    // display and window outlive this.
    WindowInput(WindowDisplay &display, sf::RenderWindow &window);

    int poll(const Sink &send) override;
    bool getPointer(Vector &view_pos) const override;
    int waitForKey(const std::function<bool()> &give_up, int held_key) override;
    void forgetKeysDown() override;

  private:
    void sendKey(const sf::Event &event, const Sink &send);
    void sendMouse(const sf::Event &event, const Sink &send) const;
    // Fits the picture to the window's new size and tells the game.
    void sendResize(unsigned width, unsigned height, const Sink &send);
    void sendHeldButtons(const Sink &send) const;
    void sendHeldKeys(const Sink &send) const;
    // The modifier keys down after the key events read so far, as a mask of Modifier values.
    int modifiersDown() const;
    // Cells of a window pixel, through the window's view: a resized window shows the picture scaled
    // or letterboxed, and the pointer must land on the cell drawn under it.
    Vector cellsOf(int pixel_x, int pixel_y) const;
    // Shows the picture in the window with its cells' proportions (or stretched, when configured).
    void fitView();
    // Alt+Enter: the window goes full screen, or back to its configured size; keys let go meanwhile
    // are released for the game, and the new size is sent.
    void toggleFullScreen(const Sink &send);

    WindowDisplay &display;
    sf::RenderWindow &window;
    // Which window keys are down, so that a press of a key already down is known as its repeat
    // (SFML's press events do not say).
    bool keys_down[sf::Keyboard::KeyCount];
    bool full_screen;
    // Whether the Enter of an Alt+Enter is down: its repeats and release are the window's too.
    bool toggle_key_held;
};

}  // namespace zk
