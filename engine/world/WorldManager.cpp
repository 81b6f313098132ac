/*
 * Runs the world's objects through one shared instance: it moves, collides, draws and deletes
 * them. Each update walks a copy of the active objects and sends each new position through
 * moveObject, which raises collision and out events and drags the view along; objects marked for
 * deletion go last. Event handlers and destructors may destroy objects in the middle of a loop, so
 * such loops walk list copies and ask a DestroyedWatch before using a pointer again. insertObject
 * and removeObject keep that record up to date. A change of the view's corner or origin is passed
 * on to the display at once.
 */
#include "WorldManager.h"

#include "DestroyedWatch.h"
#include "DisplayManager.h"
#include "EventCollision.h"
#include "EventOut.h"
#include "Geometry.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "Object.h"
#include "ObjectListIterator.h"
#include "SpatialGrid.h"
#include "ViewObject.h"

#include <cmath>  // std::fabs, std::isfinite

namespace zk {

namespace {

// Compares addresses and never reads the object, so p_o may be null or point at something already
// gone.
bool contains(const ObjectList &list, const Object *p_o) {
    ObjectListIterator li(&list);
    for (li.first(); !li.isDone(); li.next()) {
        if (li.currentObject() == p_o) return true;
    }
    return false;
}

// View objects place themselves relative to the view, so they are drawn wherever their world
// position is.
bool drawsAnywhere(const Object *p_o) { return dynamic_cast<const ViewObject *>(p_o) != nullptr; }

}  // namespace

// The callback captures this, which stays valid because the only instance is the static in
// getInstance. It counts afresh at each question, so sprite changes need no bookkeeping here.
WorldManager::WorldManager() : p_view_following(nullptr) {
    setType("WorldManager");
    // Objects hold plain pointers to their sprites: the resource manager asks before deleting one.
    ResourceManager::getInstance().setShownBy([this](const Sprite *p_sprite) {
        // Inactive objects hold sprite pointers just as active ones do, so they are counted too.
        int count = 0;
        ObjectList all = getAllObjects(true);
        ObjectListIterator li(&all);
        for (li.first(); !li.isDone(); li.next()) {
            if (li.currentObject()->getAnimation().getSprite() == p_sprite) count++;
        }
        return count;
    });
}

WorldManager &WorldManager::getInstance() {
    static WorldManager world_manager;
    return world_manager;
}

int WorldManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("WorldManager::startup(): already started.");
        return 0;
    }
    deletions.clear();
    boundary = Box(Vector(0, 0), 0, 0);
    view = Box(Vector(0, 0), 0, 0);
    view_origin = Vector(0, 0);
    // Corner and origin are both reset by now, so the display gets (0,0) for each instead of the
    // last run's place.
    placeView();
    view_slack = Vector(0, 0);
    p_view_following = nullptr;
    if (scene_graph.startUp() == -1) {
        log.writeLog("WorldManager::startUp(): Error! Unable to startup Scenegraph");
        return -1;
    }
    // Reached only once the scene graph runs: after a failure the manager stays stopped and
    // insertObject goes on refusing objects.
    Manager::startUp();
    log.writeLog(5, "WorldManager::startUp(): successfully started.");
    return 0;
}

void WorldManager::shutDown() {
    // Stopped first, so objects that destructors build now stay out of the world.
    Manager::shutDown();
    DestroyedWatch watch;
    // Has to be a copy: each destructor calls removeObject, which changes the scene graph while
    // the loop runs.
    ObjectList all = getAllObjects(true);
    ObjectListIterator li(&all);
    for (li.first(); !li.isDone(); li.next()) {
        // A destructor may have taken a neighbour with it.
        if (!watch.wasDestroyed(li.currentObject())) delete li.currentObject();
    }
    // Comes after the deletions, because the destructors still reach the scene graph through
    // removeObject.
    scene_graph.shutDown();
    // A later start shows none of this run's consoles.
    shown_consoles.clear();
    LogManager::getInstance().writeLog(5, "WorldManager::shutDown(): Successfully stopped.");
}

bool WorldManager::isValid(std::string event_type) const {
    LogManager &log = LogManager::getInstance();
    if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT || event_type == TEXT_EVENT ||
        event_type == RESIZE_EVENT || event_type == STEP_EVENT) {
        log.writeLog("WorldManager::isValid(): WorldManager does not handle %s", event_type.c_str());
        return false;
    }
    // moveObject hands these two straight to the objects concerned, so no list of registered
    // objects is consulted.
    if (event_type == OUT_EVENT || event_type == COLLISION_EVENT) {
        log.writeLog(2, "WorldManager::isValid(): Event %s handled automatically.", event_type.c_str());
        return false;
    }
    return true;
}

int WorldManager::insertObject(Object *p_o) {
    // A new object built where a destroyed one lived is not the destroyed one.
    DestroyedWatch::noteCreated(p_o);
    if (!isStarted()) {
        LogManager &log = LogManager::getInstance();
        log.writeLog(2, "WorldManager::insertObject(): Warning! Not adding Object %d",
                     p_o ? p_o->getId() : -1);
        log.writeLog(2, "                              because WorldManager not started.");
        return -1;
    }
    return scene_graph.insertObject(p_o);
}

int WorldManager::removeObject(Object *p_o) {
    // The object is going away: nothing may keep pointing at it.
    if (p_o && p_o == p_view_following) p_view_following = nullptr;
    // Without this, an object marked and then deleted directly would be deleted again by
    // deleteMarked. Inside a deletion round the list has already been emptied into the batch, and
    // the watch does this job instead.
    if (p_o && !deletions.isEmpty()) deletions.remove(p_o);
    // Noted whether or not the scene graph knows the object, so that loops further up the call
    // stack skip it.
    DestroyedWatch::noteDestroyed(p_o);
    return scene_graph.removeObject(p_o);
}

// Only records the pointer, so a handler may mark the very object it is running in and still use
// it until the step ends.
int WorldManager::markForDelete(Object *p_o) {
    // Already destroyed (by a destructor earlier in this deletion round, say): nothing left to delete.
    if (p_o && DestroyedWatch::isOpen() && DestroyedWatch().wasDestroyed(p_o)) return 0;
    // A repeated mark counts as success. A second entry would add nothing but another pointer to
    // the same object.
    if (contains(deletions, p_o)) return 0;
    if (deletions.insert(p_o) == -1) {
        LogManager::getInstance().writeLog(
            "WorldManager::markForDelete(): Error! unable to add Object %p to deletions list",
            static_cast<void *>(p_o));
        return -1;
    }
    return 0;
}

int WorldManager::markForDelete(ObjectList list) {
    int result = 0;
    ObjectListIterator li(&list);
    for (li.first(); !li.isDone(); li.next()) {
        // A failure is remembered but does not stop the loop, so the rest of the list is still
        // marked.
        if (markForDelete(li.currentObject()) == -1) result = -1;
    }
    return result;
}

ObjectList WorldManager::getAllObjects(bool inactive) const {
    if (!inactive) return scene_graph.activeObjects();
    return scene_graph.activeObjects() + scene_graph.inactiveObjects();
}

Object *WorldManager::objectWithId(int id) const {
    ObjectList all = getAllObjects(true);
    ObjectListIterator li(&all);
    for (li.first(); !li.isDone(); li.next()) {
        if (li.currentObject()->getId() == id) return li.currentObject();
    }
    return nullptr;
}

ObjectList WorldManager::objectsOfType(std::string type) { return scene_graph.objectsOfType(type); }

ObjectList WorldManager::objectsInBox(Box box) const {
    ObjectList found;
    // The scene graph narrows the search to objects near the box and the exact test below decides.
    // The box is used as given, so the margin is 0; the circle and line searches compute theirs
    // and add ROUNDING_MARGIN.
    ObjectList active = scene_graph.activeObjectsNear(box, 0);
    ObjectListIterator li(&active);
    for (li.first(); !li.isDone(); li.next()) {
        if (boxIntersectsBox(getWorldBox(li.currentObject()), box)) found.insert(li.currentObject());
    }
    return found;
}

ObjectList WorldManager::objectsInCircle(Circle circle) const {
    ObjectList found;
    float r = circle.getRadius();
    // The square around the circle: centre (10,10) and radius 3 give a corner at (7,7) and sides
    // of 6. Objects in its corners but off the circle are dropped by the test below.
    Box around(circle.getCenter() - Vector(r, r), 2 * r, 2 * r);
    ObjectList active = scene_graph.activeObjectsNear(around, SpatialGrid::ROUNDING_MARGIN);
    ObjectListIterator li(&active);
    for (li.first(); !li.isDone(); li.next()) {
        if (circleIntersectsBox(circle, getWorldBox(li.currentObject()))) found.insert(li.currentObject());
    }
    return found;
}

ObjectList WorldManager::objectsOnLine(Line line) const {
    ObjectList found;
    Vector span = line.getP2() - line.getP1();
    // Spans the two end points: a line from (2,3) to (10,7) gives a box at (2,3), 8 wide and 4
    // high. Objects inside it that the line misses are dropped below.
    Box around(line.getP1(), span.getX(), span.getY());
    ObjectList active = scene_graph.activeObjectsNear(around, SpatialGrid::ROUNDING_MARGIN);
    ObjectListIterator li(&active);
    for (li.first(); !li.isDone(); li.next()) {
        if (lineIntersectsBox(line, getWorldBox(li.currentObject()))) found.insert(li.currentObject());
    }
    return found;
}

ObjectList WorldManager::objectsAtPosition(Vector where) const {
    // For (10,5) the box runs from 9.5 to 10.49 across and 4.5 to 5.49 down. The size of 0.99
    // stops it just short of 10.5 and 5.5, where the neighbouring cells begin.
    return objectsInBox(Box(where - Vector(0.5f, 0.5f), 0.99f, 0.99f));
}

ObjectList WorldManager::getCollisions(const Object *p_o, Vector where) const {
    return scene_graph.getCollisions(p_o, where);
}

int WorldManager::moveObject(Object *p_o, Vector where) {
    if (!p_o) {
        LogManager::getInstance().writeLog("WorldManager::moveObject(): Error! null object.");
        return -1;
    }
    // Refused before any collision query: no box test or spatial cell is defined off the float range.
    if (!std::isfinite(where.getX()) || !std::isfinite(where.getY())) {
        LogManager::getInstance().writeLog(
            "WorldManager::moveObject(): Error! Position (%g, %g) of object %d is not finite; not moved.",
            where.getX(), where.getY(), p_o->getId());
        return -1;
    }
    // Handlers run in the middle of this; they may destroy the mover or the objects it meets.
    DestroyedWatch watch;

    // A mover that is not solid skips all of this and goes straight to the new position, without
    // collision events.
    if (p_o->isSolid()) {
        ObjectList collision_list = getCollisions(p_o, where);

        // Slide along the first HARD obstacle: keep only the part of the direction along its side.
        if (!collision_list.isEmpty() && p_o->getSolidness() == HARD && p_o->getAvoidCollisions()) {
            Object *p_hard = nullptr;
            ObjectListIterator li(&collision_list);
            for (li.first(); !li.isDone() && !p_hard; li.next()) {
                if (li.currentObject()->getSolidness() == HARD) p_hard = li.currentObject();
            }
            if (p_hard) {
                // With a normal of (1,0), perp is (0,1), so a direction of (0.6,0.8) becomes
                // (0,0.8) and, normalised, (0,1). At speed 2 the object slides 2 cells down: the
                // slide keeps the full speed and starts from the current position, not from where.
                Vector normal = getNormal(p_o, p_hard);
                Vector perp(normal.getY(), normal.getX());
                Vector direction = p_o->getDirection();
                Vector direction2(direction.getX() * std::fabs(perp.getX()),
                                  direction.getY() * std::fabs(perp.getY()));
                // At a corner perp keeps both parts, which would lead straight back into the
                // obstacle, so x is reversed: (0.6,0.8) becomes (-0.6,0.8).
                if (std::fabs(normal.getX()) == 1 && std::fabs(normal.getY()) == 1) {
                    direction2.setX(-direction2.getX());
                }
                direction2.normalize();
                Vector velocity = direction2;
                velocity.scale(p_o->getSpeed());
                Vector where2 = p_o->getPosition() + velocity;
                // The slide may run into something else. A HARD object there ends the move before
                // any event is sent, unlike the refusal further down, which comes after the
                // events.
                ObjectList collision_list2 = getCollisions(p_o, where2);
                ObjectListIterator li2(&collision_list2);
                for (li2.first(); !li2.isDone(); li2.next()) {
                    if (li2.currentObject()->getSolidness() == HARD) {
                        LogManager::getInstance().writeLog(5,
                                                           "WorldManager::moveObject(): Double collision. "
                                                           "Object (avoid obstacles) cannot move.");
                        return -1;
                    }
                }
                // From here the slide stands in for the requested move: events carry the new
                // position and go to what is met there. The obstacle slid along gets none, since
                // touching it again would have ended the move above.
                collision_list = collision_list2;
                where = where2;
            }
        }

        // Every collision is reported, also once the move is already refused.
        bool do_move = true;
        ObjectListIterator li(&collision_list);
        for (li.first(); !li.isDone(); li.next()) {
            Object *p_other = li.currentObject();
            if (watch.wasDestroyed(p_other)) continue;
            // Both sides get the same event, the mover first.
            EventCollision c(p_o, p_other, where);
            p_o->eventHandler(&c);
            // The mover is gone, so nothing below may read it, and the caller must not use p_o
            // after this return either.
            if (watch.wasDestroyed(p_o)) return -1;
            if (watch.wasDestroyed(p_other)) continue;
            p_other->eventHandler(&c);
            if (watch.wasDestroyed(p_o)) return -1;
            // An obstacle destroyed by the collision no longer counts, so a wall that breaks on
            // impact does not stop the mover.
            if (watch.wasDestroyed(p_other)) continue;
            // Handlers may have changed either solidness; what they left decides.
            if (p_o->getSolidness() == HARD && p_other->getSolidness() == HARD) do_move = false;
            if (p_o->getNoSoft() && p_other->getSolidness() == SOFT) do_move = false;
        }
        if (!do_move) return -1;
    }

    // Taken before the position changes, because the out event needs the box on both sides of the
    // move.
    Box orig_box = getWorldBox(p_o);
    p_o->setPosition(where);
    // The move has been made by now, so a mover destroyed from here on gives 0, where above it
    // gave -1.
    if (watch.wasDestroyed(p_o)) return 0;
    Box new_box = getWorldBox(p_o);

    // Only the crossing out is reported: not staying outside, not coming back in.
    if (boxIntersectsBox(orig_box, boundary) && !boxIntersectsBox(new_box, boundary)) {
        EventOut ov;
        p_o->eventHandler(&ov);
        if (watch.wasDestroyed(p_o)) return 0;
    }

    // Reads the position again instead of using where, since an out handler may have put the
    // object somewhere else.
    if (p_o == p_view_following) moveView(p_o->getPosition());
    return 0;
}

void WorldManager::moveView(Vector new_pos) {
    float view_center_x = view.getCorner().getX() + view.getHorizontal() / 2;
    float view_center_y = view.getCorner().getY() + view.getVertical() / 2;
    // The dead zone is the slack's share of the view around its centre. A view 80 wide centred on
    // 40 with slack 0.25 has left 30 and right 50; an object at 53 is 3 past the edge, so the
    // centre moves to 43. With slack 0 both edges meet at the centre and the view follows exactly.
    float left = view_center_x - view.getHorizontal() * view_slack.getX() / 2;
    float right = view_center_x + view.getHorizontal() * view_slack.getX() / 2;
    float top = view_center_y - view.getVertical() * view_slack.getY() / 2;
    float bottom = view_center_y + view.getVertical() * view_slack.getY() / 2;

    // Strict comparisons: an object on the edge of the dead zone does not move the view.
    if (new_pos.getX() < left) {
        view_center_x -= left - new_pos.getX();
    } else if (new_pos.getX() > right) {
        view_center_x += new_pos.getX() - right;
    }
    if (new_pos.getY() < top) {
        view_center_y -= top - new_pos.getY();
    } else if (new_pos.getY() > bottom) {
        view_center_y += new_pos.getY() - bottom;
    }
    setViewPosition(Vector(view_center_x, view_center_y));
}

void WorldManager::update() {
    {
        DestroyedWatch watch;
        // Objects made during this step are not in the copy: they move from the next step on.
        ObjectList active = scene_graph.activeObjects();
        ObjectListIterator li(&active);
        for (li.first(); !li.isDone(); li.next()) {
            Object *p_o = li.currentObject();
            if (watch.wasDestroyed(p_o)) continue;
            Vector new_pos = p_o->predictPosition();
            // An object that stays put is not sent through moveObject, so it starts no collisions
            // itself; it still gets events when others run into it.
            if (new_pos != p_o->getPosition()) moveObject(p_o, new_pos);
            if (watch.wasDestroyed(p_o)) continue;
            // After the move, so a node is snapped onto from where the object actually got to.
            p_o->followPath();
            if (watch.wasDestroyed(p_o)) continue;
            p_o->applyAcceleration();
        }
    }
    // Marks are not looked at in the loop above, so a marked object still takes its turn in this
    // step.
    deleteMarked();
}

void WorldManager::deleteMarked() {
    // Destructors may mark further objects; those go in the next round, in the order marked.
    while (!deletions.isEmpty()) {
        DestroyedWatch watch;
        // Copying and then emptying the list lets marks made by destructors gather for the next
        // round without changing the list being walked.
        ObjectList batch = deletions;
        deletions.clear();
        ObjectListIterator li(&batch);
        for (li.first(); !li.isDone(); li.next()) {
            // An object earlier in the batch may already have deleted this one in its destructor.
            if (!watch.wasDestroyed(li.currentObject())) delete li.currentObject();
        }
    }
}

void WorldManager::draw() {
    DisplayManager &display = DisplayManager::getInstance();
    DestroyedWatch watch;
    for (int altitude = 0; altitude <= MAX_ALTITUDE; altitude++) {
        ObjectList visible = scene_graph.visibleObjects(altitude);
        ObjectListIterator li(&visible);
        for (li.first(); !li.isDone(); li.next()) {
            Object *p_o = li.currentObject();
            if (watch.wasDestroyed(p_o)) continue;
            bool anywhere = drawsAnywhere(p_o);
            if (!anywhere && !boxIntersectsBox(getWorldBox(p_o), view)) continue;
            // An object at the view's edge would otherwise spill into the displays' rows.
            display.setClipToView(!anywhere);
            p_o->draw();
        }
        // Consoles are placed on the whole screen, so the clipping left by the last object has to
        // be off before they are drawn.
        display.setClipToView(false);
        // A copy of the handles: a console stays alive through its drawing whatever happens to the list.
        std::vector<ShownConsole> consoles = shown_consoles;
        for (const ShownConsole &shown : consoles) {
            // The position is kept in screen cells and converted at each drawing, so the console
            // stays in place while the view moves.
            if (shown.altitude == altitude)
                display.drawConsole(*shown.p_console, viewToWorld(shown.screen_pos));
        }
    }
    display.setClipToView(false);
}

int WorldManager::showConsole(std::shared_ptr<const Console> p_console, Vector screen_pos, int altitude) {
    if (!p_console) {
        LogManager::getInstance().writeLog("WorldManager::showConsole(): Error! the console is null.");
        return -1;
    }
    if (altitude < 0 || altitude > MAX_ALTITUDE) {
        LogManager::getInstance().writeLog(
            "WorldManager::showConsole(): Error! altitude %d is outside 0 to %d.", altitude, MAX_ALTITUDE);
        return -1;
    }
    // A console is recognised by its pointer. Its entry is changed in place, so it keeps its turn
    // in the drawing order.
    for (ShownConsole &shown : shown_consoles) {
        if (shown.p_console == p_console) {
            shown.screen_pos = screen_pos;
            shown.altitude = altitude;
            return 0;
        }
    }
    shown_consoles.push_back(ShownConsole{std::move(p_console), screen_pos, altitude});
    return 0;
}

int WorldManager::hideConsole(const Console *p_console) {
    for (auto it = shown_consoles.begin(); it != shown_consoles.end(); ++it) {
        if (it->p_console.get() == p_console) {
            // Gives up the manager's share, which frees the console if nobody else holds one;
            // p_console must then not be used again. The erase also invalidates the iterator,
            // hence the return right after it.
            shown_consoles.erase(it);
            return 0;
        }
    }
    LogManager::getInstance().writeLog("WorldManager::hideConsole(): Warning! the console is not shown.");
    return -1;
}

int WorldManager::getShownConsoleCount() const { return static_cast<int>(shown_consoles.size()); }

Box WorldManager::getBoundary() const { return boundary; }

// No object is checked here. One left outside by a smaller boundary gets no out event, because
// moveObject compares both its old and its new box with the boundary as it is then.
void WorldManager::setBoundary(Box new_boundary) { boundary = new_boundary; }

Box WorldManager::getView() const { return view; }

void WorldManager::setView(Box new_view) {
    view = new_view;
    placeView();
}

Vector WorldManager::getViewOrigin() const { return view_origin; }

void WorldManager::setViewOrigin(Vector new_view_origin) {
    view_origin = new_view_origin;
    placeView();
}

// Has to follow each change of the view's corner or of view_origin, or the display would go on
// drawing for the old place.
void WorldManager::placeView() const {
    DisplayManager::getInstance().placeView(view.getCorner(), view_origin);
}

void WorldManager::setViewPosition(Vector view_pos) {
    // The clamping takes the boundary to start at (0,0); a view wider than it sits at 0.
    float x = view_pos.getX() - view.getHorizontal() / 2;
    // With a view 80 wide and a boundary of 200, a centre at 180 gives x = 140; 220 is past the
    // end, so x becomes 120. With a boundary of 50 this step gives -30, which the next one raises
    // to 0, so the order of the two matters.
    if (x + view.getHorizontal() > boundary.getHorizontal())
        x = boundary.getHorizontal() - view.getHorizontal();
    if (x < 0) x = 0;
    float y = view_pos.getY() - view.getVertical() / 2;
    if (y + view.getVertical() > boundary.getVertical()) y = boundary.getVertical() - view.getVertical();
    if (y < 0) y = 0;
    view.setCorner(Vector(x, y));
    placeView();
}

Object *WorldManager::getViewFollowing() const { return p_view_following; }

int WorldManager::setViewFollowing(Object *p_o) {
    if (!p_o) {
        p_view_following = nullptr;
        return 0;
    }
    // Inactive objects may be followed too. The test compares pointers only, so p_o is not read
    // before it is known to be in the world.
    if (!contains(scene_graph.activeObjects(), p_o) && !contains(scene_graph.inactiveObjects(), p_o))
        return -1;
    p_view_following = p_o;
    // Centres at once whatever the slack, which counts only when moveObject later calls moveView.
    setViewPosition(p_o->getPosition());
    return 0;
}

Vector WorldManager::getViewSlack() const { return view_slack; }

// At 0 each move of the followed object drags the view; at 1 the view waits until the object
// passes its edge.
void WorldManager::setViewSlack(Vector new_view_slack) {
    if (new_view_slack.getX() < 0 || new_view_slack.getX() > 1 || new_view_slack.getY() < 0 ||
        new_view_slack.getY() > 1) {
        LogManager::getInstance().writeLog(
            "WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]");
    }
    view_slack = new_view_slack;
}

SceneGraph &WorldManager::getSceneGraph() { return scene_graph; }

}  // namespace zk
