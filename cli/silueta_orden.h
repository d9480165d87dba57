// ---------------------------------------------------------------------------
// conchwright-cli fit --outline: a photograph's silhouette in Raup's model.
// ---------------------------------------------------------------------------
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// fit --outline PHOTO --view VIEW -o FIT.conch [--model raup] [--json]
// [--tolerance SHARE]: the fitted shell written through the safe-write path,
// the report on out. Returns as EjecutaAjuste does: 0, 1 with one line on
// err for bad input (nothing written), 2 for a bad command line, 3 for an
// outline that no shell explains (its fit is written and reported).
int EjecutaSilueta(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
