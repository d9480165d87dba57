// ---------------------------------------------------------------------------
// ErrorDibujo: the one error a picture raises when it cannot be made.
// ---------------------------------------------------------------------------
#pragma once

#include <stdexcept>

// A picture that cannot be made or encoded. The command line and the window
// each report it in their own words.
class ErrorDibujo : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
