// ---------------------------------------------------------------------------
// The fit command: its own few options, the job, the file and the report.
// ---------------------------------------------------------------------------
#include "ajuste_orden.h"

#include "ajuste_trabajo.h"
#include "archivo_concha.h"
#include "errores_trabajo.h"
#include "escribe_seguro.h"
#include "silueta_orden.h"
#include "superpuesto_trabajo.h"
#include "texto.h"

#include <cmath>
#include <new>
#include <ostream>
#include <stdexcept>

// Turns the arguments of one fit into files, a report and an exit status. The command line is read
// to its end before the specimen is opened, and a refusal there goes through UsoMaloAjuste, whose
// 2 becomes the status. The specimen is then read and fitted, and the optional pictures are
// composed in memory before the first file is written. The .conch goes first, then the residuals,
// the overlay and last the report. A failure in the job itself surfaces as an exception, which the
// handlers at the end turn into one line on err and status 1.
int UsoMaloAjuste(std::ostream& err, const std::string& texto) {
    err << "conchwright-cli: fit: " << TextoVisible(texto)
        << "\nTry 'conchwright-cli fit --help'.\n";
    return 2;
}

// The defaults and statuses named here are plain text: a change to the starting view or to a
// return value in EjecutaAjuste must be repeated by hand.
const char* UsoAjuste() {
    return "Usage: conchwright-cli fit SPECIMEN -o FIT.conch [OPTION]...\n"
           "Fit Raup's model to a scanned shell: its axis, apex, scale, hand and W, D, T, S.\n"
           "SPECIMEN is a mesh (.stl, .ply, .obj) or a point cloud (.csv or .xyz rows of\n"
           "x, y, z; .ply vertices), in any position, orientation and scale.\n\n"
           "  -o, --output FILE   the fitted shell, a .conch\n"
           "      --model raup    the model fitted (raup, the default)\n"
           "      --tolerance X   the distance, as a share of the specimen's size, within\n"
           "                      which a point counts as explained (0.02)\n"
           "      --json          the report as one JSON line, not a CSV table\n"
           "      --residuals PLY the specimen coloured by its distance to the fit: blue\n"
           "                      on it, green at the tolerance, red at twice it\n"
           "      --overlay PNG   the specimen's points in red over the fitted shell\n"
           "      --view NAME     the overlay's view: apertural (the default), abapertural,\n"
           "                      apical, umbilical or lateral\n"
           "  -h, --help          this text\n\n"
           "  or:  conchwright-cli fit --outline PHOTO --view VIEW -o FIT.conch [--json]\n"
           "Fit the silhouette of a shell photographed on a plain background in VIEW\n"
           "(apertural, abapertural, apical, umbilical or lateral) by W, D, T, S; a value\n"
           "the view cannot fix is reported \"not fixed by the view\", with no value.\n\n"
           "Exit status: 0 a shell fitted; 1 bad input, nothing written; 2 a bad command\n"
           "line; 3 no shell explains the specimen (the fit is written and reported).\n";
}

int EjecutaAjuste(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Looked for before any option is parsed, because the outline form has its own options:
    // wherever the word stands, the whole list goes over unread, --help included.
    for (const std::string& a : args)
        if (a == "--outline") return EjecutaSilueta(args, out, err);
    std::string ejemplar, salida, residuos, superpuesto;
    VistaConcha vista = VistaConcha::Apertural;
    bool json = false;
    OpcionesAjuste o;
    auto uso = [&](const std::string& texto) { return UsoMaloAjuste(err, texto); };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again: with
        // "scan.ply -o f.conch", i goes from 1 to 2 and the loop ends. The value is taken as it
        // is, even if it begins with a dash; null means the option came last.
        auto valor = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (a == "-h" || a == "--help") {
            out << UsoAjuste();
            return 0;
        } else if (a == "-o" || a == "--output") {
            const std::string* v = valor();
            if (!v) return uso(a + " needs a file");
            salida = *v;
        } else if (a == "--residuals") {
            const std::string* v = valor();
            if (!v) return uso("--residuals needs a file");
            residuos = *v;
        } else if (a == "--overlay") {
            const std::string* v = valor();
            if (!v) return uso("--overlay needs a file");
            superpuesto = *v;
        } else if (a == "--view") {
            const std::string* v = valor();
            // A missing value and an unknown name both end as nullopt and share one message.
            const auto w = v ? VistaDeNombre(*v) : std::nullopt;
            if (!w) return uso("--view needs apertural, abapertural, apical, umbilical or lateral");
            vista = *w;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--model") {
            const std::string* v = valor();
            if (!v) return uso("--model needs a name");
            if (*v != "raup") return uso("--model " + *v + ": only raup is fitted");
        } else if (a == "--tolerance") {
            const std::string* v = valor();
            char* fin = nullptr;
            const double x = v ? std::strtod(v->c_str(), &fin) : NAN;
            // v is tested first because fin stays null without a value. Text left after the number
            // is refused, as in "0.02x", and the negated comparison also refuses "nan"; 0 and 1
            // themselves are out.
            if (!v || *fin || !(x > 0 && x < 1))
                return uso("--tolerance needs a share between 0 and 1");
            o.tolerancia = x;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            // A lone "-" does not come here: it is taken as the specimen's name.
            return uso("unknown option " + a);
        } else if (ejemplar.empty()) {
            ejemplar = a;
        } else {
            return uso("one specimen only: " + a);
        }
    }
    // Checked only after the loop, since the specimen and the options may come in any order.
    if (ejemplar.empty()) return uso("no specimen");
    if (salida.empty()) return uso("no output file (-o FIT.conch)");
    try {
        const Ejemplar e = LeeEjemplarEntrada(ejemplar);
        const ResultadoAjuste r = AjustaPuntos(e, ejemplar, o);
        // Both optional outputs are made before anything is saved, so a failure while composing
        // them leaves no new .conch behind.
        const std::string ply = residuos.empty() ? "" : TextoDeResiduos(e, r);
        const std::string png = superpuesto.empty() ? "" : PintaSuperpuesto(e, r, vista);
        try {
            GuardaConcha(salida, r.descripcion);
        } catch (const ErrorArchivo& x) {
            // Thrown from inside a handler, this leaves the inner try and reaches the outer
            // ErrorEntrada handler, now with the file's name in front.
            throw ErrorEntrada(salida + ": " + x.what());
        }
        if (!residuos.empty()) {
            try {
                EscribeSeguro(residuos, ply);
            } catch (const ErrorArchivo& x) {
                throw ErrorEntrada(residuos + ": " + x.what());
            }
        }
        if (!superpuesto.empty()) {
            try {
                EscribeSeguro(superpuesto, png);
            } catch (const ErrorArchivo& x) {
                throw ErrorEntrada(superpuesto + ": " + x.what());
            }
        }
        // Printed after the last write, so a report on out means that the requested files were
        // saved.
        out << TextoDeAjuste(r, json) << std::flush;
        return r.aceptable ? 0 : 3;
    } catch (const ErrorEntrada& e) {
        err << "conchwright-cli: " << TextoVisible(e.what()) << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler must stay above the general
        // one to be reached.
        err << "conchwright-cli: out of memory\n";
        return 1;
    } catch (const std::exception& e) {
        err << "conchwright-cli: " << TextoVisible(e.what()) << '\n';
        return 1;
    }
}
