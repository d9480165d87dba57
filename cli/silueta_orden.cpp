// ---------------------------------------------------------------------------
// The outline fit command: its options, the job, the file and the report.
// ---------------------------------------------------------------------------
#include "silueta_orden.h"

#include "ajuste_orden.h"
#include "archivo_concha.h"
#include "errores_trabajo.h"
#include "silueta_trabajo.h"
#include "texto.h"

#include <cmath>
#include <new>
#include <ostream>

// Returns 0 for help or an acceptable fit, 3 for a fit that was written but is not acceptable, 1
// for a failure, and UsoMaloAjuste's value for bad usage.
int EjecutaSilueta(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string foto, salida;
    std::optional<VistaConcha> vista;
    bool json = false;
    double tolerancia = 0.02;
    auto uso = [&](const std::string& texto) { return UsoMaloAjuste(err, texto); };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* v = i + 1 < args.size() ? &args[i + 1] : nullptr;
        if (a == "-h" || a == "--help") {
            out << UsoAjuste();
            return 0;
        }
        if (a == "--outline" || a == "-o" || a == "--output" || a == "--view" || a == "--model" ||
            a == "--tolerance") {
            if (!v) return uso(a + " needs a value");
            // Skips the value whatever it looks like, so one that starts with a dash is not read
            // as an option; v still points to it.
            ++i;
        }
        if (a == "--outline") {
            // A second photograph is refused, whereas a repeated -o, --view or --tolerance simply
            // replaces the earlier one.
            if (!foto.empty()) return uso("one photograph only: " + *v);
            foto = *v;
        } else if (a == "-o" || a == "--output") {
            salida = *v;
        } else if (a == "--view") {
            vista = VistaDeNombre(*v);
            if (!vista)
                return uso("--view " + *v +
                           ": apertural, abapertural, apical, umbilical or lateral");
        } else if (a == "--model") {
            if (*v != "raup") return uso("--model " + *v + ": only raup is fitted to an outline");
        } else if (a == "--tolerance") {
            char* fin = nullptr;
            const double x = std::strtod(v->c_str(), &fin);
            // Text left after the number, as in "0.5x", is refused. The negated range also catches
            // NaN, and an empty value reads as 0 and fails; 0 and 1 themselves are out.
            if (*fin || !(x > 0 && x < 1)) return uso("--tolerance needs a share between 0 and 1");
            tolerancia = x;
        } else if (a == "--json") {
            json = true;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return uso("unknown option " + a + " with --outline");
        } else {
            return uso("--outline takes the photograph; no other specimen: " + a);
        }
    }
    // Asked only after the loop, so the options may come in any order.
    if (!vista) return uso("--outline needs --view VIEW");
    if (salida.empty()) return uso("no output file (-o FIT.conch)");
    try {
        const ResultadoFoto r = AjustaFoto(foto, *vista, tolerancia);
        try {
            // Saved before the report is printed, so a failed save leaves standard output empty.
            GuardaConcha(salida, r.descripcion);
        } catch (const ErrorArchivo& x) {
            // Puts the output path in front; the outer handler then prints the line.
            throw ErrorEntrada(salida + ": " + x.what());
        }
        out << TextoDeSilueta(r, json) << std::flush;
        // The file and the report are out either way; 3 lets a script tell a poor fit from a
        // failure.
        return r.ajuste.aceptable ? 0 : 3;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base, and written as literal text because building a
        // message could need memory.
        err << "conchwright-cli: out of memory\n";
        return 1;
    } catch (const std::exception& e) {
        err << "conchwright-cli: " << TextoVisible(e.what()) << '\n';
        return 1;
    }
}
