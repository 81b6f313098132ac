#pragma once

#include "Animation.h"
#include "Box.h"
#include "Event.h"
#include "EventHandler.h"
#include "Shape.h"
#include "Path.h"
#include "Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

class PathFind;

// How an object takes part in collisions.
enum Solidness {
    HARD = 0,      // collides, and stops other HARD objects
    SOFT = 1,      // collides (is told) but stops only movers that refuse soft objects
    SPECTRAL = 2,  // never collides
};

// The attributes of an object, each with a "modified since last serialized" flag.
enum ObjectAttribute {
    ID = 0,
    ACTIVE,
    VISIBLE,
    EVENTS,
    BOX,
    POSITION,
    TYPE,
    ANIMATION,
    ALTITUDE,
    SOLIDNESS,
    NO_SOFT,
    SPEED,
    DIRECTION,
    ACCELERATION,
    SHAPE,
    PATH,
    FOLLOW_PATH,
    AVOID_COLLISIONS,
};

// Number of ObjectAttribute values.
const int ATTR_COUNT = 18;

// Highest drawing layer; altitudes run from 0 (drawn first) to MAX_ALTITUDE (drawn last).
const int MAX_ALTITUDE = 4;

// Most event types one object can be registered for.
const int MAX_OBJ_EVENTS = 100;

// Base class of everything in the game world. An object enters the world when constructed and is
// deleted only by the world manager (see WorldManager::markForDelete). Setters of the attributes that
// the scene graph indexes tell it first, so the object is always filed where its flags say.
class Object : public EventHandler {
  public:
    // Default attributes, the next id, then insertion into the world (a logged warning and no
    // insertion when the world manager is not started).
    Object();
    // Unregisters every interest (last first), drops a pending path search and leaves the world.
    virtual ~Object();

    int getId() const;
    // Sets the id and marks ID; later objects are numbered above it. Never fails.
    void setId(int new_id);

    std::string getType() const;
    // Refiles the object under new_type in the scene graph and marks TYPE. Never fails.
    void setType(std::string new_type);

    Vector getPosition() const;
    // Moves the object without collisions, boundary check or events; marks POSITION. Returns 0.
    virtual int setPosition(Vector new_position);

    // Unit direction of motion (any vector set is kept unchanged).
    Vector getDirection() const;
    // Stores the direction; marks nothing.
    void setDirection(Vector new_direction);
    // Cells per step.
    float getSpeed() const;
    // Stores the speed and marks SPEED.
    void setSpeed(float new_speed);
    // Direction times speed.
    Vector getVelocity() const;
    // Speed becomes the vector's length, direction the vector scaled to length 1 ((0,0) for the
    // zero vector); marks SPEED and DIRECTION. A velocity whose length overflows the float range is
    // refused with a log line.
    void setVelocity(Vector new_velocity);
    Vector getAcceleration() const;
    // Stores the acceleration (added to the velocity once per step) and marks ACCELERATION.
    void setAcceleration(Vector new_acceleration);
    // Position plus velocity: where the object will be after one step.
    Vector predictPosition() const;
    // Adds the acceleration to the velocity, unless the acceleration is (0,0).
    void applyAcceleration();
    // Points the direction at target, keeping the speed; (0,0) when target is the position.
    void faceToward(Vector target);

    int getAltitude() const;
    // Moves the object to another drawing layer. Returns 0, or -1 (object unchanged) when the
    // altitude is outside 0..MAX_ALTITUDE or the scene graph refuses.
    int setAltitude(int new_altitude);

    Solidness getSolidness() const;
    // HARD or SOFT.
    bool isSolid() const;
    // Returns 0, or -1 (object unchanged) for a value other than HARD, SOFT or SPECTRAL, or when
    // the scene graph refuses.
    int setSolidness(int new_solidness);

    // Whether the object refuses to move onto SOFT objects.
    bool getNoSoft() const;
    // Stores the flag and marks NO_SOFT.
    void setNoSoft(bool new_no_soft = true);

    bool isActive() const;
    // Inactive objects are neither moved, collided, drawn nor found by the world's queries.
    // Returns 0, or -1 (flag unchanged) when the scene graph refuses.
    int setActive(bool active = true);
    bool isVisible() const;
    // Invisible objects are not drawn. Returns 0, or -1 (flag unchanged) when the scene graph refuses.
    int setVisible(bool visible = true);

    // Bounding box relative to the position, in cells.
    Box getBox() const;
    // Stores the box, refiling the object at the end of every set that holds it, and marks BOX.
    // Nothing happens when the box is unchanged; an object outside the world stays outside.
    void setBox(Box new_box);

    // The route the object follows, with the cursor on the next node to reach.
    Path getPath() const;
    // Stores the route and marks PATH.
    void setPath(Path new_path);
    // Whether the world manager steers the object along its path each step.
    bool getFollowPath() const;
    // Stores the flag, turns toward the path's current node when the path is not done, and marks
    // FOLLOW_PATH.
    void setFollowPath(bool new_follow_path = true);
    // Whether a HARD mover slides along the HARD obstacle it runs into instead of stopping.
    // A copy of the animation that draws the object's sprite.
    Animation getAnimation() const;
    // Takes a copy of new_animation; with set_box the object's box becomes the animation's box.
    void setAnimation(Animation new_animation, bool set_box = true);
    // Shows the loaded sprite labelled label, with a box that fits it centred on the position.
    // Returns 0, or -1 (object unchanged) when no such sprite is loaded.
    int setSprite(std::string label);

    // A copy of the shape drawn at the position besides the sprite (type -1: none).
    Shape getShape() const;
    void setShape(Shape new_shape);

    bool getAvoidCollisions() const;
    // Stores the flag and marks AVOID_COLLISIONS.
    void setAvoidCollisions(bool new_avoid_collisions = true);

    // The pending path search, or null.
    PathFind *getPathFind() const;
    // Starts a search for a route from the position to where, replacing a pending one; the object
    // stops following its old path and will slide along obstacles. The result arrives as an
    // EventPath. Logs the failure when the search cannot be made.
    void pathTo(Vector where);
    // Starts a search towards p_target, which ends as soon as the object would touch it. A null
    // target does nothing.
    void pathTo(Object *p_target);
    // One step of path following, run by the world manager after the move: snaps onto every node
    // within three quarters of a step, turns toward the next one, and stops at the end of the path.
    void followPath();

    // Asks the manager that delivers event_type to send it to this object and marks EVENTS.
    // Returns 0, or -1 when the manager refuses or MAX_OBJ_EVENTS types are registered already.
    int registerInterest(std::string event_type);
    // Withdraws the first registration for event_type and marks EVENTS. Returns 0, or -1 when
    // there was none or the manager refuses.
    int unregisterInterest(std::string event_type);

    // Handles an event; returns 1 when handled, 0 when not. Games override it, passing "zk-path"
    // events on here: a found path is taken and followed, and the finished search is deleted.
    int eventHandler(const Event *p_event) override;
    // Whether events reach it: while it is active.
    bool takesEvents() const override;
    // Draws the object at its position. Returns 0 on success, -1 on failure.
    virtual int draw();

    // The attributes chosen by attr as "key:value," items: "ALL" for every attribute, "" for those
    // modified since last written, else a list of ObjectAttribute names each followed by ','
    // ("POSITION,SPEED,"). Clears the flags of what it writes. Returns "" when nothing is chosen.
    virtual std::string serialize(std::string attr);
    // Applies the items of str through the setters, which report the values they refuse; missing
    // keys leave their attributes alone and unknown keys are ignored. Returns 0.
    virtual int deserialize(std::string str);

    // True when any attribute changed since it was last serialized (traced at log level 20).
    virtual bool isModified() const;
    // Whether one attribute changed since it was last serialized; false for an unknown attribute.
    virtual bool isModified(ObjectAttribute attribute) const;

    // "id, type, (x,y)", for example "7, Enemy, (12,3)".
    std::string toString() const;

  protected:
    // Sets or clears one modified flag; serialization clears the flags it writes.
    void setModified(ObjectAttribute attribute, bool new_modified);
    // Sets the id to 0 and hands the number back to the id counter, so that short-lived objects made
    // in great numbers use up no ids. The counter goes back only when it gave that number last.
    void giveBackId();

  private:
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    // Stores a box without refiling the object in the scene graph's sets (the spatial index is told).
    // For setters that size the box from a picture rather than move the object in every set.
    void fileBox(Box new_box);
    // Takes the pending path search out of the path manager and deletes it, if there is one.
    void dropPathFind();

    int id;
    std::string type;
    bool is_active;
    bool is_visible;
    Box box;
    Vector position;
    Vector direction;
    float speed;
    Vector acceleration;
    int altitude;
    Solidness solidness;
    Animation animation;
    bool no_soft;
    int event_count;
    // Grows with the registrations, up to MAX_OBJ_EVENTS: most objects register for few events, and a
    // small object keeps the world's hot fields close together in memory.
    std::vector<std::string> event_name;
    bool modified[ATTR_COUNT];
    Shape shape;
    std::unique_ptr<PathFind> p_path_find;
    Path path;
    bool follow_path;
    bool avoid_collisions;
    // Whether the world took the object in at construction. An object made while the world was
    // stopped is in no set, so its setters must not touch the scene graph: an update would file
    // it in some sets but not others, and leave a pointer behind when it is deleted.
    bool in_world;
};

}  // namespace zk
