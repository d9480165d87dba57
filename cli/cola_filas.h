// ---------------------------------------------------------------------------
// Rows measured on many threads and handed on in order: a reorder queue.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

#include <cstddef>
#include <functional>
#include <string>

// mide(i, m) returns row i, in a model of its thread's own.
using MideFila = std::function<std::string(std::size_t i, Modelo& m)>;
// escribe(fila) takes each row in order, on the calling thread.
using EscribeFila = std::function<void(const std::string& fila)>;

// Rows desde..hasta measured by mide on up to `hilos` threads and handed to
// escribe in order; a thread runs at most a window of rows ahead of the
// writer. The threads that cannot be started are done without, down to the
// calling thread alone; every thread started is joined before this returns.
// The first failure in row order stops the rest and is thrown as ErrorEntrada
// (running out of memory: "error: out of memory"); what escribe throws passes
// as it is. Precondition: desde <= hasta, hilos >= 1.
void MideEnOrden(std::size_t desde, std::size_t hasta, unsigned hilos, const MideFila& mide,
                 const EscribeFila& escribe);
