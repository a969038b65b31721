// In every process of the tests: linked into the test executables and the driver library loaded into the
// program, and preloaded (LD_PRELOAD, set by tests/fixtures/TestDatabase.cpp) into every program they
// start (gbak, gfix, the writers). The Firebird engine of the package writes its log into
// /var/log/firebird whatever its configuration says; here a file of that folder is opened in the folder
// TRS_TEST_FB_LOG names instead (the tests' server's log/, or the test process's own folder), so the tests
// never write the machine's log. Without that variable the machine's log is refused (EACCES): the engine
// then writes no log at all.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

constexpr char machineLogFolder[] = "/var/log/firebird/";

// The file to open for `path`: `path` itself unless it lies in the machine's log folder, else the same name
// in TRS_TEST_FB_LOG's folder, or null when no such folder is named.
const char *redirected(const char *path, char (&buffer)[PATH_MAX])
{
    constexpr std::size_t prefix = sizeof machineLogFolder - 1;
    if (!path || std::strncmp(path, machineLogFolder, prefix) != 0)
        return path;
    const char *folder = std::getenv("TRS_TEST_FB_LOG");
    if (!folder || !*folder)
        return nullptr;
    const int n = std::snprintf(buffer, sizeof buffer, "%s/%s", folder, path + prefix);
    return n > 0 && std::size_t(n) < sizeof buffer ? buffer : nullptr;
}

using Fopen = FILE *(*)(const char *, const char *);

FILE *openFile(Fopen &real, const char *symbol, const char *path, const char *mode)
{
    if (!real)
        real = reinterpret_cast<Fopen>(::dlsym(RTLD_NEXT, symbol));
    char buffer[PATH_MAX];
    const char *name = redirected(path, buffer);
    if (!name || !real) {
        errno = EACCES;
        return nullptr;
    }
    return real(name, mode);
}

} // namespace

extern "C" {

FILE *fopen64(const char *__restrict path, const char *__restrict mode) noexcept
{
    static Fopen real = nullptr;
    return openFile(real, "fopen64", path, mode);
}

FILE *fopen(const char *__restrict path, const char *__restrict mode) noexcept
{
    static Fopen real = nullptr;
    return openFile(real, "fopen", path, mode);
}

// The file of this library, for LD_PRELOAD.
const char *trs_test_engine_log_library()
{
    Dl_info info{};
    return ::dladdr(reinterpret_cast<void *>(&trs_test_engine_log_library), &info) && info.dli_fname ? info.dli_fname
                                                                                                      : nullptr;
}

} // extern "C"
