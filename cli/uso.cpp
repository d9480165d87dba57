// ---------------------------------------------------------------------------
// Uso: the help text of the program and of each command, put together from
// one piece per group of options.
// ---------------------------------------------------------------------------
#include "argumentos.h"

#include "controles.h"
#include "raup.h"
#include "texto.h"
#include "valores.h"

#include <algorithm>

namespace {

// "  -D VALUE             gap growth, 0..1.5": the option, padded to where
// every description starts.
std::string LineaOpcion(const std::string& opcion, const std::string& texto) {
    // Descriptions start 23 characters in: two leading spaces, then 21 shared by the option and
    // its padding. "-D VALUE" has 8 characters and so gets 13 spaces. The option lines typed by
    // hand further down, and their continuation lines, are indented to the same 23, so a change
    // here means re-indenting those literals as well.
    constexpr std::size_t Columna = 21;
    // The min caps the counted length at 20, so an option of 20 characters or more still gets one
    // space and its text simply starts further right. Without the cap, an option longer than 21
    // characters would make the unsigned subtraction wrap round to a huge count, and std::string
    // would throw.
    return "  " + opcion + std::string(Columna - std::min(Columna - 1, opcion.size()), ' ') +
           texto + "\n";
}

// The synopsis line of each command's own usage.
std::string Sinopsis(Comando c) {
    // The text comes without "Usage: " because Uso and UsoGeneral put their own lead before it.
    // Each literal ends in a newline, since the callers append the next text directly.
    // Continuation lines are indented by nine, past the seven characters of "Usage: ". There is no
    // default label, so a compiler that checks switches over enumerations can point out a command
    // with no case.
    switch (c) {
    case Comando::Pinta:
        return "conchwright-cli render [FILE.vel] -o OUT.png|.svg|.pdf [options]\n";
    case Comando::Exporta:
        return "conchwright-cli export [FILE.vel] -o OUT.EXT [--solid | --wall F] [--size MM]\n"
               "         [--pose upright|flat] [--min-feature MM] [--color NAME] [options]\n";
    case Comando::Guarda:
        return "conchwright-cli save [FILE.vel] -o OUT.vel [options]\n";
    case Comando::Hoja:
        return "conchwright-cli sheet [FILE.vel] --across NAME FROM TO N --down NAME FROM TO N\n"
               "         [--log NAME]... -o OUT.png|.svg|.pdf [options]\n";
    case Comando::Lote:
        return "conchwright-cli batch TABLE.csv -o DIR [--render FMT]...\n"
               "         [--export FMT]... [--measure] [--keep-going] [options]\n";
    case Comando::Barrido:
        return "conchwright-cli sweep [FILE.vel] --vary NAME FROM TO N [--vary ...]...\n"
               "         [--log NAME]... -o OUT.csv [--jobs N] [--shard I/N] [--header never]\n"
               "         [--resume] [options]\n";
    case Comando::Mide:
        return "conchwright-cli measure [FILE.vel] [--json] [--accuracy REL] [--size MM]\n"
               "         [--wall F] [-o OUT] [options]\n";
    case Comando::Patron:
        return "conchwright-cli pattern [FILE.conch] [--pattern NAME|FILE.json]\n"
               "         [--pattern-seed N] [--size W[xH]] -o OUT.png [options]\n";
    }
    // Reached only by a value with no case above. It keeps the function from running off its end,
    // which would be undefined behaviour, and the usage then has an empty synopsis.
    return {};
}

// The model options, the same for each command except for the note about save. The text speaks of
// the ranges after "raup" above, which RangoRaup writes into the value lines, so this block has to
// follow those lines, as it does in Valores.
std::string OpcionModelo(std::optional<Comando> c) {
    // The explicit std::string makes the first + a string concatenation; two literals cannot be
    // added. In the condition, an empty optional compares unequal to Guarda, so the second test is
    // what catches it. The note therefore appears for save and for the general help (c empty),
    // while render, for instance, passes both tests and gets the empty string.
    return std::string(
               "  --model MODEL        native (the program's own, the default) or raup, where\n"
               "                       D is the inner edge's distance from the axis over the\n"
               "                       outer edge's and T the centre's rise per unit of its\n"
               "                       distance from the axis, each range after \"raup\" above\n") +
           (c != Comando::Guarda && c ? "" : "                       (save keeps to native)\n") +
           "  --model tube         the growing tube: E, C, T widen, bend and twist it per\n"
           "                       unit of l, its length in its own radii; no D, W or\n"
           "                       revolutions, and --rings counts rings per unit of l\n"
           "  -E VALUE             the tube's expansion rate, -100..100 (0)\n"
           "  -C VALUE             the tube's curvature, -100..100 (0); -T its torsion\n"
           "  --length L           the tube's length in l, 0.001..1000000 (10)\n"
           "  --profile V L:X,...  E, C or T linear between values X at increasing l\n" +
           "  --hand HAND          left (the default, in either model: seen from the apex\n"
           "                       the shell turns anticlockwise) or right (its mirror\n"
           "                       image, turning clockwise, as most snails do)\n"
           "  --section FILE       the generating curve in place of the ellipse: points\n"
           "                       u,v of a CSV file, or an SVG's first closed path\n"
           "  --ribs N[,H]         N axial ribs a revolution, H of the radius high (0.05)\n"
           "  --cords N[,H]        N spiral cords round the section, H high (0.03)\n";
}

// ", raup 0..0.99" for the four values whose range Raup's model changes.
std::string RangoRaup(float Modelo::*campo) {
    // The field is identified by its pointer to member, so no Modelo object is needed and the name
    // under which the option is typed plays no part. The numbers come from the table, so a range
    // changed in RangosRaup reaches the help without an edit here.
    for (const RangoValor& r : RangosRaup)
        if (r.campo == campo)
            return "; raup " + TextoDeNumero(EnSencillo(r.minimo)) + ".." +
                   TextoDeNumero(EnSencillo(r.maximo));
    // A value whose range does not depend on the model yields nothing, which lets Valores append
    // the result without a test.
    return {};
}

// The value options as command c takes them (every command's, without c): a
// batch's rows have no FILE, and only the pictures and meshes turn the shell.
std::string Valores(std::optional<Comando> c = std::nullopt) {
    // An empty c compares unequal to Lote, so the general help takes the second opening. Both
    // openings end with a colon and a newline because the option lines follow at once.
    std::string t =
        c == Comando::Lote
            ? "Each row's shell starts from the start-up values. These options set values\n"
              "for every row, before its own cells, and are checked as File > Load checks\n"
              "a file:\n"
            : "Without FILE the shell starts from the start-up values. These options set\n"
              "values after the file, and are checked as File > Load checks a file:\n";
    // One line for each entry of OpcionesValor, in table order: the name and its argument, the
    // description, the range of its control, Raup's range where it differs, then the entry's own
    // note. The same table feeds NombresEje and the lookups in valores.cpp, so a new entry shows
    // up here and among the axis names together.
    for (const OpcionValor& ov : OpcionesValor)
        t += LineaOpcion(std::string(ov.nombre) + " " + ov.valor,
                         std::string(ov.texto) + ", " + TextoRango(ControlDe(ov.control)) +
                             RangoRaup(ov.control) + ov.nota);
    // Placed after the loop because its text refers back to the ranges just printed.
    t += OpcionModelo(c);
    // There are three outcomes. Without a command the line is followed by the list of commands
    // that accept it; render, export, sheet and batch get the line alone; save, measure and sweep
    // get none. The range of GiroX is printed once and stands for all three angles. A new command
    // that turns the shell has to be added both to the condition and to the list in the text.
    if (!c)
        t += LineaOpcion("--orientation X Y Z", "the orientation angles in degrees, " +
                                                    TextoRango(ControlDe(&Modelo::GiroX))) +
             "                       (render, export, sheet and batch)\n";
    else if (c == Comando::Pinta || c == Comando::Exporta || c == Comando::Hoja ||
             c == Comando::Lote)
        t += LineaOpcion("--orientation X Y Z", "the orientation angles in degrees, " +
                                                    TextoRango(ControlDe(&Modelo::GiroX)));
    // The limit is on the product, not on either factor: 10 revolutions at 50 rings each count as
    // 500 rings. The number is read from MaxAnillo, so the help follows that constant.
    return t + "Revolutions x rings per revolution may not exceed " + std::to_string(MaxAnillo) +
           " rings.\n";
}

// --size serves both styles; the three after it draw only on the wire.
std::string Dibujo() {
    // The leading newline sets the section off from the value options, whose text ends in a single
    // newline. The picture limits and the default come from constants, while the modes and their
    // default are typed into the literal and must be edited by hand. The batch help prints this
    // section too, and there Lote explains when --size means millimetres instead.
    return "\n"
           "Drawing options (render only; --mode, --spiral and --axis wire only):\n" +
           LineaOpcion("--size PIXELS", "side of the square picture, " +
                                            std::to_string(LadoMinimo) + ".." +
                                            std::to_string(LadoMaximo) + " (default " +
                                            std::to_string(LadoPixeles) + ")") +
           "  --mode MODE          none, vertexs, rings, cuads or triangles (default cuads)\n"
           "  --spiral             the spiral through the ring centres, in red\n"
           "  --axis               the coiling axis\n";
}

// Printed for render, sheet and batch and in the general help. The export help leaves it out,
// which is why Exporta carries its own copy of the --detail text; a change to that option has to
// be made in both places.
std::string Estilo() {
    // Only the bounds of --jobs and --dpi and the default of --dpi are built from constants. The
    // other defaults and limits, such as the 3% margin, 4 samples and the 0.25 to 8 of --detail,
    // are plain text that nothing here ties to the code that reads the options.
    return "\n"
           "Style (render and sheet):\n"
           "  --style STYLE        wire (the window's picture, the default) or shaded (the\n"
           "                       exported surface, depth-tested and lit, centred)\n"
           "  --view VIEW          apertural, abapertural, apical, umbilical or lateral:\n"
           "                       the shell turned to that standard view, instead of\n"
           "                       --orientation\n"
           "  --jobs N             threads to draw with, 1.." +
           std::to_string(HilosMaximos) +
           ", at most one a CPU that\n"
           "                       this process may use (default: one a CPU)\n"
           "  --dpi N              a PDF's pixels to the inch, " +
           std::to_string(PppMinimo) + ".." + std::to_string(PppMaximo) + " (default " +
           std::to_string(PuntosPorPulgada) +
           "):\n"
           "                       its page size; PNG and SVG keep their pixels\n"
           "  --color COLOUR       shaded: the shell's colour, a Qt colour name or #rrggbb\n"
           "                       (default ivory)\n"
           "  --background COLOUR  shaded: the background (default black), or none for\n"
           "                       a transparent PNG\n"
           "  --margin M           shaded: pixels, or a percentage like 5%, free on each side\n"
           "                       of the shell (default 3%)\n"
           "  --samples N          shaded: samples per pixel, 1, 4, 9 or 16 (default 4)\n"
           "  --flat               shaded: each facet lit by its own plane\n"
           "  --ao                 shaded: darken where whorls meet\n"
           "  --detail auto|off|F  ornament's rings and points: auto (8 rings a rib, 4\n"
           "                       points a cord, within the grids), off (the shell's\n"
           "                       own) or F times auto, 0.25 to 8\n";
}

// How an axis names any number of the description, for sheet and sweep.
std::string Caminos() {
    // Shared by the sheet and sweep help, so both describe paths in the same words. It has no
    // blank line in front and continues the caller's paragraph, so the text before it must end in
    // a newline. These are the names that PonNombreDeEje accepts through EsCaminoDeConcha once no
    // value option matches. List items count from 0, as in section.fourier.0.1: item 0 is the
    // first harmonic, and index 1 within it is b1.
    return "NAME may also be the path of any number in the shell's description (.conch):\n"
           "its keys joined by dots, a list's items counted from 0. ornament.ribs.count,\n"
           "section.fourier.0.1 (b1 of the first harmonic), pattern.diffusion_b; for the\n"
           "tube model E, C, length, and a profile's break point K as C.K.0 (its l) and\n"
           "C.K.1 (its value), while a constant E, C or T is its name alone. A path that\n"
           "names no number of the shell, a fraction for a whole number (pattern.cells,\n"
           "rows, steps, seed), a value out of range or a break point's l out of order\n"
           "is one line naming the path, and nothing is written.\n";
}

// Used both by the sheet help and by the general help, so the long list of axis names and the text
// of Caminos appear in both. The enumerator for this command is always written Comando::Hoja,
// which keeps it apart from a call to this function.
std::string Hoja() {
    // The axis names come from NombresEje and the cell sizes and largest N from constants, so
    // these parts keep up with the tables. The --across and --down lines are typed rather than
    // passed to LineaOpcion: their option text is wider than the column, and their descriptions
    // start two characters further right.
    return "\n"
           "Sheet options:\n"
           "  --across NAME FROM TO N  the value across the columns, N values from FROM to TO\n"
           "  --down NAME FROM TO N    the value down the rows\n"
           "  --log NAME           step NAME's values geometrically (W is the usual one)\n" +
           LineaOpcion("--cell PIXELS", "side of each cell, " + std::to_string(CeldaMinima) + ".." +
                                            std::to_string(CeldaMaxima) + " (default " +
                                            std::to_string(CeldaInicial) + ")") +
           "  --label-color COLOUR the labels' colour, a Qt colour name or #rrggbb (default:\n"
           "                       light on a dark background, dark on a light one, and a\n"
           "                       grey that reads on both with --background none)\n"
           "  --mark FILE.csv      mark specimens on the grid as labelled points: FILE's\n"
           "                       header names a name (or specimen) column and a column\n"
           "                       for each axis, as a batch fit's table does; a point\n"
           "                       beyond the grid's values is drawn at its edge with an\n"
           "                       arrow pointing out\n"
           "NAME is one of " +
           NombresEje() + "; N is 1.." + std::to_string(EjeMaximo) + ".\n" +
           "Each cell is one shell, checked as a loaded file is; the other values come\n"
           "from FILE or the start-up values and the value options.\n" +
           Caminos();
}

// Unlike the other option sections it starts without a blank line, because Cuerpo puts it straight
// after its opening sentence, and the choice of format belongs to that paragraph. The value
// options follow it directly, so it must end in a newline.
std::string Exporta() {
    // The numbers here are typed, not built from constants, so they need editing by hand when the
    // behaviour changes: the 0.4 mm feature, the 0.2 mm base, the 25 mm2 footprint, the 45 degree
    // overhang and the 5 % limit. Some depend on one another: with the default feature of 0.4 mm,
    // the shortest edge is 0.4 / 8 = 0.05 mm. The column names under --report are likewise plain
    // text.
    return "The extension of OUT chooses the format: .3ds (3D Studio, as File > Export\n"
           "writes it, at most 32767 vertices), .stl (binary STL), .obj (Wavefront OBJ),\n"
           ".ply (binary PLY), .glb (glTF binary, metres) or .3mf (3MF, millimetres).\n"
           "Every format but .3ds stands the shell up as the picture shows it, apex up:\n"
           "STL, PLY and 3MF with z up, OBJ and glb with y up; .3ds keeps its own axes.\n"
           "\n"
           "Export options:\n"
           "  --solid              the volume the tube sweeps, closed, to print\n"
           "  --wall F             a hollow shell whose wall is F of each ring's radius,\n"
           "                       0 < F < 1 (0.1 is a good start), closed, to print\n"
           "  --size MM            the shell's greatest length (its two farthest points)\n"
           "                       in millimetres, 0.01 to 10000 (a .glb in metres),\n"
           "                       whatever the pose; on the ground, centred\n"
           "  --pose upright|flat  apex up, or resting on the face of its hull that needs\n"
           "                       the least support (area facing down past 45 degrees)\n"
           "                       with its centre of mass 2 mm inside its footprint and\n"
           "                       a base of the footprint; upright for a surface, flat\n"
           "                       for --solid and --wall (ignored by .3ds)\n"
           "  --min-feature MM     with --size, the finest detail the printer makes,\n"
           "                       0.4 unless given: rings narrower are left out, no\n"
           "                       edge is shorter than MM / 8, no wall thinner than MM\n"
           "  --base MM            with --size and the flat pose, press the shell flat\n"
           "                       MM above its lowest point (0.2 unless given, a first\n"
           "                       layer), deeper until its base has the footprint;\n"
           "                       refused past 5 % of the height\n"
           "  --footprint MM2      the base's least area, 25 square millimetres unless\n"
           "                       given (0 with --base 0: no base)\n"
           "  --detail auto|off|F  ornament's rings and points: auto (8 rings a rib, 4\n"
           "                       points a cord, within the grids), off (the shell's\n"
           "                       own) or F times auto, 0.25 to 8\n"
           "                       (ignored by .3ds, which keeps the grid)\n"
           "  --report             print the print's report on standard output, a CSV\n"
           "                       header and row (--json: one JSON line):\n"
           "                       first_layer_area (mm2), overhang_area (mm2, faces\n"
           "                       facing down more than 45 degrees), overhang_share,\n"
           "                       mass_margin (mm, the centre of mass inside the\n"
           "                       footprint's hull), base_depth (mm), thinnest_wall\n"
           "                       (mm, along the inward normal), volume (mm3)\n"
           "  --color NAME         the object's colour, a colour name or #rrggbb (default\n"
           "                       ivory): the glb's material, the 3MF's base material,\n"
           "                       PLY vertex colours and an OBJ's NAME.mtl beside it\n"
           "                       (only when given)\n"
           "--solid and --wall need a whole-number resolution, so that each ring closes.\n"
           "Rings too small to tell apart are left out and the first one kept is capped;\n"
           "a wall is closed at the apex, open only at the aperture.\n"
           "Without --size the numbers are those of the .3ds file (a .glb reads them as\n"
           "millimetres). Whorls that overlap make a mesh that passes through itself;\n"
           "slicers unite it.\n";
}

// Describes the columns as well as the options, since a reader of the CSV needs the units and the
// reasons for empty fields. It precedes the value options in the measure help, hence the newline
// at its start and none extra at its end.
std::string OpcionesMedidas() {
    // Units are given for --size. Without it a length is in the model's unit, an area in its
    // square and a volume in its cube, so area_to_volume is one over that unit. Ratios and the
    // columns marked [1] do not change with the scale. Empty fields mean that the measure has no
    // meaning for the shell or could not be had to the accuracy asked, not that it is zero, and a
    // script that reads the table has to keep the two apart.
    return "\n"
           "Measure options:\n"
           "  --json               one JSON line instead of the CSV header and row\n"
           "  --accuracy REL       relative accuracy of the integrals, 1e-12..0.1\n"
           "                       (default 1e-6)\n"
           "  --size MM            millimetres: the shell's greatest length becomes MM,\n"
           "                       as export --size scales it; standing on its axis,\n"
           "                       the box centred on the axis, lowest point 0\n"
           "  --wall F             the wall of wall_volume, F of each ring's radius,\n"
           "                       0 < F < 1 (default 0.1)\n"
           "\n"
           "Columns, each with its unit under --size (without it, the same power of the\n"
           "model's unit), or [1] for none:\n"
           "  tube_volume          [mm^3] each section's area swept along its centre's\n"
           "                       path; overlapping whorls count as often as they overlap\n"
           "  volume               [mm^3] the union, which a solid print fills;\n"
           "                       tube_volume when no whorl overlaps another\n"
           "  wall_volume          [mm^3] the shell material between the outer and inner\n"
           "                       tubes\n"
           "  area                 [mm^2] the union's outer surface, the end sections left\n"
           "                       open\n"
           "  area_to_volume       [1/mm] area / volume\n"
           "  whorl_gap            [mm] at the aperture, the signed least distance from the\n"
           "                       last ring's section to the section of the whorl one\n"
           "                       revolution earlier in the same half-plane, negative\n"
           "                       where they overlap\n"
           "  whorl_overlap        [1] the fraction of the aperture section's area inside\n"
           "                       that earlier section\n"
           "  coiling              [1] overlapping, touching or open: the sign of\n"
           "                       whorl_gap, within the accuracy of the sections' radii\n"
           "  umbilicus            [mm] the innermost distance of the last whorl from the\n"
           "                       axis\n"
           "  aperture_area, aperture_width, aperture_height\n"
           "                       [mm^2], [mm], [mm] the last ring's section, across\n"
           "                       and along the axis\n"
           "  height, diameter     [mm] the shell along the axis and across it\n"
           "  centroid_x, centroid_y, centroid_z\n"
           "                       [mm] the centre of volume; without --size in the model's\n"
           "                       axes (y along the axis, the apex lowest when T > 0),\n"
           "                       with it as an OBJ or glb export stands: y up, apex up\n"
           "  raup_W, raup_D, raup_T, raup_S\n"
           "                       [1] the shell's coordinates in Raup's model, at the\n"
           "                       aperture\n"
           "  Dm, H, Wh, U         [mm] along the diameter through the aperture: the\n"
           "                       shell's diameter, the whorl's height across the axis\n"
           "                       and its width along it at the aperture, and the\n"
           "                       umbilicus from the last whorl's inner edge there to\n"
           "                       its inner edge half a turn back\n"
           "  U/Dm, H/Dm, Wh/Dm    [1] U, H and Wh over Dm\n"
           "  method               equations; sections where ornament's tube_volume came\n"
           "                       from its sections, each ring's ornamented curve swept\n"
           "                       about the axis, to --accuracy; mesh where, besides,\n"
           "                       the union's volume, wall_volume, area and centroid of\n"
           "                       a shell with a section curve or ornament came from\n"
           "                       meshes of its exact surface refined until they agree\n"
           "                       to --accuracy (only where no whorl can meet another;\n"
           "                       else, or short of the accuracy, they are empty)\n"
           "A shell shorter than one revolution has no whorl_gap, whorl_overlap or\n"
           "coiling: the fields are empty (null in JSON). A value stored as a single\n"
           "(raup_S, and Raup's own W, D and T) prints as it was given.\n"
           "A --model tube has no coiling axis nor earlier whorl: volume, wall_volume,\n"
           "area_to_volume, whorl_gap, whorl_overlap, coiling, umbilicus, the centroid,\n"
           "raup_W, raup_D, raup_T, Dm, U and the ratios are empty; area is given where\n"
           "E is 0 throughout (a tube of one radius), and height is along y, diameter\n"
           "the greater extent along x or z.\n";
}

// Comes last among the batch sections, after Dibujo, which has already described --size as pixels.
// The entry here settles the two meanings: with --render png alone, --size 800 is a picture 800
// pixels wide, but once --export or --measure is given it is a length in millimetres and the
// pictures take their pixels from --render-size.
std::string Lote() {
    return "\n"
           "Batch options:\n"
           "  --render FMT         a picture of every row, png, svg or pdf, as render\n"
           "                       draws it\n"
           "  --export FMT         a mesh of every row: 3ds, stl, obj, ply, glb or 3mf, as\n"
           "                       export writes it (with --solid, --wall)\n"
           "  --measure            DIR/measures.csv: the measures of every row, in the\n"
           "                       table's order, led by its name\n"
           "  --keep-going         do the good rows when some are bad (exit status 1)\n"
           "  --render-size N      the pictures' pixels, apart from --size\n"
           "  --size N             millimetres with --export or --measure; pixels with\n"
           "                       --render alone and no --render-size\n"
           "TABLE.csv (RFC 4180: quoted fields, CR LF or LF, a UTF-8 byte-order mark, or\n"
           "UTF-16 with its mark; empty columns and rows at the end are ignored) has\n"
           "a header row naming its columns: name, which is required, and any of\n"
           "D W T S revolutions resolution rings model view orientation_x\n"
           "orientation_y orientation_z, which set that value for the row after the\n"
           "command line (an empty cell keeps it; a view replaces the angles); a shell\n"
           "column names a .vel or .conch, beside the table, that the row starts from\n"
           "(its model too, unless --model is given); a specimen column names a scan\n"
           "or, with an outline_view column, a photograph, beside the table, which is\n"
           "fitted as fit does: the row starts from the fit, and DIR/fits.csv has its\n"
           "report (name, specimen, the values with their errors, the distances, not_fixed\n"
           "and the fit's exit status). A name\n"
           "is a plain file name (ASCII letters, digits, -, _ and ., not starting with . or\n"
           "-), once in the table, whatever the case. Each row writes DIR/NAME.EXT for\n"
           "every format. Every row is checked, as a loaded file is, before anything is\n"
           "written; a bad one is named by its line (table.csv:7: W: 0.5 is outside\n"
           "1..10000) and stops the batch, or with --keep-going only its own row.\n";
}

// The sweep help does not print Estilo, so --jobs is described again here, this time for measuring
// instead of drawing. The names from NombresEje go in as one unwrapped line behind 23 spaces.
std::string Barrido() {
    // In the sample grid, 100 values of W by 100 of D make 10000 shells, so each of 16 shards
    // holds 625. The Slurm formula turns any array numbering into 1..N: for 1-31:2, task 5 gives
    // (5 - 1) / 2 + 1 = 3 and task 31 gives 16; for 0-15, task 0 gives 1. The merge counts with
    // seq because a wildcard would put part-10 before part-2 and break the grid's order; tail -n
    // +2 drops the header of each later part. A doubled backslash in the literal prints as the
    // shell's single line continuation.
    return "\n"
           "Sweep options:\n"
           "  --vary NAME FROM TO N  N values of NAME from FROM to TO; several --vary make a\n"
           "                       grid whose last axis varies fastest. NAME is one of\n"
           "                       " +
           NombresEje() +
           "\n"
           "  --log NAME           step NAME's values geometrically\n"
           "  --jobs N             measure on N threads (default: one a CPU that this\n"
           "                       process may use); the file is the same for any N\n"
           "  --shard I/N          only the I-th of N equal, contiguous slices of the\n"
           "                       grid: the N files, their headers dropped, joined in\n"
           "                       order are the whole sweep's file\n"
           "  --header never       no header row (always, the default, writes one)\n"
           "  --resume             keep the rows of an interrupted sweep's OUT.csv.part\n"
           "                       and measure only the rest; its first line records the\n"
           "                       values and options, which must be the same\n"
           "  --size MM, --wall F  as for export: millimetres, the wall's fraction\n" +
           Caminos() +
           "Each row holds the grid's values, then the measures. A shell with a pattern\n"
           "adds three columns, empty where they have no meaning: pattern_wavelength,\n"
           "the activator's dominant period along the growing edge in cells of the\n"
           "edge (none for bands along the growth lines); pattern_angle, the stripes'\n"
           "angle from the growth lines in degrees on the flat pattern (a cell across\n"
           "as long as a ring down): 0 along them, 90 across, below 90 where a stripe\n"
           "moves towards the edge's last cell as the shell grows; pattern_pigmented,\n"
           "the share of cells whose activator is above half the pattern's scale,\n"
           "halfway between ground and pigment. Rows are kept in\n"
           "OUT.csv.part as they are measured (by one sweep at a time); OUT.csv is\n"
           "written when all are done.\n"
           "A progress line goes to standard error when it is a terminal.\n"
           "\n"
           "Many machines: one shard per task, then the shards joined. With Slurm\n"
           "(sbatch --array=1-16 sweep.sh, or 0-15, or 1-31:2), sweep.sh runs\n"
           "  I=$(( (SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN) / \\\n"
           "    ${SLURM_ARRAY_TASK_STEP:-1} + 1 ))\n"
           "  conchwright-cli sweep --vary W 1 1000 100 --log W --vary D 0 0.99 100 \\\n"
           "    --shard $I/$SLURM_ARRAY_TASK_COUNT -o part-$I.csv\n"
           "With GNU parallel over ssh (conchwright-cli and rsync on every host):\n"
           "  parallel -S host1,host2 --return part-{}.csv --cleanup conchwright-cli \\\n"
           "    sweep --vary W 1 1000 100 --log W --vary D 0 0.99 100 --shard {}/16 \\\n"
           "    -o part-{}.csv ::: $(seq 16)\n"
           "Then, after either, the merge keeps the first header only:\n"
           "  { cat part-1.csv; for i in $(seq 2 16); do tail -n +2 part-$i.csv; done; } \\\n"
           "    > sweep.csv\n";
}

std::string Patron() {
    std::string nombres;
    // The names are read from the table so that the help lists a new pattern without an edit. The
    // separator goes in front of each name except the first, which leaves no comma at the end.
    for (const char* n : NombresPatron)
        nombres += (nombres.empty() ? "" : ", ") + std::string(n);
    // The std::string around the line break is needed: the literal before it cannot be added to
    // another literal. The list of names goes on a line of its own, and the semicolon after it
    // leads into the FILE.json form. The seed's upper bound, 2^64-1, is the largest unsigned
    // 64-bit number.
    return "Pattern (every command but batch):\n"
           "  --pattern NAME       a pigment pattern laid down at the growing edge: " +
           std::string("\n                       ") + nombres +
           ";\n                       or FILE.json, the keys a .conch holds under \"pattern\"\n"
           "  --pattern-seed N     the seed of the sources' fluctuations, 0..2^64-1\n";
}

// Closes the general help and each command's own. It opens with option lines and no blank line, so
// it reads on from whatever section came before, which must end in a newline.
std::string Fin() {
    return "  -o -                 write to standard output (a PNG for render and sheet, a\n"
           "                       .3ds for export); ./- names a file called -\n"
           "  --help               display this help and exit\n"
           "Exit status: 0 done, 1 bad input or failed write, 2 bad command line.\n";
}

// One line per command, the details in each command's own usage.
std::string UsoGeneral() {
    // "  or:" as GNU programs write it, which help2man reads for the manual.
    const std::string o = "  or:  ";
    // Each form has to end in a newline before o starts the next one. Only render and save reuse
    // Sinopsis, since theirs fit on one line; the others are shortened by hand, so a changed
    // synopsis may need a second edit here. Valores is called without a command and so names the
    // commands to which a limited option applies. The details of export, batch, sweep, measure and
    // pattern are left to their own help.
    return "Usage: " + Sinopsis(Comando::Pinta) + o +
           "conchwright-cli export [FILE.vel] -o OUT.EXT [options]\n" + o +
           Sinopsis(Comando::Guarda) + o +
           "conchwright-cli sheet [FILE.vel] --across ... --down ... -o OUT [options]\n" + o +
           "conchwright-cli batch TABLE.csv -o DIR [options]\n" + o +
           "conchwright-cli sweep [FILE.vel] --vary NAME FROM TO N ... -o OUT.csv [options]\n" + o +
           "conchwright-cli measure [FILE.vel] [--json] [options]\n" + o +
           "conchwright-cli pattern [FILE.conch] [--pattern NAME] -o OUT.png [options]\n" + o +
           "conchwright-cli COMMAND --help\n" + o +
           "conchwright-cli --version\n"
           "render draws the shell as the window does, export writes the mesh as File >\n"
           "Export does (.3ds, .stl, .obj, .ply, .glb, .3mf; solid or walled to print),\n"
           "save the parameter file of File > Save, sheet a grid of shells over two\n"
           "values, batch a shell from each row of a table, sweep the measures of a grid,\n"
           "measure the shell's volumes, surface, coiling and aperture.\n"
           "FILE is a .vel parameter file or a .conch shell description (its model too);\n"
           "save -o OUT.conch writes a description.\n" +
           Valores() + Dibujo() + Estilo() + Hoja() + Fin();
}

// What the command does, then its options.
std::string Cuerpo(Comando c) {
    // The order of the sections differs by command, but each piece ends in a newline, so they can
    // be joined in any order. Passing c to Valores picks the wording and the orientation line for
    // that command.
    switch (c) {
    case Comando::Pinta:
        return "Draws the shell as the window's drawing surface does, into a PNG or an SVG.\n" +
               Valores(c) + Dibujo() + Estilo();
    case Comando::Exporta:
        // The format rules come before the value options because they continue the opening
        // sentence.
        return "Writes the mesh as File > Export does.\n" + Exporta() + Valores(c);
    case Comando::Guarda:
        return "Writes the parameter file as File > Save does.\n" + Valores(c);
    case Comando::Mide:
        // The measures' section goes first because the columns are what this command is about; the
        // value options only choose the shell.
        return "Prints the shell's measures from the model's equations: the smooth tube the\n"
               "rings sweep from the first ring to the last, not the mesh, so the numbers do\n"
               "not depend on the resolution. One CSV row under its header, or a JSON line.\n" +
               OpcionesMedidas() + Valores(c);
    case Comando::Hoja:
        return "Draws a morphospace sheet: one shell a cell, each fitted into its own\n"
               "square, with the values as labels, into a PNG or an SVG.\n" +
               Valores(c) + Estilo() + Hoja();
    case Comando::Lote:
        // Lote follows Dibujo and Estilo because a batch takes the drawing options as well and
        // then adds to or redefines them, --size above all.
        return "Draws, exports and measures one shell for each row of a table.\n" + Valores(c) +
               Dibujo() + Estilo() + Lote();
    case Comando::Barrido:
        return "Measures every shell of a grid of values into one CSV file.\n" + Valores(c) +
               Barrido();
    case Comando::Patron:
        // The --size of this command takes W or WxH, so it is explained here and Dibujo is left
        // out. With --size 800x600 the picture is 800 pixels across the growing edge and 600 down
        // in time; with 800 alone its height is the number of rings. Valores is called without c,
        // so the options appear in the wording of the general help, with the commands that take
        // --orientation named.
        return "Draws the shell's pigment pattern flat, as the literature draws it: the\n"
               "growing edge across, the rings it lays down in time down, into a PNG of\n"
               "--size W pixels across and H down (a row a ring without H; 1..16384).\n" +
               Patron() + Valores();
    }
    // For a command with no case the body is empty, so its help would shrink to "Usage: " and the
    // closing lines. A new command therefore needs a case both here and in Sinopsis.
    return {};
}

} // namespace

// The only function here visible outside the unnamed namespace. It returns the text and prints
// nothing, so the choice between standard output and standard error stays with the caller.
std::string Uso(std::optional<Comando> comando) {
    if (!comando) return UsoGeneral();
    // The dereferences rely on the test above having returned for an empty optional.
    return "Usage: " + Sinopsis(*comando) + Cuerpo(*comando) + Fin();
}
