#include "Hero.h"

#include "Arrow.h"
#include "FigureBox.h"
#include "GameOver.h"
#include "Reticle.h"
#include "Spell.h"
#include "Sword.h"

#include <zk/EventView.h>
#include <zk/ResourceManager.h>
#include <zk/Sound.h>
#include <zk/Sprite.h>
#include <zk/WorldManager.h>

#include <string>


Hero::Hero() {
    health = 3;
    setSprite("hero");
    // The figure without its transparent side columns, pulled in a little: boxes that touch collide,
    // and the hero must fit every gap its figure fits, flush against the walls around it.
    if (const zk::Sprite *p_sprite = getAnimation().getSprite()) setBox(figureBox(*p_sprite, FIGURE_INSET));
    registerInterest(zk::KEYBOARD_EVENT);
    registerInterest(zk::MOUSE_EVENT);
    registerInterest(zk::STEP_EVENT);
    setType("Hero");
    reticle = new Reticle();
    // Shown at once, before the first drawing pass.
    reticle->draw();
    move_cooldown = 2;
    move_timer = move_cooldown;
    attack_cooldown = 30;
    attack_timer = attack_cooldown;
    mana = 10;
    finished = false;
}

Hero::~Hero() {
    zk::WorldManager &world = zk::WorldManager::getInstance();
    // While the world shuts down nothing new can join it: a game-over screen made then would be
    // in no list and never deleted.
    if (world.isStarted() && !finished) new GameOver();
    world.markForDelete(reticle);
}

int Hero::eventHandler(const zk::Event *p_event) {
    if (finished && (p_event->getType() == zk::KEYBOARD_EVENT || p_event->getType() == zk::MOUSE_EVENT))
        return 0;
    if (p_event->getType() == zk::KEYBOARD_EVENT) {
        handleKeyboard(static_cast<const zk::EventKeyboard *>(p_event));
        return 1;
    }
    if (p_event->getType() == zk::MOUSE_EVENT) {
        handleMouse(static_cast<const zk::EventMouse *>(p_event));
        return 1;
    }
    if (p_event->getType() == zk::STEP_EVENT) {
        handleStep();
        return 1;
    }
    return 0;
}

void Hero::handleKeyboard(const zk::EventKeyboard *p_keyboard_event) {
    zk::EventKeyboardAction action = p_keyboard_event->getKeyboardAction();
    // A tap shorter than one step is never reported as held, only as pressed; a held key gives
    // both in its first step, and the timers refuse the second attempt.
    bool acts = action == zk::KEY_DOWN || action == zk::KEY_PRESSED;
    switch (p_keyboard_event->getKey()) {
        case zk::Keyboard::W:
            if (acts) moveBy(zk::Vector(0, -1));
            break;
        case zk::Keyboard::S:
            if (acts) moveBy(zk::Vector(0, 1));
            break;
        case zk::Keyboard::A:
            if (acts) moveBy(zk::Vector(-1, 0));
            break;
        case zk::Keyboard::D:
            if (acts) moveBy(zk::Vector(1, 0));
            break;
        case zk::Keyboard::E:
            if (acts) castSpell(reticle->getPosition());
            break;
        case zk::Keyboard::Q:
            if (action == zk::KEY_PRESSED) zk::WorldManager::getInstance().markForDelete(this);
            break;
        default: break;
    }
}

void Hero::handleMouse(const zk::EventMouse *p_mouse_event) {
    if (p_mouse_event->getMouseAction() != zk::CLICKED) return;
    if (p_mouse_event->getMouseButton() == zk::Mouse::LEFT) shootArrow(reticle->getPosition());
    if (p_mouse_event->getMouseButton() == zk::Mouse::RIGHT) swingSword(reticle->getPosition());
}

void Hero::handleStep() {
    if (move_timer > 0) move_timer--;
    if (attack_timer > 0) attack_timer--;
}

void Hero::moveBy(zk::Vector delta) {
    if (move_timer > 0) return;
    move_timer = move_cooldown;
    zk::WorldManager &world = zk::WorldManager::getInstance();
    zk::Vector new_pos = getPosition() + delta;
    // The whole figure stays on the world's cells (a character at y covers y - 0.5 to y + 0.5, so the
    // cells of a world from 0 to 40 are 0 to 39): a hero half out of it would not be drawn.
    zk::Box boundary = world.getBoundary();
    zk::Box moved = getBox();
    moved.setCorner(moved.getCorner() + new_pos);
    float left = moved.getCorner().getX(), top = moved.getCorner().getY();
    float right = left + moved.getHorizontal(), bottom = top + moved.getVertical();
    zk::Vector cells = boundary.getCorner() - zk::Vector(0.5f, 0.5f);
    if (left >= cells.getX() && top >= cells.getY() && right <= cells.getX() + boundary.getHorizontal() &&
        bottom <= cells.getY() + boundary.getVertical())
        world.moveObject(this, new_pos);
}

zk::Vector Hero::aimAt(zk::Vector target) const {
    zk::Vector v = target - getPosition();
    v.normalize();
    v.scale(1);
    return v;
}

void Hero::shootArrow(zk::Vector target) {
    if (attack_timer > 0) return;
    attack_timer = attack_cooldown;
    zk::Vector v = aimAt(target);
    Arrow *p_arrow = new Arrow(getPosition());
    p_arrow->setVelocity(v);
    // A game without the sound still shoots, silently.
    zk::Sound *p_sound = zk::ResourceManager::getInstance().getSound("fire");
    if (p_sound) p_sound->play();
}

void Hero::castSpell(zk::Vector target) {
    if (mana == 0 || attack_timer > 0) return;
    attack_timer = attack_cooldown;
    zk::Vector v = aimAt(target);
    Spell *p_spell = new Spell(getPosition());
    p_spell->setVelocity(v);
    spendMana();
    zk::EventView ev("Mana", -1, true);
    zk::WorldManager::getInstance().onEvent(&ev);
}

void Hero::swingSword(zk::Vector target) {
    if (attack_timer > 0) return;
    attack_timer = attack_cooldown;
    new Sword(getPosition(), aimAt(target));
}

void Hero::finish() { finished = true; }
bool Hero::isFinished() const { return finished; }

int Hero::getHealth() const { return health; }
void Hero::reduceHealth() { health--; }
int Hero::getMana() const { return mana; }
void Hero::spendMana() { mana--; }
Reticle *Hero::getReticle() const { return reticle; }
int Hero::getMoveTimer() const { return move_timer; }
int Hero::getAttackTimer() const { return attack_timer; }
