// Loaded into a start of the program (LD_PRELOAD) by the tests that kill it
// at chosen moments. Every call that writes, syncs, renames or removes a
// file in the folder TRS_PUNKTY_FOLDER (a page written by the database
// engine, a copy, an fsync, a rename) is a kill point, counted over all the
// process's threads. At the point numbered TRS_PUNKT_ZABICIA (from 1) the
// process is killed (SIGKILL) before the call, as a kill or a power cut at
// that moment would end it; 0 or none: never. trsPunktyZabicia() answers how
// many points the process has passed. With TRS_PUNKTY_DZIENNIK naming a
// file, each point is written there as its number and its call.
// TRS_PUNKT_ZABICIA_PO_NAZWIE=k kills the process at the k-th point after
// the first rename or link that gives a file a name right in the folder
// (the database's name given; 0: that call itself), wherever that falls in
// the count, which the database engine's writes make vary from run to run.
//
// Two more settings let a test hold a start at one moment while another
// start runs (neither counts as a kill point):
// - TRS_WSTRZYMAJ_PRZED="<what> <n>": before the n-th exclusive flock of
//   <what>, the process writes "wstrzymany <what> <n>" on its standard
//   output and waits until a line (or the end) comes on its standard input;
//   then the call goes on. <what> is "plik", a regular file in the folder
//   open for reading only (the program's own lock of a database it copies;
//   the engine opens its files for writing), or "folder", the folder itself
//   (its turn).
// - TRS_KOLEJKA_ZAJETA=1: an exclusive flock of the folder itself fails
//   with EWOULDBLOCK, waited for or not, as when another process holds it
//   longer than the program waits (its turn given up).
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::atomic<long> licznik{0};

const char *folder()
{
    static const char *f = std::getenv("TRS_PUNKTY_FOLDER");
    return f && *f ? f : nullptr;
}

long punktZabicia()
{
    static const long p = [] {
        const char *v = std::getenv("TRS_PUNKT_ZABICIA");
        return v ? std::atol(v) : 0L;
    }();
    return p;
}

bool wFolderze(const char *path)
{
    const char *f = folder();
    if (!f || !path)
        return false;
    const std::size_t n = std::strlen(f);
    return std::strncmp(path, f, n) == 0 && path[n] == '/';
}

// The path of the open file `fd` into `path` (of `size` bytes); false when it cannot be had.
bool sciezkaPliku(int fd, char *path, std::size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, size - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return true;
}

bool plikWFolderze(int fd)
{
    char path[4096];
    return folder() && fd >= 0 && sciezkaPliku(fd, path, sizeof path) && wFolderze(path);
}

long poNazwie()
{
    static const long k = [] {
        const char *v = std::getenv("TRS_PUNKT_ZABICIA_PO_NAZWIE");
        return v && *v ? std::atol(v) : -1L;
    }();
    return k;
}

// The point of the call that gave the first name right in the folder; 0 before it.
std::atomic<long> nazwa{0};

// Whether `path` names a file right in the folder (not in a folder within it).
bool wprostWFolderze(const char *path)
{
    return wFolderze(path) && std::strchr(path + std::strlen(folder()) + 1, '/') == nullptr;
}

void punkt(const char *wywolanie, bool nadajeNazwe = false)
{
    const long n = ++licznik;
    long nazwana = 0;
    if (nadajeNazwe)
        nazwa.compare_exchange_strong(nazwana, n);
    nazwana = nazwa;
    static const char *dziennik = std::getenv("TRS_PUNKTY_DZIENNIK");
    if (dziennik && *dziennik) {
        if (FILE *f = std::fopen(dziennik, "a")) {
            std::fprintf(f, "%ld %s\n", n, wywolanie);
            std::fclose(f);
        }
    }
    if (n == punktZabicia() || (poNazwie() >= 0 && nazwana > 0 && n == nazwana + poNazwie())) {
        ::kill(::getpid(), SIGKILL);
        for (;;)
            ::pause();
    }
}

template <typename Function>
Function *biblioteki(const char *name)
{
    return reinterpret_cast<Function *>(::dlsym(RTLD_NEXT, name));
}

bool ustawione(const char *zmienna, const char *wartosc)
{
    const char *v = std::getenv(zmienna);
    return v && std::strcmp(v, wartosc) == 0;
}

// Whether `fd` is the folder itself.
bool samFolder(int fd)
{
    char path[4096];
    return folder() && sciezkaPliku(fd, path, sizeof path) && std::strcmp(path, folder()) == 0;
}

// Whether `fd` is a regular file open for reading only.
bool zwyklyDoOdczytu(int fd)
{
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY;
}

// Holds the process before an exclusive flock of `fd` when it is the one
// TRS_WSTRZYMAJ_PRZED names: says so on standard output, and waits for a
// line on standard input.
void wstrzymajJesliTrzeba(int fd)
{
    static const char *const ustawienie = std::getenv("TRS_WSTRZYMAJ_PRZED");
    if (!ustawienie || !*ustawienie)
        return;
    static const bool folderu = std::strncmp(ustawienie, "folder", 6) == 0;
    static const long ktory = [] {
        const char *liczba = std::strchr(ustawienie, ' ');
        return liczba ? std::atol(liczba + 1) : 1L;
    }();
    static std::atomic<long> policzone{0};
    if (folderu ? !samFolder(fd) : !(plikWFolderze(fd) && zwyklyDoOdczytu(fd)))
        return;
    if (++policzone != ktory)
        return;
    static const auto pisz = biblioteki<ssize_t(int, const void *, size_t)>("write");
    static const auto czytaj = biblioteki<ssize_t(int, void *, size_t)>("read");
    char linia[128];
    const int n = std::snprintf(linia, sizeof linia, "wstrzymany %s\n", ustawienie);
    pisz(1, linia, static_cast<size_t>(n));
    char c = 0;
    ssize_t r;
    while ((r = czytaj(0, &c, 1)) > 0 || (r < 0 && errno == EINTR))
        if (r > 0 && c == '\n')
            break;
}

} // namespace

extern "C" {

long trsPunktyZabicia()
{
    return licznik;
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off64_t offset)
{
    if (plikWFolderze(fd))
        punkt("pwrite64");
    static const auto real = biblioteki<ssize_t(int, const void *, size_t, off64_t)>("pwrite64");
    return real(fd, buf, n, offset);
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t offset)
{
    if (plikWFolderze(fd))
        punkt("pwrite");
    static const auto real = biblioteki<ssize_t(int, const void *, size_t, off_t)>("pwrite");
    return real(fd, buf, n, offset);
}

ssize_t write(int fd, const void *buf, size_t n)
{
    if (plikWFolderze(fd))
        punkt("write");
    static const auto real = biblioteki<ssize_t(int, const void *, size_t)>("write");
    return real(fd, buf, n);
}

ssize_t copy_file_range(int in, off64_t *inOffset, int out, off64_t *outOffset, size_t n, unsigned flags)
{
    if (plikWFolderze(out))
        punkt("copy_file_range");
    static const auto real = biblioteki<ssize_t(int, off64_t *, int, off64_t *, size_t, unsigned)>("copy_file_range");
    return real(in, inOffset, out, outOffset, n, flags);
}

int fsync(int fd)
{
    if (plikWFolderze(fd))
        punkt("fsync");
    static const auto real = biblioteki<int(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd)
{
    if (plikWFolderze(fd))
        punkt("fdatasync");
    static const auto real = biblioteki<int(int)>("fdatasync");
    return real(fd);
}

int ftruncate64(int fd, off64_t length)
{
    if (plikWFolderze(fd))
        punkt("ftruncate64");
    static const auto real = biblioteki<int(int, off64_t)>("ftruncate64");
    return real(fd, length);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length)
{
    if (plikWFolderze(fd))
        punkt("fallocate64");
    static const auto real = biblioteki<int(int, int, off64_t, off64_t)>("fallocate64");
    return real(fd, mode, offset, length);
}

int flock(int fd, int operation)
{
    if ((operation & LOCK_EX) && samFolder(fd) && ustawione("TRS_KOLEJKA_ZAJETA", "1")) {
        errno = EWOULDBLOCK;
        return -1;
    }
    if (operation & LOCK_EX)
        wstrzymajJesliTrzeba(fd);
    static const auto real = biblioteki<int(int, int)>("flock");
    return real(fd, operation);
}

int rename(const char *from, const char *to)
{
    if (wFolderze(from) || wFolderze(to))
        punkt("rename", wprostWFolderze(to));
    static const auto real = biblioteki<int(const char *, const char *)>("rename");
    return real(from, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    if (wFolderze(from) || wFolderze(to))
        punkt("renameat2", wprostWFolderze(to));
    static const auto real = biblioteki<int(int, const char *, int, const char *, unsigned)>("renameat2");
    return real(fromDir, from, toDir, to, flags);
}

int link(const char *from, const char *to)
{
    if (wFolderze(from) || wFolderze(to))
        punkt("link", wprostWFolderze(to));
    static const auto real = biblioteki<int(const char *, const char *)>("link");
    return real(from, to);
}

int unlink(const char *path)
{
    if (wFolderze(path))
        punkt("unlink");
    static const auto real = biblioteki<int(const char *)>("unlink");
    return real(path);
}

} // extern "C"
