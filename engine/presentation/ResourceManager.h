#pragma once

#include "Manager.h"

namespace zk {

// Loads and owns the sprites, sounds and music that games use by label.
class ResourceManager : public Manager {
  public:
    static ResourceManager &getInstance();

    // Empties the tables. Returns 0.
    int startUp() override;
    // Releases every loaded resource.
    void shutDown() override;

  private:
    ResourceManager();
    ResourceManager(const ResourceManager &) = delete;
    ResourceManager &operator=(const ResourceManager &) = delete;

    int sprite_count;
    int sound_count;
    int music_count;
};

}  // namespace zk
