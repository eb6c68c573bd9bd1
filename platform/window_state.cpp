// platform/window_state.cpp — window placement and states on Qt.
#include "platform/window_state.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <optional>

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
  return window->isWindow() && !(window->windowFlags() & Qt::FramelessWindowHint) &&
         window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip;
}

// The frame the desktop has put around the window's client area; none before it has framed the
// window (and none at all on a desktop that draws no frames).
QMargins KnownFrameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

bool IsFramed(const QWidget* window) { return !KnownFrameMargins(window).isNull(); }

// What the placement functions keep of a window they placed: the frame the desktop last put
// around it, the frame assumed while the desktop has not framed it, and a placement made before
// the desktop framed the window, until the desktop has framed it there.
class PlacementRecord : public QObject {
 public:
  explicit PlacementRecord(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  static PlacementRecord* Of(const QWidget* window) {
    for (QObject* child : window->children()) {
      if (auto* record = dynamic_cast<PlacementRecord*>(child)) return record;
    }
    return nullptr;
  }
  static PlacementRecord* For(QWidget* window) {
    PlacementRecord* record = Of(window);
    return record != nullptr ? record : new PlacementRecord(window);
  }

  const QMargins& LastFrame() const { return last_frame_; }
  const std::optional<QMargins>& Assumed() const { return assumed_; }

  // The window was placed with its frame at `placed`: framed by the desktop, or not yet with the
  // frame `assumed`.
  void Placed(QPoint placed, bool framed, const QMargins& assumed) {
    if (framed) {
      assumed_.reset();
      unframed_at_.reset();
    } else {
      assumed_ = assumed;
      unframed_at_ = placed;
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        Check();
        break;
      case QEvent::Show:
        // Some desktops have framed the window once its showing is done.
        QMetaObject::invokeMethod(this, &PlacementRecord::Check, Qt::QueuedConnection);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Once the desktop has framed the window where it was placed before it was framed, a frame
  // larger than the one assumed (none, when no window was framed yet) is brought back onto the
  // available area as FramePositionOnScreen says.
  void Check() {
    const QMargins own = KnownFrameMargins(window_);
    if (own.isNull()) return;
    last_frame_ = own;
    assumed_.reset();
    if (!unframed_at_ || !window_->isVisible()) return;
    const QRect frame = window_->frameGeometry();
    // Not there yet: the window system has not answered the placement.
    if (frame.topLeft() != *unframed_at_) return;
    unframed_at_.reset();
    const QPoint on_screen =
        FramePositionOnScreen(frame, own.top(), AvailableRect(frame.topLeft()));
    if (on_screen != frame.topLeft()) window_->move(on_screen);
  }

  QWidget* window_;
  QMargins last_frame_;
  std::optional<QMargins> assumed_;
  std::optional<QPoint> unframed_at_;
};

// The frame the desktop will put around a window it has not framed yet: the one it last had, else
// that of another window it has framed (one of the same kind when there is one), since the
// desktop frames the program's windows alike; none while it has framed none of them.
QMargins ExpectedFrameMargins(const QWidget* window) {
  if (!HasFrame(window)) return {};
  if (const PlacementRecord* record = PlacementRecord::Of(window)) {
    if (!record->LastFrame().isNull()) return record->LastFrame();
  }
  QMargins any;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || !HasFrame(other)) continue;
    const QMargins theirs = KnownFrameMargins(other);
    if (theirs.isNull()) continue;
    if (other->windowType() == window->windowType()) return theirs;
    if (any.isNull()) any = theirs;
  }
  return any;
}

// The window's frame: its own once the desktop has framed it; until then the one assumed when it
// was placed, or the expected one.
QMargins FrameMargins(const QWidget* window) {
  const QMargins own = KnownFrameMargins(window);
  if (!own.isNull()) return own;
  if (const PlacementRecord* record = PlacementRecord::Of(window)) {
    if (record->Assumed()) return *record->Assumed();
  }
  return ExpectedFrameMargins(window);
}

// The frame a placement keeps on the screen: the window's own, else the expected one.
QMargins PlacementFrameMargins(const QWidget* window) {
  const QMargins own = KnownFrameMargins(window);
  return own.isNull() ? ExpectedFrameMargins(window) : own;
}

QRect FrameRect(const QWidget* window) {
  // A window the desktop has not framed yet gets its frame where its client area stands now
  // (windows are placed by their frame), the client area moving in by the frame's margins.
  QRect frame = IsFramed(window) ? window->frameGeometry()
                                 : QRect(window->geometry().topLeft(),
                                         window->size().grownBy(FrameMargins(window)));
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

// Puts the window's outer frame at `at`, or as near as keeps its title bar on the screen. Qt's
// move() of a window places its client area so that the frame stands there: before the window
// exists on the desktop the desktop is asked to put the frame there, and once the desktop has
// framed it Qt knows the frame. A window that exists on the desktop but is not framed (just shown,
// hidden again, or on a desktop that draws no frames) has its client area put there, which Qt then
// reads as the frame at once; the window system is asked besides to put the frame there when it
// frames the window, as Qt's own frame positioning does.
void PlaceFrame(QWidget* window, QPoint at) {
  const bool framed = IsFramed(window);
  const QMargins margins = PlacementFrameMargins(window);
  const QPoint placed = FramePositionOnScreen(QRect(at, window->size().grownBy(margins)),
                                              margins.top(), AvailableRect(at));
  window->move(placed);
  if (!HasFrame(window)) return;
  QWindow* handle = window->windowHandle();
  if (!framed && handle != nullptr) handle->setFramePosition(placed);
  PlacementRecord::For(window)->Placed(placed, framed, margins);
}
}  // namespace

QPoint FramePositionOnScreen(const QRect& frame, int title_height, const QRect& available) {
  const int left =
      std::max(available.left(),
               std::min(frame.left(), available.left() + available.width() - frame.width()));
  const int top = std::max(
      available.top(),
      std::min(frame.top(), available.top() + available.height() - std::max(1, title_height)));
  return {left, top};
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

void SetWindowPosition(QWidget* window, int left, int top) { PlaceFrame(window, {left, top}); }

void SetWindowBounds(QWidget* window, int left, int top, int width, int height) {
  const QMargins frame = PlacementFrameMargins(window);
  window->resize(std::max(1, width - frame.left() - frame.right()),
                 std::max(1, height - frame.top() - frame.bottom()));
  PlaceFrame(window, {left, top});
}

void SetWindowWidth(QWidget* window, int width) {
  const QMargins frame = PlacementFrameMargins(window);
  window->resize(std::max(1, width - frame.left() - frame.right()), window->height());
}

void SetWindowHeight(QWidget* window, int height) {
  const QMargins frame = PlacementFrameMargins(window);
  window->resize(window->width(), std::max(1, height - frame.top() - frame.bottom()));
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
