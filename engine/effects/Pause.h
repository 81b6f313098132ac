#pragma once

#include "Box.h"
#include "Console.h"
#include "EventKeyboard.h"
#include "Object.h"

namespace zk {

// Freezes the whole game while its key is pressed, until any key is pressed again. Games create
// one at start-up; it draws nothing and never collides.
class Pause : public Object {
  public:
    // Pauses on pause_key (F10 in the maze game).
    explicit Pause(int pause_key = Keyboard::F10);

    // On the pause key, waits inside the handler for the next key press. Returns 1 for keyboard
    // events (0 when there is no window to wait on), 0 for others.
    int eventHandler(const Event *p_event) override;

    // The top row (in view cells) of a two-row notice width cells wide, centred, over screen: the
    // row nearest the middle where it covers no letter or digit.
    static int noticeRow(const Console &screen, int width);
    // The top-left cell (in view cells) of a notice width x height cells over screen: the place
    // nearest the middle (its second row on the middle row) that covers no letter or digit and no
    // cell of keep_clear (view cells; an empty box keeps nothing clear). The middle when no place is.
    static Vector noticePlace(const Console &screen, int width, int height, Box keep_clear);
    // The notice: "PAUSED" and "Press any key to resume" in a frame, on a plate of its own.
    static Console notice();
    // The view cells that the box of the object the view follows covers, or an empty box.
    static Box followedBox();

  private:
    // Shows the last frame again with a notice on a plate of its own near the middle of the window,
    // where it hides none of the game's text and not the object the view follows: the game is paused
    // and any key resumes it.
    void showPaused() const;

    int pause_key;
};

}  // namespace zk
