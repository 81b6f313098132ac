#pragma once

#include <zk/Event.h>
#include <zk/EventCollision.h>
#include <zk/Object.h>

// The maze's end objective: the hero touching it ends the game (the hero stays).
class GameoverTrigger : public zk::Object {
  public:
    // Sprite "end", HARD; its type stays the default.
    GameoverTrigger();
    // Collision events go to handleCollision (returns 1); 0 for anything else.
    int eventHandler(const zk::Event *p_event) override;
    // With the hero: a game-over screen, and the objective goes.
    void handleCollision(const zk::EventCollision *p_collision_event);
};
