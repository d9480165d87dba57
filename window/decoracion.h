// ---------------------------------------------------------------------------
// What the window asks of an X11 window manager beyond Qt's window flags, and
// windows kept within the screen's available area.
// ---------------------------------------------------------------------------
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Openbox draws a window's minimise and maximise buttons from its window type
// alone (it reads the Motif hints of Qt's flags for the title and border
// only); under Openbox this makes `ventana` a window with a title and a close
// button only. Elsewhere, and on a platform other than X11, it does nothing.
// Openbox keeps such a window above the other windows of the program that
// are not its transients: see PideEncimaDe.
// Precondition: `ventana` is a top-level window not yet shown.
void PideTituloYCierre(QWidget& ventana);

// Declares `ventana` a transient of `duena` (WM_TRANSIENT_FOR), so that a
// window manager keeps it above `duena`, as Qt does by itself for dialogs
// only. Does nothing on a platform other than X11.
// Precondition: both are top-level windows, `ventana` just shown: Qt's
// show() clears the property of a plain window.
void PideEncimaDe(QWidget& ventana, QWidget& duena);

// The frame around a window's inner area; none for a window not yet framed,
// or a frame still being built, which Qt can read as smaller than the window.
QMargins MarcoDe(const QWidget& ventana);

// `dentro`, a window's inner area with `marco` around it, made as small and
// moved as little as it takes for both to lie within `area` (its top left
// corner kept when the window still cannot fit).
QRect EncajaEn(const QRect& dentro, const QMargins& marco, const QRect& area);
