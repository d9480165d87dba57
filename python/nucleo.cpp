// ---------------------------------------------------------------------------
// The module's commands: the command line's reading, checks, regeneration,
// meshes and pictures, called as conchwright-cli calls them.
// ---------------------------------------------------------------------------
#include "nucleo.h"

#include "argumentos.h"
#include "mallas.h"
#include "medidas_orden.h"
#include "regenera.h"

#include <cassert>

namespace {
// A name for an output that is never written; its extension picks the format.
std::vector<std::string> Argumentos(const std::string& comando, const std::vector<std::string>& a,
                                    const std::vector<std::string>& b, const std::string& salida) {
    std::vector<std::string> args{comando};
    args.insert(args.end(), a.begin(), a.end());
    args.insert(args.end(), b.begin(), b.end());
    args.insert(args.end(), {"-o", salida});
    return args;
}
} // namespace

ConchaPy CreaConcha(const std::vector<std::string>& opciones, const std::string& archivo) {
    Orden o = LeeOrden(Argumentos("export", opciones, {}, "shell.3ds"));
    o.entrada = archivo;
    auto m = std::make_unique<Modelo>();
    PreparaModelo(o, *m);
    ConchaPy c;
    c.opciones = opciones;
    if (!archivo.empty()) c.base = ParametrosDe(*m);
    c.valores = ParametrosDe(*m);
    c.anillos = m->AnillosPorVuelta;
    c.giro[0] = m->GiroX;
    c.giro[1] = m->GiroY;
    c.giro[2] = m->GiroZ;
    c.modelo = o.modelo;
    return c;
}

Orden OrdenDe(const ConchaPy& c, const std::string& comando,
              const std::vector<std::string>& opciones, const std::string& salida) {
    Orden o = LeeOrden(Argumentos(comando, c.opciones, opciones, salida));
    o.base = c.base;
    return o;
}

std::unique_ptr<Modelo> ModeloDe(const Orden& o) {
    auto m = std::make_unique<Modelo>();
    PreparaModelo(o, *m);
    TraduceErrores(o.salida, [&] { RegeneraConcha(*m, o.modelo); });
    return m;
}

std::vector<double> AnillosDe(const Modelo& m, int& anillos, int& puntos) {
    anillos = int(m.TotalAnillos) + 1;
    puntos = int(m.Resolucion) + 1;
    std::vector<double> xyz(std::size_t(anillos) * std::size_t(puntos) * 3);
    double* p = xyz.data();
    for (int i = 0; i < anillos; ++i)
        for (int j = 0; j < puntos; ++j) {
            *p++ = m.MallaX(i, j);
            *p++ = m.MallaY(i, j);
            *p++ = m.MallaZ(i, j);
        }
    return xyz;
}

void MallaDeOrden(const Orden& o, MallaTriangulos& malla) {
    assert(o.comando == Comando::Exporta);
    const auto m = ModeloDe(o);
    OpcionesExporta e = o.exporta;
    e.Ecuaciones = o.modelo; // the greatest length follows the model's equations
    TraduceErrores(o.salida, [&] { ConstruyeMallaDe(*m, o.malla, e, malla); });
}

void EscribeDeOrden(const Orden& o) {
    auto m = std::make_unique<Modelo>();
    PreparaModelo(o, *m);
    EscribeOrden(o, *m);
}

std::array<std::string, ColumnasMedidas.size()> MedidasDeConcha(const Orden& o) {
    assert(o.comando == Comando::Mide);
    auto m = std::make_unique<Modelo>();
    PreparaModelo(o, *m);
    return TextosDeMedidas(MedidasDeOrden(o, *m));
}

QImage ImagenDeOrden(const Orden& o) {
    assert(o.comando == Comando::Pinta && o.formato == Formato::Png);
    auto m = std::make_unique<Modelo>();
    PreparaModelo(o, *m); // PintaConcha regenerates
    QByteArray png;
    TraduceErrores(o.salida, [&] { png = PintaConcha(*m, o); });
    // The picture is the file's, so it is read back as any PNG reader would.
    QImage imagen;
    imagen.loadFromData(png, "PNG");
    return imagen.convertToFormat(QImage::Format_RGBA8888);
}
