// Tests of window placement: a placed position is the outer frame's, and the whole title bar stays
// on the screen's available area.
#include "platform/window_state.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
