// ---------------------------------------------------------------------------
// The layout of Form1 as data: every control with its kind, caption, place
// and size, and the four frames. Positions in twips. What a parameter
// control sets and its scroll range come from ControlesParametros.
// ---------------------------------------------------------------------------
#pragma once

#include "dibuja.h"
#include "modelo.h"
#include "superficie_imagen.h"

#include <array>

// Describes the window as constant tables that Form1 walks once while it is being built.
// CreaControles draws the frames first, then makes one widget for each row of Elementos,
// converting twips to pixels and chaining the focusable ones into the tab order as they come. Row
// order is therefore behaviour as well as layout. A text box and a scroll bar that name the same
// Modelo field become the two controls of one parameter.
inline constexpr int AnchoCliente = 9210; // twips, below the menu bar
inline constexpr int AltoCliente = 5865;

// Form1::CreaElemento switches on this to choose the widget and throws std::logic_error for a
// value it has no case for, so a new kind needs a case there. Form1 keeps a single pointer for the
// canvas and one for the button; a second row of either kind would overwrite it.
enum class Clase {
    Lienzo,
    Etiqueta,
    EtiquetaCentrada,
    Texto,
    BarraH,
    BarraV,
    // The arrow keys step through these buttons in creation order, so their rows in the table set
    // that order.
    Opcion,
    Casilla,
    Boton
};

struct Elemento {
    // Becomes the widget's object name. It also routes the check boxes: "Check1" goes to that
    // member and any other name to Check2.
    const char* nombre;
    Clase clase;
    const char* texto;
    int x, y, ancho, alto;
    // Must be set for those kinds, since its index among the parameter controls is the slot where
    // Form1 stores the widget. ConectaControles connects a text box and a scroll bar for each
    // slot, so both must exist.
    float Modelo::*campo = nullptr;       // text boxes and scroll bars only
    // Picks the button's slot in Form1, so two option buttons must not share a mode.
    ModoMalla modo = ModoMalla::SinMalla; // option buttons only
};

// In keyboard focus order; the labels, which take no focus, come last.
inline constexpr std::array<Elemento, 43> Elementos{{
    {"Picture1", Clase::Lienzo, "", 120, 120, int(LadoTwips), int(LadoTwips)},
    {"Text1", Clase::Texto, "", 6000, 600, 375, 285, &Modelo::GiroX},
    {"Text2", Clase::Texto, "", 6480, 600, 375, 285, &Modelo::GiroY},
    {"Text3", Clase::Texto, "", 6960, 600, 375, 285, &Modelo::GiroZ},
    {"VScroll1", Clase::BarraV, "", 6120, 960, 255, 1335, &Modelo::GiroX},
    {"VScroll2", Clase::BarraV, "", 6600, 960, 255, 1335, &Modelo::GiroY},
    {"VScroll3", Clase::BarraV, "", 7080, 960, 255, 1335, &Modelo::GiroZ},
    {"Command2", Clase::Boton, "Draw shell", 7560, 5160, 1575, 615},
    {"HScroll1", Clase::BarraH, "", 6000, 3240, 1335, 255, &Modelo::D},
    {"Text4", Clase::Texto, "", 6360, 2880, 975, 285, &Modelo::D},
    {"Text5", Clase::Texto, "", 6360, 3600, 975, 285, &Modelo::W},
    {"HScroll2", Clase::BarraH, "", 6000, 3960, 1335, 255, &Modelo::W},
    {"Text6", Clase::Texto, "", 6360, 4320, 975, 285, &Modelo::T},
    {"HScroll3", Clase::BarraH, "", 6000, 4680, 1335, 255, &Modelo::T},
    {"Text7", Clase::Texto, "", 6360, 5040, 975, 285, &Modelo::S},
    {"HScroll4", Clase::BarraH, "", 6000, 5400, 1335, 255, &Modelo::S},
    {"HScroll5", Clase::BarraH, "", 7680, 3240, 1335, 255, &Modelo::Revoluciones},
    {"Text8", Clase::Texto, "", 8640, 2880, 375, 285, &Modelo::Revoluciones},
    {"Text9", Clase::Texto, "", 8640, 3600, 375, 285, &Modelo::Resolucion},
    {"HScroll6", Clase::BarraH, "", 7680, 3960, 1335, 255, &Modelo::Resolucion},
    {"Text10", Clase::Texto, "", 8640, 4320, 375, 285, &Modelo::AnillosPorVuelta},
    {"HScroll7", Clase::BarraH, "", 7680, 4680, 1335, 255, &Modelo::AnillosPorVuelta},
    {"Option5", Clase::Opcion, "No mesh", 7800, 360, 1095, 255, nullptr, ModoMalla::SinMalla},
    {"Option1", Clase::Opcion, "Vertexs", 7800, 600, 1095, 255, nullptr, ModoMalla::Vertices},
    {"Option2", Clase::Opcion, "Rings", 7800, 840, 1095, 255, nullptr, ModoMalla::Anillos},
    {"Option3", Clase::Opcion, "Cuads", 7800, 1080, 1095, 255, nullptr, ModoMalla::Cuadros},
    {"Option4", Clase::Opcion, "Triangles", 7800, 1320, 1215, 255, nullptr, ModoMalla::Triangulos},
    {"Check1", Clase::Casilla, "Spiral", 7800, 1800, 975, 255},
    {"Check2", Clase::Casilla, "Axis", 7800, 2040, 1215, 195},
    {"Label6", Clase::Etiqueta, "X", 6120, 360, 255, 255},
    {"Label7", Clase::Etiqueta, "Y", 6600, 360, 255, 255},
    {"Label10", Clase::Etiqueta, "Z", 7080, 360, 255, 255},
    {"Label1", Clase::Etiqueta, " D", 6000, 2880, 255, 255},
    {"Label2", Clase::Etiqueta, " W", 6000, 3600, 255, 255},
    {"Label3", Clase::Etiqueta, " T", 6000, 4320, 255, 255},
    {"Label4", Clase::Etiqueta, " S", 6000, 5040, 255, 255},
    {"Label5", Clase::Etiqueta, "Revolutions", 7680, 2880, 975, 255},
    {"Label8", Clase::Etiqueta, "Resolution", 7680, 3600, 855, 255},
    {"Label9", Clase::EtiquetaCentrada, "Rings/Rev.", 7680, 4320, 975, 255},
    // The frame titles sit across the frames' top edges, over the lines.
    {"Label11", Clase::Etiqueta, "Orientation", 6000, 0, 800, 255},
    {"Label12", Clase::Etiqueta, "Drawing", 7680, 0, 610, 255},
    {"Label13", Clase::Etiqueta, "Vell", 6000, 2520, 425, 255},
    {"Label14", Clase::Etiqueta, "Mesh   ", 7680, 2520, 435, 255},
}};

struct Marco {
    int izquierda, arriba, derecha, abajo;
};

// Orientation, Drawing, Coiling parameters, Mesh: four lines each.
inline constexpr std::array<Marco, 4> Marcos{{
    {5880, 120, 7440, 2400},
    {7560, 120, 9120, 2400},
    {5880, 2640, 7440, 5760},
    {7560, 2640, 9120, 5040},
}};
