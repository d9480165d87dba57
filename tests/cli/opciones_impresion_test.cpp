// ---------------------------------------------------------------------------
// LeeOrden: the export options of a print, its pose, finest detail and size.
// ---------------------------------------------------------------------------
#include "argumentos.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// The pose defaults by kind (none given: ExportaFormato picks upright or flat),
// the finest detail to 0.4 mm; the size runs from 0.01 to 10000 mm.
TEST(LeeOrden, ExportTakesAPoseAFinestDetailAndABoundedSize) {
    // Leaves out --pose, --min-feature and --color, so the checks on d read what LeeOrden fills in
    // by itself.
    const Orden d = LeeOrden({"export", "-o", "a.stl", "--solid", "--size", "60"});
    EXPECT_FALSE(d.exporta.Pose.has_value());
    // An exact comparison with a double: 0.4 held as a float would read back as about 0.400000006
    // and fail here.
    EXPECT_EQ(d.exporta.DetalleMinimo, 0.4);
    // 10000 is the top of the size range and is itself accepted, as 0.01 is below; the refused
    // 10000.001 lies just past it.
    const Orden o = LeeOrden(
        {"export", "-o", "a.stl", "--pose", "upright", "--min-feature", "0.25", "--size", "10000"});
    // Pose is an optional, and an empty one equals no value, so this also checks that it was set.
    EXPECT_EQ(o.exporta.Pose, Postura::Erguida);
    EXPECT_EQ(o.exporta.DetalleMinimo, 0.25);
    EXPECT_EQ(o.exporta.Tamano, 10000);
    EXPECT_EQ(LeeOrden({"export", "-o", "a.stl", "--pose", "flat"}).exporta.Pose, Postura::Tumbada);
    EXPECT_EQ(LeeOrden({"export", "-o", "a.stl", "--size", "0.01"}).exporta.Tamano, 0.01);
    EXPECT_FALSE(d.exporta.Color.has_value());
    EXPECT_EQ(LeeOrden({"export", "-o", "a.glb", "--color", "steelblue"}).exporta.Color, 0x4682B4u);
    // 1e-45 is still above zero as a double, so a test for a positive size would let it through;
    // 1e999 overflows a double.
    const struct {
        const char* nombre;
        Args args;
        const char* mensaje;
    } rechazos[] = {
        {"size below 0.01", {"export", "-o", "a.stl", "--size", "1e-45"}, "from 0.01 to 10000"},
        {"size above 10 m", {"export", "-o", "a.stl", "--size", "10000.001"}, "from 0.01 to 10000"},
        {"size infinite", {"export", "-o", "a.stl", "--size", "1e999"}, "from 0.01 to 10000"},
        {"unknown pose", {"export", "-o", "a.stl", "--pose", "side"}, "upright or flat"},
        {"detail of 0", {"export", "-o", "a.stl", "--min-feature", "0"}, "from 0.01 to 100"},
        {"pose on render", {"render", "-o", "a.png", "--pose", "flat"}, "applies to export"},
    };
    for (const auto& c : rechazos) {
        // Only ErrorUso counts as a refusal: another exception would leave the loop and fail the
        // test with the later rows untried.
        try {
            LeeOrden(c.args);
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorUso& e) {
            EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos)
                << c.nombre << ": " << e.what();
        }
    }
}

} // namespace
