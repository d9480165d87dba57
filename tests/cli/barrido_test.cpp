// ---------------------------------------------------------------------------
// sweep, run as a user runs it: grid order, the same file from any number of
// threads, from shards and from GNU parallel, and a resume after a kill.
// ---------------------------------------------------------------------------
#include "lote_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <thread>
#include <tuple>

namespace {

using Args = std::vector<std::string>;

// W 1, 10, 100 (log), D 0, 0.5, revolutions 1, 2, 3: 18 shells.
const Args Rejilla = {"sweep",       "--vary", "W", "1", "100",     "3", "--log",
                      "W",           "--vary", "D", "0", "0.5",     "2", "--vary",
                      "revolutions", "1",      "3", "3", "--rings", "12"};

// a is taken by value, so the shared constants such as Rejilla stay unchanged. The arguments of b
// come last, in the order given.
Args Une(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A text that ends in a newline gives no empty last line, but a last line without its newline is
// returned like the others. A row cut short therefore counts as a line here.
std::vector<std::string> Lineas(const std::string& t) {
    std::vector<std::string> l;
    std::istringstream in(t);
    for (std::string s; std::getline(in, s);)
        l.push_back(s);
    return l;
}

// The whole part file of a sweep into OUT, kept because OUT itself cannot be
// written (a folder stands at its name).
std::string ParteEntera(const CarpetaLote& c, const Args& sweep, const std::string& salida) {
    // The folder makes the sweep fail at its last step, with status 1, after the rows have been
    // written to the part file. That leaves a complete part file without having to time a kill.
    std::filesystem::create_directory(c.Ruta(salida));
    const Resultado r = c.Corre(Une(sweep, {"-o", salida}));
    // The folder has to go before the caller sweeps into the same name again.
    std::filesystem::remove(c.Ruta(salida));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns a string.
    EXPECT_EQ(r.codigo, 1) << r.error;
    return c.Lee(salida + ".part");
}

// 1600 shells: a sweep of them still runs when a test comes to stop it.
const Args Grande = {"sweep", "--vary", "W",   "1",  "1000",          "40", "--log", "W", "--vary",
                     "D",     "0",      "0.9", "40", "--revolutions", "3"};

// The sweep started into s.csv, once its part file holds `lineas` lines.
pid_t LanzaHasta(const CarpetaLote& c, const Args& sweep, std::size_t lineas) {
    // The caller owns the returned process and must wait for it with Espera.
    const pid_t pid = c.Lanza(Une(sweep, {"-o", "s.csv"}));
    // A steady clock, so that a change of the system time neither shortens nor stretches the 60
    // seconds.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The count includes the record and the header, and perhaps a last line still being written:
    // 100 lines mean at least 97 whole rows. When the time runs out the loop just ends without a
    // failure, and the caller's own checks have to notice.
    while (Lineas(c.Lee("s.csv.part")).size() < lineas && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return pid;
}

// The sweep into s.csv resumed: the uninterrupted file, and no part file left.
void Reanuda(const CarpetaLote& c, const Args& sweep, const std::string& entero) {
    // The same options as the interrupted sweep have to be passed, since a part file made with
    // others is refused. A failed ASSERT here leaves this helper only; the calling test goes on.
    const Resultado r = c.Corre(Une(sweep, {"-o", "s.csv", "--resume"}));
    ASSERT_EQ(r.codigo, 0) << r.error;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole files.
    EXPECT_TRUE(c.Lee("s.csv") == entero);
    EXPECT_FALSE(c.Existe("s.csv.part"));
}

} // namespace

TEST(Barrido, RowsComeInGridOrderLastAxisFastest) {
    CarpetaLote c;
    const Resultado r = c.Corre(Une(Rejilla, {"-o", "s.csv"}));
    ASSERT_EQ(r.codigo, 0) << r.error;
    EXPECT_EQ(r.error, ""); // no progress line: standard error is no terminal
    EXPECT_FALSE(c.Existe("s.csv.part"));
    const std::vector<std::string> l = Lineas(c.Lee("s.csv"));
    // The header and 3 × 2 × 3 = 18 rows.
    ASSERT_EQ(l.size(), 19u);
    EXPECT_TRUE(l[0].starts_with("W,D,revolutions,")) << l[0];
    // Row 0 is the header. The loops nest as the axes were given, so revolutions changes on each
    // line, D every 3 and W every 6.
    std::size_t k = 1;
    for (const char* w : {"1", "10", "100"})
        for (const char* d : {"0", "0.5"})
            for (const char* v : {"1", "2", "3"}) {
                // The middle W is 10 because the axis is logarithmic: 1 × 100^(1/2). The comma at
                // the end keeps a 1 from matching the start of a longer number such as 1.5.
                const std::string inicio = std::string(w) + "," + d + "," + v + ",";
                EXPECT_TRUE(l[k].starts_with(inicio)) << l[k] << " should start " << inicio;
                ++k;
            }
    // The measures of a cell are those of a single measure run.
    ASSERT_EQ(c.Corre({"measure", "-W", "10", "-D", "0.5", "--revolutions", "2", "--rings", "12",
                       "-o", "uno.csv"})
                  .codigo,
              0);
    const std::vector<std::string> uno = Lineas(c.Lee("uno.csv"));
    ASSERT_EQ(uno.size(), 2u);
    EXPECT_EQ(l[0], "W,D,revolutions," + uno[0]);
    // W 10, D 0.5 and revolutions 2 are each the second value of their axis, so the row is 1 × 6 +
    // 1 × 3 + 1 = 10 from 0, and the header moves it to 11.
    EXPECT_EQ(l[11], "10,0.5,2," + uno[1]);
}

TEST(Barrido, SameBytesFromAnyThreadsShardsAndGnuParallel) {
    CarpetaLote c;
    // The run on a single thread is the reference, since its rows cannot arrive out of order.
    ASSERT_EQ(c.Corre(Une(Rejilla, {"-o", "uno.csv", "--jobs", "1"})).codigo, 0);
    const std::string todo = c.Lee("uno.csv");
    ASSERT_EQ(c.Corre(Une(Rejilla, {"-o", "siete.csv", "--jobs", "7"})).codigo, 0);
    EXPECT_TRUE(c.Lee("siete.csv") == todo);

    // Four shards, the first with the header: joined as they are.
    std::string unidas;
    // 18 rows do not divide evenly by 4, so the shards differ in size, and a row lost or repeated
    // at a boundary would show in the joined text.
    for (int i = 1; i <= 4; ++i) {
        const std::string parte = "p" + std::to_string(i) + ".csv";
        Args args = Une(Rejilla, {"-o", parte, "--shard", std::to_string(i) + "/4"});
        // Only the first shard keeps the header; otherwise it would appear again in the middle of
        // the joined file.
        if (i > 1) args = Une(args, {"--header", "never"});
        ASSERT_EQ(c.Corre(args).codigo, 0);
        // Joining in shard order is enough because a shard is a run of neighbouring rows of the
        // grid.
        unidas += c.Lee(parte);
    }
    EXPECT_TRUE(unidas == todo);
}

// The README's code block that starts with the line `inicio`, up to its end.
std::string Receta(const std::string& inicio) {
    // The recipe is read from the README itself, so what users copy is what gets tested. The block
    // is found by its opening fence and first words; a text that is not there gives an empty
    // string, which the callers assert against.
    std::ifstream in(LEEME);
    const std::string leeme{std::istreambuf_iterator<char>(in), {}};
    const std::size_t a = leeme.find("```sh\n" + inicio);
    if (a == std::string::npos) return {};
    // The opening fence with its newline is 6 characters, so a + 6 is where the block's text
    // begins. The closing fence is left out and the last newline is kept.
    const std::size_t b = leeme.find("```\n", a + 6);
    return leeme.substr(a + 6, b - a - 6);
}

// The program as the recipes name it, found on PATH.
std::string ConPrograma(const std::string& orden) {
    // The assignment stands before the command, so it holds for that command alone. For a program
    // /b/cli the result is PATH='/b':"$PATH" and then the command: the folder comes first and wins
    // over an installed copy.
    const std::string cli = PROGRAMA_CLI;
    return "PATH='" + cli.substr(0, cli.rfind('/')) + "':\"$PATH\" " + orden;
}

// The Slurm recipe, its tasks run with the variables that Slurm sets for
// each task of an array: from 0 or 1, with a step or none, all 16 shards.
TEST(Barrido, TheSlurmRecipeCoversTheGridForAnyArray) {
    // The names given to Receta are the first words of the blocks in the README, so rewording
    // those lines there makes the assertions below fail.
    const std::string tarea = Receta("#!/bin/sh\n#SBATCH --array="),
                      union_ = Receta("{ cat part-1.csv;");
    ASSERT_NE(tarea, "");
    ASSERT_NE(union_, "");
    CarpetaLote c;
    c.Escribe("sweep.sh", tarea);
    c.Escribe("merge.sh", union_);
    // The tasks run one after another in the same folder. cuenta is passed as Slurm would give it
    // and must agree with the range: 1 to 31 by 2 is (31 - 1) / 2 + 1 = 16 tasks.
    const auto corre = [&](int min, int max, int paso, int cuenta) {
        for (int id = min; id <= max; id += paso) {
            // The variables are written in front of the command, after the PATH of ConPrograma, so
            // each task sees its own values and none is left for the next.
            const std::string entorno = "SLURM_ARRAY_TASK_ID=" + std::to_string(id) +
                                        " SLURM_ARRAY_TASK_MIN=" + std::to_string(min) +
                                        " SLURM_ARRAY_TASK_MAX=" + std::to_string(max) +
                                        " SLURM_ARRAY_TASK_STEP=" + std::to_string(paso) +
                                        " SLURM_ARRAY_TASK_COUNT=" + std::to_string(cuenta);
            EXPECT_EQ(c.Shell(ConPrograma(entorno + " sh sweep.sh")), 0) << "task " << id;
        }
    };
    // An array of one task is the whole sweep.
    corre(1, 1, 1, 1);
    const std::string todo = c.Lee("part-1.csv");
    // An empty reference would match an empty merged file, and the comparisons below would then
    // prove nothing.
    ASSERT_GT(todo.size(), 0u);
    const struct {
        const char* array;
        int min, max, paso;
    } arrays[] = {{"0-15", 0, 15, 1}, {"1-31:2", 1, 31, 2}, {"1-16", 1, 16, 1}};
    for (const auto& a : arrays) {
        // The parts of the previous array must go first, or an old one could stand in for a part
        // that this array failed to write.
        for (const std::string& n : c.Nombres())
            if (n.starts_with("part-")) std::filesystem::remove(c.Ruta(n));
        corre(a.min, a.max, a.paso, 16);
        ASSERT_EQ(c.Shell("sh merge.sh"), 0) << a.array;
        // The expected text is the same for the three arrays, so neither the first number nor the
        // step may change which rows the tasks cover together.
        EXPECT_TRUE(c.Lee("w-d.csv") == todo) << a.array;
    }
}

// The GNU parallel recipe with two hosts, each a folder here reached through
// the ssh stand-in, and rsync bringing each shard back.
TEST(Barrido, TheGnuParallelRecipeBringsEveryShardBack) {
    std::string receta = Receta("parallel -S host1,host2");
    ASSERT_NE(receta, "");
    receta.replace(0, 8, "parallel --will-cite --ssh '" + std::string(SSH_CARPETA) + "'");
    CarpetaLote c;
    c.Escribe("recipe.sh", receta);
    // Standard error goes to a file, so it can be shown when the recipe fails and searched for
    // warnings when it does not.
    const int estado =
        c.Shell(ConPrograma("CARPETA_HOSTS='" + c.Ruta("hosts") + "' sh recipe.sh 2>recipe.err"));
    const std::string error = c.Lee("recipe.err");
    ASSERT_EQ(estado, 0) << "GNU parallel and rsync (Debian packages parallel, rsync) must be "
                            "installed: "
                         << error;
    // Without its first letter the word matches both Warning and warning.
    EXPECT_EQ(error.find("arning"), std::string::npos) << error;
    for (const char* host : {"host1", "host2"}) {
        // The folder shows that the host was given work, and its being empty afterwards shows that
        // the recipe took its files away again. A host that got no shard would otherwise go
        // unnoticed, since the other could do everything.
        EXPECT_TRUE(c.Existe(std::string("hosts/") + host)) << host << " ran no shard";
        if (c.Existe(std::string("hosts/") + host)) {
            EXPECT_EQ(c.Nombres(std::string("hosts/") + host), std::set<std::string>{}) << host;
        }
    }
    // This grid has to be the one in the recipe: 100 × 100 = 10000 shells. If the README's axes
    // change, these arguments must change with them.
    ASSERT_EQ(c.Corre({"sweep", "--vary", "W", "1", "1000", "100", "--log", "W", "--vary", "D", "0",
                       "0.99", "100", "--revolutions", "3", "-o", "todo.csv"})
                  .codigo,
              0);
    EXPECT_TRUE(c.Lee("w-d.csv") == c.Lee("todo.csv"));
}

TEST(Barrido, ResumeAfterAKillGivesTheUninterruptedFile) {
    CarpetaLote c;
    const Args grande = Une(Grande, {"--jobs", "2"});
    ASSERT_EQ(c.Corre(Une(grande, {"-o", "entero.csv"})).codigo, 0);
    const std::string entero = c.Lee("entero.csv");

    // With 100 lines written out of some 1600, the kill falls well inside the sweep.
    const pid_t hijo = LanzaHasta(c, grande, 100);
    ::kill(hijo, SIGKILL);
    // SIGKILL cannot be handled, so the program gets no chance to tidy up. A sweep that had
    // already finished would leave nothing to resume, and the rest of the test would be empty.
    ASSERT_EQ(c.Espera(hijo).codigo, -1) << "the sweep ended before the kill";
    EXPECT_FALSE(c.Existe("s.csv"));
    // The part file opens with the record of the sweep's options, which
    // the output leaves out.
    std::string parte = c.Lee("s.csv.part");
    ASSERT_TRUE(parte.starts_with("# conchwright-cli sweep: ")) << parte.substr(0, 80);
    // Without the record line the part file can be compared with the output from its first byte,
    // the header.
    parte.erase(0, parte.find('\n') + 1);
    EXPECT_LT(parte.size(), entero.size());
    // The kill may have cut the last line, so only the text up to the last newline is compared:
    // "a\nb\n1,0" is taken as "a\nb\n". What is kept must be a prefix of the full file, hence in
    // grid order even with two threads.
    EXPECT_TRUE(entero.starts_with(parte.substr(0, parte.rfind('\n') + 1)));

    Reanuda(c, grande, entero);
}

TEST(Barrido, ResumeRefusesAnotherSweepsRows) {
    CarpetaLote c;
    const std::vector<std::string> l = Lineas(ParteEntera(c, Rejilla, "t.csv"));
    ASSERT_EQ(l.size(), 20u); // the record, the header and 18 rows
    c.Escribe("t.csv.part", l[0] + "\n" + l[1] + "\n" + l[2] + "\n" + l[4] + "\n");
    const Resultado r = c.Corre(Une(Rejilla, {"-o", "t.csv", "--resume"}));
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.error, "conchwright-cli: t.csv.part: line 4 is not this sweep's row; remove the "
                       "file or leave out --resume\n");
    EXPECT_FALSE(c.Existe("t.csv"));
}

TEST(Barrido, ResumeRefusesAPartMadeWithOtherOptions) {
    const std::string consejo = "; remove the file or leave out --resume\n";
    // antes makes the part file and ahora resumes it. The message names just the options that
    // differ, and one that was not given appears as its default or as none. The axes are one item,
    // shown in full with their --log, even when a single FROM has changed.
    const struct {
        const char* nombre;
        Args antes, ahora;
        std::string error;
    } casos[] = {
        {"a value", {"-T", "0"}, {"-T", "2"}, "made with -T 0, not -T 2"},
        {"millimetres against model units",
         {},
         {"--size", "50"},
         "made with --size none, not --size 50"},
        {"two at once",
         {"-T", "0", "--size", "50"},
         {"-T", "2"},
         "made with -T 0 and --size 50, not -T 2 and --size none"},
        {"the model", {}, {"--model", "raup"}, "made with --model native, not --model raup"},
        {"an axis",
         {"--vary", "S", "1", "2", "2"},
         {"--vary", "S", "0.5", "2", "2"},
         "made with --vary W 1 100 3 --log W --vary D 0 0.5 2 --vary revolutions 1 3 3 --vary "
         "S 1 2 2, not --vary W 1 100 3 --log W --vary D 0 0.5 2 --vary revolutions 1 3 3 "
         "--vary S 0.5 2 2"},
        {"the shard",
         {"--shard", "1/2"},
         {"--shard", "2/2"},
         "made with --shard 1/2, not --shard 2/2"},
        {"the header", {"--header", "never"}, {}, "made with --header never, not --header always"},
    };
    for (const auto& k : casos) {
        // A new folder for each case, so no part file from the case before can be found.
        CarpetaLote c;
        const std::string parte = ParteEntera(c, Une(Rejilla, k.antes), "t.csv");
        const Resultado r = c.Corre(Une(Une(Rejilla, k.ahora), {"-o", "t.csv", "--resume"}));
        EXPECT_EQ(r.codigo, 1) << k.nombre;
        EXPECT_EQ(r.error, "conchwright-cli: t.csv.part: " + k.error + consejo) << k.nombre;
        EXPECT_FALSE(c.Existe("t.csv")) << k.nombre;
        // A refusal leaves the part file as it was, so its rows can still be resumed with the
        // right options.
        EXPECT_TRUE(c.Lee("t.csv.part") == parte) << k.nombre;
    }
}

// A resumed shard carries on from its own rows, and a row that a kill cut
// short is measured again.
TEST(Barrido, AResumedShardRedoesTheRowCutShort) {
    CarpetaLote c;
    // 18 rows in 3 shards are 6 each, so the second holds rows 7 to 12. Row 7 is the first with W
    // 10, which is why the first row checked below starts with 10,0,1.
    const Args shard = Une(Rejilla, {"--shard", "2/3"});
    ASSERT_EQ(c.Corre(Une(shard, {"-o", "entera.csv"})).codigo, 0);
    const std::string entera = c.Lee("entera.csv");
    const std::vector<std::string> l = Lineas(ParteEntera(c, shard, "s.csv"));
    ASSERT_EQ(l.size(), 8u); // the record, the header and the 7th to 12th cells
    EXPECT_TRUE(l[2].starts_with("10,0,1,")) << l[2];
    // Three rows kept, the fourth cut in its measures.
    c.Escribe("s.csv.part", l[0] + "\n" + l[1] + "\n" + l[2] + "\n" + l[3] + "\n" + l[4] + "\n" +
                                l[5].substr(0, l[5].size() / 2));
    // The half row l[5] has no newline after it. The result must equal the shard swept in one go,
    // so the fragment may not stay in front of the row that replaces it.
    Reanuda(c, shard, entera);
}

TEST(Barrido, ASecondSweepOnTheSameOutputIsRefused) {
    CarpetaLote c;
    // One thread, so that the first sweep is still running when the others come.
    const Args grande = Une(Grande, {"--jobs", "1"});
    ASSERT_EQ(c.Corre(Une(grande, {"-o", "entero.csv"})).codigo, 0);
    const pid_t primero = LanzaHasta(c, grande, 20);
    // The first sweep holds the file, so the newcomer is refused whether it would start afresh or
    // resume.
    for (const Args& otro : {Args{}, Args{"--resume"}}) {
        CarpetaLote d; // a standard error of its own
        // The other sweep runs in folder d, so the output is given by its full path, and the error
        // message shows that full path too.
        const Resultado r = d.Corre(Une(Une(grande, {"-o", c.Ruta("s.csv")}), otro));
        EXPECT_EQ(r.codigo, 1);
        EXPECT_EQ(r.error, "conchwright-cli: " + c.Ruta("s.csv.part") +
                               ": another sweep is writing this file; wait for it or give "
                               "another -o\n");
    }
    // Waited for after both refusals: neither attempt may have disturbed the rows that the first
    // sweep was writing.
    const Resultado r = c.Espera(primero);
    ASSERT_EQ(r.codigo, 0) << "the first sweep should end well: " << r.error;
    EXPECT_TRUE(c.Lee("s.csv") == c.Lee("entero.csv"));
}

TEST(Barrido, ALinkAtThePartFileIsNotFollowed) {
    for (const Args& resume : {Args{}, Args{"--resume"}}) {
        CarpetaLote c;
        c.Escribe("victima.txt", "keep me\n");
        // The link's target is relative, so it is resolved from the folder that holds the link.
        ASSERT_EQ(::symlink("victima.txt", c.Ruta("s.csv.part").c_str()), 0);
        const Resultado r = c.Corre(Une(Une(Rejilla, {"-o", "s.csv"}), resume));
        EXPECT_EQ(r.codigo, 1);
        EXPECT_EQ(r.error, "conchwright-cli: s.csv.part: a symbolic link, which sweep does not "
                           "follow; remove it\n");
        // The file behind the link must be neither emptied nor appended to, with --resume or
        // without it.
        EXPECT_EQ(c.Lee("victima.txt"), "keep me\n");
        EXPECT_FALSE(c.Existe("s.csv"));
    }
}

TEST(Barrido, ProgressGoesToATerminalOnly) {
    CarpetaLote c;
    int maestro = -1;
    // forkpty gives the child a new pseudo-terminal as its standard input, output and error, so
    // the program finds a terminal there. The parent reads what it prints through maestro.
    const pid_t pid = ::forkpty(&maestro, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // _exit ends the child at once, without the exit handlers and buffers it copied from the
        // test program. Status 127 then fails the check below.
        if (::chdir(c.Ruta().c_str()) != 0) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(PROGRAMA_CLI)};
        Args args = Une(Rejilla, {"-o", "s.csv"});
        // By reference, because argv points into the strings themselves; args has to live until
        // execv, which also needs the null pointer at the end of the list.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(PROGRAMA_CLI, argv.data());
        ::_exit(127);
    }
    std::string pantalla;
    char buf[4096];
    // The terminal is read to its end before the wait: its buffer is small, and a child blocked on
    // a full one would never exit.
    for (;;) {
        const ssize_t n = ::read(maestro, buf, sizeof buf);
        if (n <= 0) break; // EIO once the program has closed the terminal
        pantalla.append(buf, std::size_t(n));
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    ::close(maestro);
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    // Only fragments are searched for, since the speed and the times before the last one vary from
    // run to run.
    EXPECT_NE(pantalla.find("18/18 shells, "), std::string::npos) << pantalla;
    EXPECT_NE(pantalla.find(" shells/s, 0:00 left"), std::string::npos) << pantalla;
}

TEST(Barrido, AParameterFileGivesTheValuesTheAxesLeave) {
    CarpetaLote c;
    ASSERT_EQ(c.Corre({"save", "-D", "0.3", "-T", "2", "--revolutions", "3", "-o", "s.vel"}).codigo,
              0);
    ASSERT_EQ(c.Corre({"sweep", "s.vel", "--vary", "W", "2", "3", "2", "-o", "s.csv"}).codigo, 0);
    // The -W on the command line replaces the file's W, so this single measure is the shell of the
    // sweep's second row.
    ASSERT_EQ(c.Corre({"measure", "s.vel", "-W", "3", "-o", "uno.csv"}).codigo, 0);
    const std::vector<std::string> l = Lineas(c.Lee("s.csv")), uno = Lineas(c.Lee("uno.csv"));
    ASSERT_EQ(l.size(), 3u);
    ASSERT_EQ(uno.size(), 2u);
    EXPECT_EQ(l[2], "3," + uno[1]);
    // A bad file is named once, before any shell is measured.
    c.Escribe("bad.vel", "0.3\r\n2\r\n");
    // The file has two values, each ended by a carriage return and a newline, and the pair counts
    // as one line end: the third line is the one reported missing.
    const Resultado r = c.Corre({"sweep", "bad.vel", "--vary", "W", "2", "3", "2", "-o", "b.csv"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.error, "conchwright-cli: bad.vel: line 3: missing, the file ends after 2 lines\n");
    EXPECT_FALSE(c.Existe("b.csv"));
    EXPECT_FALSE(c.Existe("b.csv.part"));
}

// A tube whose curvature C has three break points, as the file gives them.
std::string Tubo(const std::string& C, const std::string& largo = "20") {
    // C and largo are pasted into the text as they are, so they must be written as JSON. The
    // default length, 20, is the l of the last break point used in these tests.
    return R"({"conchwright": 1, "model": "tube", "E": 0.05, "C": )" + C +
           R"(, "T": 0.1, "length": )" + largo + R"(, "rings": 4, "resolution": 12})";
}

TEST(Barrido, APathStepsThatNumberOfTheFilesShell) {
    CarpetaLote c;
    c.Escribe("t.conch", Tubo("[[0, 0.2], [10, 0.3], [20, 0.3]]"));
    // The value of C's second break point, then its l.
    for (const auto& [camino, valores, textos] :
         {std::tuple{"C.1.1", Args{"0.1", "0.5", "2"},
                     Args{"[[0, 0.2], [10, 0.1], [20, 0.3]]", "[[0, 0.2], [10, 0.5], [20, 0.3]]"}},
          std::tuple{
              "C.1.0", Args{"4", "16", "2"},
              Args{"[[0, 0.2], [4, 0.3], [20, 0.3]]", "[[0, 0.2], [16, 0.3], [20, 0.3]]"}}}) {
        // A path counts from 0: C.1.1 is break point 1, its second number. Stepping it to 0.1
        // turns [10, 0.3] into [10, 0.1], and C.1.0 = 4 turns it into [4, 0.3].
        Args sweep = {"sweep", "t.conch", "--vary", camino};
        sweep.insert(sweep.end(), valores.begin(), valores.end());
        const Resultado r = c.Corre(Une(sweep, {"-o", "s.csv"}));
        ASSERT_EQ(r.codigo, 0) << r.error;
        const std::vector<std::string> l = Lineas(c.Lee("s.csv"));
        ASSERT_EQ(l.size(), 3u) << camino;
        // Each row must equal a measure of the file with that number written in by hand, which
        // shows that nothing else in the description moved.
        for (std::size_t k = 0; k < 2; ++k) {
            c.Escribe("uno.conch", Tubo(textos[k]));
            ASSERT_EQ(c.Corre({"measure", "uno.conch", "-o", "uno.csv"}).codigo, 0);
            const std::vector<std::string> uno = Lineas(c.Lee("uno.csv"));
            EXPECT_EQ(l[0], std::string(camino) + "," + uno[0]);
            EXPECT_EQ(l[k + 1], valores[k] + "," + uno[1]) << camino;
        }
    }
    // --log on a path, as on a name.
    ASSERT_EQ(c.Corre({"sweep", "t.conch", "--vary", "length", "10", "40", "3", "--log", "length",
                       "-o", "l.csv"})
                  .codigo,
              0);
    // Three logarithmic steps from 10 to 40 multiply by (40 / 10)^(1/2) = 2, so the middle one is
    // 20; equal steps would give 25.
    const std::vector<std::string> l = Lineas(c.Lee("l.csv"));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_TRUE(l[1].starts_with("10,") && l[2].starts_with("20,") && l[3].starts_with("40,"))
        << l[2];
    // An l that stops increasing is the profile's own line, and nothing is written.
    const Resultado r =
        c.Corre({"sweep", "t.conch", "--vary", "C.1.0", "0", "10", "2", "-o", "z.csv"});
    // The first cell moves the second break point to l = 0, where the first already stands. The
    // message begins with the cell, so the user can tell which value of the axis was bad.
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.error, "conchwright-cli: cell C.1.0 0: C: l must increase, 0 after 0\n");
    EXPECT_FALSE(c.Existe("z.csv") || c.Existe("z.csv.part"));
    const Resultado perfil =
        c.Corre({"sweep", "t.conch", "--vary", "C", "0", "1", "2", "-o", "z.csv"});
    // C on its own is a list of break points, so there is no single number to step; the message
    // shows the paths that do lead to one.
    EXPECT_EQ(perfil.error, "conchwright-cli: --vary C: a profile, not a number; its break point "
                            "K is C.K.0 (l) and C.K.1 (the value)\n");
}

TEST(Barrido, AShellWithAPatternHasItsMeasuresToo) {
    CarpetaLote c;
    const Resultado r = c.Corre({"sweep", "--pattern", "axial", "--revolutions", "2", "--vary",
                                 "pattern.diffusion_b", "0.1", "0.2", "2", "-o", "s.csv"});
    ASSERT_EQ(r.codigo, 0) << r.error;
    const std::vector<std::string> l = Lineas(c.Lee("s.csv"));
    ASSERT_EQ(l.size(), 3u);
    // The pattern's measures are the last columns, after those that every shell has.
    const std::string fin = ",pattern_wavelength,pattern_angle,pattern_pigmented";
    EXPECT_TRUE(l[0].starts_with("pattern.diffusion_b,") && l[0].ends_with(fin)) << l[0];
    // The pattern's constants are doubles, and their column says so.
    EXPECT_TRUE(l[1].starts_with("0.1,") && l[2].starts_with("0.2,"));
    // Each row needs as many commas as the header, or the columns would no longer line up for a
    // reader of the file.
    for (const std::string& fila : l)
        EXPECT_EQ(std::count(fila.begin(), fila.end(), ','),
                  std::count(l[0].begin(), l[0].end(), ','));
}

TEST(Barrido, RefusalsWriteNothing) {
    // Status 2 is for a command line that is wrong in itself, and its message ends with the hint
    // to try --help. Status 1 is for values or paths that the shell refuses, with one line. Some
    // axes are bad only at a later cell: revolutions 1 gives 360 rings, within the limit of 1500,
    // and pattern.cells from 100 to 201 in 3 steps has 150.5 in the middle.
    const struct {
        Args args;
        int codigo;
        const char* error;
    } casos[] = {
        {{"sweep", "--vary", "W", "0", "2", "3", "-o", "z.csv"},
         1,
         "conchwright-cli: cell W 0: 0 is outside W's range 1..10000\n"},
        {{"sweep", "--vary", "revolutions", "1", "10", "2", "--rings", "360", "-o", "z.csv"},
         1,
         "conchwright-cli: cell revolutions 10: 10 revolutions × 360 rings per revolution = 3600 "
         "rings, more than the limit of 1500\n"},
        {{"sweep", "--vary", "D", "0", "1", "2", "--log", "D", "-o", "z.csv"},
         2,
         "conchwright-cli: --log D needs FROM and TO above 0\n"
         "Try 'conchwright-cli sweep --help'.\n"},
        {{"sweep", "-W", "3", "--vary", "W", "1", "2", "2", "-o", "z.csv"},
         2,
         "conchwright-cli: -W 3 sets W, which --vary steps\nTry 'conchwright-cli sweep --help'.\n"},
        {{"sweep", "--vary", "W", "1", "2", "2", "--shard", "3/2", "-o", "z.csv"},
         2,
         "conchwright-cli: --shard needs I/N with 1 <= I <= N, not '3/2'\n"
         "Try 'conchwright-cli sweep --help'.\n"},
        {{"sweep", "--vary", "W", "1", "2", "2", "--resume", "-o", "-"},
         2,
         "conchwright-cli: --resume needs a file to resume: -o - keeps no rows\n"
         "Try 'conchwright-cli sweep --help'.\n"},
        {{"sweep", "--vary", "ornament.ribs.cont", "0", "40", "3", "-o", "z.csv"},
         1,
         "conchwright-cli: --vary ornament.ribs.cont: no value of this shell's description; "
         "ornament.ribs holds count, height, lean, profile, width\n"},
        {{"sweep", "--vary", "ornament.ribs.profile", "0", "1", "2", "-o", "z.csv"},
         1,
         "conchwright-cli: --vary ornament.ribs.profile: a name, not a number\n"},
        {{"sweep", "--vary", "ornament.ribs.count", "0", "2000", "2", "-o", "z.csv"},
         1,
         "conchwright-cli: cell ornament.ribs.count 2000: ornament.ribs.count: 2000 is outside "
         "its range 0..1000\n"},
        {{"sweep", "--vary", "pattern.cells", "100", "200", "2", "-o", "z.csv"},
         1,
         "conchwright-cli: --vary pattern.cells: this shell has no pattern to vary\n"},
        {{"sweep", "--pattern", "dots", "--vary", "pattern.cells", "100", "201", "3", "-o",
          "z.csv"},
         1,
         "conchwright-cli: --vary pattern.cells: a whole number, and its axis gives 150.5\n"},
        {{"sweep", "--vary", "ornament.ribs.count", "1", "2", "2", "--vary", "ornament.ribs.count",
          "1", "2", "2", "-o", "z.csv"},
         2,
         "conchwright-cli: --vary names ornament.ribs.count twice\n"
         "Try 'conchwright-cli sweep --help'.\n"},
        {{"sweep", "--ribs", "12", "--vary", "ornament.ribs.count", "1", "2", "2", "-o", "z.csv"},
         2,
         "conchwright-cli: --ribs sets ornament.ribs.count, which --vary steps\n"
         "Try 'conchwright-cli sweep --help'.\n"},
        {{"sweep", "--model", "tube", "--profile", "C", "0:0,5:1", "--vary", "C.1.1", "0", "1", "2",
          "-o", "z.csv"},
         2,
         "conchwright-cli: --profile C 0:0,5:1 sets C.1.1, which --vary steps\n"
         "Try 'conchwright-cli sweep --help'.\n"},
    };
    for (const auto& k : casos) {
        CarpetaLote c;
        const Resultado r = c.Corre(k.args);
        EXPECT_EQ(r.codigo, k.codigo) << k.error;
        EXPECT_EQ(r.error, k.error);
        // The whole folder is checked, not just z.csv, so a part file left behind would fail too.
        EXPECT_EQ(c.Nombres(), std::set<std::string>{}) << k.error;
    }
}

// Under an address-space limit, as batch schedulers set one, the threads that
// cannot start are done without: the sweep ends with its file, or with one
// line and status 1. AddressSanitizer reserves terabytes and cannot run so.
#ifndef __SANITIZE_ADDRESS__
TEST(Barrido, UnderAMemoryLimitEndsWithItsFileOrOneLine) {
    CarpetaLote c;
    const Args sweep = {"sweep", "--vary", "W", "1", "100", "6", "--vary", "D", "0", "0.5", "6"};
    // Made without a limit, as the reference for the runs that succeed under one.
    ASSERT_EQ(c.Corre(Une(sweep, {"-o", "entero.csv"})).codigo, 0);
    const std::string entero = c.Lee("entero.csv");
    int enteros = 0;
    // 22 limits, from 96 to 768 MiB by 32, so that memory runs out at different points of the
    // program.
    for (int mib = 96; mib <= 768; mib += 32) {
        // ulimit -v counts in KiB, hence the factor 1024. exec puts the program in the shell's
        // place, so the status is the program's own and a death by signal is not turned into an
        // ordinary exit code.
        std::string orden = "ulimit -v " + std::to_string(mib * 1024) + " && exec '" +
                            std::string(PROGRAMA_CLI) + "'";
        // 256 threads are asked for 36 shells. Each thread's stack takes address space, so it is
        // the starting of threads that meets the limit.
        for (const std::string& a : Une(sweep, {"--jobs", "256", "-o", "s.csv"}))
            orden += " " + a;
        const int estado = c.Shell(orden + " 2>error");
        const std::string error = c.Lee("error");
        // A program ended by a signal, as by an uncaught exception, has no exit status and fails
        // here.
        ASSERT_TRUE(WIFEXITED(estado)) << mib << " MiB";
        const int codigo = WEXITSTATUS(estado);
        if (codigo == 0) {
            EXPECT_EQ(error, "") << mib << " MiB";
            EXPECT_TRUE(c.Lee("s.csv") == entero) << mib << " MiB";
            ++enteros;
        } else {
            EXPECT_EQ(codigo, 1) << mib << " MiB: " << error;
            // The first newline must be the last character, which means exactly one line; an empty
            // error already fails the check of its beginning.
            EXPECT_TRUE(error.starts_with("conchwright-cli: ") &&
                        error.find('\n') + 1 == error.size())
                << mib << " MiB: " << error;
        }
        // Otherwise a later run could be judged by the file of an earlier one. Removing a file
        // that is not there is no error, so this also serves the runs that failed.
        std::filesystem::remove(c.Ruta("s.csv"));
    }
    // 21 MB are enough for the whole sweep on one thread.
    EXPECT_GT(enteros, 0);
}
#endif
