// ---------------------------------------------------------------------------
// The one family of errors the geometry raises: a bad grid index or a bad
// floating-point result. Only the file commands catch them.
// ---------------------------------------------------------------------------
#pragma once

#include <stdexcept>
#include <string>

class ErrorConcha : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A ring above 1500 or a point above 40.
class ErrorIndice : public ErrorConcha {
  public:
    using ErrorConcha::ErrorConcha;
};

// Overflow, division by zero or an invalid operation.
class ErrorAritmetico : public ErrorConcha {
  public:
    using ErrorConcha::ErrorConcha;
};
