#include "Wall.h"

Wall::Wall() {
    setSprite("wall");
    setType("Wall");
}
