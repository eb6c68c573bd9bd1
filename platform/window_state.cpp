// platform/window_state.cpp — window placement and states on Qt.
#include "platform/window_state.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>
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

// The frame around the window's client area; none before the desktop has framed the window.
QMargins FrameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

QRect FrameRect(const QWidget* window) {
  QRect frame = window->frameGeometry();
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
// move() of a window places its frame: before the window is shown the desktop is asked to put the
// frame there, and once the desktop has framed it Qt knows the frame itself. In between, just
// shown and not framed yet, move() would put the client area there and the title bar above it;
// the window system is then asked for the frame's position directly.
void PlaceFrame(QWidget* window, QPoint at) {
  const QMargins margins = FrameMargins(window);
  const QPoint placed = FramePositionOnScreen(QRect(at, window->size().grownBy(margins)),
                                              margins.top(), AvailableRect(at));
  QWindow* handle = window->windowHandle();
  if (window->isVisible() && handle != nullptr && margins.isNull() && window->isWindow() &&
      window->windowType() != Qt::Popup && !(window->windowFlags() & Qt::FramelessWindowHint)) {
    handle->setFramePosition(placed);
  } else {
    window->move(placed);
  }
}
}  // namespace

QPoint FramePositionOnScreen(const QRect& frame, int title_height, const QRect& available) {
  const int left = std::max(available.left(),
                            std::min(frame.left(), available.left() + available.width() -
                                                       frame.width()));
  const int top = std::max(available.top(),
                           std::min(frame.top(), available.top() + available.height() -
                                                     std::max(1, title_height)));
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
  const QMargins frame = FrameMargins(window);
  window->resize(std::max(1, width - frame.left() - frame.right()),
                 std::max(1, height - frame.top() - frame.bottom()));
  PlaceFrame(window, {left, top});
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
