// The three addParticles forms: a general one with a random spread on every value, the ready-made
// effects, and precipitation over the whole world.

#include "DisplayManager.h"
#include "Firework.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Particle.h"
#include "Precipitation.h"
#include "WorldManager.h"

#include <algorithm>  // std::clamp
#include <climits>    // INT_MAX, INT_MIN
#include <new>        // std::nothrow
#include <vector>

namespace zk {

namespace {

// A number from the engine's generator, 0 to Random::MAX_INT.
int randomNumber() { return GameManager::getInstance().getRandom().getInt(); }

// The generator's largest value, the divisor that turns its draws into fractions.
const float RANDOM_MAX = static_cast<float>(Random::MAX_INT);

// A random fraction in [0, 1].
float randomFraction() { return static_cast<float>(randomNumber()) / RANDOM_MAX; }

// A value between -spread/2 and +spread/2.
float randomOffset(float spread) { return randomFraction() * spread - spread / 2; }

// Truncation toward zero that stays defined: NaN gives 0, values beyond int are held at its ends.
int truncated(double value) {
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// How many particles to make: count, varied by up to half of count_spread either way.
long long particleCount(int count, int count_spread) {
    long long total = count;
    if (count_spread != 0) {
        long long spread = count_spread < 0 ? -static_cast<long long>(count_spread) : count_spread;
        total += randomNumber() % spread - spread / 2;
    }
    return total;
}

// Refuses counts that would fill memory or take the game loop for minutes.
bool countAllowed(long long count) {
    if (count <= MAX_PARTICLES_PER_CALL) return true;
    LogManager::getInstance().writeLog("addParticles(): Error! %lld particles requested, at most %d.", count,
                                       MAX_PARTICLES_PER_CALL);
    return false;
}

// A colour component moved by offset, unless it is 0: components given as 0 stay 0.
unsigned char shiftedComponent(unsigned char component, int offset) {
    if (component == 0) return 0;
    return static_cast<unsigned char>(std::clamp(component + offset, 0, 255));
}

// The unit direction of one particle: random when direction is (0,0), else direction with both
// components varied by up to half of direction_spread.
Vector particleDirection(Vector direction, float direction_spread) {
    Vector d = direction;
    if (!direction) {
        // Two draws per component, in a fixed order.
        int rx1 = randomNumber();
        int rx2 = randomNumber();
        int ry1 = randomNumber();
        int ry2 = randomNumber();
        d.setXY(static_cast<float>(rx1 - rx2) / RANDOM_MAX, static_cast<float>(ry1 - ry2) / RANDOM_MAX);
    } else if (direction_spread != 0) {
        float dx = randomOffset(direction_spread);
        float dy = randomOffset(direction_spread);
        d.setXY(d.getX() + dx, d.getY() + dy);
    }
    d.normalize();
    return d;
}

}  // namespace

int addParticles(int count, int count_spread, Vector position, float position_spread, Vector direction,
                 float direction_spread, float size, float size_spread, float speed, float speed_spread,
                 int age, int age_spread, unsigned char opacity, signed char opacity_spread, unsigned char r,
                 unsigned char g, unsigned char b, unsigned char color_spread, int particle_class) {
    LogManager &log = LogManager::getInstance();
    long long total = particleCount(count, count_spread);
    if (!countAllowed(total)) return -1;

    for (long long i = 0; i < total; i++) {
        float p_size = size;
        float p_speed = speed;
        long long p_age = age;
        unsigned char p_opacity = opacity;
        unsigned char p_r = r, p_g = g, p_b = b;

        // Opacity wraps around in 8 bits rather than saturating.
        if (opacity_spread != 0) {
            p_opacity =
                static_cast<unsigned char>(opacity + randomNumber() % opacity_spread - opacity_spread / 2);
        }
        if (age_spread != 0) p_age += static_cast<long long>(randomNumber() % age_spread) - age_spread / 2;
        if (size_spread != 0) p_size += randomOffset(size_spread);
        if (color_spread != 0) {
            int o = randomNumber() % color_spread - color_spread / 2;
            p_r = shiftedComponent(r, o);
            p_g = shiftedComponent(g, o);
            p_b = shiftedComponent(b, o);
        }

        Particle *p_particle = nullptr;
        if (particle_class == 0) {
            p_particle = new (std::nothrow) Particle(p_size, clampToInt(p_age), p_opacity, p_r, p_g, p_b);
        } else if (particle_class == 1) {
            p_particle = new (std::nothrow) Firework(p_size, clampToInt(p_age), p_opacity, p_r, p_g, p_b);
        } else {
            log.writeLog("addParticles(): Type %d not defined.", particle_class);
            return -1;
        }
        if (!p_particle) {
            log.writeLog("addParticles(): Error!  Unable to create new Particle!");
            return -1;
        }

        Vector v = particleDirection(direction, direction_spread);
        if (speed_spread != 0) p_speed += randomOffset(speed_spread);
        v.scale(p_speed);

        Vector final_position = position;
        if (position_spread != 0) {
            float dx = randomOffset(position_spread);
            float dy = randomOffset(position_spread);
            final_position.setXY(position.getX() + dx, position.getY() + dy);
        }
        p_particle->setPosition(final_position);
        p_particle->setVelocity(v);
    }
    return 0;
}

int addParticles(int effect, Vector position, float scale, Color color) {
    // An unknown effect keeps these: no particles.
    int count = 0, count_spread = 0;
    Vector direction(0, 0);
    float direction_spread = 0, size = 0, size_spread = 0, speed = 0, speed_spread = 0;
    int age = 0, age_spread = 0;
    unsigned char opacity = 0;
    signed char opacity_spread = 0;
    unsigned char r = 0, g = 0, b = 0, color_spread = 0;
    int particle_class = 0;
    double s = scale;

    switch (effect) {
        case PUFF:
            count = truncated(20 * s);
            direction.setXY(0, -1);
            direction_spread = static_cast<float>(0.3 * s / 2);
            size = static_cast<float>(5 * s / 1.5);
            size_spread = static_cast<float>(0.15 * s);
            speed = 0.2f;
            speed_spread = 0.05f;
            age = truncated(20 * s);
            age_spread = truncated(5 * s);
            opacity = 128;
            opacity_spread = 50;
            r = g = b = 128;
            color_spread = 50;
            break;
        case BURST:
        case RING:
            count = truncated(50 * s);
            speed = static_cast<float>(0.08 * (1 + s / 4));
            opacity = 255;
            opacity_spread = 75;
            r = 255;
            if (effect == BURST) {
                count_spread = truncated(20 * s);
                size = static_cast<float>(1.5 * s);
                speed_spread = speed;
                age = truncated(15 * s);
                age_spread = truncated(15 * s);
                g = 69;
                b = 0;
            } else {
                // No speed spread: every particle goes as far, so the burst spreads as a ring.
                size = static_cast<float>(2.5 * s);
                age = truncated(10 * s);
                g = 20;
                b = 147;
            }
            break;
        case ROCKET:
            count = truncated(4 * s);
            count_spread = truncated(5 * s);
            direction.setXY(0, -1);
            direction_spread = 1.5f;
            size = static_cast<float>(2 * s);
            speed = static_cast<float>(0.1 * (1 + s / 3));
            speed_spread = speed;
            age = truncated(20 * s);
            age_spread = truncated(20 * s);
            opacity = 255;
            opacity_spread = 75;
            r = 255;
            g = 69;
            b = 0;
            color_spread = 255;
            particle_class = 1;
            break;
        default: break;
    }
    // Named colours replace the effect's; CUSTOM and invalid values leave it.
    colorToRGB(color, r, g, b);
    return addParticles(count, count_spread, position, 0, direction, direction_spread, size, size_spread,
                        speed, speed_spread, age, age_spread, opacity, opacity_spread, r, g, b, color_spread,
                        particle_class);
}

int addParticles(int kind, int direction, float density, Color color) {
    LogManager &log = LogManager::getInstance();
    Box boundary = WorldManager::getInstance().getBoundary();
    double area = static_cast<double>(boundary.getHorizontal()) * boundary.getVertical();

    // Per kind: cells of world per particle, grey level, opacity, altitude (stars behind everything
    // else), wobble.
    struct Look {
        double cells_per_particle;
        unsigned char grey, opacity;
        int altitude;
        bool wobble;
    };
    static const Look LOOKS[] = {
        {60, 255, 128, 4, true},    // FLAKES
        {60, 128, 128, 4, false},   // STREAKS
        {120, 255, 255, 0, false},  // STARFIELD
    };
    if (kind != FLAKES && kind != STREAKS && kind != STARFIELD) return 0;
    const Look &look = LOOKS[kind == FLAKES ? 0 : kind == STREAKS ? 1 : 2];
    int count = truncated(area / look.cells_per_particle * density);
    unsigned char r = look.grey, g = look.grey, b = look.grey, opacity = look.opacity;
    int altitude = look.altitude;
    bool wobble = look.wobble;
    if (direction < DIR_UP || direction > DIR_RIGHT) {
        log.writeLog("addParticles(): Error! Direction %d not supported.", direction);
        return -1;
    }
    if (!countAllowed(count)) return -1;
    colorToRGB(color, r, g, b);

    // Every size and velocity is drawn before the first particle places itself.
    std::vector<float> sizes;
    std::vector<Vector> velocities;
    for (int i = 0; i < count; i++) {
        float size, speed;
        if (kind == FLAKES) {
            size = static_cast<float>(randomNumber() % 20) / 10 + 3;
            speed = 0.25f;
        } else if (kind == STREAKS) {
            size = 3;
            speed = 0.75f;
        } else {
            // Slower stars are also smaller.
            float c = static_cast<float>(randomNumber() % 10 + 4);
            size = 20 / c;
            speed = 1 / c;
        }
        sizes.push_back(size);
        switch (direction) {
            case DIR_UP: velocities.emplace_back(0, -speed); break;
            case DIR_DOWN: velocities.emplace_back(0, speed); break;
            case DIR_LEFT: velocities.emplace_back(-speed, 0); break;
            default: velocities.emplace_back(speed, 0); break;
        }
    }

    for (int i = 0; i < count; i++) {
        Precipitation *p_p = new (std::nothrow) Precipitation(sizes[i], direction, opacity, r, g, b);
        if (!p_p) {
            log.writeLog("addParticles(): Error!  Unable to create new Particle!");
            return -1;
        }
        p_p->setVelocity(velocities[i]);
        p_p->setAltitude(altitude);
        p_p->setWobble(wobble);
    }
    return 0;
}

}  // namespace zk
