// ---------------------------------------------------------------------------
// The outline job: the picture read, its candidates drawn by the program's
// own generator and view, and the report.
// ---------------------------------------------------------------------------
#include "silueta_trabajo.h"

#include "ajuste_trabajo.h"
#include "ejemplar.h"
#include "errores_trabajo.h"
#include "prepara.h"
#include "retrato.h"

#include <QImage>

#include <cmath>
#include <cstdio>
#include <memory>

// Fits Raup's model to the outline of a shell in a picture and reports the result. AjustaFoto
// packs the pixels, has a mask made of them and runs the fit, which draws its candidates through
// the function GeneradorEnVista returns. The winning form becomes a description, and
// TextoDeSilueta writes the fit as CSV or JSON from one table of rows. The view decides whether T
// and S take part.
bool VistaFijaTS(VistaConcha v) {
    return v != VistaConcha::Apical && v != VistaConcha::Umbilical;
}

// The returned function holds v by value, so it may outlive this call. It indexes Puntos and Pasos
// with detalle unchecked, so detalle must be 0, 1 or 2.
GeneraSilueta GeneradorEnVista(VistaConcha v) {
    return [v](const FormaSilueta& f, int detalle, Triangulos2& t) {
        // One model a thread: the fit calls from several.
        thread_local std::unique_ptr<Modelo> modelo;
        // Made on a thread's first call and then shared by every generator on that thread,
        // whatever its view. Each call must therefore prepare and regenerate the model in full
        // before reading it.
        if (!modelo) modelo = std::make_unique<Modelo>();
        Modelo* m = modelo.get();
        static constexpr float Puntos[] = {12, 24, 32},
                               Pasos[] = {24, 9, 6}; // 15, 40, 60 rings a revolution
        Descripcion d;
        d.modelo = TipoModelo::Raup;
        d.W = float(f.W), d.D = float(f.D), d.T = float(f.T), d.S = float(f.S);
        d.Revoluciones = float(f.vueltas);
        d.Resolucion = Puntos[detalle];
        d.PasoAngular = Pasos[detalle];
        d.mano = f.derecha ? Mano::Derecha : Mano::Izquierda;
        PreparaConcha(d, Giro{0, 0, 0}, *m);
        RegeneraEnVista(*m, TipoModelo::Raup, v);
        // n is the index of the last ring, not a count: the quads read rings 0 to n and points 0
        // to q. The discs at both ends are fans over points 0 to q - 1, so 12 points give 10
        // triangles each.
        const int n = int(m->TotalAnillos), q = int(m->Resolucion);
        // The caller's list is refilled, not added to.
        t.clear();
        auto p = [&](int i, int j) {
            return std::array<double, 2>{m->VistaX(i, j), m->VistaY(i, j)};
        };
        auto tri = [&](std::array<double, 2> a, std::array<double, 2> b, std::array<double, 2> c) {
            t.push_back({a[0], a[1], b[0], b[1], c[0], c[1]});
        };
        // Each quad is cut along its diagonal from (i, j) to (i + 1, j + 1), two triangles a quad.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < q; ++j) {
                tri(p(i, j), p(i + 1, j), p(i + 1, j + 1));
                tri(p(i, j), p(i + 1, j + 1), p(i, j + 1));
            }
        // The opening and the apex closed: a photograph shows the shell
        // through its opening, not the background.
        for (int i : {0, n})
            for (int j = 1; j + 1 < q; ++j)
                tri(p(i, 0), p(i, j), p(i, j + 1));
    };
}

ResultadoFoto AjustaFoto(const std::string& ruta, VistaConcha v, double tolerancia) {
    QImage imagen(QString::fromStdString(ruta));
    if (imagen.isNull())
        throw ErrorArchivoEntrada(CitaRuta(ruta) + ": cannot be read as a picture");
    // Three bytes a pixel in the order red, green, blue, which the copy below counts on.
    imagen = imagen.convertToFormat(QImage::Format_RGB888);
    const int w = imagen.width(), h = imagen.height();
    std::vector<std::uint8_t> rgb(std::size_t(w) * std::size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        // Qt pads each scan line to a multiple of 4 bytes: 5 pixels take 15 bytes in a line of 16.
        // Copying row by row drops the padding, so rgb is packed.
        const uchar* fila = imagen.constScanLine(y);
        std::copy(fila, fila + 3 * w,
                  rgb.begin() + std::ptrdiff_t(3 * std::size_t(w) * std::size_t(y)));
    }
    Mascara m;
    try {
        m = MascaraDeFoto(rgb, w, h, CitaRuta(ruta));
    } catch (const ErrorEjemplar& x) {
        // Only the type changes, so callers have one kind of input error to catch; the text is
        // kept.
        throw ErrorEntrada(x.what());
    }
    ResultadoFoto r;
    r.vista = v;
    OpcionesSilueta o;
    o.fijaTS = VistaFijaTS(v);
    o.tolerancia = tolerancia;
    r.ajuste = AjustaSilueta(m, GeneradorEnVista(v), o);
    const FormaSilueta& f = r.ajuste.forma;
    Descripcion& d = r.descripcion;
    d.modelo = TipoModelo::Raup;
    // Narrowed to single just as GeneradorEnVista narrows them, so the description holds the
    // values that were drawn.
    d.W = float(f.W), d.D = float(f.D), d.T = float(f.T), d.S = float(f.S);
    // The fit's own finest mesh: the last ring sets the view, so the
    // shell drawn from the file is the silhouette fitted.
    d.Revoluciones = float(f.vueltas);
    // These two must stay equal to the last entries of Puntos and Pasos in GeneradorEnVista.
    d.Resolucion = 32;
    d.PasoAngular = 6;
    d.mano = f.derecha ? Mano::Derecha : Mano::Izquierda;
    return r;
}

namespace {} // namespace

std::string TextoDeSilueta(const ResultadoFoto& r, bool json) {
    const ResultadoSilueta& a = r.ajuste;
    // With no size the two share rows become NaN instead of a division by zero.
    const double t = a.tamano > 0 ? a.tamano : NAN;
    // The order here is the order of the report in both forms. A NaN error marks a row that has
    // none. The turn changes sign and goes from radians to degrees: a giro of 0.5 is reported as
    // about -28.65.
    const std::vector<FilaInforme> filas = {
        {"W", a.forma.W, a.error[0], "", a.fijado[0]},
        {"D", a.forma.D, a.error[1], "", a.fijado[1]},
        {"T", a.forma.T, a.error[2], "", a.fijado[2]},
        {"S", a.forma.S, a.error[3], "", a.fijado[3]},
        {"revolutions", a.forma.vueltas, NAN, "", a.fijado[4]},
        {"turn", -a.giro * 180 / M_PI, NAN, "degrees"},
        {"scale", a.escala, NAN, "pixels"},
        {"rms", a.rms, NAN, "pixels"},
        {"rms_share", a.rms / t, NAN, "size"},
        {"p95", a.p95, NAN, "pixels"},
        {"p95_share", a.p95 / t, NAN, "size"},
        {"size", a.tamano, NAN, "pixels"},
        {"tolerance", a.tolerancia, NAN, "pixels"},
        {"explained", a.explicado, NAN, "share"},
        {"covered", a.cubierto, NAN, "share"},
        {"area_mismatch", a.diferencia, NAN, "share"},
        {"iterations", double(a.evaluaciones), NAN, ""},
        {"seconds", a.segundos, NAN, "s"},
    };
    const char* mano = NombreDeMano(r.descripcion.mano);
    const char* veredicto = a.aceptable ? "shell" : "poor";
    const std::string vista = NombreVista(r.vista);
    std::string s;
    if (json) {
        s = "{\"model\":\"raup\",\"hand\":\"" + std::string(mano) + "\",\"fit\":\"" + veredicto +
            "\",\"view\":\"" + vista + "\",\"not_fixed\":[";
        bool primero = true;
        // The names of the values the view leaves open, with a comma before each but the first.
        for (const FilaInforme& f : filas)
            if (!f.fijado) s += (primero ? "\"" : ",\"") + f.nombre + "\"", primero = false;
        s += "]";
        for (const FilaInforme& f : filas) {
            // A value that is not fixed gets empty texts here, which are written as null below.
            const std::string v = f.fijado ? NumeroDeInforme(f.valor) : "",
                              e = f.fijado ? NumeroDeInforme(f.error) : "";
            s += ",\"" + f.nombre + "\":" + (v.empty() ? "null" : v);
            // W, D, T and S, the one-letter names, and the revolutions get their "_error" key even
            // when it is null, so a reader finds the same keys after any fit. The other rows have
            // one only when the error is finite.
            if (std::isfinite(f.error) || f.nombre.size() == 1 || f.nombre == "revolutions")
                s += ",\"" + f.nombre + "_error\":" + (e.empty() ? "null" : e);
        }
        return s + "}\n";
    }
    s = "name,value,error,unit\nmodel,raup,,\nhand," + std::string(mano) + ",,\nfit," + veredicto +
        ",,\nview," + vista + ",,\n";
    // A value that is not fixed keeps the four columns: "T,,,not fixed by the view".
    for (const FilaInforme& f : filas)
        s += f.nombre + "," +
             (f.fijado ? NumeroDeInforme(f.valor) + "," + NumeroDeInforme(f.error) + "," + f.unidad
                       : std::string(",,not fixed by the view")) +
             "\n";
    return s;
}
