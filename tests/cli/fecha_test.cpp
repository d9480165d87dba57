// ---------------------------------------------------------------------------
// SOURCE_DATE_EPOCH: the PDF pictures and sheet and the 3MF package dated by
// it, the same bytes from run to run (and, for the ZIP entries, from time
// zone to time zone); a value that is no time refused in one line.
// ---------------------------------------------------------------------------
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

struct Corrida {
    int codigo;
    QByteArray bytes, error;
};

// The program run in its own folder, writing `nombre` there.
Corrida Corre(const QStringList& args, const QString& nombre, const QString& fecha,
              const QString& zona) {
    QTemporaryDir carpeta;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("SOURCE_DATE_EPOCH", fecha);
    entorno.insert("TZ", zona);
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(QStringLiteral(PROGRAMA_CLI), args + QStringList{"-o", carpeta.filePath(nombre)});
    if (!p.waitForFinished(300000)) p.kill(), p.waitForFinished();
    QFile f(carpeta.filePath(nombre));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), p.readAllStandardError()};
}

std::uint16_t U16(const QByteArray& b, qsizetype i) {
    return std::uint16_t(std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8);
}

const struct Caso {
    const char* nombre;
    QStringList args;
    const char* archivo;
    const char* otraZona; // the second run's time zone
} Casos[] = {
    {"shaded PDF picture", {"render", "--style", "shaded", "--size", "200"}, "shell.pdf", "UTC"},
    {"wire PDF picture", {"render"}, "shell.pdf", "UTC"},
    {"PDF sheet",
     {"sheet", "--across", "W", "2", "3", "2", "--down", "T", "0", "1", "2", "--cell", "120"},
     "sheet.pdf",
     "UTC"},
    {"3MF package", {"export", "--solid", "--resolution", "8"}, "shell.3mf", "Asia/Kolkata"},
};

// 1700000000 s is 2023-11-14 22:13:20 UTC (19675 days and 80000 s).
TEST(SourceDateEpoch, DatesTheFileAndGivesTheSameBytesTwice) {
    std::vector<Corrida> primeras;
    for (const Caso& c : Casos)
        primeras.push_back(Corre(c.args, c.archivo, "1700000000", "UTC"));
    // A second later, where the clock would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (std::size_t k = 0; k < std::size(Casos); ++k) {
        const Caso& c = Casos[k];
        const Corrida& a = primeras[k];
        const Corrida b = Corre(c.args, c.archivo, "1700000000", c.otraZona);
        ASSERT_EQ(a.codigo, 0) << c.nombre << ": " << a.error.toStdString();
        ASSERT_EQ(b.codigo, 0) << c.nombre << ": " << b.error.toStdString();
        EXPECT_TRUE(a.bytes == b.bytes) << c.nombre;
        if (a.bytes.startsWith("%PDF")) {
            EXPECT_TRUE(a.bytes.contains("/CreationDate (D:20231114221320Z)")) << c.nombre;
            continue;
        }
        // Every local header: DOS time 22:13:20, date 2023-11-14.
        int cabeceras = 0;
        for (qsizetype i = a.bytes.indexOf("PK\x03\x04"); i >= 0;
             i = a.bytes.indexOf("PK\x03\x04", i + 4), ++cabeceras) {
            EXPECT_EQ(U16(a.bytes, i + 10), (22 << 11) | (13 << 5) | (20 / 2)) << c.nombre;
            EXPECT_EQ(U16(a.bytes, i + 12), ((2023 - 1980) << 9) | (11 << 5) | 14) << c.nombre;
        }
        EXPECT_EQ(cabeceras, 3) << c.nombre;
    }
}

TEST(SourceDateEpoch, AValueThatIsNoTimeIsOneLine) {
    for (const char* valor : {"yesterday", "-1", "1e9", "253402300800"})
        for (const Caso& c : Casos) {
            const Corrida r = Corre(c.args, c.archivo, valor, "UTC");
            EXPECT_EQ(r.codigo, 1) << c.nombre << ", " << valor;
            EXPECT_EQ(r.error.count('\n'), 1) << c.nombre << ", " << valor;
            EXPECT_TRUE(r.error.contains("SOURCE_DATE_EPOCH")) << c.nombre;
            EXPECT_TRUE(r.bytes.isEmpty()) << c.nombre << ", " << valor;
        }
}

} // namespace
