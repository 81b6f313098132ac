#pragma once

#include <zk/Object.h>

// A block of the maze: HARD, sprite "wall", type "Wall".
class Wall : public zk::Object {
  public:
    Wall();
};
