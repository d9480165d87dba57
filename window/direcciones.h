// ---------------------------------------------------------------------------
// The two addresses of the Help menu, DireccionAyuda and DireccionEjemplos:
// build settings, by default the help pages that ship with the program.
// ---------------------------------------------------------------------------
#pragma once

#include <QString>

// The address of the page `nombre` of the shipped help, for a program in
// `carpetaPrograma`: under the install prefix's documentation folder, else in
// the build tree's docs/help; the installed place when neither holds it.
QString PaginaLocal(const QString& carpetaPrograma, const QString& nombre);

// The help page: the build setting, or the shipped index.html.
QString DireccionAyuda();
// The examples page: the build setting, or "examples.htm" in the same folder
// as the help page.
QString DireccionEjemplos();

// An address as the About message shows it: without its scheme, and a file
// address as its local path.
QString LineaDireccion(const QString& direccion);
