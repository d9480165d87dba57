// ---------------------------------------------------------------------------
// Whole reads and writes on a file descriptor: the one loop over read() and
// write() that every file goes through.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"

#include <functional>
#include <string>
#include <string_view>

// What `basta(datos)`, asked after each piece read, says is enough: true
// stops the reading there, with what is in so far.
using Basta = std::function<bool(const std::string& datos)>;

// Reads fd from where it stands to its end, or until basta says enough.
// Retries a read that a signal broke off. Throws ErrorArchivo "cannot read
// the file: REASON", and lets through what basta throws.
std::string LeeDescriptor(int fd, const Basta& basta = {});

// Writes all of datos to fd, retrying a write that a signal broke off and
// waiting on a descriptor that is non-blocking (its flags belong to whoever
// shares it). Throws ErrorArchivo "cannot write the file: REASON".
void EscribeDescriptor(int fd, std::string_view datos);
