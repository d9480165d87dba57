// ---------------------------------------------------------------------------
// RegeneraEnVista, and a shell's picture in its style and format.
// ---------------------------------------------------------------------------
#include "retrato.h"

#include "camara.h"
#include "codifica.h"
#include "malla.h"
#include "numeros.h"
#include "png.h"
#include "regenera.h"
#include "superficie_imagen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cassert>
#include <new>

void RegeneraEnVista(Modelo& m, TipoModelo t, std::optional<VistaConcha> v) {
    RegeneraConcha(m, t);
    if (!v) return;
    // The turn is worked out from the shell just generated, so the first RegeneraConcha has to
    // come before it. Without a view, the angles m came with stand.
    const std::array<double, 3> a = AngulosDeGiro(GiroDeVista(m, *v));
    m.GiroX = EnSencillo(a[0]);
    m.GiroY = EnSencillo(a[1]);
    m.GiroZ = EnSencillo(a[2]);
    // Without this second run m would hold the new angles beside a shell generated with the old
    // ones.
    RegeneraConcha(m, t);
}

ImagenRgba SombreaConcha(Modelo& m, OpcionesSombreado s, const Margen& margen,
                         std::optional<VistaConcha>, int lado, bool sinVacio) {
    MallaTriangulos malla;
    ConstruyeMalla(m, OpcionesMalla{}, malla);
    // Colouring is optional and works on the finished mesh, so it must come after ConstruyeMalla
    // and before the scene is made from the mesh.
    if (s.colorea) s.colorea(malla);
    // Every view centred on the shell itself, along the axis too: about the
    // axis, a shell whose last whorl stands far out would fill a corner.
    s.margen = margen.Pixeles(lado);
    // s is this function's own copy, so the margin set in it does not reach the caller's options.
    const EscenaPantalla e = EscenaEncuadrada(m, malla, lado, lado, s);
    // Written as a negated >= so that an area that is not a number is refused too.
    if (sinVacio && !(AreaDeEscena(e) >= 1))
        throw ErrorDibujo("the shaded picture would be empty: the shell's surface covers no "
                          "pixel (its tube shrinks to a curve, or it is seen edge-on)");
    return Rasteriza(e, lado, lado, s);
}

void PintaAlambre(QPainter& pintor, const Modelo& m, const OpcionesDibujo& o, int lado) {
    SuperficiePintor superficie(pintor, lado / LadoTwips, lado);
    Dibuja(m, superficie, o);
    superficie.Termina();
}

QByteArray CodificaFormato(Formato f, bool alfa, QSize lado, int ppp,
                           const std::function<void(QPainter&)>& pinta) {
    // The two page formats return before any image is made, so alfa matters to PNG alone and ppp
    // to PDF alone.
    if (f == Formato::Svg) return CodificaSvg(lado, pinta);
    if (f == Formato::Pdf) return CodificaPdf(lado, pinta, ppp);
    QImage imagen(lado, alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (imagen.isNull()) throw std::bad_alloc();
    // A new QImage's pixels are uninitialised, so what pinta leaves untouched would show garbage
    // without this fill.
    imagen.fill(alfa ? Qt::transparent : Qt::black);
    PintaEn(imagen, pinta, "the PNG picture could not be started");
    return CodificaPng(imagen);
}

QByteArray PintaRetrato(Modelo& m, const OpcionesRetrato& o) {
    assert(QGuiApplication::instance());
    if (o.estilo == Estilo::Alambre && o.formato == Formato::Png) {
        // The window's own surface, so that the pixels are the window's.
        SuperficieImagen superficie(o.lado);
        Dibuja(m, superficie, o.dibujo);
        return CodificaPng(superficie.Imagen(), o.sombreado.hilos);
    }
    // Only SVG and PDF get here, PNG having returned above; the wire is drawn anew through the
    // painter that CodificaFormato supplies.
    if (o.estilo == Estilo::Alambre)
        return CodificaFormato(
            o.formato, false, QSize(o.lado, o.lado), o.ppp,
            [&](QPainter& pintor) { PintaAlambre(pintor, m, o.dibujo, o.lado); });
    const ImagenRgba sombra = SombreaConcha(m, o.sombreado, o.margen, o.vista, o.lado, true);
    if (o.formato == Formato::Png) {
        // The raster's pixels go straight to the encoder, with no QImage or painter between.
        const std::string png = CodificaPngRapido(sombra, o.sombreado.hilos);
        // The length is given because PNG data holds zero bytes; QByteArray copies them, so png
        // may end with this block.
        return QByteArray(png.data(), qsizetype(png.size()));
    }
    // For SVG and PDF the shaded picture stays a raster, drawn as one image on a page of its own
    // size.
    const QImage imagen = ImagenQt(sombra);
    return CodificaFormato(o.formato, false, imagen.size(), o.ppp,
                           [&](QPainter& pintor) { pintor.drawImage(0, 0, imagen); });
}
