#include "SplashZelkor.h"

#include "Animation.h"
#include "EventStep.h"
#include "Frame.h"
#include "GameManager.h"
#include "LogManager.h"
#include "Sprite.h"
#include "WorldManager.h"

#include <new>  // std::nothrow
#include <string>

namespace zk {

namespace {

const int FLYING_WIDTH = 11;
const int FLYING_HEIGHT = 7;
const int RESTING_WIDTH = 9;
const int RESTING_HEIGHT = 6;

// Seen from above: wings swept up and out from the head...
const char *const WINGS_UP[FLYING_HEIGHT] = {
    "#         #", "##       ##", " ###   ### ", "   #(O)#   ", "     |     ", "     |     ", "    |||    ",
};

// ...and stretched out to the sides.
const char *const WINGS_OUT[FLYING_HEIGHT] = {
    "           ", "           ", "           ", "####(O)####", " ### | ### ", "     |     ", "    |||    ",
};

// Wings folded, perched on a twig.
const char *const AT_REST[RESTING_HEIGHT] = {
    "   (O)   ", "  |||||  ", "  |||||  ", "   | |   ", "---|-|--/", "       / ",
};

// Steps of the flight, and the countdowns at which it lands and at which the sequence ends.
const int FLIGHT_STEPS = 30;
const int REST_AT = -15;
const int END_AT = -45;

Frame pictureFrame(const char *const rows[], int width, int height) {
    std::string text;
    for (int row = 0; row < height; row++) text += rows[row];
    return Frame(width, height, text);
}

Sprite *makeFlyingSprite() {
    Sprite *p_sprite = new (std::nothrow) Sprite(2);
    if (!p_sprite) return nullptr;
    p_sprite->setLabel("splash-zelkor");
    p_sprite->setWidth(FLYING_WIDTH);
    p_sprite->setHeight(FLYING_HEIGHT);
    p_sprite->setColor(BLUE);
    // Each wing position stays for two draws.
    p_sprite->setSlowdown(2);
    p_sprite->addFrame(pictureFrame(WINGS_UP, FLYING_WIDTH, FLYING_HEIGHT));
    p_sprite->addFrame(pictureFrame(WINGS_OUT, FLYING_WIDTH, FLYING_HEIGHT));
    return p_sprite;
}

Sprite *makeRestingSprite() {
    Sprite *p_sprite = new (std::nothrow) Sprite(1);
    if (!p_sprite) return nullptr;
    p_sprite->setLabel("splash-zelkor");
    p_sprite->setWidth(RESTING_WIDTH);
    p_sprite->setHeight(RESTING_HEIGHT);
    p_sprite->setColor(GREEN);
    p_sprite->addFrame(pictureFrame(AT_REST, RESTING_WIDTH, RESTING_HEIGHT));
    return p_sprite;
}

// Shows p_sprite from its first frame and fits the box to it.
void showSprite(Object *p_o, Sprite *p_sprite) {
    Animation animation;
    animation.setSprite(p_sprite);
    p_o->setAnimation(animation, true);
}

}  // namespace

SplashZelkor::SplashZelkor(Vector init_end_p)
    : end_p(init_end_p), countdown(FLIGHT_STEPS), p_sprite(makeFlyingSprite()) {
    if (!p_sprite) {
        LogManager::getInstance().writeLog("SplashZelkor::SplashZelkor(): Error! Unable to allocate sprite.");
    }
    showSprite(this, p_sprite.get());
    setType("SplashZelkor");
    setSolidness(SPECTRAL);

    // Six rows below the bottom of the view, straight under the resting spot.
    Box view = WorldManager::getInstance().getView();
    Vector start_p(end_p.getX(), view.getCorner().getY() + view.getVertical() + 6);
    setPosition(start_p);
    setVelocity(Vector(0, -(start_p.getY() - end_p.getY()) / FLIGHT_STEPS));

    registerInterest(STEP_EVENT);
    registerInterest(KEYBOARD_EVENT);
}

int endSplashOn(Object *p_splash, const Event *p_event) {
    GameManager &game_manager = GameManager::getInstance();
    if (game_manager.getGameOver()) {
        WorldManager::getInstance().markForDelete(p_splash);
        return 0;
    }
    if (p_event->getType() == KEYBOARD_EVENT) {
        // The key also ends splash()'s run of the game loop.
        game_manager.setGameOver(true);
        WorldManager::getInstance().markForDelete(p_splash);
        return 1;
    }
    return -1;
}

SplashZelkor::~SplashZelkor() {
    unregisterInterest(STEP_EVENT);
    unregisterInterest(KEYBOARD_EVENT);
}

int SplashZelkor::eventHandler(const Event *p_event) {
    if (!p_event) return 0;
    int ended = endSplashOn(this, p_event);
    if (ended != -1) return ended;
    if (p_event->getType() != STEP_EVENT) return 0;

    countdown--;
    // Stop once at or past the spot (y grows downwards, and the figure flies up).
    if (countdown < 1 && end_p.getY() >= getPosition().getY()) setVelocity(Vector(0, 0));
    if (countdown == REST_AT) {
        // The animation lets go of the flying sprite before it goes.
        Sprite *p_resting = makeRestingSprite();
        showSprite(this, p_resting);
        p_sprite.reset(p_resting);
        if (!p_sprite) {
            LogManager::getInstance().writeLog(
                "SplashZelkor::eventHandler(): Error! Unable to allocate sprite.");
        }
        Vector here = getPosition();
        setPosition(Vector(here.getX() - 1, here.getY()));
    }
    if (countdown == END_AT) {
        GameManager::getInstance().setGameOver(true);
        WorldManager::getInstance().markForDelete(this);
    }
    return 1;
}

}  // namespace zk
