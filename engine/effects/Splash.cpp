#include "Splash.h"

#include "Animation.h"
#include "Config.h"
#include "EventStep.h"
#include "Frame.h"
#include "GameManager.h"
#include "LogManager.h"
#include "SplashZelkor.h"
#include "Sprite.h"
#include "WorldManager.h"

#include <new>  // std::nothrow
#include <string>

namespace zk {

namespace {

const int TITLE_WIDTH = 47;
const int TITLE_HEIGHT = 8;

// The engine's name in slanted outline letters.
const char *const SLANTED_TITLE[TITLE_HEIGHT] = {
    "                                               ",
    "  ______             __  __                    ",
    " /__   /    ____    / / / /__    ____    _____ ",
    "   /  /    / __ \\  / / / //_/   / __ \\  / ___/ ",
    "  /  /    /  ___/ / / /  _ \\   / / / / / /     ",
    " /  /__  / /___  / / / / \\ \\  / /_/ / / /      ",
    "/______/ \\____/ /_/ /_/   \\_\\ \\____/ /_/       ",
    "                                               ",
};

// The same name in upright outline letters, narrower, so that the winged figure perches just right
// of the name without covering it.
const char *const UPRIGHT_TITLE[TITLE_HEIGHT] = {
    "                                               ",
    " _____           _   _                         ",
    "|___  |   ___   | | | |  _    ___    ____      ",
    "   / /   / _ \\  | | | | / /  / _ \\  |  __|     ",
    "  / /   | |_| | | | | |/ /  | | | | | |        ",
    " / /__  |  ___/ | | |  _ \\  | |_| | | |        ",
    "/_____|  \\____| |_| |_| \\_\\  \\___/  |_|        ",
    "                                               ",
};

// Steps before the name stops and changes lettering, and before it leaves.
const int SLIDE_STEPS = 15;
const int LEAVE_AT = -75;

Frame titleFrame(const char *const rows[TITLE_HEIGHT]) {
    std::string text;
    for (int row = 0; row < TITLE_HEIGHT; row++) text += rows[row];
    return Frame(TITLE_WIDTH, TITLE_HEIGHT, text);
}

Sprite *makeTitleSprite() {
    Sprite *p_sprite = new (std::nothrow) Sprite(2);
    if (!p_sprite) return nullptr;
    p_sprite->setLabel("splash");
    p_sprite->setWidth(TITLE_WIDTH);
    p_sprite->setHeight(TITLE_HEIGHT);
    p_sprite->setColor(GREEN);
    p_sprite->addFrame(titleFrame(SLANTED_TITLE));
    p_sprite->addFrame(titleFrame(UPRIGHT_TITLE));
    return p_sprite;
}

}  // namespace

Splash::Splash() : countdown(SLIDE_STEPS), p_sprite(makeTitleSprite()) {
    if (!p_sprite) LogManager::getInstance().writeLog("Splash::Splash(): Error! Unable to allocate sprite.");
    Animation animation;
    animation.setSprite(p_sprite.get());
    // Frozen: the lettering is chosen by hand, never stepped.
    animation.setSlowdownCount(-1);
    setAnimation(animation, true);
    setType("Splash");
    setSolidness(SPECTRAL);

    // Start just beyond the right edge of the view, centred vertically.
    Box view = WorldManager::getInstance().getView();
    float w = static_cast<float>(TITLE_WIDTH);
    setPosition(Vector(view.getCorner().getX() + view.getHorizontal() + w / 2,
                       view.getCorner().getY() + view.getVertical() / 2));

    // A frame time below 2 ms would make the half frame 0; the name then moves as if it were 1.
    int half_frame = Config::getInstance().getFrameTime() / 2;
    if (half_frame < 1) half_frame = 1;
    float e = view.getHorizontal() / 2 + w / 2 + 11;
    setVelocity(Vector(-e / half_frame, 0));

    registerInterest(STEP_EVENT);
    registerInterest(KEYBOARD_EVENT);
}

Splash::~Splash() {
    unregisterInterest(STEP_EVENT);
    unregisterInterest(KEYBOARD_EVENT);
}

int Splash::eventHandler(const Event *p_event) {
    if (!p_event) return 0;
    int ended = endSplashOn(this, p_event);
    if (ended != -1) return ended;
    if (p_event->getType() != STEP_EVENT) return 0;

    countdown--;
    if (countdown == 0) {
        // Stop and change to the upright lettering, still frozen, then send the winged figure up
        // just right of the name.
        Animation upright = getAnimation();
        upright.setIndex(1);
        setAnimation(upright, true);
        setVelocity(Vector(0, 0));
        Vector here = getPosition();
        if (!new (std::nothrow) SplashZelkor(Vector(here.getX() + 24, here.getY() + 1))) {
            LogManager::getInstance().writeLog(
                "Splash::eventHandler(): Error! Unable to create SplashZelkor.");
        }
    }
    if (countdown == LEAVE_AT) WorldManager::getInstance().markForDelete(this);
    return 1;
}

int splash() {
    LogManager &log = LogManager::getInstance();
    log.writeLog(10, "splash(): Started.");
    GameManager &game_manager = GameManager::getInstance();
    if (!game_manager.isStarted()) {
        log.writeLog("splash(): Error! Cannot run splash screen until game manger is started.");
        return -1;
    }
    if (!new (std::nothrow) Splash) {
        log.writeLog("splash(): Error! Unable to create Splash.");
        return -1;
    }
    game_manager.run();
    log.writeLog(10, "splash(): Finished.");
    return 0;
}

}  // namespace zk
