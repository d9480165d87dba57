// ---------------------------------------------------------------------------
// OUT.part: the rows of a sweep kept as they come, by one sweep at a time.
// ---------------------------------------------------------------------------
#pragma once

#include <string>
#include <string_view>

class ArchivoParcial {
  public:
    // Opens ruta for reading and writing, made when missing and emptied
    // unless conserva, and locked for this process alone; "-" is standard
    // output, neither read nor locked. A symbolic link at ruta is never
    // followed. Throws ErrorEntrada "RUTA: ..." for a file that cannot be
    // opened, a link, or one that another sweep holds.
    ArchivoParcial(const std::string& ruta, bool conserva);
    ~ArchivoParcial();
    ArchivoParcial(const ArchivoParcial&) = delete;
    ArchivoParcial& operator=(const ArchivoParcial&) = delete;

    // The whole file. Throws ErrorEntrada.
    std::string Lee();
    // Keeps the first largo bytes and writes after them. Throws ErrorEntrada.
    void Recorta(std::size_t largo);
    // Appends t whole; a kill leaves at most the row being written cut short.
    // Throws ErrorEntrada.
    void Escribe(std::string_view t);
    // Removes the file while it is still locked, so that no other sweep
    // takes up its rows. Throws nothing.
    void Borra();

  private:
    std::string ruta_;
    int fd_;
};
