// ---------------------------------------------------------------------------
// ExportaMalla: the model-space mesh as a 3D Studio (.3ds) file holding one
// triangle mesh object "VELL".
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"
#include "escala_3ds.h"
#include "modelo.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

inline constexpr long MaxVertices3ds = 32767;
inline constexpr long MaxCaras3ds = 32767;

// The chunk writers: each writes at the stream's current position and returns
// the number of bytes written. The four enclosing chunks write the length
// placeholder 1, patched by ExportaMalla.
std::int32_t EscribeBloquePrincipal(std::ostream& out);
std::int32_t EscribeBloqueEditor(std::ostream& out);
std::int32_t EscribeBloqueObjeto(std::ostream& out, std::string_view nombre);
std::int32_t EscribeBloqueMalla(std::ostream& out);
// Calls CalculaLimites for the scale; writes rings 0..floor(TotalAnillos),
// points 0..floor(Resolucion) of MallaX/Y/Z.
// EscribeVertices and EscribeCaras need 0 <= TotalAnillos < 1501 and
// Resolucion < 41, and at most MaxVertices3ds vertices or MaxCaras3ds faces:
// else they throw ErrorArchivo before writing. A single ring (TotalAnillos
// below 1) has no faces. ErrorAritmetico for a non-finite scale or vertex.
// Every writer throws ErrorArchivo when the stream fails. A writer that fails
// may have written the first part of its chunk: ExportaMalla then drops it all.
std::int32_t EscribeVertices(std::ostream& out, Modelo& m);
std::int32_t EscribeCaras(std::ostream& out, const Modelo& m);

// Writes the whole file at ruta through a temporary file that replaces it only
// when complete. Checks the vertex and face limits before writing anything.
// Changes nothing in the model but the bounding box, which CalculaLimites
// recomputes from the same view grids. Throws ErrorArchivo or ErrorConcha;
// no file is then left behind and an earlier file at ruta is intact.
void ExportaMalla(Modelo& m, const std::string& ruta);

// Throw ErrorArchivo when a 3D Studio mesh would have more than
// MaxVertices3ds vertices or MaxCaras3ds faces.
void CompruebaVertices3ds(long n);
void CompruebaCaras3ds(long n);
// Patches the lengths of the four enclosing chunks at the start of datos
// (a, e, o and m bytes long, as their writers returned) that `resto` bytes of
// vertex and face chunks follow.
void ParcheaEnvoltura(std::string& datos, std::int32_t a, std::int32_t e, std::int32_t o,
                      std::int32_t m, std::int32_t resto);

// The bytes that ExportaMalla writes, every length patched, with the same
// checks and errors; touches no file.
std::string BytesDeMalla(Modelo& m);
