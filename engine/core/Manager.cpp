#include "Manager.h"

#include "DestroyedWatch.h"
#include "EventCollision.h"
#include "EventHandler.h"
#include "EventOut.h"
#include "LogManager.h"

#include <algorithm>  // std::find

namespace zk {

Manager::Manager() : type("Manager"), is_started(false), event_list_count(0) {}

Manager::~Manager() {}

std::string Manager::getType() const { return type; }

void Manager::setType(std::string new_type) { type = new_type; }

bool Manager::isStarted() const { return is_started; }

bool Manager::isValid(std::string) const { return false; }

int Manager::startUp() {
    if (is_started) {
        LogManager::getInstance().writeLog(1, "Manager::startUp(): Warning! %s already started.",
                                           type.c_str());
    }
    is_started = true;
    return 0;
}

void Manager::shutDown() {
    if (!is_started) {
        LogManager::getInstance().writeLog(1, "Manager::shutDown(): Warning! %s not started.", type.c_str());
    }
    is_started = false;
}

int Manager::registerInterest(EventHandler *p_o, std::string event_type) {
    if (!isValid(event_type)) {
        // Collisions and leaving the world reach their objects with no registration, so asking for
        // them is harmless and only worth a line at a finer level; any other refusal is a mistake.
        bool automatic = event_type == COLLISION_EVENT || event_type == OUT_EVENT;
        LogManager::getInstance().writeLog(automatic ? 2 : 0,
                                           "Manager(%s)::registerInterest(): Event '%s' not valid for this Manager",
                                           type.c_str(), event_type.c_str());
        return -1;
    }
    if (!p_o) return -1;
    for (int i = 0; i < event_list_count; i++) {
        if (event_name[i] != event_type) continue;
        obj_list[i].push_back(p_o);
        return 0;
    }
    if (event_list_count == MAX_EVENTS) return -1;
    event_name[event_list_count] = event_type;
    obj_list[event_list_count].assign(1, p_o);
    event_list_count++;
    return 0;
}

int Manager::unregisterInterest(EventHandler *p_o, std::string event_type) {
    for (int i = 0; i < event_list_count; i++) {
        if (event_name[i] != event_type) continue;
        auto found = std::find(obj_list[i].begin(), obj_list[i].end(), p_o);
        if (found == obj_list[i].end()) return -1;
        obj_list[i].erase(found);
        if (obj_list[i].empty()) {
            // An entry lives only while someone listens: close the gap so later types keep their order.
            for (int j = i; j < event_list_count - 1; j++) {
                event_name[j] = event_name[j + 1];
                obj_list[j] = obj_list[j + 1];
            }
            event_list_count--;
            event_name[event_list_count].clear();
            obj_list[event_list_count].clear();
        }
        return 0;
    }
    return -1;
}

int Manager::onEvent(const Event *p_event) const {
    if (!p_event) return 0;
    std::string event_type = p_event->getType();
    LogManager &log_manager = LogManager::getInstance();
    if (event_type == UNDEFINED_EVENT) {
        log_manager.writeLog(1, "Manager(%s)::onEvent(): Warning! Event type %s is undefined.", type.c_str(),
                             event_type.c_str());
        return 0;
    }
    if (!isValid(event_type)) {
        log_manager.writeLog(1, "Manager(%s)::onEvent(): Error! Event type %s not valid.", type.c_str(),
                             event_type.c_str());
        return 0;
    }
    int count = 0;
    for (int i = 0; i < event_list_count; i++) {
        if (event_name[i] != event_type) continue;
        // Handlers may register, unregister or delete while we walk, so walk a copy, skipping the
        // listeners that an earlier handler destroyed.
        DestroyedWatch watch;
        const std::vector<EventHandler *> listeners = obj_list[i];
        for (EventHandler *p_o : listeners) {
            if (watch.wasDestroyed(p_o) || !p_o->takesEvents()) continue;
            p_o->eventHandler(p_event);
            count++;
        }
        // Type names are unique among the entries; stopping here also keeps an entry that a handler
        // re-created further down from being walked twice.
        break;
    }
    return count;
}

}  // namespace zk
