#pragma once

#include "Box.h"
#include "Manager.h"
#include "ObjectList.h"
#include "Vector.h"

#include <string>

namespace zk {

class Object;

// World position to view position (relative to the view's corner), and back.
Vector worldToView(Vector world_pos);
Vector viewToWorld(Vector view_pos);

// Owns every game object: inserts, updates, draws and deletes them, and keeps the world boundary
// and the view.
class WorldManager : public Manager {
  public:
    static WorldManager &getInstance();

    // Returns 0; -1 when the world cannot be set up.
    int startUp() override;
    // Deletes every object.
    void shutDown() override;

    // Every type except the ones other managers deliver or that need no registration.
    bool isValid(std::string event_type) const override;

    // Adds a new object to the world (called by Object's constructor). Returns 0, or -1 when stopped.
    int insertObject(Object *p_o);
    // Takes an object out of the world (called by Object's destructor). Returns 0, or -1 when absent.
    int removeObject(Object *p_o);
    // Deletes p_o at the end of the current step. Returns 0, or -1 when it cannot be recorded.
    int markForDelete(Object *p_o);

    // Every object: the active ones, then the inactive ones when inactive is true.
    ObjectList getAllObjects(bool inactive = false) const;

    // Moves the world one step and deletes the objects marked for deletion.
    void update();
    // Draws the visible objects.
    void draw();

    Box getBoundary() const;
    void setBoundary(Box new_boundary);
    Box getView() const;
    void setView(Box new_view);
    Vector getViewSlack() const;
    // Fraction of the view inside which a followed object moves without moving the view.
    void setViewSlack(Vector new_view_slack);

  private:
    WorldManager();
    WorldManager(const WorldManager &) = delete;
    WorldManager &operator=(const WorldManager &) = delete;

    ObjectList objects;
    ObjectList deletions;
    Box boundary;
    Box view;
    Vector view_slack;
};

}  // namespace zk
