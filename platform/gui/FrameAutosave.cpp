#include "platform/gui/FrameAutosave.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/foundation/Format.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gui/ScreenGeometry.h"

namespace {

constexpr const char* nameProperty = "clarivoFrameAutosaveName";
constexpr const char* saverName = "clarivoFrameSaver";

// Writes the frame of a named window into the defaults on every move, resize and close.
class FrameSaver : public QObject {
public:
    explicit FrameSaver(QWidget* window) : QObject(window) {
        setObjectName(saverName);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Close:
            case QEvent::Hide:
                save(static_cast<QWidget*>(object));
                break;
            default:
                break;
        }
        return false;
    }

    static void save(const QWidget* window) {
        const std::string name = FrameAutosave::frameAutosaveName(window);
        if (name.empty() || !window->isVisible()) return;
        const QRect frame = window->frameGeometry();
        const QSize size = window->size();
        UserDefaults::standardUserDefaults().setString(
            format("%d %d %d %d", frame.x(), frame.y(), size.width(), size.height()),
            FrameAutosave::defaultsKey(name));
    }
};

// The live windows by name, so that a name is used by one window at a time.
std::map<std::string, QPointer<QWidget>>& windowsByName() {
    static std::map<std::string, QPointer<QWidget>> windows;
    return windows;
}

// A stored frame (the outer frame's top-left corner, the content's size) brought into the part
// of the screen windows may use, as a window manager would: no larger than it, decorations
// included, and moved in where it lies partly or wholly off it. The screen is the one under
// the frame's middle, or the window's own.
QRect withinScreen(long long x, long long y, long long width, long long height, const QWidget& window) {
    // Far beyond any screen, so that no sum below leaves the range.
    const auto bounded = [](long long value) { return std::clamp(value, -(1LL << 30), 1LL << 30); };
    x = bounded(x), y = bounded(y), width = bounded(width), height = bounded(height);
    const QScreen* screen = QGuiApplication::screenAt(QPoint(int(x + width / 2), int(y + height / 2)));
    const QRect area = screen ? screen->availableGeometry() : ScreenGeometry::availableGeometry(window);
    const QMargins margins = ScreenGeometry::frameMargins(window);
    const int decorationWidth = margins.left() + margins.right(), decorationHeight = margins.top() + margins.bottom();
    const int w = int(std::clamp<long long>(width, 1, std::max(1, area.width() - decorationWidth)));
    const int h = int(std::clamp<long long>(height, 1, std::max(1, area.height() - decorationHeight)));
    const long long left = area.left(), top = area.top();
    const long long right = std::max(left, left + area.width() - w - decorationWidth);
    const long long bottom = std::max(top, top + area.height() - h - decorationHeight);
    return QRect(int(std::clamp(x, left, right)), int(std::clamp(y, top, bottom)), w, h);
}

void restore(QWidget* window, const std::string& name) {
    const auto text = UserDefaults::standardUserDefaults().stringForKey(FrameAutosave::defaultsKey(name));
    long long x, y, width, height;
    if (!text || std::sscanf(text->c_str(), "%lld %lld %lld %lld", &x, &y, &width, &height) != 4) return;
    if (width <= 0 || height <= 0) return;
    const QRect frame = withinScreen(x, y, width, height, *window);
    window->resize(frame.size());
    window->move(frame.topLeft());
}

}  // namespace

bool FrameAutosave::setFrameAutosaveName(QWidget* window, const std::string& name) {
    if (!window || name.empty()) return false;
    auto& windows = windowsByName();
    const auto found = windows.find(name);
    if (found != windows.end() && found->second && found->second != window) return false;
    removeFrameAutosaveName(window);
    windows[name] = window;
    window->setProperty(nameProperty, QString::fromStdString(name));
    // Found by name: without its own meta-object a FrameSaver is told from no other child by type.
    if (!window->findChild<QObject*>(saverName, Qt::FindDirectChildrenOnly)) new FrameSaver(window);
    restore(window, name);
    return true;
}

std::string FrameAutosave::frameAutosaveName(const QWidget* window) {
    return window ? window->property(nameProperty).toString().toStdString() : std::string();
}

void FrameAutosave::removeFrameAutosaveName(QWidget* window) {
    const std::string name = frameAutosaveName(window);
    if (name.empty()) return;
    windowsByName().erase(name);
    window->setProperty(nameProperty, QVariant());
}
