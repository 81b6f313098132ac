// Every widget on one screen: a text field for a name, a menu of classes with a tooltip for the one
// under the pointer, a message log, bars, the frame styles and colour markup, and a yes/no dialog
// that Escape opens to quit. Tab moves between the field, the menu and the log. The screen is one
// console the world manager shows, drawn again after each event; the loop sleeps between them.
// Run it from this folder; with display_backend:terminal it runs in the terminal.

#include <zk/Console.h>
#include <zk/EventKeyboard.h>
#include <zk/EventMouse.h>
#include <zk/FocusGroup.h>
#include <zk/GameManager.h>
#include <zk/LogManager.h>
#include <zk/Markup.h>
#include <zk/Menu.h>
#include <zk/MessageLog.h>
#include <zk/Object.h>
#include <zk/TextField.h>
#include <zk/Theme.h>
#include <zk/Tooltip.h>
#include <zk/WorldManager.h>
#include <zk/YesNoDialog.h>

#include <csignal>  // std::signal
#include <memory>
#include <string>
#include <vector>

namespace {

const zk::Rgb WHITE{255, 255, 255}, BLACK{0, 0, 0}, GOLD{255, 210, 90}, GRAY{150, 150, 150};
const zk::Rgb RED{170, 30, 30}, DARK_RED{60, 20, 20}, BLUE{40, 80, 200}, DARK_BLUE{20, 20, 60};

const std::vector<std::string> CLASSES = {"Warrior", "{#80c0ff}Mage{/}", "Rogue", "Ranger", "Cleric", "Bard"};
// Runs parallel to CLASSES: the menu's item number picks the text here, so a class added, removed
// or moved there needs the same change in this list.
const std::vector<std::string> ABOUT = {
    "Strong and hard to kill.", "Casts spells; frail.", "Strikes first from the shadows.",
    "Shoots from afar.",        "Heals and smites.",    "Sings; everyone is better for it."};

// One object takes all input and owns all the widgets. Each event goes to the dialog or to the
// focus group, then react() carries out what the widgets report and redraw() paints the whole
// console again.
class Screen : public zk::Object {
  public:
    Screen()
        : p_console(std::make_shared<zk::Console>(80, 24)),
          name(24),
          classes(CLASSES),
          log(50),
          quit("Leave the widgets example?"),
          tooltip("") {
        setType("Screen");
        setSolidness(zk::SPECTRAL);
        // Letters typed into the name field and key presses are separate events, so both types are
        // needed; the mouse events feed the tooltip.
        for (const std::string &type : {zk::KEYBOARD_EVENT, zk::TEXT_EVENT, zk::MOUSE_EVENT})
            registerInterest(type);
        // The group gets the addresses of members of this object. react() calls setFocus(1) to
        // reach the menu, so the order of these three calls matters.
        group.add(&name);
        group.add(&classes);
        group.add(&log);
        log.add("Type a name, {yellow}Tab{/} to the menu, choose a class.", WHITE);
        log.add("Escape asks before it quits.", GRAY);
        // The world manager is handed the same console that redraw() writes to, so later drawing
        // needs no second call.
        zk::WorldManager::getInstance().showConsole(p_console, zk::Vector(0, 0));
        zk::LogManager::getInstance().writeLog("Widgets: every widget on one screen.");
        // The loop waits for input, so without this first drawing the screen would stay blank
        // until an event arrived.
        redraw();
    }

    // While the dialog is open it gets the events alone and the other widgets see none. Otherwise
    // the focus group goes first, and Escape opens the dialog only when no widget took the event.
    int eventHandler(const zk::Event *p_event) override {
        if (p_event->getType() == zk::MOUSE_EVENT) {
            auto p_mouse = static_cast<const zk::EventMouse *>(p_event);
            // Kept in members because redraw() also runs after keyboard and text events, which
            // carry no pointer position.
            pointer_x = p_mouse->getCellX();
            pointer_y = p_mouse->getCellY();
        }
        if (asking) {
            quit.handle(p_event);
            if (quit.isAnswered()) {
                asking = false;
                if (quit.isYes()) zk::GameManager::getInstance().setGameOver();
                // Done after isYes() has been read, and for both answers, so that the next Escape
                // finds the question unanswered.
                quit.reset();
            }
        } else if (!group.handle(p_event)) {
            auto p_key = static_cast<const zk::EventKeyboard *>(p_event);
            if (p_event->getType() == zk::KEYBOARD_EVENT && p_key->getKey() == zk::Keyboard::ESCAPE &&
                p_key->getKeyboardAction() == zk::KEY_PRESSED)
                asking = true;
        }
        react();
        redraw();
        return 1;
    }

  private:
    // What the widgets were asked for, told in the log once each.
    void react() {
        if (name.isDone()) {
            // The name is typed by the user, so its braces are escaped; otherwise a name such as
            // {red} would be taken as colour markup.
            log.add("Hello, {yellow}" + zk::escapeMarkup(name.getText()) + "{/}!", WHITE);
            // Puts the same text back, so the name stays in the field. react() runs after every
            // event, and a field still reported as done would be greeted again each time.
            name.setText(name.getText());
            group.setFocus(1);
        }
        if (classes.isChosen()) {
            // The selected number indexes the list the menu was built from. The entry is not
            // escaped, so the markup in Mage keeps its colour in the log.
            log.add("You are a " + CLASSES[static_cast<size_t>(classes.getSelected())] + " now.", GOLD);
            classes.reset();
        }
        if (classes.isCancelled()) classes.reset();
    }

    // Paints from back to front: frames and widgets, then the tooltip, then the dialog. What is
    // drawn later covers what is already there, so the order matters.
    void redraw() {
        zk::Console &c = *p_console;
        const zk::Theme &theme = zk::Theme::current();
        c.clear();
        c.print(40, 0,
                "{#ffd25a}Zelkor{/} widgets: {red}c{yellow}o{green}l{cyan}o{magenta}u{white}r{/}{/}{/}{/}{/} "
                "markup",
                WHITE, BLACK, zk::CENTER_JUSTIFIED);
        c.drawFrame(1, 1, 30, 3, "Name", theme.frame_fg, BLACK, zk::FrameStyle::ROUNDED, true,
                    zk::LEFT_JUSTIFIED);
        // The field lies in the one free row of its frame, which covers rows 1 to 3. Moving a
        // frame means moving the widget inside it by hand.
        name.draw(c, 3, 2);
        c.drawFrame(1, 4, 30, 8, "Class", theme.frame_fg, BLACK, zk::FrameStyle::DOUBLE);
        classes.draw(c, 3, 5, 26, 4);
        c.print(16, 10, "letters choose", GRAY, BLACK, zk::CENTER_JUSTIFIED);
        c.drawFrame(32, 1, 47, 11, "Log", theme.frame_fg, BLACK, zk::FrameStyle::HEAVY, true,
                    zk::RIGHT_JUSTIFIED);
        log.draw(c, 34, 2, 43, 9);
        c.drawFrame(1, 12, 78, 7, "Bars", theme.frame_fg, BLACK, zk::FrameStyle::ASCII);
        // A demonstration value made from the length of the name in bytes: 13 bytes give 13 % 11 =
        // 2, so 0.2 and "Health 20%". An empty name gives 0, ten bytes fill the bar and eleven
        // empty it again.
        const float health = static_cast<float>(name.getText().size() % 11) / 10;
        c.drawBar(3, 14, 34, health, RED, DARK_RED,
                  "Health " + std::to_string(static_cast<int>(health * 100)) + "%");
        // The cast comes before the division, which would otherwise drop the fraction: two
        // messages give 0.1, not 0.
        c.drawBar(3, 16, 34, static_cast<float>(log.size()) / 20, BLUE, DARK_BLUE,
                  "Messages " + std::to_string(log.size()) + "/20");
        c.printRect(40, 14, 36, 4,
                    "Frames come single, {#ffd25a}double{/}, heavy, rounded and ASCII; their titles sit "
                    "left, centred or right.",
                    WHITE, BLACK);
        c.print(40, 20, "Tab: next  Shift+Tab: back  Esc: quit", GRAY, BLACK, zk::CENTER_JUSTIFIED);
        // The tooltip of the class under the pointer.
        int item = classes.itemAt(pointer_x, pointer_y);
        // Negative when the pointer is over no item. itemAt() is told only the pointer's cell, so
        // it must come after classes.draw() has placed the menu.
        if (item >= 0) {
            tooltip.setText(ABOUT[static_cast<size_t>(item)]);
            tooltip.draw(c, pointer_x, pointer_y);
        }
        if (asking) quit.draw(c, 25, 8, 30);
    }

    std::shared_ptr<zk::Console> p_console;
    zk::TextField name;
    zk::Menu classes;
    zk::MessageLog log;
    zk::YesNoDialog quit;
    zk::Tooltip tooltip;
    zk::FocusGroup group;
    bool asking = false;
    // Outside the console until the first mouse event, so no tooltip shows at the start.
    int pointer_x = -1, pointer_y = -1;
};

}  // namespace

int main() {
    zk::GameManager &game = zk::GameManager::getInstance();
    if (game.startUp() != 0) return 1;
    std::signal(SIGINT, zk::doShutDown);
    std::signal(SIGTERM, zk::doShutDown);
    // Nothing on this screen changes without an event, so there is no need to run steps in
    // between.
    game.setWaitForInput(true);
    // Made after startUp() and before run(), because its constructor already uses the world and
    // log managers.
    new Screen();
    game.run();
    game.shutDown();
    return 0;
}
