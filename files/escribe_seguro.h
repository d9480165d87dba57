// ---------------------------------------------------------------------------
// EscribeSeguro: writes a whole file so that a failure never costs an earlier one.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"

#include <string>
#include <string_view>

// Writes datos as the whole content of the file at ruta, used as given.
// A new file or an existing regular file is written to a temporary file in the
// same folder, flushed to disk and then renamed over ruta: a new file gets the
// permissions 0666 & ~umask, a replaced one keeps its mode. A symbolic link is
// followed (even to a file that does not exist yet), so the file it names is
// replaced and the link stays. An existing file that the user may not write is
// refused, as writing into it would be.
// An existing target that is not a regular file (a device, a FIFO, a socket)
// is written directly and never replaced, whatever links lead to it: a name
// such as /dev/stdout or /proc/self/fd/N is written through that descriptor
// of the process. A folder is refused.
// Throws ErrorArchivo with the reason; no temporary file is then left behind
// and an earlier regular file at ruta is intact.
void EscribeSeguro(const std::string& ruta, std::string_view datos);

// Sets up the process's signals for EscribeSeguro; call it once at the start
// of main. SIGPIPE and SIGXFSZ are ignored, so a closed pipe or the file size
// limit fails the write with its message (EPIPE, EFBIG) like any other error.
// Every other signal whose default action ends the process (SIGINT, SIGTERM,
// SIGHUP, SIGUSR2, SIGABRT, SIGSEGV, the real-time signals...) first removes a
// pending temporary file, then ends the process as it would have; one that is
// already ignored or handled stays so. SIGKILL cannot be caught: it may leave
// a hidden .conchwright-XXXXXX file beside the target.
void PreparaSenales();

// Removes the pending temporary file of an EscribeSeguro under way, if any,
// for a program that must end at once. Async-signal-safe.
void BorraPendiente() noexcept;
