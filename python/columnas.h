// ---------------------------------------------------------------------------
// The command line's CSV text and measure texts as Python values: a number,
// NaN for an empty field, or the word itself.
// ---------------------------------------------------------------------------
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace columnas {

namespace py = pybind11;

// A field as a float when the whole of it is a decimal number, NaN when it is
// empty, else as a str.
py::object Valor(const std::string& texto);

// A header line and rows, comma-separated, as a dict of one NumPy array a
// column, in the header's order: float64 where every field is a number or
// empty, str elsewhere.
py::dict Columnas(const std::string& csv);

} // namespace columnas
