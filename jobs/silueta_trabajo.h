// ---------------------------------------------------------------------------
// The outline job: a photograph of a shell in a named view fitted by Raup's
// model, and its report in the fit's own CSV or JSON form.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "silueta.h"
#include "vista.h"

#include <string>

struct ResultadoFoto {
    ResultadoSilueta ajuste;
    // Raup's model, on the fit's finest mesh (32 points, 60 rings a
    // revolution); T 1 and S 1 where the view cannot fix them.
    Descripcion descripcion;
    VistaConcha vista = VistaConcha::Apertural;
};

// Whether view v sees T and S: apical and umbilical look along the axis,
// which hides both.
bool VistaFijaTS(VistaConcha v);

// The candidates' silhouettes: Raup's shell of the candidate's values
// turned to view v as the picture's --view turns it (GiroDeVista), each
// quad of its grid and the first and last rings' discs as seen.
GeneraSilueta GeneradorEnVista(VistaConcha v);

// The picture at ruta (PNG, or any format Qt reads) fitted in view v.
// Throws ErrorEntrada "FILE: ..." for a picture that cannot be read or
// holds no outline.
ResultadoFoto AjustaFoto(const std::string& ruta, VistaConcha v, double tolerancia);

// The report: the fit's rows, with the view, and the values the view does
// not fix given no value and no error and "not fixed by the view" for unit;
// or one JSON object on one line, those values null and named in
// "not_fixed". The revolutions have no error: the ring steps make theirs
// rough, and a silhouette hardly sees the first whorls.
std::string TextoDeSilueta(const ResultadoFoto& r, bool json);
