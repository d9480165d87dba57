// ---------------------------------------------------------------------------
// batch: one shell a row of a CSV table, each checked as a loaded file is,
// then drawn and exported by the render and export commands' own code.
// ---------------------------------------------------------------------------
#include "ordenes.h"

#include "ajuste_trabajo.h"
#include "archivo_concha.h"
#include "csv.h"
#include "escribe_seguro.h"
#include "lector.h"
#include "medidas_orden.h"
#include "numeros.h"
#include "silueta_trabajo.h"
#include "texto.h"
#include "valores.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <tuple>

namespace {

// Plain names are ASCII, so ASCII case is all the case they have.
std::string EnMinusculas(std::string t) {
    for (char& ch : t)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return t;
}

std::string SinBlancos(const std::string& t) {
    const std::size_t a = t.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

// Whether the fields of r from k on are all blank.
bool EnBlanco(const RegistroCsv& r, std::size_t k = 0) {
    for (; k < r.campos.size(); ++k)
        if (!SinBlancos(r.campos[k]).empty()) return false;
    return true;
}

// A cell as a message quotes it, every odd byte escaped, so that a NUL in it
// cannot end the message early.
std::string Celda(const std::string& t) {
    return "\"" + TextoVisible(t) + "\"";
}

constexpr std::size_t CamposValor = 7; // D W T S revolutions resolution rings
constexpr const char* NombresAngulos[] = {"orientation_x", "orientation_y", "orientation_z"};

// Where each known column stands in the table, -1 when it is absent.
struct Columnas {
    int nombre = -1;
    int modelo = -1;
    int vista = -1;
    int concha = -1;
    int ejemplar = -1, vistaFoto = -1; // specimen, outline_view
    std::array<int, CamposValor> valores{-1, -1, -1, -1, -1, -1, -1};
    std::array<int, 3> angulos{-1, -1, -1};
    std::size_t campos = 0; // the header's fields up to its last named one
};

std::string TodasLasColumnas() {
    std::string t = "name";
    for (std::size_t k = 0; k < CamposValor; ++k)
        t += ", " + NombreDeCampo(Campo(k));
    t += ", model, view";
    for (const char* a : NombresAngulos)
        t += std::string(", ") + a;
    return t + ", shell, specimen, outline_view";
}

int* ColumnaDe(Columnas& c, const std::string& nombre) {
    if (nombre == "name") return &c.nombre;
    if (nombre == "model") return &c.modelo;
    if (nombre == "view") return &c.vista;
    if (nombre == "shell") return &c.concha;
    if (nombre == "specimen") return &c.ejemplar;
    if (nombre == "outline_view") return &c.vistaFoto;
    for (std::size_t k = 0; k < CamposValor; ++k)
        if (nombre == NombreDeCampo(Campo(k))) return &c.valores[k];
    for (std::size_t k = 0; k < 3; ++k)
        if (nombre == NombresAngulos[k]) return &c.angulos[k];
    return nullptr;
}

// The table's named columns: blanks around a name are no part of it, and the
// empty columns a spreadsheet leaves at the end are none.
Columnas LeeCabecera(const RegistroCsv& cabecera, const std::string& donde) {
    Columnas c;
    for (std::size_t k = 0; k < cabecera.campos.size(); ++k) {
        const std::string nombre = SinBlancos(cabecera.campos[k]);
        if (nombre.empty() && EnBlanco(cabecera, k)) break;
        c.campos = k + 1;
        int* columna = ColumnaDe(c, nombre);
        if (!columna)
            throw ErrorEntrada(donde + ": unknown column " + Celda(nombre) + "; the columns are " +
                               TodasLasColumnas());
        if (*columna >= 0) throw ErrorEntrada(donde + ": column " + Celda(nombre) + " twice");
        *columna = int(k);
    }
    if (c.nombre < 0) throw ErrorEntrada(donde + ": no name column");
    return c;
}

// A plain file stem: ASCII letters, digits, -, _ and ., not starting with a dot,
// so that it names a file inside the folder and nothing else, nor with a
// dash, which a spreadsheet would take measures.csv's cell for a formula by.
bool EsNombreLlano(const std::string& n) {
    if (n.empty() || n.front() == '.' || n.front() == '-') return false;
    for (unsigned char ch : n)
        if (!(std::isalnum(ch) && ch < 0x80) && ch != '-' && ch != '_' && ch != '.') return false;
    return true;
}

// A number as the parameter file takes it: blanks around it, nothing else.
double NumeroDeCelda(const std::string& celda, const std::string& donde) {
    const std::string t = SinBlancos(celda);
    const auto n = Numero(t);
    if (!n) throw ErrorEntrada(donde + ": no number in " + Celda(celda));
    return *n;
}

// "W: 0.5 is outside W's range 1..10000" says the column twice.
std::string SinNombreDelRango(std::string m) {
    const std::string fuera = " is outside ", rango = "'s range ";
    const std::size_t a = m.find(fuera);
    const std::size_t b = a == std::string::npos ? a : m.find(rango, a);
    if (b != std::string::npos) m.erase(a + fuera.size(), b + rango.size() - a - fuera.size());
    return m;
}

// One row: its name, and the command line with the row's cells set last.
struct Fila {
    std::string nombre;
    std::string donde; // "table.csv:7"
    Orden orden;
    std::string ajuste; // a fitted specimen's line of fits.csv
};

// fits.csv's columns after name and specimen: the fit's report rows, by name
// (a value and, where it has one, its standard error), then which values
// the view could not fix and the fit's exit status.
constexpr const char* ColumnasAjuste[] = {
    "fit",  "model",       "hand",      "view",    "W",          "D",      "T",
    "S",    "revolutions", "scale",     "rms",     "rms_share",  "p95",    "p95_share",
    "size", "tolerance",   "explained", "covered", "iterations", "seconds"};
constexpr const char* ConError[] = {"W", "D", "T", "S", "revolutions", "scale"};

std::string CabeceraDeAjustes() {
    std::string t = "name,specimen";
    for (const char* c : ColumnasAjuste) {
        t += std::string(",") + c;
        if (std::find_if(std::begin(ConError), std::end(ConError), [&](const char* e) {
                return std::strcmp(e, c) == 0;
            }) != std::end(ConError))
            t += std::string(",") + c + "_error";
    }
    return t + ",not_fixed,exit\n";
}

// The fit's report (name,value,error,unit rows) as one line of fits.csv.
std::string LineaDeAjuste(const std::string& nombre, const std::string& ejemplar,
                          const std::string& informe, bool aceptable) {
    std::map<std::string, std::pair<std::string, std::string>> filas;
    std::string noFijados;
    std::size_t a = 0;
    while (a < informe.size()) {
        const std::size_t b = std::min(informe.find('\n', a), informe.size());
        std::vector<std::string> c(1);
        for (std::size_t i = a; i < b; ++i)
            if (informe[i] == ',')
                c.emplace_back();
            else
                c.back() += informe[i];
        c.resize(std::max<std::size_t>(c.size(), 4));
        filas[c[0]] = {c[1], c[2]};
        if (c[3] == "not fixed by the view") noFijados += (noFijados.empty() ? "" : " ") + c[0];
        a = b + 1;
    }
    // A cell in quotes where it needs them: a file's name may hold a comma.
    auto cita = [](const std::string& t) {
        if (t.find_first_of(",\"\r\n") == std::string::npos) return t;
        std::string q = "\"";
        for (char ch : t)
            q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        return q + "\"";
    };
    std::string t = nombre + "," + cita(ejemplar);
    for (const char* c : ColumnasAjuste) {
        t += "," + filas[c].first;
        if (std::find_if(std::begin(ConError), std::end(ConError), [&](const char* e) {
                return std::strcmp(e, c) == 0;
            }) != std::end(ConError))
            t += "," + filas[c].second;
    }
    return t + "," + noFijados + "," + (aceptable ? "0" : "3") + "\n";
}

// The specimen beside the table fitted, a scan or, with an outline view, a
// photograph; its shell is the row's and its report the row's fits.csv line.
void AjustaEjemplar(const std::string& celda, const std::string& ruta, const std::string& vista,
                    const std::string& donde, Fila& f) {
    Descripcion d;
    std::string informe;
    bool aceptable;
    if (!vista.empty()) {
        const auto v = VistaDeNombre(vista);
        if (!v)
            throw ErrorEntrada(donde + ": outline_view: " + Celda(vista) +
                               " is none of apertural, abapertural, apical, umbilical, lateral");
        const ResultadoFoto r = AjustaFoto(ruta, *v, 0.02);
        d = r.descripcion, informe = TextoDeSilueta(r, false), aceptable = r.ajuste.aceptable;
    } else {
        const ResultadoAjuste r = AjustaPuntos(LeeEjemplarEntrada(ruta), ruta, OpcionesAjuste{});
        d = r.descripcion, informe = TextoDeAjuste(r, false), aceptable = r.aceptable;
    }
    f.orden.base = d;
    f.ajuste = LineaDeAjuste(f.nombre, celda, informe, aceptable);
}

// The row's view or angles in place of the command line's; the angles it
// leaves empty are the command line's (0 under a view).
void PonOrientacion(const Orden& o, const Columnas& c, const RegistroCsv& r,
                    const std::string& donde, Orden& fila) {
    const auto celda = [&](int columna) {
        return columna < 0 ? std::string() : SinBlancos(r.campos[std::size_t(columna)]);
    };
    Orientacion g = o.orientacion.value_or(Orientacion{{0, 0, 0}, ""});
    std::string angulo;
    for (std::size_t k = 0; k < 3; ++k) {
        if (celda(c.angulos[k]).empty()) continue;
        const std::string texto = donde + ": " + NombresAngulos[k];
        g.grados[k] = NumeroDeCelda(r.campos[std::size_t(c.angulos[k])], texto);
        CompruebaAngulo(k, g.grados[k], texto);
        if (angulo.empty()) angulo = NombresAngulos[k];
    }
    if (const std::string t = celda(c.vista); !t.empty()) {
        if (!angulo.empty())
            throw ErrorEntrada(donde + ": view: a view and " + angulo + " exclude each other");
        fila.vista = VistaDeNombre(t);
        if (!fila.vista)
            throw ErrorEntrada(donde + ": view: " + Celda(t) +
                               " is none of apertural, abapertural, apical, umbilical, lateral");
        fila.orientacion.reset();
    } else if (!angulo.empty()) {
        fila.vista.reset();
        fila.orientacion = g;
    }
}

Fila FilaDe(const Orden& o, const Columnas& c, const RegistroCsv& r, const std::string& donde) {
    Fila f{SinBlancos(r.campos[std::size_t(c.nombre)]), donde, o, {}};
    f.orden.entrada.clear(); // the values start from the start-up shell, not the table
    if (const std::string t = c.concha < 0 ? "" : SinBlancos(r.campos[std::size_t(c.concha)]);
        !t.empty()) {
        // Beside the table, so that the two move together.
        const std::string ruta = (std::filesystem::path(o.entrada).parent_path() / t).string();
        try {
            f.orden.base = CargaDescripcion(ruta);
        } catch (const ErrorArchivo& e) {
            throw ErrorEntrada(donde + ": shell: " + CitaRuta(ruta) + ": " + e.what());
        }
        if (!o.modeloDado) f.orden.modelo = f.orden.base->modelo;
    }
    const auto celda = [&](int k) {
        return k < 0 ? std::string() : SinBlancos(r.campos[std::size_t(k)]);
    };
    if (!celda(c.vistaFoto).empty() && celda(c.ejemplar).empty())
        throw ErrorEntrada(donde + ": outline_view: no specimen to view");
    if (const std::string t = celda(c.ejemplar); !t.empty()) {
        if (!celda(c.concha).empty())
            throw ErrorEntrada(donde + ": specimen: a specimen and a shell exclude each other");
        const std::string ruta = (std::filesystem::path(o.entrada).parent_path() / t).string();
        try {
            AjustaEjemplar(t, ruta, celda(c.vistaFoto), donde, f);
        } catch (const ErrorEntrada& e) {
            throw ErrorEntrada(donde + ": specimen: " + e.what());
        }
        if (!o.modeloDado) f.orden.modelo = TipoModelo::Raup;
    }
    if (!EsNombreLlano(f.nombre))
        throw ErrorEntrada(donde + ": name: " + Celda(f.nombre) +
                           " is not a plain file name (ASCII letters, digits, -, _ and ., not "
                           "starting with . or -)");
    if (c.modelo >= 0 && !SinBlancos(r.campos[std::size_t(c.modelo)]).empty()) {
        const std::string t = SinBlancos(r.campos[std::size_t(c.modelo)]);
        const auto m = TipoModeloDeNombre(t);
        if (!m) throw ErrorEntrada(donde + ": model: " + Celda(t) + " is not native, raup or tube");
        f.orden.modelo = *m;
    }
    for (std::size_t k = 0; k < CamposValor; ++k) {
        if (c.valores[k] < 0 || SinBlancos(r.campos[std::size_t(c.valores[k])]).empty()) continue;
        const std::string texto = donde + ": " + NombreDeCampo(Campo(k));
        f.orden.ajustes.push_back(
            {Campo(k), NumeroDeCelda(r.campos[std::size_t(c.valores[k])], texto), texto});
    }
    PonOrientacion(o, c, r, donde, f.orden);
    return f;
}

// The row checked as PreparaModelo checks a command line.
// A row may have the empty fields a spreadsheet pads it with, past the header's.
Fila CompruebaFila(const Orden& o, const Columnas& c, const RegistroCsv& r,
                   const std::string& donde, Modelo& m) {
    if (r.campos.size() < c.campos || !EnBlanco(r, c.campos))
        throw ErrorEntrada(donde + ": " + std::to_string(r.campos.size()) +
                           (r.campos.size() == 1 ? " field" : " fields") +
                           " where the header has " + std::to_string(c.campos));
    try {
        Fila f = FilaDe(o, c, r, donde);
        PreparaNombrado(f.orden, donde, m);
        return f;
    } catch (const ErrorEntrada& e) {
        throw ErrorEntrada(SinNombreDelRango(e.what()));
    }
}

// The folder of the outputs, made when missing.
void PreparaCarpeta(const std::string& carpeta) {
    if (::mkdir(carpeta.c_str(), 0777) == 0 || errno == EEXIST) {
        struct stat st {};
        if (::stat(carpeta.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
        throw ErrorEntrada(carpeta + ": not a folder");
    }
    throw ErrorEntrada(carpeta + ": cannot make the folder: " + std::strerror(errno));
}

std::string Extension(Formato f) {
    switch (f) {
    case Formato::Png:
        return "png";
    case Formato::Svg:
        return "svg";
    case Formato::Pdf:
        return "pdf";
    }
    return {};
}

// A file of the folder, written by a command of ours: a link planted at its
// name would have the safe-write path replace the file it names, outside.
void CompruebaNoEnlace(const std::string& ruta) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        throw ErrorEntrada(ruta + ": a symbolic link, which batch does not follow; remove it");
}

// r written to ruta by its command's own code.
void EscribeSalida(Orden& r, const std::string& ruta, Modelo& m) {
    CompruebaNoEnlace(ruta);
    r.salida = ruta;
    EscribeOrden(r, m);
}

// Every file of one checked row, each as its own command would write it.
void EscribeArchivos(const Orden& o, Fila& f, Modelo& m) {
    const std::string base = o.salida + "/" + f.nombre + ".";
    PreparaNombrado(f.orden, f.donde, m);
    Orden r = f.orden;
    for (Formato formato : o.pinturas) {
        r.comando = Comando::Pinta;
        r.formato = formato;
        EscribeSalida(r, base + Extension(formato), m);
    }
    for (FormatoMalla malla : o.mallas) {
        r.comando = Comando::Exporta;
        r.malla = malla;
        EscribeSalida(r, base + std::string(ExtensionDe(malla)), m);
    }
}

// The row's line of measures.csv.
std::string MedidasDeFila(Fila& f, Modelo& m) {
    PreparaNombrado(f.orden, f.donde, m);
    return f.nombre + "," + FilaDeMedidas(f.orden, m) + "\n";
}

// hace(), its failure named by the row's line.
void EnFila(const Fila& f, const std::function<void()>& hace) {
    try {
        hace();
    } catch (const ErrorEntrada& e) {
        std::string mensaje = e.what();
        if (mensaje.starts_with("error: ")) mensaje.erase(0, 7);
        throw ErrorEntrada(f.donde + ": " + mensaje);
    }
}

// The command line's own faults are no row's.
void CompruebaBase(const Orden& o) {
    Orden base = o;
    base.entrada.clear();
    ParametrosDeOrden(base);
    for (std::size_t k = 0; o.orientacion && k < 3; ++k)
        CompruebaAngulo(k, o.orientacion->grados[k], o.orientacion->texto);
}

// The table, its header and at least one row.
std::vector<RegistroCsv> LeeTabla(const std::string& ruta) {
    std::vector<RegistroCsv> tabla;
    try {
        tabla = CargaCsv(ruta);
    } catch (const ErrorArchivo& e) {
        throw ErrorEntrada(ruta + (e.linea > 0 ? ":" + std::to_string(e.linea) : "") + ": " +
                           SinLinea(e));
    }
    if (tabla.empty()) throw ErrorEntrada(ruta + ": empty; it needs a header row");
    if (std::all_of(tabla.begin() + 1, tabla.end(),
                    [](const RegistroCsv& r) { return EnBlanco(r); }))
        throw ErrorEntrada(ruta + ": no rows after the header");
    return tabla;
}

// Every row checked before anything is written. With --keep-going a bad row
// is reported, left empty and `fallo` set; otherwise it stops the batch.
std::vector<std::optional<Fila>> CompruebaFilas(const Orden& o,
                                                const std::vector<RegistroCsv>& tabla, Modelo& m,
                                                std::ostream& err, bool& fallo) {
    const Columnas columnas =
        LeeCabecera(tabla[0], o.entrada + ":" + std::to_string(tabla[0].linea));
    std::vector<std::optional<Fila>> filas;
    // Each name's line, keyed without case: a disk that ignores case would
    // write two such names into one file.
    std::map<std::string, std::pair<std::string, int>> lineas;
    for (std::size_t k = 1; k < tabla.size(); ++k) {
        // A row of commas only, as spreadsheets leave below a table.
        if (EnBlanco(tabla[k])) continue;
        const std::string donde = o.entrada + ":" + std::to_string(tabla[k].linea);
        try {
            Fila f = CompruebaFila(o, columnas, tabla[k], donde, m);
            const auto [antes, nuevo] =
                lineas.emplace(EnMinusculas(f.nombre), std::pair(f.nombre, tabla[k].linea));
            const auto& [nombre, linea] = antes->second;
            if (!nuevo && nombre == f.nombre)
                throw ErrorEntrada(donde + ": name: \"" + f.nombre + "\" is also on line " +
                                   std::to_string(linea));
            if (!nuevo)
                throw ErrorEntrada(donde + ": name: \"" + f.nombre + "\" differs from \"" + nombre +
                                   "\" on line " + std::to_string(linea) +
                                   " only by case, which some disks ignore");
            filas.push_back(std::move(f));
        } catch (const ErrorEntrada& e) {
            if (!o.sigue) throw;
            InformaError(err, e);
            filas.push_back(std::nullopt);
            fallo = true;
        }
    }
    return filas;
}

// The files of every checked row, then measures.csv. A failure stops the
// batch, or with --keep-going is reported and sets `fallo`.
void EscribeFilas(const Orden& o, std::vector<std::optional<Fila>>& filas, Modelo& m,
                  std::ostream& err, bool& fallo) {
    PreparaCarpeta(o.salida);
    std::string tablaMedidas = o.medidas ? "name," + CabeceraDeMedidas() + "\n" : "";
    std::string tablaAjustes = CabeceraDeAjustes();
    bool ajustes = false;
    // A failure stops the batch, or with --keep-going is reported: a row whose
    // files fail still has its measures.
    const auto haz = [&](const Fila& f, const std::function<void()>& hace) {
        try {
            EnFila(f, hace);
        } catch (const ErrorEntrada& e) {
            if (!o.sigue) throw;
            InformaError(err, e);
            fallo = true;
        }
    };
    for (std::optional<Fila>& f : filas) {
        if (!f) continue;
        haz(*f, [&] { EscribeArchivos(o, *f, m); });
        if (o.medidas) haz(*f, [&] { tablaMedidas += MedidasDeFila(*f, m); });
        if (!f->ajuste.empty()) tablaAjustes += f->ajuste, ajustes = true;
    }
    for (auto [pide, nombre, tabla] : {std::tuple{o.medidas, "measures.csv", &tablaMedidas},
                                       std::tuple{ajustes, "fits.csv", &tablaAjustes}}) {
        if (!pide) continue;
        const std::string ruta = o.salida + "/" + nombre;
        CompruebaNoEnlace(ruta);
        try {
            EscribeSeguro(ruta, *tabla);
        } catch (const ErrorArchivo& e) {
            throw ErrorEntrada(ruta + ": " + SinLinea(e));
        }
    }
}

} // namespace

int EjecutaLote(const Orden& o, std::ostream& err) {
    try {
        CompruebaBase(o);
        const std::vector<RegistroCsv> tabla = LeeTabla(o.entrada);
        auto m = std::make_unique<Modelo>();
        bool fallo = false;
        std::vector<std::optional<Fila>> filas = CompruebaFilas(o, tabla, *m, err, fallo);
        EscribeFilas(o, filas, *m, err, fallo);
        return fallo ? 1 : 0;
    } catch (const ErrorEntrada& e) {
        InformaError(err, e);
        return 1;
    }
}
