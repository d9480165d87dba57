// ---------------------------------------------------------------------------
// The failures of a job, as the one line that tells the user which file, line,
// key or value is at fault, and the translation of the layers' own errors.
// ---------------------------------------------------------------------------
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

// Bad input or a failed write. A message with no file or option to name starts
// with "error: ".
class ErrorEntrada : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened, read or written, as opposed to a bad value.
class ErrorArchivoEntrada : public ErrorEntrada {
  public:
    using ErrorEntrada::ErrorEntrada;
};

// More rings than the grids hold.
class ErrorCapacidad : public ErrorEntrada {
  public:
    using ErrorEntrada::ErrorEntrada;
};

// A file name as a message shows it: whole up to the longest path the system
// takes (PATH_MAX), odd bytes escaped.
std::string CitaRuta(const std::string& ruta);

// Runs hace, turning the files', the geometry's and the drawing's errors into
// ErrorEntrada (ErrorArchivoEntrada for a file, naming salida). ErrorEntrada
// passes as it is.
void TraduceErrores(const std::string& salida, const std::function<void()>& hace);

// The line that reports e, as a front end shows it: without "error: ", every
// byte a terminal would act on escaped.
std::string MensajeDe(const std::exception& e);
