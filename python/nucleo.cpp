// ---------------------------------------------------------------------------
// The module's shells and sweep over the jobs: the keywords checked as the
// command line checks its options, each message naming the keyword.
// ---------------------------------------------------------------------------
#include "nucleo.h"

#include "archivo_concha.h"
#include "camino_concha.h"
#include "hilos.h"
#include "hoja.h"
#include "medida_trabajo.h"
#include "numeros.h"
#include "patron_trabajo.h"
#include "regenera.h"
#include "texto.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Turns keywords into a checked shell, and measures a grid of variants of one description as CSV
// text. CreaConcha starts from the initial description or a file, ConValores lays the keywords
// over it and has the result checked, and ConchaDe prepares a model once before handing the shell
// out; AnillosDe later rebuilds the mesh from that shell. The sweep runs apart from this: its
// threads draw cell numbers from one atomic counter, keep a model each and fill separate rows,
// which are joined in grid order at the end.
constexpr const char* Claves[] = {"D", "W", "T", "S", "revolutions", "resolution", "rings"};

// A file's fault as the command line names it: the file, then its line or key.
[[noreturn]] void FallaArchivo(const std::string& archivo, const ErrorArchivo& e) {
    const std::string mensaje = CitaRuta(archivo) + ": " + e.what();
    if (e.linea == 0) throw ErrorArchivoEntrada(mensaje);
    throw ErrorEntrada(mensaje);
}

// The tube model's own keywords, and the coiled models' that it has not;
// rings= counts rings per unit of l there.
void PonTuboPy(Descripcion& d, const ValoresPy& v) {
    const std::pair<const char*, const std::optional<double>*> propios[] = {
        {"E", &v.E}, {"C", &v.C}, {"length", &v.longitud}};
    // Any other model only has these keywords refused and returns with d untouched. T is missing
    // from propios because a plain T is valid for the coiled models too; only a T profile is
    // refused.
    if (d.modelo != TipoModelo::Tubo) {
        for (std::size_t k = 0; k < v.perfiles.size(); ++k)
            if (v.perfiles[k])
                throw ErrorValorPy(std::string(NombresPerfil[k]) + ": a profile for the " +
                                   NombreDeModelo(d.modelo) +
                                   " model, which has none; give model=\"tube\"");
        for (const auto& [nombre, valor] : propios)
            if (*valor)
                throw ErrorValorPy(std::string(nombre) + "=" + TextoPy(**valor) +
                                   ": a value of the tube model only; give model=\"tube\"");
        return;
    }
    const std::pair<const char*, const std::optional<double>*> ajenos[] = {
        {"D", &v.D}, {"W", &v.W}, {"revolutions", &v.revoluciones}};
    for (const auto& [nombre, valor] : ajenos)
        if (*valor)
            throw ErrorValorPy(std::string(nombre) + "=" + TextoPy(**valor) +
                               ": not a value of the tube model, which grows by length");
    // Runs parallel to propios: entry k is where the value of propios[k] goes, so the two lists
    // must keep the same order.
    float* campos[] = {&d.tubo.E, &d.tubo.C, &d.tubo.longitud};
    for (std::size_t k = 0; k < std::size(propios); ++k) {
        const auto& [nombre, valor] = propios[k];
        if (!*valor) continue;
        if (const std::string e = FueraDeRangoTubo(nombre, **valor); !e.empty())
            throw ErrorValorPy(std::string(nombre) + "=" + TextoPy(**valor) + ": " + e);
        *campos[k] = EnSencillo(**valor);
        // A number for E or C replaces the profile the file may have set. Length, at k = 2, must
        // be left out: perfiles[2] belongs to T.
        if (k < 2) d.tubo.perfiles[k].clear();
    }
    // Only T's profile is dropped here; the number itself is stored later, by PonCampo in
    // ConValores.
    if (v.T) d.tubo.perfiles[2].clear();
    float* constantes[] = {&d.tubo.E, &d.tubo.C, &d.T};
    for (std::size_t k = 0; k < v.perfiles.size(); ++k) {
        if (!v.perfiles[k]) continue;
        // Checked before it is stored, and before front() below, which needs at least one point.
        const std::string e = TextoPerfilMalo({*v.perfiles[k]}, NombresPerfil[k]);
        if (!e.empty()) throw ErrorValorPy(e);
        d.tubo.perfiles[k] = *v.perfiles[k];
        // As a .conch's profile: the constant is its first value.
        *constantes[k] = float(v.perfiles[k]->front()[1]);
    }
    // Rings have a range of their own here. ConValores also hands the value to PonCampo, then puts
    // PasoAngular back to its initial value for a tube.
    if (v.anillos) {
        if (const std::string e = FueraDeRangoTubo("rings", *v.anillos); !e.empty())
            throw ErrorValorPy("rings=" + TextoPy(*v.anillos) + ": " + e);
        d.tubo.anillos = EnSencillo(*v.anillos);
    }
}

// The keywords set last, so that they replace the file's values.
Descripcion ConValores(Descripcion d, const ValoresPy& v, const std::string& archivo) {
    // The model is settled first because PonTuboPy and the final check both depend on it.
    if (v.modelo) {
        const auto t = TipoModeloDeNombre(*v.modelo);
        if (!t)
            throw ErrorValorPy("model is native, raup or tube, not '" +
                               TextoVisible(*v.modelo, 40) + "'");
        d.modelo = *t;
    }
    // One order serves four things: these pointers, the names in Claves, the Campo values and the
    // line numbers of CompruebaDescripcion's errors, less one. Adding or moving an entry means
    // changing them together.
    const std::optional<double>* valores[] = {&v.D,          &v.W,      &v.T, &v.S, &v.revoluciones,
                                              &v.resolucion, &v.anillos};
    PonTuboPy(d, v);
    if (v.mano) {
        const auto m = ManoDeNombre(*v.mano);
        if (!m)
            throw ErrorValorPy("hand is left or right, not '" + TextoVisible(*v.mano, 40) + "'");
        d.mano = *m;
    }
    // The count must be whole, and a NaN count fails the first comparison. A NaN height means not
    // given: (12, NaN) sets the count to 12 and leaves the height as it was.
    const auto Adorno = [](const std::optional<std::array<double, 2>>& dado, const char* nombre,
                           float& cuenta, float& altura) {
        if (!dado) return;
        const auto [n, h] = *dado;
        if (!(n >= 0 && n <= 1000 && n == std::floor(n)) || !(std::isnan(h) || (h >= -1 && h <= 1)))
            throw ErrorValorPy(std::string(nombre) + "=(" + TextoPy(n) +
                               (std::isnan(h) ? std::string() : ", " + TextoPy(h)) +
                               "): a whole count 0..1000 and a height -1..1 of the radius");
        cuenta = float(n);
        if (!std::isnan(h)) altura = float(h);
    };
    Adorno(v.costillas, "ribs", d.ornamento.costillas.cuenta, d.ornamento.costillas.altura);
    Adorno(v.cordones, "cords", d.ornamento.cordones.cuenta, d.ornamento.cordones.altura);
    for (std::size_t k = 0; k < std::size(valores); ++k)
        if (*valores[k]) PonCampo(d, Campo(k), **valores[k]);
    // A tube's rings count per unit of l, in its own values.
    if (d.modelo == TipoModelo::Tubo) d.PasoAngular = DescripcionInicial().PasoAngular;
    // The check waits until every keyword is in place, since values are judged together and a
    // keyword may mend what the file had.
    try {
        CompruebaDescripcion(d);
    } catch (const ErrorArchivo& e) {
        std::size_t k = std::size_t(e.linea - 1);
        // The rings per revolution follow from the revolutions too.
        if (!*valores[k] && k == 6 && v.revoluciones) k = 4;
        if (*valores[k])
            throw ErrorValorPy(std::string(Claves[k]) + "=" + TextoPy(**valores[k]) + ": " +
                               SinLinea(e));
        // model= that the file's values do not fit.
        if (!EsConcha(archivo)) FallaArchivo(archivo, e);
        throw ErrorEntrada(CitaRuta(archivo) + ": " + ClaveDeLinea(e.linea) + ": " + SinLinea(e));
    }
    return d;
}

// The shortest text that reads back as the single the model holds.
std::string TextoExacto(double v) {
    // Narrowing first keeps the digits short: 0.1 is written as 0.1, not with the tail its single
    // has when widened to a double.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, EnSencillo(v));
    return std::string(buf, res.ptr);
}

// Keeps the double's own digits, for values that are not narrowed to a single. The longest
// shortest form of a double is 24 characters, so the buffer cannot run out.
std::string TextoDoble(double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

} // namespace

// Writes plain decimals up to 21 characters and lets to_chars pick the shorter notation beyond
// that: 1e20 comes out in full, 1e21 as "1e+21". The smallest doubles need about 326 characters in
// fixed form, which the buffer also holds.
std::string TextoPy(double v) {
    char buf[400]; // 1e308 written out in full
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ptr - buf > 21) r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// PATH_MAX counts the closing null, hence >= and the limit of PATH_MAX - 1 in the message: where
// it is 4096, a path of 4095 passes and one of 4096 is refused.
void CompruebaRuta(const std::string& ruta, std::size_t largo) {
    if (ruta.empty()) throw ErrorValorPy("path is empty");
    if (largo == 0) largo = ruta.size();
    if (largo >= PATH_MAX)
        throw ErrorValorPy("path is " + std::to_string(largo) +
                           " characters long, longer than any path the system opens (" +
                           std::to_string(PATH_MAX - 1) + ")");
}

// File first, keywords over it, orientation last. Without a file the keywords replace the initial
// description's values.
ConchaPy CreaConcha(const ValoresPy& v, const std::string& archivo) {
    Descripcion d = DescripcionInicial();
    if (!archivo.empty()) {
        try {
            d = CargaDescripcion(archivo);
        } catch (const ErrorArchivo& e) {
            FallaArchivo(archivo, e);
        }
    }
    d = ConValores(d, v, archivo);
    Giro g{0, 0, 0};
    if (v.orientacion) {
        const auto& a = *v.orientacion;
        for (std::size_t k = 0; k < g.size(); ++k) {
            if (const auto e = FueraDeGiro(k, a[k]))
                throw ErrorValorPy("orientation=(" + TextoPy(a[0]) + ", " + TextoPy(a[1]) + ", " +
                                   TextoPy(a[2]) + "): " + *e);
            g[k] = EnSencillo(a[k]);
        }
    }
    // Whether orientation was given is passed on by itself, as (0, 0, 0) given equals the default
    // in value.
    return ConchaDe(d, g, v.orientacion.has_value());
}

// Checks again because a description may come here without passing through ConValores. The model
// is scratch: preparing it brings out errors now instead of at the first job, and only its rings
// per turn are kept.
ConchaPy ConchaDe(const Descripcion& d, const Giro& giro, bool girada) {
    CompruebaDescripcion(d);
    auto m = std::make_unique<Modelo>();
    // Kept whole, though only the left hand is drawn yet: save writes it.
    Descripcion guarda = d;
    // Only the copy used for preparing is turned to the left hand; the shell keeps the hand it was
    // given.
    guarda.mano = Mano::Izquierda;
    PreparaConcha(guarda, giro, *m);
    ConchaPy c;
    c.descripcion = d;
    c.giro = giro;
    c.girada = girada;
    c.anillos = m->AnillosPorVuelta;
    return c;
}

// The grid is laid out ring by ring: point j of ring i starts at (i * puntos + j) * 3. Both counts
// drop the fraction and add one for index 0, so a TotalAnillos of 20.7 gives 21 rings, 0 to 20.
std::vector<double> AnillosDe(const ConchaPy& c, int& anillos, int& puntos) {
    auto m = std::make_unique<Modelo>();
    PreparaConcha(c.descripcion, c.giro, *m);
    TraduceErrores("", [&] { RegeneraConcha(*m, c.descripcion.modelo); });
    anillos = int(m->TotalAnillos) + 1;
    puntos = int(m->Resolucion) + 1;
    std::vector<double> xyz(std::size_t(anillos) * std::size_t(puntos) * 3);
    double* p = xyz.data();
    for (int i = 0; i < anillos; ++i)
        for (int j = 0; j < puntos; ++j) {
            *p++ = m->MallaX(i, j);
            *p++ = m->MallaY(i, j);
            *p++ = m->MallaZ(i, j);
        }
    return xyz;
}

std::optional<std::string> TextoDeBarridoPy(const Descripcion& base,
                                            const std::vector<EjeBarridoPy>& ejes,
                                            const OpcionesMedida& o, int hilos,
                                            const std::function<bool()>& parar) {
    // With no axes the product stays 1 and base alone is measured; an axis without values makes it
    // 0 and leaves just the header.
    std::size_t total = 1;
    for (const EjeBarridoPy& e : ejes)
        total *= e.valores.size();
    // Sized before the threads start, so each cell writes its own slot without a lock.
    std::vector<std::string> filas(total);
    std::vector<TipoCamino> tipos;
    for (const EjeBarridoPy& e : ejes)
        tipos.push_back(e.camino.empty() ? TipoCamino::Sencillo : TipoDeCamino(base, e.camino));

    std::atomic<std::size_t> siguiente{0};
    // alto stops the workers for either reason; parado records that it was parar, which decides
    // what is returned.
    std::atomic<bool> alto{false}, parado{false};
    std::mutex candado;
    std::size_t primero = total; // the first failing cell in the grid's order
    std::exception_ptr error;
    // Cells are taken in order, so every cell before a failing one is taken
    // and finished: the failure kept is the grid's first.
    const auto trabaja = [&](bool llamante) {
        auto m = std::make_unique<Modelo>();
        std::vector<ValorCampo> valores(ejes.size());
        for (;;) {
            // Only the caller's thread asks parar; the others learn of it through alto, which is
            // read before a cell is taken and not during one.
            if (llamante && parar()) parado = alto = true;
            if (alto) return;
            const std::size_t i = siguiente++;
            if (i >= total) return;
            std::string nombre = "cell ", inicio;
            // Splits the cell number into one index per axis, from the last axis back. With axes
            // of 2 and 3 values, cell 4 gives 4 % 3 = 1 on the last and 4 / 3 = 1 on the first.
            for (std::size_t k = ejes.size(), resto = i; k-- > 0;) {
                valores[k] = {ejes[k].campo, ejes[k].valores[resto % ejes[k].valores.size()],
                              ejes[k].camino};
                resto /= ejes[k].valores.size();
            }
            for (std::size_t k = 0; k < ejes.size(); ++k) {
                nombre += (k ? ", " : "") + ejes[k].nombre + " " +
                          TextoDeNumero(EnSencillo(valores[k].valor));
                // A path's pattern constants, profiles and points are doubles.
                inicio += (tipos[k] == TipoCamino::Sencillo ? TextoExacto(valores[k].valor)
                                                            : TextoDoble(valores[k].valor)) +
                          ",";
            }
            try {
                const Descripcion d = PreparaCelda(base, valores, {0, 0, 0}, nombre, *m);
                filas[i] = inicio + FilaCsv(MideDescripcion(d, o, *m));
                if (d.patron) filas[i] += "," + FilaCsvPatron(MideDescripcionPatron(d));
                filas[i] += "\n";
            } catch (...) {
                // Failures can arrive out of order: if cell 5 fails and then cell 3, the error of
                // 3 replaces it. Catching everything also matters because an exception leaving a
                // std::thread ends the process.
                std::lock_guard<std::mutex> l(candado);
                if (i < primero) {
                    primero = i;
                    error = std::current_exception();
                }
                alto = true;
            }
        }
    };
    const unsigned pedidos = hilos > 0 ? unsigned(hilos) : unsigned(HilosDisponibles());
    // The caller works too, so one is taken off; max keeps the unsigned subtraction from wrapping.
    // Asking for 8 with 3 cells starts 3 helpers.
    const std::size_t otros = std::min<std::size_t>(std::max(1u, pedidos) - 1, total);
    std::vector<std::thread> trabajadores;
    for (std::size_t k = 0; k < otros; ++k) {
        try {
            trabajadores.emplace_back(trabaja, false);
        } catch (const std::system_error&) {
            break; // fewer threads, down to the caller's own
        }
    }
    try {
        trabaja(true);
    } catch (...) {
        // parar itself may throw. The helpers must be joined before the exception goes on, since
        // destroying a joinable std::thread calls std::terminate.
        alto = true;
        for (std::thread& t : trabajadores)
            t.join();
        throw;
    }
    for (std::thread& t : trabajadores)
        t.join();
    // After the joins, error and filas can be read without the lock. A failing cell wins over a
    // stop asked for at the same time.
    if (error) std::rethrow_exception(error);
    if (parado) return std::nullopt;
    std::string texto;
    for (const EjeBarridoPy& e : ejes)
        texto += e.nombre + ",";
    texto += CabeceraCsv() + (base.patron ? "," + CabeceraCsvPatron() : "") + "\n";
    for (const std::string& f : filas)
        texto += f;
    return texto;
}
