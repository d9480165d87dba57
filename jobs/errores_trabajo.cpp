// ---------------------------------------------------------------------------
// A job's failures as one line.
// ---------------------------------------------------------------------------
#include "errores_trabajo.h"

#include "error_archivo.h"
#include "error_dibujo.h"
#include "errores.h"
#include "texto.h"

#include <climits>

std::string CitaRuta(const std::string& ruta) {
    return TextoVisible(ruta, PATH_MAX);
}

void TraduceErrores(const std::string& salida, const std::function<void()>& hace) {
    try {
        hace();
    } catch (const ErrorArchivo& e) {
        // What a file would say, not whether it can be written.
        if (e.linea == ErrorArchivo::EnContenido)
            throw ErrorEntrada(CitaRuta(salida) + ": " + e.what());
        throw ErrorArchivoEntrada(CitaRuta(salida) + ": " + SinLinea(e));
    } catch (const ErrorConcha& e) {
        throw ErrorEntrada(std::string("error: ") + e.what());
    } catch (const ErrorDibujo& e) {
        throw ErrorEntrada(std::string("error: ") + e.what());
    }
}

std::string MensajeDe(const std::exception& e) {
    // A name or a value as typed may hold bytes a terminal would act on. A
    // message with no file to name stands "error" in its place.
    std::string mensaje = e.what();
    if (mensaje.starts_with("error: ")) mensaje.erase(0, 7);
    return TextoVisible(mensaje);
}
