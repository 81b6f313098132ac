#include "DisplayManager.h"

#include "Config.h"
#include "LogManager.h"

#include <locale>

namespace zk {

float charWidth() {
    DisplayManager &display = DisplayManager::getInstance();
    return static_cast<float>(display.getHorizontalPixels()) / display.getHorizontal();
}

float charHeight() {
    DisplayManager &display = DisplayManager::getInstance();
    return static_cast<float>(display.getVerticalPixels()) / display.getVertical();
}

Vector spacesToPixels(Vector spaces) {
    Vector pixels(spaces.getX() * charWidth(), spaces.getY() * charHeight());
    LogManager::getInstance().writeLog(30, "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)",
                                       spaces.getX(), spaces.getY(), pixels.getX(), pixels.getY());
    return pixels;
}

Vector pixelsToSpaces(Vector pixels) {
    Vector spaces(pixels.getX() / charWidth(), pixels.getY() / charHeight());
    LogManager::getInstance().writeLog(30, "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
                                       pixels.getX(), pixels.getY(), spaces.getX(), spaces.getY());
    return spaces;
}

sf::Color colorToSFML(Color color) {
    switch (color) {
        case BLACK: return sf::Color::Black;
        case RED: return sf::Color::Red;
        case GREEN: return sf::Color::Green;
        case YELLOW: return sf::Color::Yellow;
        case BLUE: return sf::Color::Blue;
        case MAGENTA: return sf::Color::Magenta;
        case CYAN: return sf::Color::Cyan;
        case WHITE: return sf::Color::White;
        case CUSTOM:
            LogManager::getInstance().writeLog(5, "colorToSFML(): Color is CUSTOM.");
            return sf::Color::White;
        default:
            LogManager::getInstance().writeLog(5, "colorToSFML(): Color %d not supported.",
                                               static_cast<int>(color));
            return sf::Color::White;
    }
}

void colorToRGB(Color color, unsigned char &r, unsigned char &g, unsigned char &b) {
    if (color == CUSTOM) return;
    if (color < BLACK || color > WHITE) {
        LogManager::getInstance().writeLog(5, "colorToRGB(): Color %d not supported.",
                                           static_cast<int>(color));
        return;
    }
    sf::Color sfml = colorToSFML(color);
    r = sfml.r;
    g = sfml.g;
    b = sfml.b;
}

DisplayManager::DisplayManager()
    : p_window(nullptr),
      window_horizontal_pixels(0),
      window_vertical_pixels(0),
      window_horizontal_chars(0),
      window_vertical_chars(0),
      p_rectangle(nullptr),
      window_background_color(sf::Color::Black),
      p_text(nullptr) {
    setType("DisplayManager");
}

DisplayManager &DisplayManager::getInstance() {
    static DisplayManager display_manager;
    return display_manager;
}

DisplayManager::~DisplayManager() {
    // The window, rectangle and text belong to shutDown; the font goes with the manager.
}

int DisplayManager::startUp() {
    LogManager &log = LogManager::getInstance();
    if (isStarted()) {
        log.writeLog("DisplayManager::startUp(): Already started.");
        return 0;
    }
    Config &config = Config::getInstance();
    window_horizontal_pixels = config.getWindowHorizontalPixels();
    window_vertical_pixels = config.getWindowVerticalPixels();
    window_horizontal_chars = config.getWindowHorizontalChars();
    window_vertical_chars = config.getWindowVerticalChars();

    if (config.getHeadless()) {
        log.writeLog(1, "DisplayManager::startUp(): not doing graphics since in headless mode.");
        Manager::startUp();
        log.writeLog(5, "DisplayManager::startUp(): successfully started.");
        return 0;
    }

    sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    log.writeLog(5, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
                 static_cast<int>(desktop.width), static_cast<int>(desktop.height));

    if (window_horizontal_pixels <= 0 || window_vertical_pixels <= 0 || window_horizontal_chars <= 0 ||
        window_vertical_chars <= 0) {
        // A zero-sized grid would make every cell size a division by zero.
        log.writeLog(
            "DisplayManager::startUp(): Error! window of %d x %d pixels and %d x %d characters not usable.",
            window_horizontal_pixels, window_vertical_pixels, window_horizontal_chars, window_vertical_chars);
        return -1;
    }

    p_window = new sf::RenderWindow(sf::VideoMode(window_horizontal_pixels, window_vertical_pixels, 32),
                                    sf::String(config.getWindowTitle(), std::locale()),
                                    static_cast<sf::Uint32>(config.getWindowStyle()), sf::ContextSettings());
    if (!p_window->isOpen()) {
        log.writeLog("DisplayManager::startUp(): Unable to allocate window!");
        return -1;
    }
    p_window->setMouseCursorVisible(config.getShowMouse());
    p_window->setVerticalSyncEnabled(true);

    if (!font.loadFromFile(config.getFontFile())) {
        log.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.",
                     config.getFontFile().c_str());
        return -1;
    }
    p_rectangle = new sf::RectangleShape(sf::Vector2f(charWidth(), charHeight()));
    p_text = new sf::Text();
    p_text->setFont(font);
    p_text->setStyle(sf::Text::Bold);
    float size = std::min(charWidth(), charHeight()) * config.getFontScale();
    p_text->setCharacterSize(size > 0 && size < 1000 ? static_cast<unsigned>(size) : 1);
    setBackgroundColor(config.getWindowBackgroundColor());

    Manager::startUp();
    log.writeLog(5, "DisplayManager::startUp(): successfully started.");
    return 0;
}

void DisplayManager::shutDown() {
    if (p_window) {
        p_window->close();
        delete p_window;
        p_window = nullptr;
    }
    delete p_text;
    p_text = nullptr;
    delete p_rectangle;
    p_rectangle = nullptr;
    Manager::shutDown();
    LogManager::getInstance().writeLog(1, "DisplayManager::shutDown(): successfully stopped.");
}

bool DisplayManager::drawingReady() const {
    if (!isStarted()) {
        LogManager::getInstance().writeLog("%s not started!", getType().c_str());
        return false;
    }
    return p_window != nullptr;
}

int DisplayManager::swapBuffers() {
    if (!drawingReady()) return -1;
    p_window->display();
    p_window->clear(window_background_color);
    return 0;
}

bool DisplayManager::setBackgroundColor(Color new_color) {
    if (Config::getInstance().getHeadless()) return false;
    window_background_color = colorToSFML(new_color);
    if (p_rectangle) p_rectangle->setFillColor(window_background_color);
    return true;
}

int DisplayManager::getHorizontal() const { return window_horizontal_chars; }

int DisplayManager::getVertical() const { return window_vertical_chars; }

int DisplayManager::getHorizontalPixels() const { return window_horizontal_pixels; }

int DisplayManager::getVerticalPixels() const { return window_vertical_pixels; }

sf::RenderWindow *DisplayManager::getWindow() const { return p_window; }

}  // namespace zk
