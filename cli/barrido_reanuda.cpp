// ---------------------------------------------------------------------------
// The record of a sweep's options and the check of a part file's rows.
// ---------------------------------------------------------------------------
#include "barrido_reanuda.h"

#include "barrido_rejilla.h"
#include "ordenes.h"
#include "valores.h"

#include <charconv>
#include <vector>

namespace {

// Writes a sweep's options as a one-line record and uses it to decide how much of an earlier part
// file can be kept. FilasHechas first matches the file's start with the record and header, then
// walks its finished rows against the grid. When the start differs, the record is split back into
// options so that the error can name those that changed. The result gives the rows to skip and the
// byte length to keep.
constexpr std::string_view Inicio = "# conchwright-cli sweep: ";
constexpr std::string_view Separa = "; ";
const std::string Consejo = "; remove the file or leave out --resume";

std::string Une(const std::vector<std::string>& partes, std::string_view entre) {
    std::string t;
    for (const std::string& p : partes)
        t.append(t.empty() ? "" : entre).append(p);
    return t;
}

// An axis given by a path is passed over, since its campo is not what it varies.
bool Varia(const Orden& o, Campo c) {
    for (const EjeOrden& e : o.ejes)
        if (e.camino.empty() && e.campo == c) return true;
    return false;
}

// Each thing that shapes the rows, as an option with its value, in one order.
std::vector<std::string> Rasgos(const Orden& o) {
    std::vector<std::string> r;
    const Parametros p = ParametrosDeOrden(o);
    // One index k serves CamposArchivo, Campo and OpcionesValor, so the three must keep the same
    // order.
    for (std::size_t k = 0; k < CamposArchivo.size(); ++k) {
        const Campo c = Campo(k);
        const float v = p.*CamposArchivo[k].parametro;
        // A varied field's base value is left out because the axis replaces it. For Anillos the
        // parameter is an angle step, turned back into steps a turn: 7.5 gives 48.
        const std::string valor = Varia(o, c)           ? "(varied)"
                                  : c == Campo::Anillos ? TextoExacto(360.0 / double(v))
                                                        : TextoExacto(v);
        r.push_back(std::string(OpcionesValor[k].nombre) + " " + valor);
    }
    r.push_back(std::string("--model ") + NombreDeModelo(o.modelo));
    r.push_back("--size " + (o.exporta.Tamano > 0 ? TextoDoble(o.exporta.Tamano) : "none"));
    r.push_back("--wall " + (o.exporta.Tipo == TipoMalla::Pared ? TextoDoble(o.exporta.Grosor)
                                                                : std::string("none")));
    r.push_back("--accuracy " + TextoDoble(o.precision));
    std::vector<std::string> ejes;
    for (const EjeOrden& e : o.ejes) {
        ejes.push_back("--vary " + e.nombre + " " + TextoDoble(e.desde) + " " +
                       TextoDoble(e.hasta) + " " + std::to_string(e.n));
        if (e.logaritmico) ejes.push_back("--log " + e.nombre);
    }
    // All axes share one entry, so the number of entries does not depend on the grid, and a
    // changed axis is reported as a difference.
    r.push_back(Une(ejes, " "));
    r.push_back("--shard " + std::to_string(o.parte) + "/" + std::to_string(o.partes));
    r.push_back(std::string("--header ") + (o.cabecera ? "always" : "never"));
    return r;
}

// Undoes Une: the last piece runs to the end of the text, and a text without a separator comes
// back as one piece.
std::vector<std::string> Parte(std::string_view t) {
    std::vector<std::string> v;
    for (;;) {
        const std::size_t k = t.find(Separa);
        v.emplace_back(t.substr(0, k));
        if (k == std::string_view::npos) return v;
        t.remove_prefix(k + Separa.size());
    }
}

// "-T 0 and --size none, not -T 2 and --size 50": the file's, then ours.
std::string Diferencias(const std::vector<std::string>& suyos,
                        const std::vector<std::string>& nuestros) {
    // Compares entry by entry at the same index, so both lists need the same length and order; the
    // caller checks the length.
    std::string antes, ahora;
    for (std::size_t k = 0; k < suyos.size(); ++k) {
        if (suyos[k] == nuestros[k]) continue;
        antes += (antes.empty() ? "" : " and ") + suyos[k];
        ahora += (ahora.empty() ? "" : " and ") + nuestros[k];
    }
    return antes + ", not " + ahora;
}

// The file's record against ours; throws what differs.
void CompruebaRegistro(std::string_view datos, const std::string& registro,
                       const std::string& ruta) {
    const std::size_t fin = datos.find('\n');
    const std::string_view linea = datos.substr(0, fin);
    // The record ends in a newline, which linea does not include.
    const std::string_view nuestra = std::string_view(registro).substr(0, registro.size() - 1);
    // Equal records return quietly, which tells the caller that the mismatch lies in the header.
    if (linea == nuestra) return;
    if (!linea.starts_with(Inicio))
        throw ErrorEntrada(ruta + ": line 1 is not a sweep's record of its options" + Consejo);
    const std::vector<std::string> suyos = Parte(linea.substr(Inicio.size())),
                                   nuestros = Parte(nuestra.substr(Inicio.size()));
    if (suyos.size() != nuestros.size())
        throw ErrorEntrada(ruta + ": line 1 is not a sweep's record of its options" + Consejo);
    throw ErrorEntrada(ruta + ": made with " + Diferencias(suyos, nuestros) + Consejo);
}

} // namespace

std::string RegistroDeBarrido(const Orden& o) {
    return std::string(Inicio) + Une(Rasgos(o), Separa) + "\n";
}

// Only whole rows count. A file that stops inside the record or header gives an empty result, and
// the caller then writes both again from the start.
FilasGuardadas FilasHechas(std::string_view datos, const std::string& registro,
                           const std::string& cabecera, const Rejilla& r, const std::string& ruta) {
    const std::string inicio = registro + cabecera;
    if (!datos.starts_with(inicio)) {
        // Killed before the first row: nothing kept.
        if (datos.size() < inicio.size() && std::string_view(inicio).starts_with(datos)) return {};
        CompruebaRegistro(datos, registro, ruta);
        throw ErrorEntrada(ruta + ": line 2 is not this sweep's header" + Consejo);
    }
    FilasGuardadas g{0, inicio.size()};
    int linea = cabecera.empty() ? 2 : 3;
    for (std::size_t pos = inicio.size();; ++linea) {
        const std::size_t fin = datos.find('\n', pos);
        // A last row without its newline was cut short: largo still ends at the row before, so the
        // caller trims it and measures that shell again.
        if (fin == std::string_view::npos) return g;
        // Rows are numbered over the whole grid: with desde at 100 and 3 rows accepted, the next
        // must be 103.
        const std::size_t i = r.desde + g.filas;
        // The range test comes first, so InicioDeFila is never asked for a row past the shard, and
        // a surplus whole row is refused. Only the row's start is compared, not its measures.
        if (i >= r.hasta || !datos.substr(pos).starts_with(InicioDeFila(r, i)))
            throw ErrorEntrada(ruta + ": line " + std::to_string(linea) +
                               " is not this sweep's row" + Consejo);
        pos = g.largo = fin + 1;
        ++g.filas;
    }
}
