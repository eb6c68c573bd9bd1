// platform/window_state.h — placing windows and reading and setting their states, in the terms
// the windows use: Left and Top of the outer frame, outer width and height, minimised and normal.
// Whatever a program places keeps its whole title bar on the screen's available area.
#pragma once
#include <QPoint>
#include <QRect>

class QWidget;

// Asks Qt for the X11 plugin when the desktop offers X11 and nobody chose a plugin: on Wayland
// a program cannot place its own windows. Call before the application object exists.
void PreferX11WindowSystem();

// The primary screen's size in pixels (1024 x 768 when there is no screen).
int ScreenWidth();
int ScreenHeight();

// Where a program's window frame goes when it asks for `frame`: as near to it as keeps the whole
// title bar (its top `title_height` rows, across the frame's width as far as that fits) on the
// `available` area of the screen.
QPoint FramePositionOnScreen(const QRect& frame, int title_height, const QRect& available);

// The outer frame of a top-level window. Before the desktop has framed it (not shown yet, just
// shown, hidden again, or on a desktop that draws no frames), the frame stands where the window was
// placed, with the margins assumed when it was placed; a window not placed since it was last
// framed takes those the desktop gave it last or gives the program's other windows (none while it
// has framed none). A window never shown nor placed stands where it will first show: centred over
// its parent window, or on the primary screen's available area.
int WindowWidth(const QWidget* window);
int WindowHeight(const QWidget* window);
int WindowLeft(const QWidget* window);
int WindowTop(const QWidget* window);
// The setters place the outer frame, kept on the screen as FramePositionOnScreen says with the
// frame above; the getters read back what was placed at once, in every state of the window, and
// the window system puts the frame there when it answers. A window placed before the desktop framed
// it whose frame turns out larger than assumed is brought back onto the available area once
// framed.
void SetWindowLeft(QWidget* window, int left);
void SetWindowTop(QWidget* window, int top);
void SetWindowPosition(QWidget* window, int left, int top);
// Places the frame at (left, top) and sizes it so that its outer size is width x height.
void SetWindowBounds(QWidget* window, int left, int top, int width, int height);
// Sizes the window so that its outer width, or height, is as given once it is placed; the other
// side stays as it is. A window is sized before it is placed: sizing a window the desktop has not
// framed yet moves it by its frame.
void SetWindowWidth(QWidget* window, int width);
void SetWindowHeight(QWidget* window, int height);
// Centres the window on the primary screen.
void CentreWindow(QWidget* window);

// A maximised window is neither minimised nor normal.
bool IsMinimized(const QWidget* window);
bool IsNormalState(const QWidget* window);
void MinimizeWindow(QWidget* window);
// Takes the window out of the minimised or maximised state (a hidden window keeps it for later).
void SetNormalState(QWidget* window);

// Draws the user's attention to the window (the taskbar's urgency hint).
void RequestAttention(QWidget* window);
// Brings the window to the front and gives it the keyboard.
void BringToFront(QWidget* window);
