// ---------------------------------------------------------------------------
// conchwright-cli fit: a scan's coordinates in Raup's model.
// ---------------------------------------------------------------------------
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The fit command's usage text.
const char* UsoAjuste();

// A bad fit command line: its line and the hint on err; returns 2.
int UsoMaloAjuste(std::ostream& err, const std::string& texto);

// fit FILE -o FIT.conch [--model raup] [--json] [--tolerance SHARE]
// [--residuals OUT.ply] [--overlay OUT.png [--view NAME]]:
// the fitted shell written through the safe-write path, the report on out.
// Returns 0, 1 with one line on err for bad input (nothing written), 2 for a
// bad command line, 3 for a scan that no shell explains (its fit is
// written and reported all the same).
int EjecutaAjuste(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
