#include "WorldManager.h"

#include "LogManager.h"
#include "Object.h"
#include "ObjectListIterator.h"

namespace zk {

Vector worldToView(Vector world_pos) { return world_pos - WorldManager::getInstance().getView().getCorner(); }

Vector viewToWorld(Vector view_pos) { return view_pos + WorldManager::getInstance().getView().getCorner(); }

WorldManager::WorldManager() { setType("WorldManager"); }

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
    boundary = Box();
    view = Box();
    view_slack = Vector();
    Manager::startUp();
    log.writeLog(5, "WorldManager::startUp(): successfully started.");
    return 0;
}

void WorldManager::shutDown() {
    Manager::shutDown();
    // Each destructor takes its object out of the list, so delete from a copy.
    ObjectList all = objects;
    ObjectListIterator li(&all);
    for (li.first(); !li.isDone(); li.next()) delete li.currentObject();
    LogManager::getInstance().writeLog(5, "WorldManager::shutDown(): Successfully stopped.");
}

bool WorldManager::isValid(std::string event_type) const {
    LogManager &log = LogManager::getInstance();
    if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT || event_type == STEP_EVENT) {
        log.writeLog("WorldManager::isValid(): WorldManager does not handle %s", event_type.c_str());
        return false;
    }
    if (event_type == OUT_EVENT || event_type == COLLISION_EVENT) {
        log.writeLog("WorldManager::isValid(): Event %s handled automatically.", event_type.c_str());
        return false;
    }
    return true;
}

int WorldManager::insertObject(Object *p_o) {
    if (!isStarted()) {
        LogManager &log = LogManager::getInstance();
        log.writeLog(2, "WorldManager::insertObject(): Warning! Not adding Object %d",
                     p_o ? p_o->getId() : -1);
        log.writeLog(2, "                              because WorldManager not started.");
        return -1;
    }
    return objects.insert(p_o);
}

int WorldManager::removeObject(Object *p_o) { return objects.remove(p_o); }

int WorldManager::markForDelete(Object *p_o) {
    ObjectListIterator li(&deletions);
    for (li.first(); !li.isDone(); li.next()) {
        if (li.currentObject() == p_o) return 0;
    }
    if (deletions.insert(p_o) == -1) {
        LogManager::getInstance().writeLog(
            "WorldManager::markForDelete(): Error! unable to add Object %p to deletions list",
            static_cast<void *>(p_o));
        return -1;
    }
    return 0;
}

ObjectList WorldManager::getAllObjects(bool) const { return objects; }

void WorldManager::update() {
    ObjectListIterator li(&deletions);
    for (li.first(); !li.isDone(); li.next()) delete li.currentObject();
    deletions.clear();
}

void WorldManager::draw() {
    ObjectList visible = objects;
    ObjectListIterator li(&visible);
    for (li.first(); !li.isDone(); li.next()) {
        if (li.currentObject()->isActive() && li.currentObject()->isVisible()) li.currentObject()->draw();
    }
}

Box WorldManager::getBoundary() const { return boundary; }

void WorldManager::setBoundary(Box new_boundary) { boundary = new_boundary; }

Box WorldManager::getView() const { return view; }

void WorldManager::setView(Box new_view) { view = new_view; }

Vector WorldManager::getViewSlack() const { return view_slack; }

void WorldManager::setViewSlack(Vector new_view_slack) {
    if (new_view_slack.getX() < 0 || new_view_slack.getX() > 1 || new_view_slack.getY() < 0 ||
        new_view_slack.getY() > 1) {
        LogManager::getInstance().writeLog(
            "WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]");
    }
    view_slack = new_view_slack;
}

}  // namespace zk
