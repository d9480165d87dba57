// ---------------------------------------------------------------------------
// The Qt application that the pictures need for their fonts and image formats,
// made without a screen.
// ---------------------------------------------------------------------------
#pragma once

#include <QGuiApplication>

#include <memory>

// A QGuiApplication on the offscreen platform whatever QT_QPA_PLATFORM says,
// passing on only Qt's critical messages, as "conchwright-cli: ..." lines.
// Qt sees only the name programa, which must outlive the application.
// Precondition: no Qt application exists yet.
std::unique_ptr<QGuiApplication> CreaAplicacion(char* programa);
