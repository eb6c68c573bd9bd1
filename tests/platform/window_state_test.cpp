// Tests of window placement: a placed position is the outer frame's, and the whole title bar stays
// on the screen's available area; what was placed is read back at once in every state of the
// window, and a window placed before the desktop framed it keeps its whole frame on the screen once
// framed. The suite WindowPlacementOnEveryDesktop runs also on a desktop that draws no frames.
#include "platform/window_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "tests/qt_wait.h"

TEST(FramePositionOnScreen, TheFrameStandsWhereAskedWithItsTitleBarOnTheAvailableArea) {
  // A desktop frame with a title bar of 29 pixels; a screen of 1280 x 1024 with a top panel of 24
  // and a taskbar of 40 pixels.
  const QMargins frame(5, 29, 5, 5);
  const QRect screen(0, 0, 1280, 1024);
  const QRect paneled(0, 24, 1280, 960);
  struct Case {
    const char* what;
    QPoint at;
    QSize client;
    QMargins margins;
    QRect available;
    QPoint frameAt;  // where the frame's top left ends up
  } cases[] = {
      {"the chat at the top left",
       {1, 1},
       {400, 300},
       frame,
       screen,
       {1, 1}},
      {"under a top panel", {1, 1}, {400, 300}, frame, paneled, {1, 24}},
      {"off the left edge", {-100, 77}, {400, 300}, frame, screen, {0, 77}},
      {"across the right edge", {1000, 1}, {400, 300}, frame, screen, {1280 - 410, 1}},
      {"wider than the screen: the title bar's left end",
       {300, 1},
       {1400, 300},
       frame,
       screen,
       {0, 1}},
      {"below the taskbar: only the title bar comes up",
       {1, 1000},
       {400, 300},
       frame,
       paneled,
       {1, 984 - 29}},
      {"the frame's foot may leave the screen", {1, 800}, {400, 300}, frame, screen, {1, 800}},
      {"frameless: at least its top row", {1, -5}, {231, 255}, QMargins(), screen, {1, 0}},
  };
  for (const Case& c : cases) {
    const QRect frame(c.at, c.client.grownBy(c.margins));
    EXPECT_EQ(FramePositionOnScreen(frame, c.margins.top(), c.available), c.frameAt) << c.what;
  }
}

TEST(WindowPlacement, AWindowPlacedBeforeItWasFramedGetsItsFrameWhereItWasAsked) {
  // No window is framed yet, so the frame is not known when the window is placed.
  QWidget window;
  window.resize(200, 100);
  SetWindowPosition(&window, 10, 1);
  EXPECT_EQ(WindowLeft(&window), 10);
  EXPECT_EQ(WindowTop(&window), 1);
  window.show();
  EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(10, 1));
  EXPECT_EQ(WindowTop(&window), 1);
  SetWindowTop(&window, -20);
  EXPECT_EQ(window.frameGeometry().top(),
            QGuiApplication::primaryScreen()->availableGeometry().top());
}

TEST(WindowPlacement, ADialogNeverShownStandsWhereItWillFirstShow) {
  QDialog dialog;
  dialog.resize(444, 300);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(WindowLeft(&dialog), area.x() + (area.width() - WindowWidth(&dialog)) / 2);
  EXPECT_EQ(WindowTop(&dialog), area.y() + (area.height() - WindowHeight(&dialog)) / 2);
  // Up to the frame, which nobody knew before the dialog showed.
  const QPoint expected(WindowLeft(&dialog), WindowTop(&dialog));
  dialog.show();
  EXPECT_NEAR(dialog.frameGeometry().left(), expected.x(), 8);
  EXPECT_NEAR(dialog.frameGeometry().top(), expected.y(), 8);
}

namespace {
QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QPoint ReadPosition(const QWidget& window) { return {WindowLeft(&window), WindowTop(&window)}; }

// Runs the event loop until the window system reports the window's frame at `at`.
bool AnsweredAt(const QWidget& window, QPoint at) {
  return WaitFor([&] { return window.frameGeometry().topLeft() == at; });
}

// A window in each state in which the program places windows: never shown; shown a moment ago
// (the window system has not answered yet, on a desktop that frames windows later it is not
// framed yet); shown and answered; hidden again after it was shown; minimised.
struct WindowState {
  const char* what;
  std::function<void(QWidget&)> make;
  bool answers;  // the window system reports the placement (the offscreen one ignores a minimised
                 // window's)
};

std::vector<WindowState> States() {
  return {
      {"never shown", [](QWidget&) {}, true},
      {"just shown", [](QWidget& w) { w.show(); }, true},
      {"shown",
       [](QWidget& w) {
         w.show();
         WaitFor([&] { return w.windowHandle() != nullptr && w.windowHandle()->isExposed(); },
                 2000);
       },
       true},
      {"hidden again",
       [](QWidget& w) {
         w.show();
         QApplication::processEvents();
         w.hide();
       },
       true},
      {"minimised",
       [](QWidget& w) {
         w.show();
         QApplication::processEvents();
         MinimizeWindow(&w);
       },
       false},
  };
}
}  // namespace

TEST(WindowPlacementOnEveryDesktop, LeftThenTopKeepsBoth) {
  int step = 0;
  for (const WindowState& state : States()) {
    QWidget window;
    window.resize(200, 100);
    state.make(window);
    const QPoint asked(Area().left() + 30 + 7 * step, Area().top() + 40 + 5 * step);
    ++step;
    SetWindowLeft(&window, asked.x());
    SetWindowTop(&window, asked.y());
    EXPECT_EQ(ReadPosition(window), asked) << state.what;
    SetWindowTop(&window, asked.y() + 1);
    SetWindowLeft(&window, asked.x() + 1);
    EXPECT_EQ(ReadPosition(window), asked + QPoint(1, 1)) << state.what;
    if (!state.answers) continue;
    if (!window.isVisible()) window.show();
    EXPECT_TRUE(AnsweredAt(window, asked + QPoint(1, 1)))
        << state.what << ": the frame stands at " << window.frameGeometry().x() << ","
        << window.frameGeometry().y();
    EXPECT_EQ(ReadPosition(window), asked + QPoint(1, 1)) << state.what;
  }
}

TEST(WindowPlacementOnEveryDesktop, WhatWasPlacedIsReadBackAtOnce) {
  int step = 0;
  for (const WindowState& state : States()) {
    QWidget window;
    window.resize(200, 100);
    state.make(window);
    const QPoint asked(Area().left() + 50 + 3 * step, Area().top() + 20 + 2 * step);
    ++step;
    SetWindowPosition(&window, asked.x(), asked.y());
    EXPECT_EQ(ReadPosition(window), asked) << state.what;
    SetWindowBounds(&window, asked.x() + 10, asked.y() + 10, 300, 250);
    EXPECT_EQ(ReadPosition(window), asked + QPoint(10, 10)) << state.what;
    EXPECT_EQ(WindowWidth(&window), 300) << state.what;
    EXPECT_EQ(WindowHeight(&window), 250) << state.what;
    CentreWindow(&window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint centred(screen.x() + (screen.width() - WindowWidth(&window)) / 2,
                         screen.y() + (screen.height() - WindowHeight(&window)) / 2);
    EXPECT_EQ(ReadPosition(window), centred) << state.what;
    // Placed again before the window system answered, and once it has.
    SetWindowPosition(&window, asked.x(), asked.y());
    EXPECT_EQ(ReadPosition(window), asked) << state.what;
    if (!state.answers) continue;
    if (!window.isVisible()) window.show();
    EXPECT_TRUE(AnsweredAt(window, asked)) << state.what;
    EXPECT_EQ(ReadPosition(window), asked) << state.what;
    SetWindowPosition(&window, asked.x() + 5, asked.y() + 6);
    EXPECT_EQ(ReadPosition(window), asked + QPoint(5, 6)) << state.what;
  }
}

// A watcher's board window, never shown before, is put flush right and shown; the frame the desktop
// gives it ends at the screen's right edge. The desktop's frame is expected to be that of the
// program's windows it has framed already, and, with none framed yet, found out once it frames it.
TEST(WindowPlacementOnEveryDesktop, AWindowPlacedFlushRightBeforeItIsFramedEndsAtTheEdge) {
  const auto place_flush_right_and_show = [](QWidget& board, const std::string& what) {
    SetWindowPosition(&board, Area().right() + 1 - WindowWidth(&board), Area().top() + 1);
    EXPECT_EQ(WindowLeft(&board) + WindowWidth(&board), Area().right() + 1) << what;
    board.show();
    EXPECT_TRUE(WaitFor([&] { return board.frameGeometry().right() == Area().right(); }))
        << what << ": the frame ends at " << board.frameGeometry().right();
    EXPECT_TRUE(Area().contains(board.frameGeometry())) << what;
    EXPECT_EQ(board.frameGeometry().top(), Area().top() + 1) << what;
  };
  {
    QWidget board;
    board.resize(594, 446);
    place_flush_right_and_show(board, "no other window framed");
  }
  QWidget lobby;
  lobby.resize(517, 407);
  lobby.show();
  QApplication::processEvents();
  {
    QWidget board;
    board.resize(594, 446);
    // Framed as the lobby is: read and placed with that frame at once.
    const int expected_width = 594 + lobby.frameGeometry().width() - lobby.width();
    EXPECT_EQ(WindowWidth(&board), expected_width);
    place_flush_right_and_show(board, "the lobby framed");
    EXPECT_EQ(board.frameGeometry().left(), Area().right() + 1 - expected_width);

    // Hidden again and placed flush right anew.
    SetWindowLeft(&board, Area().left() + 100);
    board.hide();
    QApplication::processEvents();
    place_flush_right_and_show(board, "shown again");
  }
}
