// ---------------------------------------------------------------------------
// The commands of conchwright-cli: the window's load, regeneration, drawing,
// save and export, run without a window.
// ---------------------------------------------------------------------------
#pragma once

#include "archivo_concha.h"
#include "argumentos.h"
#include "modelo.h"
#include "parametros.h"

#include <QByteArray>
#include <functional>
#include <iosfwd>
#include <stdexcept>

// Bad input or a failed write, as the one line that tells the user which file
// and line, or which option, is at fault.
class ErrorEntrada : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened, read or written, as opposed to a bad value.
class ErrorArchivoEntrada : public ErrorEntrada {
  public:
    using ErrorEntrada::ErrorEntrada;
};

// More rings than the grids hold.
class ErrorCapacidad : public ErrorEntrada {
  public:
    using ErrorEntrada::ErrorEntrada;
};

// The shell of o.base, of o.entrada (a .vel or a .conch, all of the file
// checked, as File > Load does) or the start-up shell, in o.modelo, then
// o.ajustes in order, then the same check again. Values are taken as given,
// never moved onto a control's step. Throws ErrorEntrada naming the file and
// line or key, or the option and its value.
Descripcion DescripcionDeOrden(const Orden& o);

// DescripcionDeOrden's seven values.
Parametros ParametrosDeOrden(const Orden& o);

// For a command that reads a shell file (all but batch): that file read once
// into o.base, and its model into o.modelo unless --model gave one. Throws
// ErrorEntrada naming the file (ErrorArchivoEntrada when it cannot be read).
void CargaEntrada(Orden& o);

// Throws ErrorEntrada "TEXTO: V is outside the orientation range 0..360"
// unless grados, as a single, is within the range of angle eje (0 X, 1 Y, 2 Z).
void CompruebaAngulo(std::size_t eje, double grados, const std::string& texto);

// Puts ParametrosDeOrden and the orientation (each angle 0..360) into m, then
// the ring counts and the 1500-ring limit that guard every regeneration.
// Generates nothing. Throws ErrorEntrada.
void PreparaModelo(const Orden& o, Modelo& m);

// PreparaModelo, its failure named "NOMBRE: ..." (a message that names no
// source, or another one, gets NOMBRE in front). Throws ErrorEntrada.
void PreparaNombrado(const Orden& o, const std::string& nombre, Modelo& m);

// RegeneraConcha, then the o.lado x o.lado picture in o.estilo (Dibuja with
// o.dibujo, or PintaSombreado of the export's surface mesh), encoded as
// o.formato. Preconditions: PreparaModelo(o, m) ran; a QGuiApplication
// exists. Throws ErrorConcha, or ErrorDibujo if encoding fails.
QByteArray PintaConcha(Modelo& m, const Orden& o);

// The morphospace sheet of o (a sheet command): the file, the value options
// and the orientation checked as typed, then every cell's model as
// PreparaModelo checks one (the ring limit only per cell, since the axes may
// set the counts), then each regenerated in m and drawn in
// its cell, with the labels. Throws ErrorEntrada naming the first bad cell's
// two values ("cell W 10, T 11: ..."), ErrorConcha, ErrorDibujo.
// Precondition: a QGuiApplication exists.
QByteArray PintaHojaDeOrden(const Orden& o, Modelo& m);

// Runs hace, turning the files', the geometry's and the drawing's errors into
// ErrorEntrada (ErrorArchivoEntrada for a file, naming salida) as the
// commands report them. ErrorEntrada passes as it is.
void TraduceErrores(const std::string& salida, const std::function<void()>& hace);

// The line that reports e, as the program shows it (without its name).
std::string MensajeDe(const std::exception& e);

// Writes o.salida for a render, export, save or sheet command through the
// safe-write path. Precondition: PreparaModelo(o, m) ran (not for a sheet).
// Throws ErrorEntrada naming the file (ErrorArchivoEntrada), or "error: ..."
// for a failed build.
void EscribeOrden(const Orden& o, Modelo& m);

// e as the program's one line on err: "conchwright-cli: MESSAGE", every byte
// a terminal would act on escaped.
void InformaError(std::ostream& err, const ErrorEntrada& e);

// batch (lote.cpp) and sweep (barrido.cpp), with EjecutaOrden's contract.
int EjecutaLote(const Orden& o, std::ostream& err);
int EjecutaBarrido(const Orden& o, std::ostream& err);

// The whole text that sweep o writes (its header as o.cabecera says, then
// every row of o's shard), measured as EjecutaBarrido measures it, in memory.
// Throws ErrorEntrada.
std::string TextoDeBarrido(const Orden& o);

// Runs o (a command, not --help or --version) and writes o.salida only when
// everything before succeeded, through a temporary file, so a failure leaves
// an earlier file as it was. Reports a failure as one line on err; running
// out of memory is "conchwright-cli: out of memory", and a library's own
// exception its text. Returns 0 when done, 1 otherwise. Precondition for
// render: a QGuiApplication.
int EjecutaOrden(const Orden& o, std::ostream& err);

// "conchwright-cli: out of memory" on err, allocating nothing; returns 1.
int InformaSinMemoria(std::ostream& err);
