/*
 * Runs a private X server and drives it through command line tools, started as child processes
 * with DISPLAY set, whose text output is parsed here. start() has to succeed first, because it
 * fills display_, which environment() hands to the tools. startWindowManager() comes next where a
 * test needs the stacking order or the active window: both are read from root window properties
 * that a window manager maintains. A tool that exits with an error shows up as false, 0, or an
 * empty or absent value.
 */
#include "XSession.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// A file that cannot be opened reads as empty, which start() takes as "no display number yet".
std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

bool XSession::start(const std::filesystem::path& folder, std::string& why) {
    // Xvfb picks a free display itself and writes its number once it accepts clients.
    const auto number = folder / "xvfb.display";
    const auto log = folder / "xvfb.log";
    // Descriptor 1 is the server's standard output, so the display number lands in the file that
    // is polled below.
    if (!server_.start({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
                       {}, log, number)) {
        why = "Xvfb cannot be started";
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        const std::string text = fileText(number);
        // The newline marks the number as complete: without this check a read during the write
        // could take "1" for display 12. "12" and a newline become ":12".
        if (!text.empty() && text.back() == '\n') {
            display_ = ":" + trimmed(text);
            // A query that needs a connection shows that the display answers before success is
            // reported.
            if (xdotool({"getdisplaygeometry"})) return true;
            why = "xdotool cannot reach the display " + display_;
            return false;
        }
        // A server that has exited will not write a number any more, so the rest of the 20 seconds
        // is not waited out.
        if (!server_.running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "Xvfb did not start: " + fileText(log);
    server_.kill();
    return false;
}

bool XSession::startWindowManager(const std::filesystem::path& folder, std::string& why) {
    // A window manager announces itself by a window named on the root window. Once in a while
    // openbox gives up on a display that has only just opened; it is asked again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!windowManager_.start({"openbox", "--sm-disable"}, environment(), folder / "openbox.log")) {
            why = "openbox cannot be started";
            return false;
        }
        // The limit holds per attempt: three attempts that hang take about a minute.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            // For a property that is not set xprop prints text without a window id, so the text
            // decides here.
            if (rootProperty("_NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) return true;
            if (!windowManager_.running()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        windowManager_.kill();
    }
    why = "openbox did not start on " + display_ + ": " + fileText(folder / "openbox.log");
    return false;
}

std::string XSession::rootProperty(const std::string& name) const {
    ToolResult result = runTool({"xprop", "-root", name}, environment());
    return result.status == 0 ? result.out : std::string();
}

std::vector<unsigned long> XSession::stackingOrder() const {
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400007, 0x600003"
    std::vector<unsigned long> windows;
    const std::string text = rootProperty("_NET_CLIENT_LIST_STACKING");
    // The search resumes behind the "0x" just found, and stoul stops at the comma: "0x400007,
    // 0x600003" gives 4194311 and 6291459.
    for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
        windows.push_back(std::stoul(text.substr(at), nullptr, 16));
    return windows;
}

// An id of 0x0 gives 0 too, the same as a property that is not set.
unsigned long XSession::activeWindow() const {
    const std::string text = rootProperty("_NET_ACTIVE_WINDOW");
    const size_t at = text.find("0x");
    return at == std::string::npos ? 0 : std::stoul(text.substr(at), nullptr, 16);
}

// Success without output is an empty string, not an absent one, so callers can test the result as
// a bool for commands that print nothing.
std::optional<std::string> XSession::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ToolResult result = runTool(argv, environment());
    if (result.status != 0) return {};
    return result.out;
}

// The search runs before the clock is looked at, so a timeout of 0 still makes one attempt;
// hasWindow() relies on that. A miss costs the 100 ms sleep even then. Of several matches the
// first id printed is taken.
unsigned long XSession::waitForWindow(const std::string& title, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        if (auto found = xdotool({"search", "--onlyvisible", "--name", title})) {
            std::istringstream ids(*found);
            unsigned long id = 0;
            if (ids >> id) return id;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return 0;
}

bool XSession::hasWindow(const std::string& title) const {
    return waitForWindow(title, std::chrono::milliseconds(0)) != 0;
}

bool XSession::key(unsigned long window, const std::string& keys) const {
    const std::string id = std::to_string(window);
    // The key command names no window and types into whichever has the focus, so the focus must be
    // set first; if that fails, no keys are sent.
    return xdotool({"windowfocus", "--sync", id}) && xdotool({"key", "--clearmodifiers", keys});
}

bool XSession::drag(int x, int y, int x2, int y2) const {
    if (!xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1"})) return false;
    for (int step = 1; step <= 8; ++step) {
        // Multiplying before dividing keeps the rounding from adding up: a distance of 20 gives
        // offsets 2, 5, 7, 10, 12, 15, 17, 20, so the last step lands exactly on the target.
        const int px = x + (x2 - x) * step / 8, py = y + (y2 - y) * step / 8;
        if (!xdotool({"mousemove", "--sync", std::to_string(px), std::to_string(py)})) return false;
    }
    return bool(xdotool({"mouseup", "1"}));
}

bool XSession::click(int x, int y) const {
    return bool(xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}));
}

std::string XSession::title(unsigned long window) const {
    return trimmed(xdotool({"getwindowname", std::to_string(window)}).value_or(""));
}

XSession::Frame XSession::frame(unsigned long window) const {
    // xdotool prints WINDOW=, X=, Y=, WIDTH=, HEIGHT= lines with --shell.
    Frame frame;
    // When the call fails the text is empty, no line is parsed and the frame stays all zeros.
    const auto text = xdotool({"getwindowgeometry", "--shell", std::to_string(window)});
    std::istringstream lines(text.value_or(""));
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        // atoi keeps the sign, so a window partly off the left or top edge gets its negative
        // position.
        const int value = std::atoi(line.c_str() + equals + 1);
        if (key == "X") frame.x = value;
        if (key == "Y") frame.y = value;
        if (key == "WIDTH") frame.width = value;
        if (key == "HEIGHT") frame.height = value;
    }
    return frame;
}

bool XSession::moveWindow(unsigned long window, int x, int y) const {
    return bool(xdotool({"windowmove", "--sync", std::to_string(window), std::to_string(x), std::to_string(y)}));
}

Screenshot XSession::screenshot() const {
    ToolResult result = runTool({"import", "-window", "root", "-depth", "8", "ppm:-"}, environment());
    return result.status == 0 ? Screenshot::fromPPM(result.out) : Screenshot{};
}

std::optional<std::string> XSession::clipboard(const std::string& type) const {
    // xclip waits for the clipboard's owner to deliver the data, hence a limit of its own for this
    // call.
    ToolResult result = runTool({"xclip", "-selection", "clipboard", "-t", type, "-o"}, environment(),
                                std::chrono::seconds(10));
    if (result.status != 0) return {};
    return result.out;
}
