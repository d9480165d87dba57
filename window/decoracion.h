// ---------------------------------------------------------------------------
// What the window asks of an X11 window manager beyond Qt's window flags.
// ---------------------------------------------------------------------------
#pragma once

class QWidget;

// Openbox draws a window's minimise and maximise buttons from its window type
// alone (it reads the Motif hints of Qt's flags for the title and border
// only); under Openbox this makes `ventana` a window with a title and a close
// button only. Elsewhere, and on a platform other than X11, it does nothing.
// Precondition: `ventana` is a top-level window not yet shown.
void PideTituloYCierre(QWidget& ventana);
