// ---------------------------------------------------------------------------
// File > Load, Save and Export from the window: the dialog each one asks for,
// what it changes, and the one message for every failure.
// ---------------------------------------------------------------------------
#include "ventana_prueba.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Drives the window's Load, Save and Export commands through their menu items and checks the boxes
// shown, the model, the controls, the picture and the files on disk. A test first queues a path in
// dialogos->archivos, then triggers the item; the test dialog takes the path from the queue and
// records what it was asked. The order matters, because an empty queue means a cancelled dialog.
// The last test adds a watching thread, since a load that blocked would otherwise hang the whole
// program.
const QString FiltroVell = QStringLiteral("Vell files (*.vel)|*.vel|All files(*.*)|*.*");
// The leading space belongs to the expected text: the filter is compared as a whole, spaces
// included.
const QString Filtro3ds = QStringLiteral(" 3D Studio file (*.3ds)|*.3ds|All files (*.*)|*.*");
// The 3D Studio entries first and default, then the other formats.
const QString FiltroExporta =
    Filtro3ds + "|STL file (*.stl)|*.stl|Wavefront OBJ file (*.obj)|*.obj|PLY file (*.ply)|*.ply"
                "|glTF binary file (*.glb)|*.glb|3MF file (*.3mf)|*.3mf";

// Each test gets a fresh temporary folder, which is removed with the fixture, so files of one test
// are not seen by another.
class Archivos : public VentanaPrueba {
  protected:
    QString Ruta(const char* nombre) { return carpeta.filePath(QString::fromUtf8(nombre)); }
    // The unnamed stream is closed at the end of its statement, so the contents are written out
    // before the path is returned. Binary mode keeps the line ends exactly as the test gives them.
    QString Fichero(const char* nombre, const std::string& contenido) {
        const QString ruta = Ruta(nombre);
        std::ofstream(ruta.toStdString(), std::ios::binary) << contenido;
        return ruta;
    }
    void Carga(const QString& ruta) {
        dialogos->archivos.push_back(ruta);
        Item("CargarArchivo")->trigger();
    }
    QTemporaryDir carpeta;
};

TEST_F(Archivos, EachCommandAsksForItsDialog) {
    struct Caso {
        const char* item;
        TipoDialogo tipo;
        const char* titulo;
        const QString& filtro;
    } casos[] = {{"CargarArchivo", TipoDialogo::Abrir, "Open...", FiltroVell},
                 {"GuardarArchivo", TipoDialogo::Guardar, "Save...", FiltroVell},
                 {"Exportar", TipoDialogo::Guardar, "Export...", FiltroExporta}};
    for (const Caso& c : casos) {
        Item(c.item)->trigger(); // no answer queued: cancelled
        // ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(dialogos->dialogos.empty());
        const DialogoPedido& d = dialogos->dialogos.back();
        EXPECT_EQ(d.tipo, c.tipo) << c.item;
        EXPECT_EQ(d.titulo, QString::fromUtf8(c.titulo)) << c.item;
        EXPECT_EQ(d.filtro, c.filtro) << c.item;
        EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo) << "cancelling fails, " << c.item;
        EXPECT_EQ(dialogos->cajas.back().botones, Botones::Aceptar);
    }
    EXPECT_EQ(modelo->D, 0.001f);
    EXPECT_EQ(Imagen(), inicial);
    // The emptiness check below says something only if the folder could be made.
    EXPECT_TRUE(carpeta.isValid());
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty()) << "no file was touched";
}

TEST_F(Archivos, SaveWritesTheSevenParametersAndShowsNothing) {
    Barra("HScroll2")->setValue(3);
    // HScroll7 counts rings per revolution, while the model and the file hold the angle between
    // rings: 29 is saved as 360 / 29 degrees.
    Barra("HScroll7")->setValue(29);
    const std::size_t cajas = dialogos->cajas.size();
    dialogos->archivos.push_back(Ruta("concha.vel"));
    Item("GuardarArchivo")->trigger();
    EXPECT_EQ(dialogos->cajas.size(), cajas);

    std::ifstream f(Ruta("concha.vel").toStdString(), std::ios::binary);
    std::stringstream todo;
    todo << f.rdbuf();
    std::vector<float> valores;
    std::istringstream lineas(todo.str());
    for (std::string l; std::getline(lineas, l);) {
        // getline removes only the LF, so the CR is still the last character; stof then stops at
        // it.
        EXPECT_TRUE(!l.empty() && l.back() == '\r') << "CR LF";
        valores.push_back(std::stof(l));
    }
    // Compared exactly, so the file needs more digits than a text box shows: 12.41379 would read
    // back as a different single than 360 / 29.
    const std::vector<float> esperado = {0.001f, 3, 0, 1, 1, 15, float(360.0 / 29)};
    EXPECT_EQ(valores, esperado);
    EXPECT_EQ(modelo->W, 3);
}

TEST_F(Archivos, LoadShowsTheFileInTheControlsAndDraws) {
    // The first seven lines are the parameters; the eighth shows that whatever follows them is
    // passed over.
    Carga(Fichero("buena.vel", "0.5\r\n2\r\n0.3\r\n1.5\r\n2\r\n20\r\n10\r\nignored\r\n"));
    // The count includes a box from before the load, so 1 means that the load added none.
    EXPECT_EQ(dialogos->cajas.size(), 1u) << "nothing shown on success";
    EXPECT_EQ(modelo->D, 0.5f);
    EXPECT_EQ(modelo->W, 2);
    EXPECT_EQ(modelo->T, 0.3f);
    EXPECT_EQ(modelo->S, 1.5f);
    EXPECT_EQ(modelo->Revoluciones, 2);
    EXPECT_EQ(modelo->Resolucion, 20);
    EXPECT_EQ(modelo->PasoAngular, 10);
    // An angle step of 10 gives 360 / 10 = 36 rings per revolution, and two revolutions give 72.
    // Text10 and HScroll7 show the 36, not the angle.
    EXPECT_EQ(modelo->AnillosPorVuelta, 36);
    EXPECT_EQ(modelo->TotalAnillos, 72);
    const char* textos[][2] = {{"Text4", "0.5"}, {"Text5", "2"}, {"Text6", "0.3"},
                               {"Text7", "1.5"}, {"Text8", "2"}, {"Text9", "20"},
                               {"Text10", "36"}};
    for (auto& t : textos)
        EXPECT_EQ(Caja(t[0])->text(), QString::fromUtf8(t[1])) << t[0];
    // The bars hold whole steps: HScroll1 counts hundredths, so 0.5 is 50, and HScroll3 counts
    // tenths, so 0.3 is 3.
    EXPECT_EQ(Barra("HScroll1")->value(), 50);
    EXPECT_EQ(Barra("HScroll3")->value(), 3);
    EXPECT_EQ(Barra("HScroll7")->value(), 36);
    EXPECT_NE(Imagen(), inicial);
}

TEST_F(Archivos, LoadedOffStepValuesComeBackAsTheirScrollBarsSteps) {
    Carga(Fichero("fuera.vel", "0.123\n1\n0\n1\n1\n15\n12.5\n"));
    EXPECT_EQ(modelo->D, 0.12f);
    EXPECT_EQ(Caja("Text4")->text(), "0.12");
    // 28.8 rings per revolution: HScroll7 moves to 29, so 360 / 29 as a single,
    // and the generation then counts 28.999998 rings.
    EXPECT_EQ(Barra("HScroll7")->value(), 29);
    EXPECT_EQ(Caja("Text10")->text(), "29");
    // As a single, the step lies slightly above the true 12.4137931, so dividing 360 by it falls
    // just short of 29. Both values are pinned to the last digit because a change of precision or
    // of rounding order would move them.
    EXPECT_EQ(modelo->PasoAngular, 12.413793563842773f);
    EXPECT_EQ(modelo->TotalAnillos, 28.999998092651367f);
}

TEST_F(Archivos, LoadOverCapacityShowsTheModelButKeepsThePicture) {
    // A step of 1 degree gives 360 rings per revolution, and ten revolutions give 3600, more than
    // the model has room for.
    Carga(Fichero("grande.vel", "0.001\n1\n0\n1\n10\n15\n1\n"));
    EXPECT_EQ(dialogos->cajas.back().texto, TextoEspacioMemoria);
    // The file itself is good, so the message about bad files must not appear as well.
    EXPECT_EQ(Mensajes(TextoArchivo), 0);
    EXPECT_EQ(Caja("Text8")->text(), "10");
    EXPECT_EQ(Caja("Text10")->text(), "360");
    EXPECT_EQ(Imagen(), inicial);
    // Only the revolutions change; the loaded step of 1 degree is still in force, hence 4 x 360
    // rings.
    Escribe("Text8", "4"); // 1440 rings fit
    DibujaConcha();
    EXPECT_EQ(modelo->TotalAnillos, 1440);
}

TEST_F(Archivos, ABadFileChangesNothingAndTheNextLoadWorks) {
    // Each text breaks one rule and starts with good values that differ from the initial ones. A
    // load that applied lines as it read them would leave 0.5 in D, so the checks below prove that
    // the file is judged whole before the model is touched.
    const char* malos[] = {"0.5\n2\n0.3\n1.5\n2\n20\n",     // six lines
                           "0.5\n2\n0.3\n1.5\n2\n50\n10\n", // Resolution 50
                           "0.5\n2\n0.3\n1.5\n0\n20\n10\n", // no revolution
                           "0.5\n2\n0.3\n1.5\n2\n20\n0\n"}; // angle step 0
    for (const char* m : malos) {
        Carga(Fichero("mala.vel", m));
        EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo) << m;
        EXPECT_EQ(modelo->D, 0.001f) << m;
        EXPECT_EQ(modelo->Resolucion, 15) << m;
        EXPECT_EQ(modelo->PasoAngular, 20) << m;
        EXPECT_EQ(Caja("Text4")->text(), "0.001") << m;
        EXPECT_EQ(Imagen(), inicial) << m;
    }
    Carga(Ruta("no-such-file.vel"));
    EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo);
    const std::size_t cajas = dialogos->cajas.size();
    Carga(Fichero("buena.vel", "0.5\n2\n0.3\n1.5\n2\n20\n10\n"));
    EXPECT_EQ(dialogos->cajas.size(), cajas);
    EXPECT_EQ(modelo->Resolucion, 20);
}

TEST_F(Archivos, SaveAndLoadBackLeaveEverythingAsItWas) {
    Escribe("Text4", "0.123"); // 0.12
    Escribe("Text7", "1.37");
    DibujaConcha();
    const QImage antes = Imagen();
    // Kept as singles and compared exactly later: the text in the file must read back as the very
    // same value, not merely a near one.
    const float d = modelo->D, s = modelo->S;
    dialogos->archivos.push_back(Ruta("ida.vel"));
    Item("GuardarArchivo")->trigger();
    Carga(Ruta("ida.vel"));
    EXPECT_EQ(modelo->D, d);
    EXPECT_EQ(modelo->S, s);
    EXPECT_EQ(Caja("Text7")->text(), "1.37");
    EXPECT_EQ(Imagen(), antes);
}

// Unlike Load and Save, which stay silent when they succeed, Export confirms with a box.
TEST_F(Archivos, ExportWritesTheMeshAndSaysSo) {
    dialogos->archivos.push_back(Ruta("concha.3ds"));
    Item("Exportar")->trigger();
    EXPECT_EQ(dialogos->cajas.back().texto,
              QStringLiteral("The mesh has been succesfully exported."));
    EXPECT_EQ(dialogos->cajas.back().botones, Botones::Aceptar);
    // 304 vertices and 576 faces: 45 + 12 x 304 + 8 x 576 bytes.
    EXPECT_EQ(std::filesystem::file_size(Ruta("concha.3ds").toStdString()), 8301u);
    EXPECT_EQ(Imagen(), inicial);
}

TEST_F(Archivos, SaveAndExportIntoAMissingFolderFail) {
    const struct {
        const char* item;
        const char* nombre;
    } casos[] = {{"GuardarArchivo", "no-such-folder/concha.vel"},
                 {"Exportar", "no-such-folder/concha.3ds"}};
    for (const auto& c : casos) {
        // Counted anew for each case, so that exactly one box per failure is proved, not just at
        // least one.
        const std::size_t cajas = dialogos->cajas.size();
        dialogos->archivos.push_back(Ruta(c.nombre));
        Item(c.item)->trigger();
        ASSERT_EQ(dialogos->cajas.size(), cajas + 1) << c.item;
        EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo) << c.item;
        EXPECT_EQ(dialogos->cajas.back().botones, Botones::Aceptar) << c.item;
    }
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty()) << "no folder was made";
}

// The box's text stays as it is; below it, the file's name and the reason.
TEST_F(Archivos, TheBoxSaysWhichFileFailedAndWhy) {
    const struct {
        const char* item;
        // An empty optional is queued as such and reaches the window as a cancelled dialog, just
        // like an empty queue.
        std::optional<const char*> nombre; // nothing: the dialog is cancelled
        // The detail gives the last part of the path without its folder, and a control byte in the
        // name appears as an escape.
        const char* detalle;
    } casos[] = {
        {"CargarArchivo", "no-such-file.vel",
         "no-such-file.vel: cannot open the file: No such file or directory"},
        {"CargarArchivo", "a\x1b[2J.vel",
         "a\\x1B[2J.vel: cannot open the file: No such file or directory"},
        {"GuardarArchivo", "no-such-folder/concha.vel",
         "concha.vel: cannot create a temporary file in the file's folder: No such file or "
         "directory"},
        {"Exportar", "no-such-folder/concha.stl",
         "concha.stl: cannot create a temporary file in the file's folder: No such file or "
         "directory"},
        {"CargarArchivo", std::nullopt, "no file chosen"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.detalle);
        dialogos->archivos.push_back(c.nombre ? std::optional(Ruta(*c.nombre)) : std::nullopt);
        Item(c.item)->trigger();
        ASSERT_FALSE(dialogos->cajas.empty());
        EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo);
        EXPECT_EQ(dialogos->cajas.back().detalle, QString::fromUtf8(c.detalle));
    }
}

// Opens the writing end of a FIFO if the load has not come back within five
// seconds: a load that waits for a writer then fails the test instead of
// hanging it.
class Vigia {
  public:
    explicit Vigia(std::string fifo) : fifo_(std::move(fifo)), hilo_([this] { Vigila(); }) {}
    // The thread holds a pointer to this object, so the object must stay where it was built.
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;
    // Covers a test that leaves early: destroying a thread that is still joinable would end the
    // program.
    ~Vigia() { Termina(); }
    // True when the watch had to open the FIFO.
    bool Termina() {
        {
            // Set under the mutex, so the change cannot fall between the watcher's test of the
            // flag and its going to sleep, which would lose the wake-up.
            std::lock_guard<std::mutex> l(m_);
            hecho_ = true;
        }
        cv_.notify_all();
        // The join comes before intervino_ is read, so the answer is final. The second call, from
        // the destructor, finds nothing to join and returns the same answer.
        if (hilo_.joinable()) hilo_.join();
        return intervino_;
    }

  private:
    void Vigila() {
        std::unique_lock<std::mutex> l(m_);
        // True as soon as hecho_ is set, even if that happened before the wait began; false only
        // after five seconds without it.
        if (cv_.wait_for(l, std::chrono::seconds(5), [this] { return hecho_; })) return;
        intervino_ = true;
        l.unlock();
        // A reader waiting in open() counts as one, so this open succeeds.
        for (int intento = 0; intento < 500; ++intento) {
            // Without blocking, opening a FIFO for writing fails while nobody reads it. The loop
            // therefore retries every 10 ms, 500 times at most, about five seconds, instead of
            // getting stuck itself.
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // Closing the only writing end gives the waiting reader an end of file, which lets the
            // load return.
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string fifo_;
    std::mutex m_;
    std::condition_variable cv_;
    bool hecho_ = false;
    std::atomic<bool> intervino_ = false;
    // Declared last because members are built in this order: the thread starts at once and uses
    // the path, the mutex and the flags above.
    std::thread hilo_;
};

TEST_F(Archivos, LoadingAFifoWithNoWriterFailsAtOnce) {
    const QString fifo = Ruta("pipe.vel");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Must start before the load, which runs on this thread and could not start a watch once it
    // was blocked.
    Vigia vigia(fifo.toStdString());
    Carga(fifo);
    EXPECT_FALSE(vigia.Termina()) << "the load waited for a writer";
    EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo);
    EXPECT_EQ(modelo->D, 0.001f);
    EXPECT_EQ(Imagen(), inicial);
}

} // namespace
