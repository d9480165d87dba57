// ---------------------------------------------------------------------------
// A scan to fit: the points of a scanned mesh or a point cloud, read from
// STL, PLY, OBJ or CSV by small readers of our own.
// ---------------------------------------------------------------------------
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

// A file that cannot be read as a scan, or a scan unfit to be fitted:
// the one line to show, without the program's name.
struct ErrorEjemplar : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Ejemplar {
    std::vector<std::array<double, 3>> puntos;
    std::vector<std::array<int, 3>> caras; // empty for a point cloud
};

// Least number of points a fit accepts.
inline constexpr std::size_t MinimoPuntos = 100;

// The file at ruta by its name's ending: .stl (binary or ASCII), .ply (ASCII
// or binary, faces optional), .obj, .csv or .xyz (x, y, z a row; a header
// row of names is skipped). Throws ErrorEjemplar "FILE: reason".
Ejemplar LeeEjemplar(const std::string& ruta);

// Throws ErrorEjemplar "NAME: reason" for a scan with a value that is
// not finite, fewer than MinimoPuntos points, or a face naming no point.
void CompruebaEjemplar(const Ejemplar& e, const std::string& nombre);
