// ---------------------------------------------------------------------------
// The commands of conchwright-cli: the parsed command line translated once
// into the jobs' values (a shell description and each job's options), and
// the commands run over them.
// ---------------------------------------------------------------------------
#pragma once

#include "archivo_concha.h"
#include "argumentos.h"
#include "errores_trabajo.h"
#include "hoja_trabajo.h"
#include "modelo.h"
#include "parametros.h"
#include "prepara.h"
#include "retrato.h"

#include <QByteArray>
#include <iosfwd>

// The shell of o.base, of o.entrada (a .vel or a .conch, all of the file
// checked, as File > Load does) or the start-up shell, in o.modelo, then
// o.ajustes in order, then the same check again, then o.caminos (checked as a
// .conch's values, its message naming the path). Values are taken as given,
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

// The command line translated, once, into the jobs' values: the orientation
// (each angle checked, CompruebaAngulo), a picture's options, a sheet's
// (DescripcionDeOrden and the orientation checked, the axes' values formed).
// Throw ErrorEntrada.
Giro GiroDeOrden(const Orden& o);
OpcionesRetrato RetratoDeOrden(const Orden& o);
OpcionesHoja HojaDeOrden(const Orden& o);

// DescripcionDeOrden and GiroDeOrden put into m by PreparaConcha: the ring
// counts and the 1500-ring limit that guard every regeneration. Generates
// nothing. Throws ErrorEntrada.
void PreparaModelo(const Orden& o, Modelo& m);

// PreparaModelo, its failure named "NOMBRE: ..." (a message that names no
// source, or another one, gets NOMBRE in front). Throws ErrorEntrada.
void PreparaNombrado(const Orden& o, const std::string& nombre, Modelo& m);

// The morphospace sheet of o (a sheet command): PintaMorfoespacio of
// HojaDeOrden(o), m serving the calling thread. Throws ErrorEntrada naming
// the first bad cell's two values ("cell W 10, T 11: ..."). Precondition: a
// QGuiApplication exists.
QByteArray PintaHojaDeOrden(const Orden& o, Modelo& m);

// The flat pattern of o's shell (a pattern command), o.lado pixels across
// and o.altoPatron down (or a row a ring). Throws ErrorEntrada, ErrorDibujo.
std::string PintaPatronDeOrden(const Orden& o);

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
