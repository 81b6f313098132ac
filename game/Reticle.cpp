#include "Reticle.h"

#include <zk/DisplayManager.h>
#include <zk/EventMouse.h>
#include <zk/InputManager.h>
#include <zk/WorldManager.h>

Reticle::Reticle() {
    setType("Reticle");
    setSolidness(zk::SPECTRAL);
    setAltitude(zk::MAX_ALTITUDE);
    registerInterest(zk::MOUSE_EVENT);
    zk::Box boundary = zk::WorldManager::getInstance().getBoundary();
    setPosition(zk::Vector(boundary.getHorizontal() / 2, boundary.getVertical() / 2));
    // Under the pointer from the start, not only after the pointer first moves.
    registerInterest(zk::STEP_EVENT);
    placed = placeUnderPointer();
}

bool Reticle::placeUnderPointer() {
    zk::Vector pointer;
    if (!zk::InputManager::getInstance().getPointer(pointer)) return false;
    setPosition(zk::viewToWorld(pointer));
    return true;
}

int Reticle::eventHandler(const zk::Event *p_event) {
    if (p_event->getType() == zk::STEP_EVENT) {
        if (!placed) placed = placeUnderPointer();
        return 1;
    }
    if (p_event->getType() != zk::MOUSE_EVENT) return 0;
    auto p_mouse = static_cast<const zk::EventMouse *>(p_event);
    if (p_mouse->getMouseAction() != zk::MOVED) return 0;
    // The pointer is reported in view cells; the reticle lives in the world.
    setPosition(zk::viewToWorld(p_mouse->getMousePosition()));
    placed = true;
    return 1;
}

int Reticle::draw() { return zk::DisplayManager::getInstance().drawCh(getPosition(), '+', zk::RED); }
