// ---------------------------------------------------------------------------
// The CSV reader: one pass over the bytes, one state for inside or outside
// a quoted field.
// ---------------------------------------------------------------------------
#include "csv.h"

#include "descriptor.h"

namespace {

std::string Linea(int n) {
    return "line " + std::to_string(n) + ": ";
}

class LectorCsv {
  public:
    explicit LectorCsv(std::string_view t) : t_(t) {
        if (t_.starts_with("\xEF\xBB\xBF")) i_ = 3;
    }

    std::vector<RegistroCsv> Lee() {
        while (i_ < t_.size())
            LeeFila();
        return std::move(filas_);
    }

  private:
    bool Fin() const { return i_ >= t_.size(); }

    // After a CR outside quotes only LF may come.
    void LeeFinDeLinea() {
        if (t_[i_] == '\r') {
            if (i_ + 1 >= t_.size() || t_[i_ + 1] != '\n')
                throw ErrorArchivo(Linea(linea_) + "a carriage return without a line feed", linea_);
            ++i_;
        }
        ++i_; // the LF
        ++linea_;
    }

    bool EsFinDeCampo() const { return Fin() || t_[i_] == ',' || t_[i_] == '\n' || t_[i_] == '\r'; }

    void LeeFila() {
        RegistroCsv fila{linea_, {}};
        for (;;) {
            fila.campos.push_back(!Fin() && t_[i_] == '"' ? LeeCitado() : LeeLlano());
            if (Fin()) break;
            if (t_[i_] == ',') {
                ++i_;
                continue;
            }
            LeeFinDeLinea();
            break;
        }
        const bool vacia = fila.campos.size() == 1 && fila.campos[0].empty() && !citado_;
        if (!vacia) filas_.push_back(std::move(fila));
    }

    std::string LeeLlano() {
        citado_ = false;
        const std::size_t desde = i_;
        while (!EsFinDeCampo()) {
            if (t_[i_] == '"')
                throw ErrorArchivo(Linea(linea_) + "a quote inside a field that is not quoted",
                                   linea_);
            ++i_;
        }
        return std::string(t_.substr(desde, i_ - desde));
    }

    std::string LeeCitado() {
        citado_ = true;
        const int inicio = linea_;
        std::string campo;
        ++i_; // the opening quote
        for (;;) {
            if (Fin())
                throw ErrorArchivo(Linea(inicio) + "a quoted field that never closes", inicio);
            const char c = t_[i_++];
            if (c == '"') {
                if (!Fin() && t_[i_] == '"') {
                    campo += '"';
                    ++i_;
                    continue;
                }
                if (!EsFinDeCampo())
                    throw ErrorArchivo(Linea(linea_) + "text after a closing quote", linea_);
                return campo;
            }
            if (c == '\n') ++linea_;
            campo += c;
        }
    }

    std::string_view t_;
    std::size_t i_ = 0;
    int linea_ = 1;
    bool citado_ = false; // whether the last field read was quoted
    std::vector<RegistroCsv> filas_;
};

} // namespace

std::vector<RegistroCsv> LeeCsv(std::string_view texto) {
    return LectorCsv(texto).Lee();
}

std::vector<RegistroCsv> CargaCsv(const std::string& ruta) {
    const std::string datos = CargaTexto(ruta, [](const std::string& d) {
        if (d.size() > TamanoMaximoCsv)
            throw ErrorArchivo("the file is larger than " + std::to_string(TamanoMaximoCsv >> 20) +
                               " MiB");
        return false;
    });
    return LeeCsv(datos);
}
