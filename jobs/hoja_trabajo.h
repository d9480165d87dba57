// ---------------------------------------------------------------------------
// The sheet job: a morphospace of shells over two values, labelled, encoded.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "dibuja.h"
#include "marcas_hoja.h"
#include "prepara.h"
#include "retrato.h"
#include "sombreado.h"
#include "superficie_imagen.h"
#include "vista.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

// One axis of a sheet: the value it steps and the values, in order.
struct EjeHojaConchas {
    Campo campo;
    std::string nombre; // as the labels and messages show it: "W", "revolutions"
    std::string camino; // a path of the description, in place of campo
    std::vector<double> valores;
    bool logaritmico = false; // the label says "(log)"
};

struct OpcionesHoja {
    Descripcion base; // every cell's shell before its two values are set
    Giro giro{0, 0, 0};
    std::optional<VistaConcha> vista; // instead of giro
    EjeHojaConchas columnas, filas;
    int celda = 200; // pixels of a cell's side
    Estilo estilo = Estilo::Alambre;
    Formato formato = Formato::Png;
    OpcionesDibujo dibujo;       // the wire style's
    OpcionesSombreado sombreado; // the shaded style's colours and light
    Margen margen;               // the shaded style's framing
    int hilos = 0;               // 0 for every CPU this process may use
    int ppp = PuntosPorPulgada;  // a PDF's pixels to the inch
    // The labels' colour, 0xRRGGBB; empty for one that reads on the background.
    std::optional<std::uint32_t> colorRotulos;
    std::vector<MarcaHoja> marcas; // specimens marked on the grid (PintaMarcas)
};

// Every cell's shell checked first, as PreparaConcha checks one (a failure
// names the cell's two values: "cell W 10, T 11: ..."), then each drawn in
// its cell, with the labels and the title of what the cells share. A path
// axis that names no number of o.base, or a whole number that one of its
// values is not, stops the sheet first ("--across PATH: ...").
// m serves the calling thread. Preconditions: o.base passed
// CompruebaDescripcion, the angles are in range, each axis has a value; a
// QGuiApplication exists. Throws ErrorEntrada.
QByteArray PintaMorfoespacio(const OpcionesHoja& o, Modelo& m);
