#pragma once

#include "Box.h"
#include "DisplayManager.h"
#include "Circle.h"
#include "Line.h"
#include "Manager.h"
#include "ObjectList.h"
#include "SceneGraph.h"
#include "Vector.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace zk {

class Object;

// Owns every game object: inserts, moves, collides, draws and deletes them, answers questions about
// the world, and keeps the world boundary and the view, which can follow one object.
class WorldManager : public Manager {
  public:
    static WorldManager &getInstance();

    // Resets deletions, boundary, view, slack and following and starts the scene graph. Returns 0
    // (also when already started), or -1 when the scene graph cannot start.
    int startUp() override;
    // Deletes every object, active and inactive, and stops the scene graph.
    void shutDown() override;

    // Every type except the ones other managers deliver and the collision and out events, which
    // reach objects without registration.
    bool isValid(std::string event_type) const override;

    // Adds a new object to the world (called by Object's constructor). Returns 0, or -1 when stopped
    // or the scene graph refuses.
    int insertObject(Object *p_o);
    // Takes an object out of the world (called by Object's destructor); the view stops following it
    // and a pending deletion of it is dropped. Returns 0, or -1 when the scene graph missed it.
    int removeObject(Object *p_o);
    // Deletes p_o at the end of the current step (once, however often it is marked). Returns 0, or
    // -1 when it cannot be recorded.
    int markForDelete(Object *p_o);
    // Marks every object of the list. Returns -1 when any of them failed, else 0.
    int markForDelete(ObjectList list);

    // The active objects, followed by the inactive ones when inactive is true.
    ObjectList getAllObjects(bool inactive = false) const;
    // The first object with that id, active ones first; null when there is none.
    Object *objectWithId(int id) const;
    // The active objects of a type.
    ObjectList objectsOfType(std::string type);
    // The active objects whose world box meets the box, the circle (holds one of the box's corners)
    // or the line, in scene-graph order.
    ObjectList objectsInBox(Box box) const;
    ObjectList objectsInCircle(Circle circle) const;
    ObjectList objectsOnLine(Line line) const;
    // The active objects meeting the one character cell centred on where.
    ObjectList objectsAtPosition(Vector where) const;
    // The active solid objects other than p_o that p_o's box would touch at where.
    ObjectList getCollisions(const Object *p_o, Vector where) const;

    // Moves p_o to where with collisions: collision events to both objects, HARD stopping HARD (or
    // sliding, for avoid_collisions movers), an out event on leaving the boundary, and the view
    // following. Returns 0 when moved, -1 when the object stayed.
    int moveObject(Object *p_o, Vector where);

    // Moves every active object one step, then deletes the objects marked for deletion.
    void update();
    // Draws the visible objects in the view, altitude by altitude from 0 up.
    void draw();

    // Shows console every step with its top-left cell at the screen cell screen_pos (view objects'
    // coordinates), drawn among the objects at altitude (0 to MAX_ALTITUDE), after that altitude's
    // objects, in the order the consoles were shown; cells of its key colour are left out. The world
    // manager shares ownership, so the console lives as long as it is shown, whatever the game does
    // with its own pointer; what the game draws into it shows from the next frame on. Showing a
    // console already shown moves it. Returns 0, or -1 (with a log line) for a null console or an
    // altitude out of range.
    int showConsole(std::shared_ptr<const Console> p_console, Vector screen_pos, int altitude = MAX_ALTITUDE);
    // Stops showing the console. Returns 0, or -1 when it was not shown.
    int hideConsole(const Console *p_console);
    // The number of consoles shown.
    int getShownConsoleCount() const;

    Box getBoundary() const;
    // Stores the world's extent unchanged; leaving it raises an out event.
    void setBoundary(Box new_boundary);
    Box getView() const;
    // Where the view's corner appears on the screen, in cells; (0,0) unless set. Rows above it and
    // columns left of it belong to view objects: world objects are not drawn there.
    Vector getViewOrigin() const;
    void setViewOrigin(Vector new_view_origin);
    // Stores the view unchanged, without clamping.
    void setView(Box new_view);
    // Centres the view on view_pos, kept inside a boundary that starts at (0,0).
    void setViewPosition(Vector view_pos);
    // The followed object, or null.
    Object *getViewFollowing() const;
    // Follows p_o (null stops following) and centres the view on it. Returns 0, or -1 (following
    // unchanged) when p_o is not in the world.
    int setViewFollowing(Object *p_o);
    Vector getViewSlack() const;
    // Fraction of the view's width and height, centred, inside which a followed object moves without
    // moving the view. Values outside [0,1] are logged and kept.
    void setViewSlack(Vector new_view_slack);

    // The index of every object, for the Object setters.
    SceneGraph &getSceneGraph();

  private:
    WorldManager();
    WorldManager(const WorldManager &) = delete;
    WorldManager &operator=(const WorldManager &) = delete;

    void moveView(Vector new_pos);
    // Tells the display where the view now stands.
    void placeView() const;
    void deleteMarked();

    SceneGraph scene_graph;
    ObjectList deletions;
    Object *p_view_following;
    Box boundary;
    Box view;
    Vector view_origin;
    Vector view_slack;
    // The consoles shown without an object, in the order shown.
    struct ShownConsole {
        std::shared_ptr<const Console> p_console;
        Vector screen_pos;
        int altitude;
    };
    std::vector<ShownConsole> shown_consoles;
};

}  // namespace zk
