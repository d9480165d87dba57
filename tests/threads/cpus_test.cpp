// ---------------------------------------------------------------------------
// CpusDelProceso's parts: the affinity mask as a thread sets it, and the
// cgroup quota read from a made-up /proc and /sys, v2 and v1, nested and in a
// container; HilosDe never above the CPUs nor the tasks.
// ---------------------------------------------------------------------------
#include "cpus.h"
#include "hilos.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A folder holding the given files (paths relative to it), removed at the end.
class Arbol {
  public:
    // mkdtemp writes the unique suffix over the X's in place, so it needs the string's own mutable
    // buffer, and raiz_ takes the name only after the call has succeeded.
    explicit Arbol(const std::map<std::string, std::string>& archivos) {
        std::string plantilla = (fs::temp_directory_path() / "cpus-XXXXXX").string();
        if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp failed");
        raiz_ = plantilla;
        for (const auto& [ruta, texto] : archivos) {
            // The keys must not start with a slash: joining an absolute path with / would drop
            // raiz_ and write outside the folder. ofstream creates no folders, hence the parents
            // first.
            fs::create_directories((raiz_ / ruta).parent_path());
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before anything reads it.
            std::ofstream(raiz_ / ruta) << texto;
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~Arbol() {
        std::error_code ec;
        fs::remove_all(raiz_, ec);
    }
    std::string Raiz() const { return raiz_.string(); }

  private:
    fs::path raiz_;
};

// In a mountinfo line the fourth field is the part of the hierarchy that is mounted and the fifth
// is where. The mount points stay absolute here, while the files lie under the made-up root.
const std::string MontajeV2 = "30 25 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n";
const std::string MontajeV1 = "36 27 0:32 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
                              "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup "
                              "rw,cpu,cpuacct\n"
                              "38 36 0:34 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n";

TEST(CpusDeCgroup, TheSmallestQuotaOnTheWayUp) {
    // An expected value is quota over period, rounded up, and the smallest along the path:
    // 300000/100000 = 3 in /a beats 8 in /a/b, and 50000/100000 = 0.5 gives 1. nullopt stands for
    // no limit, which differs from any count.
    const struct {
        const char* nombre;
        std::map<std::string, std::string> archivos;
        std::optional<int> cpus;
    } casos[] = {
        {"v2, 1.5 CPUs rounded up",
         {{"proc/self/cgroup", "0::/slurm/job7\n"},
          {"proc/self/mountinfo", MontajeV2},
          {"sys/fs/cgroup/slurm/job7/cpu.max", "150000 100000\n"}},
         2},
        {"v2, no quota anywhere",
         {{"proc/self/cgroup", "0::/user.slice\n"},
          {"proc/self/mountinfo", MontajeV2},
          {"sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
         std::nullopt},
        {"v2, a parent's quota is smaller than the child's",
         {{"proc/self/cgroup", "0::/a/b\n"},
          {"proc/self/mountinfo", MontajeV2},
          {"sys/fs/cgroup/a/cpu.max", "300000 100000\n"},
          {"sys/fs/cgroup/a/b/cpu.max", "800000 100000\n"}},
         3},
        {"v2 in a container: the mount shows the group's own part of the tree",
         {{"proc/self/cgroup", "0::/docker/abc\n"},
          {"proc/self/mountinfo",
           "30 25 0:26 /docker/abc /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
          {"sys/fs/cgroup/cpu.max", "50000 100000\n"}},
         1},
        {"v1's cpu controller beside others",
         {{"proc/self/cgroup", "4:memory:/x\n2:cpu,cpuacct:/batch/42\n1:name=systemd:/\n"},
          {"proc/self/mountinfo", MontajeV1},
          {"sys/fs/cgroup/cpu,cpuacct/batch/42/cpu.cfs_quota_us", "400000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/batch/42/cpu.cfs_period_us", "100000\n"}},
         4},
        {"v1 without a quota (-1)",
         {{"proc/self/cgroup", "2:cpu,cpuacct:/\n"},
          {"proc/self/mountinfo", MontajeV1},
          {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
          {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
         std::nullopt},
        {"no control groups at all", {}, std::nullopt},
    };
    // A fresh tree for each case, so no quota file of an earlier one can be found.
    for (const auto& c : casos) {
        const Arbol arbol(c.archivos);
        EXPECT_EQ(CpusDeCgroup(arbol.Raiz()), c.cpus) << c.nombre;
    }
}

TEST(CpusDeAfinidad, CountsTheCpusTheThreadMayRunOn) {
    cpu_set_t todas;
    ASSERT_EQ(sched_getaffinity(0, sizeof todas, &todas), 0);
    // This also guards the loop below, which stops only once it has found two CPUs in the mask.
    ASSERT_GE(CPU_COUNT(&todas), 2) << "the test needs two CPUs";
    // Two of them, on a thread of its own so that the others keep every CPU.
    int contadas = 0;
    // Pid 0 means the calling thread, so the narrowed mask ends with this one. The join comes
    // before contadas is read.
    std::thread([&] {
        cpu_set_t dos;
        CPU_ZERO(&dos);
        for (int c = 0, puestas = 0; puestas < 2; ++c)
            if (CPU_ISSET(c, &todas)) CPU_SET(c, &dos), ++puestas;
        // If the mask cannot be set, contadas stays 0 and the check for 2 fails.
        if (sched_setaffinity(0, sizeof dos, &dos) == 0) contadas = CpusDeAfinidad();
    }).join();
    EXPECT_EQ(contadas, 2);
    EXPECT_EQ(CpusDeAfinidad(), CPU_COUNT(&todas));
}

TEST(HilosDe, NeverMoreThanTheCpusNorTheTasks) {
    const int cpus = HilosDisponibles();
    // 1024 stands for more threads than the machine has CPUs, so the CPU count decides; asking for
    // 0 gives that same count.
    EXPECT_EQ(HilosDe(1024, 100000), cpus);
    EXPECT_EQ(HilosDe(0, 100000), cpus);
    EXPECT_EQ(HilosDe(1024, 1), 1);
    EXPECT_EQ(HilosDe(1, 100000), 1);
}

} // namespace
