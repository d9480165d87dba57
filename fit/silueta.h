// ---------------------------------------------------------------------------
// AjustaSilueta: the shell of Raup's model whose silhouette, in one named
// view, best matches a photograph's, up to a turn, a scale and a shift.
// ---------------------------------------------------------------------------
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A picture's shell as pixels: 1 on it, 0 on the background, rows from the top.
struct Mascara {
    int ancho = 0, alto = 0;
    std::vector<std::uint8_t> dentro;
};

// The shell in a photograph on a plain background: the background's colour
// is the median of the picture's border; a pixel is the shell's when its
// distance from that colour (the median of its 3 x 3) passes a threshold (a share of Otsu's threshold
// of those distances, low enough to keep the shadowed rim, above the
// border's noise); the largest connected piece is kept, and holes of less
// than a thousandth of it are filled. rgb holds ancho x alto x 3 bytes.
// Throws ErrorEjemplar "NAME: ..." for a picture of no shell (all
// background) or one whose shell touches the border all round.
Mascara MascaraDeFoto(const std::vector<std::uint8_t>& rgb, int ancho, int alto,
                      const std::string& nombre);

// A candidate shell: Raup's values, its revolutions and hand. The fit keeps
// W within 1.05..50, D within 0..0.95, T 0..30, S 0.1..10, the revolutions
// 1..10.
struct FormaSilueta {
    double W = 2, D = 0, T = 1, S = 1, vueltas = 5;
    bool derecha = false;
};

// The triangles that cover a candidate's silhouette in the view, each as
// x0 y0 x1 y1 x2 y2 in the view's plane (x right, y down; any unit).
using Triangulos2 = std::vector<std::array<double, 6>>;
// Fills t for forma, on a mesh of detalle 0 (coarse), 1 or 2 (the finest,
// for the last steps). Called from several threads at once. May throw for a
// shell it cannot build; the fit then takes it as empty.
using GeneraSilueta = std::function<void(const FormaSilueta& forma, int detalle, Triangulos2& t)>;

struct OpcionesSilueta {
    bool fijaTS = true;       // false where the view cannot see T and S (along the axis)
    double tolerancia = 0.02; // as a share of the silhouette's size
};

struct ResultadoSilueta {
    FormaSilueta forma;
    // Standard errors of W, D, T, S and the revolutions; NaN where unknown.
    std::array<double, 5> error{};
    // Whether the view fixes each: a value whose standard error is large
    // (or that the view cannot see) is not fixed.
    std::array<bool, 5> fijado{};
    double giro = 0;         // the photograph's turn from the view's, radians, clockwise
    double escala = 0;       // pixels per unit of the view's plane
    double tamano = 0;       // the silhouette's bounding-box diagonal, pixels
    double tolerancia = 0;   // pixels
    double rms = 0, p95 = 0; // the photograph's outline to the fit's, pixels
    double explicado = 0;    // share of the photograph's outline within the tolerance of the fit's
    double cubierto = 0;     // share of the fit's outline within the tolerance of the photograph's
    double diferencia = 0;   // area in one silhouette only, as a share of the photograph's
    int evaluaciones = 0;
    double segundos = 0;
    bool aceptable = false;
    // The fit's silhouette in the photograph's pixels.
    Mascara ajustada;
};

// Least explained and covered shares of an outline taken as a shell's.
inline constexpr double ExplicadoMinimoSilueta = 0.98, CubiertoMinimoSilueta = 0.98;

// Preconditions: foto has some shell pixel (MascaraDeFoto's). Never throws
// for a silhouette that no shell explains: the result says so.
ResultadoSilueta AjustaSilueta(const Mascara& foto, const GeneraSilueta& genera,
                               const OpcionesSilueta& o = {});
