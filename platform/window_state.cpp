// platform/window_state.cpp — window placement and states on Qt.
#include "platform/window_state.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

void PreferX11WindowSystem() {
  if (std::getenv("QT_QPA_PLATFORM") != nullptr) return;
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') setenv("QT_QPA_PLATFORM", "xcb", 1);
}

namespace {
QRect ScreenRect() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry();
  return {0, 0, 1024, 768};
}

// The area outside panels and taskbars of the screen that holds `point`, else of the primary one.
QRect AvailableRect(QPoint point) {
  const QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool HasFrame(const QWidget* window) {
  return !(window->windowFlags() & Qt::FramelessWindowHint) && window->windowType() != Qt::Popup &&
         window->windowType() != Qt::ToolTip;
}

QMargins KnownFrameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// A window placed before the desktop framed it keeps, until it is framed, the frame position it
// was given and the margins assumed for it then.
constexpr const char* kFrameAt = "korFrameAt";
constexpr const char* kAssumedMargins = "korAssumedMargins";  // left, top, right, bottom

QMargins AssumedMargins(const QWidget* window) {
  const QVariant held = window->property(kAssumedMargins);
  if (!held.isValid()) return {};
  const QRect m = held.toRect();
  return {m.x(), m.y(), m.width(), m.height()};
}

// The frame around the window's client area: its own once the desktop has framed it; until then
// the one assumed when it was placed, or that of another framed window on the screen, since the
// desktop frames them alike.
QMargins FrameMargins(const QWidget* window) {
  if (!HasFrame(window)) return {};
  const QMargins own = KnownFrameMargins(window);
  if (!own.isNull()) return own;
  if (window->property(kAssumedMargins).isValid()) return AssumedMargins(window);
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || !other->isVisible() || !HasFrame(other)) continue;
    const QMargins theirs = KnownFrameMargins(other);
    if (!theirs.isNull()) return theirs;
  }
  return {};
}

// Once the desktop has framed a window placed before, its frame goes where it was asked to go
// when the real frame differs from the one assumed.
class FramedWindowWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show && event->type() != QEvent::Move) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->property(kFrameAt).isValid()) return false;
    const QMargins own = KnownFrameMargins(window);
    if (own.isNull()) return false;  // not framed yet
    const QPoint at = window->property(kFrameAt).toPoint();
    const QMargins assumed = AssumedMargins(window);
    window->setProperty(kFrameAt, QVariant());
    window->setProperty(kAssumedMargins, QVariant());
    window->removeEventFilter(this);
    if (own != assumed) {
      window->setGeometry(ClientRectForFrameAt(at, window->size(), own, AvailableRect(at)));
    }
    return false;
  }
};

void WatchUntilFramed(QWidget* window, QPoint at, const QMargins& assumed) {
  static FramedWindowWatch* watch = new FramedWindowWatch;
  if (!window->property(kFrameAt).isValid()) window->installEventFilter(watch);
  window->setProperty(kFrameAt, at);
  window->setProperty(kAssumedMargins,
                      QRect(assumed.left(), assumed.top(), assumed.right(), assumed.bottom()));
}

QRect FrameRect(const QWidget* window) {
  QRect frame = window->geometry().marginsAdded(FrameMargins(window));
  // Never shown nor placed: where Qt will first show it.
  if (!window->testAttribute(Qt::WA_Moved) && !window->testAttribute(Qt::WA_WState_Created)) {
    const QWidget* parent =
        window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    const QRect around = parent != nullptr && parent->isVisible()
                             ? parent->frameGeometry()
                             : AvailableRect(ScreenRect().center());
    frame.moveCenter(around.center());
  }
  return frame;
}

void PlaceFrame(QWidget* window, QPoint at, QSize client) {
  const QMargins margins = FrameMargins(window);
  const QRect placed = ClientRectForFrameAt(at, client, margins, AvailableRect(at));
  if (HasFrame(window) && KnownFrameMargins(window).isNull()) {
    WatchUntilFramed(window, at, margins);
  }
  // A window that was never sized keeps sizing itself when it first shows.
  const bool sized = window->testAttribute(Qt::WA_Resized) || client != window->size();
  window->setGeometry(placed);
  if (!sized) window->setAttribute(Qt::WA_Resized, false);
}
}  // namespace

QRect ClientRectForFrameAt(QPoint at, QSize client, const QMargins& margins,
                           const QRect& available) {
  const int frame_width = client.width() + margins.left() + margins.right();
  const int title_height = std::max(1, margins.top());
  const int left = std::max(available.left(),
                            std::min(at.x(), available.left() + available.width() - frame_width));
  const int top = std::max(available.top(),
                           std::min(at.y(), available.top() + available.height() - title_height));
  return {QPoint(left + margins.left(), top + margins.top()), client};
}

int ScreenWidth() { return ScreenRect().width(); }
int ScreenHeight() { return ScreenRect().height(); }

int WindowWidth(const QWidget* window) { return FrameRect(window).width(); }
int WindowHeight(const QWidget* window) { return FrameRect(window).height(); }
int WindowLeft(const QWidget* window) { return FrameRect(window).x(); }
int WindowTop(const QWidget* window) { return FrameRect(window).y(); }

void SetWindowLeft(QWidget* window, int left) {
  SetWindowPosition(window, left, WindowTop(window));
}
void SetWindowTop(QWidget* window, int top) { SetWindowPosition(window, WindowLeft(window), top); }

void SetWindowPosition(QWidget* window, int left, int top) {
  PlaceFrame(window, {left, top}, window->size());
}

void SetWindowBounds(QWidget* window, int left, int top, int width, int height) {
  const QMargins frame = FrameMargins(window);
  PlaceFrame(window, {left, top},
             {std::max(1, width - frame.left() - frame.right()),
              std::max(1, height - frame.top() - frame.bottom())});
}

void CentreWindow(QWidget* window) {
  const QRect screen = ScreenRect();
  SetWindowPosition(window, screen.x() + (screen.width() - WindowWidth(window)) / 2,
                    screen.y() + (screen.height() - WindowHeight(window)) / 2);
}

bool IsMinimized(const QWidget* window) { return window->windowState() & Qt::WindowMinimized; }

bool IsNormalState(const QWidget* window) {
  return !(window->windowState() &
           (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void MinimizeWindow(QWidget* window) {
  window->setWindowState(window->windowState() | Qt::WindowMinimized);
}

void SetNormalState(QWidget* window) {
  window->setWindowState(window->windowState() &
                         ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void RequestAttention(QWidget* window) { QApplication::alert(window); }

void BringToFront(QWidget* window) {
  window->raise();
  window->activateWindow();
}
