/*
 * Adds a trail to the particle behaviour. Each step event first goes through Particle, which
 * handles ageing and deletion, and then a new Particle is left at the firework's current position.
 */
#include "Firework.h"

#include "EventStep.h"
#include "LogManager.h"

#include <new>  // std::nothrow

namespace zk {

Firework::Firework(float init_size, int age, unsigned char init_opacity, unsigned char init_r,
                   unsigned char init_g, unsigned char init_b)
    : Particle(init_size, age, init_opacity, init_r, init_g, init_b),
      r(init_r),
      g(init_g),
      b(init_b),
      opacity(init_opacity),
      start_age(age),
      size(init_size) {
    setType("Firework");
    // Positive y is down, so this works against an upward launch.
    setAcceleration(Vector(0, 0.01f));
    // On top of the particle's registration: every step arrives twice.
    registerInterest(STEP_EVENT);
}

int Firework::eventHandler(const Event *p_event) {
    int result = Particle::eventHandler(p_event);
    if (!p_event || p_event->getType() != STEP_EVENT) return result;
    // A start_age of 20 gives the trail 5 steps; below 4 the division gives 0 and its first step
    // marks it for deletion.
    Particle *p_trail = new (std::nothrow) Particle(size / 2, start_age / 4, 255, r, g, b);
    if (!p_trail) {
        LogManager::getInstance().writeLog(
            "Firework::eventHandler(): Error! Unable to create trail particle.");
        return 1;
    }
    p_trail->setPosition(getPosition());
    return 1;
}

}  // namespace zk
