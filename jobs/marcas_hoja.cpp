// ---------------------------------------------------------------------------
// A sheet's marks: the table read, each point placed on the grid and drawn.
// ---------------------------------------------------------------------------
#include "marcas_hoja.h"

#include "csv.h"
#include "errores_trabajo.h"
#include "pinta_hoja.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Takes specimens from a CSV table to labelled points on a sheet, in three steps that the caller
// chains. LeeMarcas reads names and values, LugarEnEje turns each value into a share of its axis,
// and PuntoDeMarca turns two shares into pixels held within the grid. PintaMarcas then draws the
// points, pairing them with their names by index, so both lists must keep the same order. Infinity
// is how a value with no measurable place on its axis travels from the second step to the third.
std::vector<MarcaHoja> LeeMarcas(const std::string& ruta, const std::string& columnas,
                                 const std::string& filas) {
    std::vector<RegistroCsv> r;
    try {
        r = CargaCsv(ruta);
    } catch (const ErrorArchivo& e) {
        throw ErrorArchivoEntrada(CitaRuta(ruta) + ": " + e.what());
    }
    if (r.empty()) throw ErrorEntrada(CitaRuta(ruta) + ": no header row");
    const std::vector<std::string>& cabeza = r.front().campos;
    // Gives cabeza.size() for a name not found, which the checks below test for. The match is
    // exact, case included, and the first of two equal headings wins.
    auto columna = [&](const std::string& n) {
        return std::size_t(std::find(cabeza.begin(), cabeza.end(), n) - cabeza.begin());
    };
    std::size_t nombre = columna("name");
    if (nombre == cabeza.size()) nombre = columna("specimen");
    if (nombre == cabeza.size())
        throw ErrorEntrada(CitaRuta(ruta) + ": no name or specimen column");
    const std::size_t cx = columna(columnas), cy = columna(filas);
    for (auto [c, n] : {std::pair{cx, &columnas}, std::pair{cy, &filas}})
        if (c == cabeza.size()) throw ErrorEntrada(CitaRuta(ruta) + ": no " + *n + " column");
    std::vector<MarcaHoja> m;
    for (std::size_t i = 1; i < r.size(); ++i) {
        const std::vector<std::string>& f = r[i].campos;
        // A row too short to reach the column reads as empty text and is refused. strtod must
        // consume the whole text, so "3.5mm" fails at the "m", and "1e999" fails as infinite.
        auto valor = [&](std::size_t c, const std::string& n) {
            const std::string t = c < f.size() ? f[c] : "";
            char* fin = nullptr;
            const double v = std::strtod(t.c_str(), &fin);
            if (t.empty() || *fin || !std::isfinite(v))
                throw ErrorEntrada(CitaRuta(ruta) + ": line " + std::to_string(r[i].linea) + ": " +
                                   n + " '" + t + "' is not a number");
            return v;
        };
        // Unlike a value, a missing name is accepted: the mark is then drawn without a label.
        m.push_back({nombre < f.size() ? f[nombre] : "", valor(cx, columnas), valor(cy, filas)});
    }
    return m;
}

// Works on logarithms when the axis is geometric: over 1 to 100, the value 10 gives (1 - 0) / (2 -
// 0) = 0.5 in powers of ten, and the same in natural logarithms. A descending axis needs no
// special case: from 10 to 2, the value 12 gives 2 / -8 = -0.25, before the first cell.
double LugarEnEje(const std::vector<double>& valores, bool logaritmico, double v) {
    if (logaritmico && !(v > 0)) return -INFINITY;
    auto e = [&](double x) { return logaritmico ? std::log(x) : x; };
    const double a = e(valores.front()), b = e(valores.back()), x = e(v);
    // Equal ends would make the division below 0 / 0 or infinite.
    if (valores.size() == 1 || a == b) {
        // One value gives no scale: at it, or beyond it on its side.
        if (std::abs(x - a) <= 1e-9 * std::max(1.0, std::abs(a))) return 0;
        return x < a ? -INFINITY : INFINITY;
    }
    return (x - a) / (b - a);
}

// Shares run between cell centres, but the grid ends half a cell further out. With three touching
// cells 200 wide starting at 50, the centres are 150 and 550 and the edge is 650: share 1.2 falls
// at 630, still inside, while 1.5 falls at 750 and is held at 650 with fuera 1. The grid must have
// at least one cell, stored row by row.
PuntoMarca PuntoDeMarca(const DisposicionHoja& hoja, int columnas, int filas, double lugarX,
                        double lugarY) {
    const Caja& primera = hoja.celdas.front();
    const Caja& ultima = hoja.celdas[std::size_t(filas * columnas - 1)];
    auto eje = [](double desde, double hasta, double lado0, double lado1, double lugar,
                  int& fuera) {
        // An infinite share skips the arithmetic, which would give NaN if both centres coincide,
        // as with a single column.
        const double p = std::isfinite(lugar) ? desde + lugar * (hasta - desde) : lugar;
        // The grid's edge, the cells' outer borders.
        const double lo = std::min(lado0, lado1), hi = std::max(lado0, lado1);
        fuera = p < lo ? -1 : p > hi ? 1 : 0;
        return std::clamp(p, lo, hi);
    };
    PuntoMarca m{};
    m.x = eje(primera.x + primera.ancho / 2, ultima.x + ultima.ancho / 2, primera.x,
              ultima.x + ultima.ancho, lugarX, m.fueraX);
    m.y = eje(primera.y + primera.alto / 2, ultima.y + ultima.alto / 2, primera.y,
              ultima.y + ultima.alto, lugarY, m.fueraY);
    return m;
}

void PintaMarcas(QPainter& pintor, const std::vector<PuntoMarca>& puntos,
                 const std::vector<MarcaHoja>& marcas, QColor rotulos) {
    constexpr double Radio = 4, Flecha = 9;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setFont(LetraRotulos(LetraValor - 1));
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        const PuntoMarca& p = puntos[i];
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(ColorMarca);
        pintor.drawEllipse(QPointF(p.x, p.y), Radio, Radio);
        if (p.fueraX || p.fueraY) {
            // Beyond the grid: an arrowhead from the disc, pointing out.
            const double l = std::hypot(p.fueraX, p.fueraY);
            // A unit vector, so a mark held at a corner gets a diagonal arrowhead of the same size
            // as one held at a side.
            const double ux = p.fueraX / l, uy = p.fueraY / l;
            QPainterPath punta;
            punta.moveTo(p.x + ux * (Radio + Flecha), p.y + uy * (Radio + Flecha));
            // The base's two corners lie Radio to either side of the direction, along its
            // perpendicular (-uy, ux). Pointing right, the tip is 13 from the centre and the
            // corners are at (4, 4) and (4, -4).
            punta.lineTo(p.x + ux * Radio - uy * Radio, p.y + uy * Radio + ux * Radio);
            punta.lineTo(p.x + ux * Radio + uy * Radio, p.y + uy * Radio - ux * Radio);
            punta.closeSubpath();
            pintor.drawPath(punta);
        }
        pintor.setPen(rotulos);
        // drawText takes the baseline, so it is lowered by about a third of the letter size to
        // centre the name on the disc.
        pintor.drawText(QPointF(p.x + Radio + 3, p.y + (LetraValor - 1) * 0.35),
                        QString::fromStdString(marcas[i].nombre));
    }
    pintor.restore();
}
