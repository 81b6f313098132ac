#pragma once

#include "Manager.h"

#include <string>

namespace zk {

class Sprite;

// Most sprites loaded at once.
const int MAX_SPRITES = 1000;

// Loads and owns the sprites, sounds and music that games use by label.
class ResourceManager : public Manager {
  public:
    static ResourceManager &getInstance();

    // Empties the tables. Returns 0.
    int startUp() override;
    // Releases every loaded resource.
    void shutDown() override;

    // The first loaded sprite labelled label, or null (with a warning) when there is none.
    Sprite *getSprite(std::string label) const;

  private:
    ResourceManager();
    ResourceManager(const ResourceManager &) = delete;
    ResourceManager &operator=(const ResourceManager &) = delete;

    Sprite *sprite[MAX_SPRITES];
    int sprite_count;
    int sound_count;
    int music_count;
};

}  // namespace zk
