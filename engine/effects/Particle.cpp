#include "Particle.h"

#include "EventStep.h"
#include "LogManager.h"
#include "Shape.h"
#include "WorldManager.h"

#include <climits>  // INT_MIN

namespace zk {

namespace {

// Every particle starts from this one shape instead of building its own. Made on first use, which
// is after the display has started, so its default size is the real cell's.
Shape &particleShape() {
    static Shape shape;
    return shape;
}

}  // namespace

Particle::Particle(float size, int init_age, unsigned char opacity, unsigned char r, unsigned char g,
                   unsigned char b)
    : age(init_age) {
    setSolidness(SPECTRAL);
    setType("Particle");
    setAltitude(3);
    giveBackId();

    Shape &shape = particleShape();
    shape.setColor(r, g, b);
    shape.setType(CIRCLE);
    shape.setSize(size);
    shape.setOpacity(opacity);
    setShape(shape);

    registerInterest(STEP_EVENT);
}

int Particle::getAge() const { return age; }

void Particle::setAge(int new_age) { age = new_age; }

int Particle::eventHandler(const Event *p_event) {
    if (!p_event) return 0;
    if (p_event->getType() == STEP_EVENT) {
        // A firework hears every step twice and keeps counting after 0; stop short of overflowing.
        if (age > INT_MIN) age--;
        if (age <= 0) WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    if (p_event->getType() == OUT_EVENT) {
        WorldManager::getInstance().markForDelete(this);
        return 1;
    }
    return Object::eventHandler(p_event);
}

std::string Particle::serialize(std::string attr) {
    LogManager::getInstance().writeLog(
        1, "Particle::serialize(): Warning!  Particles attributes are not serialized");
    return Object::serialize(attr);
}

int Particle::deserialize(std::string str) {
    LogManager::getInstance().writeLog(1, "Particle::deserialize(): Warning! Cannot deserialize particles.");
    return Object::deserialize(str);
}

}  // namespace zk
