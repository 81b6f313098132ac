#include "Animation.h"

#include "LogManager.h"
#include "Match.h"
#include "ResourceManager.h"
#include "Sprite.h"
#include "ToString.h"

#include <cctype>   // std::isdigit, std::isspace
#include <climits>  // INT_MAX, INT_MIN

namespace zk {

namespace {

// The leading decimal number of text as atoi reads it, clamped to the int range so that an
// enormous number in serialized text is not undefined behaviour.
int leadingInt(const std::string &text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); i++) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

Animation::Animation() : p_sprite(nullptr), index(0), slowdown_count(0), modified(true) {}

void Animation::setSprite(Sprite *p_new_sprite) {
    if (p_new_sprite) setName(p_new_sprite->getLabel());
    p_sprite = p_new_sprite;
    setIndex(0);
    modified = true;
}

Sprite *Animation::getSprite() const { return p_sprite; }

void Animation::setName(std::string new_name) {
    if (new_name == name) return;
    name = new_name;
    modified = true;
}

std::string Animation::getName() const { return name; }

void Animation::setIndex(int new_index) {
    if (new_index == index) return;
    index = new_index;
    modified = true;
}

int Animation::getIndex() const { return index; }

void Animation::setSlowdownCount(int new_slowdown_count) {
    if (new_slowdown_count == slowdown_count) return;
    slowdown_count = new_slowdown_count;
    modified = true;
}

int Animation::getSlowdownCount() const { return slowdown_count; }

bool Animation::isModified() const { return modified; }

int Animation::draw(Vector position) {
    if (!p_sprite) return 0;
    // Serialized text can carry any index: one outside the frames shows the first frame.
    if (index < 0 || index >= p_sprite->getFrameCount()) setIndex(0);
    int result = p_sprite->draw(index, position, p_sprite->getTransparency());
    if (slowdown_count == -1) return result;

    // The step happens whatever the draw returned. The count saturates: read back as INT_MAX it
    // must not overflow.
    if (slowdown_count < INT_MAX) setSlowdownCount(slowdown_count + 1);
    if (slowdown_count < p_sprite->getSlowdown()) return result;
    setSlowdownCount(0);
    int next = index + 1;
    setIndex(next >= p_sprite->getFrameCount() ? 0 : next);
    return result;
}

Box Animation::getBox() const {
    if (!p_sprite) return Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f);
    float width = static_cast<float>(p_sprite->getWidth());
    float height = static_cast<float>(p_sprite->getHeight());
    return Box(Vector(-width / 2.0f, -height / 2.0f), width, height);
}

std::string Animation::serialize(std::string attr) {
    std::string result;
    if (attr == "ALL" || (attr.empty() && modified) || attr.find("ANIMATION,") != std::string::npos) {
        result += "sprite_name:" + escapeMatchValue(name) + ",";
        result += "sprite_index:" + toString(index) + ",";
        result += "sprite_slowdown_count:" + toString(slowdown_count) + ",";
        modified = false;
    }
    return result;
}

int Animation::deserialize(std::string str) {
    // The matcher keeps its last table when given an empty text: nothing new to apply.
    if (str.empty()) return 0;
    LogManager &log = LogManager::getInstance();
    match(str, "");

    std::string value = match("", "sprite_name");
    if (!value.empty()) {
        log.writeLog(20, "Animation::deserialize(): sprite_name is '%s'", value.c_str());
        Sprite *p_found = ResourceManager::getInstance().getSprite(value);
        if (p_found) {
            setSprite(p_found);
        } else {
            log.writeLog("Animation::Match(): Sprite '%s' not found", value.c_str());
        }
        setName(value);
    }
    // The index comes after the sprite, whose change resets it to 0.
    value = match("", "sprite_index");
    if (!value.empty()) {
        int new_index = leadingInt(value);
        log.writeLog(20, "Animation::deserialize(): sprite_index is %d", new_index);
        setIndex(new_index);
    }
    value = match("", "sprite_slowdown_count");
    if (!value.empty()) {
        int new_count = leadingInt(value);
        log.writeLog(20, "Animation::deserialize(): sprite_slowdown_count is %d", new_count);
        setSlowdownCount(new_count);
    }
    return 0;
}

}  // namespace zk
