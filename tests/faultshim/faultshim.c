// A fault-injection library, loaded with LD_PRELOAD in front of the C
// library: it makes the n-th write, flush, rename or close of the files of
// one folder fail on purpose (or kills the program right there), so that a
// test can walk through every write of an operation and check that the
// files stay whole. Augurelle/ARCHITECTURE.md ("Fault injection") tells more.
//
//   FAULT_DIR     only files under this folder count (nothing counts without it)
//   FAULT_CALLS   which calls count: write,fsync,rename,close,truncate
//                 (default write,fsync,rename,close)
//   FAULT_AT      the n-th counted call fails (1 = the first; 0 or unset: none)
//   FAULT_KIND    enospc (default), eio, or short: a write writes about half
//                 its bytes and the next counted write fails with ENOSPC
//                 (for a call that is no write, short is enospc)
//   FAULT_KILL_AT the n-th counted call kills the program with SIGKILL: before
//                 the call, or, with FAULT_KIND=short, after half of a write
//   FAULT_REPORT  a file that holds the number of counted calls so far,
//                 rewritten at each one (a killed program leaves it right)
//   FAULT_TRACE   when set, each counted call is told on standard error
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum { CALL_WRITE = 1, CALL_FSYNC = 2, CALL_RENAME = 4, CALL_CLOSE = 8, CALL_TRUNCATE = 16 };
enum { KIND_ENOSPC, KIND_EIO, KIND_SHORT };
enum { MAX_TRACKED = 65536 };

static char g_dir[PATH_MAX];
static size_t g_dirLength;
static int g_calls = CALL_WRITE | CALL_FSYNC | CALL_RENAME | CALL_CLOSE;
static long g_failAt;
static long g_killAt;
static int g_kind = KIND_ENOSPC;
static const char *g_report;
static int g_trace;
static long g_counted;
static int g_pendingEnospc; // after a short write
static unsigned char g_tracked[MAX_TRACKED];

#define REAL(name) real_##name
#define DECLARE_REAL(ret, name, ...)                                                                         \
    static ret (*real_##name)(__VA_ARGS__);                                                                  \
    static void resolve_##name(void)                                                                         \
    {                                                                                                        \
        if (!real_##name) real_##name = (ret(*)(__VA_ARGS__))dlsym(RTLD_NEXT, #name);                        \
    }

DECLARE_REAL(int, open, const char *, int, ...)
DECLARE_REAL(int, open64, const char *, int, ...)
DECLARE_REAL(int, openat, int, const char *, int, ...)
DECLARE_REAL(int, openat64, int, const char *, int, ...)
DECLARE_REAL(int, creat, const char *, mode_t)
DECLARE_REAL(int, creat64, const char *, mode_t)
DECLARE_REAL(int, __open_2, const char *, int)
DECLARE_REAL(int, __open64_2, const char *, int)
DECLARE_REAL(int, __openat_2, int, const char *, int)
DECLARE_REAL(int, __openat64_2, int, const char *, int)
DECLARE_REAL(FILE *, fopen, const char *, const char *)
DECLARE_REAL(FILE *, fopen64, const char *, const char *)
DECLARE_REAL(int, fclose, FILE *)
DECLARE_REAL(ssize_t, write, int, const void *, size_t)
DECLARE_REAL(ssize_t, pwrite, int, const void *, size_t, off_t)
DECLARE_REAL(ssize_t, pwrite64, int, const void *, size_t, off64_t)
DECLARE_REAL(ssize_t, writev, int, const struct iovec *, int)
DECLARE_REAL(int, fsync, int)
DECLARE_REAL(int, fdatasync, int)
DECLARE_REAL(int, rename, const char *, const char *)
DECLARE_REAL(int, renameat, int, const char *, int, const char *)
DECLARE_REAL(int, renameat2, int, const char *, int, const char *, unsigned)
DECLARE_REAL(int, linkat, int, const char *, int, const char *, int)
DECLARE_REAL(int, close, int)
DECLARE_REAL(int, ftruncate, int, off_t)
DECLARE_REAL(int, ftruncate64, int, off64_t)

static void readSettings(void) __attribute__((constructor));
static void readSettings(void)
{
    const char *dir = getenv("FAULT_DIR");
    if (dir && *dir && realpath(dir, g_dir)) g_dirLength = strlen(g_dir);
    const char *calls = getenv("FAULT_CALLS");
    if (calls && *calls) {
        g_calls = 0;
        if (strstr(calls, "write")) g_calls |= CALL_WRITE;
        if (strstr(calls, "fsync")) g_calls |= CALL_FSYNC;
        if (strstr(calls, "rename")) g_calls |= CALL_RENAME;
        if (strstr(calls, "close")) g_calls |= CALL_CLOSE;
        if (strstr(calls, "truncate")) g_calls |= CALL_TRUNCATE;
    }
    const char *at = getenv("FAULT_AT");
    g_failAt = at ? atol(at) : 0;
    const char *kill = getenv("FAULT_KILL_AT");
    g_killAt = kill ? atol(kill) : 0;
    const char *kind = getenv("FAULT_KIND");
    if (kind && !strcmp(kind, "eio")) g_kind = KIND_EIO;
    if (kind && !strcmp(kind, "short")) g_kind = KIND_SHORT;
    g_report = getenv("FAULT_REPORT");
    g_trace = getenv("FAULT_TRACE") != NULL;
}

// True when `path`, taken from the folder of `dirfd`, lies under FAULT_DIR.
static int underDir(int dirfd, const char *path)
{
    if (!g_dirLength || !path) return 0;
    char full[PATH_MAX * 2];
    if (path[0] == '/') {
        snprintf(full, sizeof full, "%s", path);
    } else {
        char base[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof base)) return 0;
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t n = readlink(link, base, sizeof base - 1);
            if (n < 0) return 0;
            base[n] = '\0';
        }
        snprintf(full, sizeof full, "%s/%s", base, path);
    }
    return strncmp(full, g_dir, g_dirLength) == 0 && (full[g_dirLength] == '/' || full[g_dirLength] == '\0');
}

static void track(int fd, int under)
{
    if (fd >= 0 && fd < MAX_TRACKED) g_tracked[fd] = (unsigned char)under;
}

static int tracked(int fd)
{
    return fd >= 0 && fd < MAX_TRACKED && g_tracked[fd];
}

static void writeReport(long count)
{
    if (!g_report) return;
    const int fd =
        (int)syscall(SYS_openat, AT_FDCWD, g_report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[32];
    const int length = snprintf(text, sizeof text, "%ld\n", count);
    syscall(SYS_write, fd, text, (size_t)length);
    syscall(SYS_close, fd);
}

enum Decision { GO, FAIL, HALF, DIE, HALF_THEN_DIE };

// Counts a call of this class and says what to do with it.
static enum Decision decide(int callClass, const char *name)
{
    if (!(g_calls & callClass)) return GO;
    const long n = __atomic_add_fetch(&g_counted, 1, __ATOMIC_SEQ_CST);
    writeReport(n);
    if (g_trace) {
        char text[96];
        const int length = snprintf(text, sizeof text, "faultshim: %ld %s\n", n, name);
        syscall(SYS_write, 2, text, (size_t)length);
    }
    const int isWrite = callClass == CALL_WRITE;
    if (g_killAt && n == g_killAt) return isWrite && g_kind == KIND_SHORT ? HALF_THEN_DIE : DIE;
    if (g_pendingEnospc && isWrite) {
        g_pendingEnospc = 0;
        errno = ENOSPC;
        return FAIL;
    }
    if (g_failAt && n == g_failAt) {
        if (isWrite && g_kind == KIND_SHORT) {
            g_pendingEnospc = 1;
            return HALF;
        }
        errno = g_kind == KIND_EIO ? EIO : ENOSPC;
        return FAIL;
    }
    return GO;
}

static void die(void)
{
    syscall(SYS_kill, getpid(), SIGKILL);
}

// About half of a write's bytes, at least one when there are two or more.
static size_t half(size_t count)
{
    return count >= 2 ? count / 2 : count;
}

static int openedAt(int fd, int dirfd, const char *path)
{
    track(fd, underDir(dirfd, path));
    return fd;
}

#define MODE_ARGUMENT(flags)                                                                                 \
    mode_t mode = 0;                                                                                         \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                                 \
        va_list arguments;                                                                                   \
        va_start(arguments, flags);                                                                          \
        mode = (mode_t)va_arg(arguments, int);                                                               \
        va_end(arguments);                                                                                   \
    }

int open(const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    resolve_open();
    return openedAt(REAL(open)(path, flags, mode), AT_FDCWD, path);
}

int open64(const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    resolve_open64();
    return openedAt(REAL(open64)(path, flags, mode), AT_FDCWD, path);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    resolve_openat();
    return openedAt(REAL(openat)(dirfd, path, flags, mode), dirfd, path);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags)
    resolve_openat64();
    return openedAt(REAL(openat64)(dirfd, path, flags, mode), dirfd, path);
}

int creat(const char *path, mode_t mode)
{
    resolve_creat();
    return openedAt(REAL(creat)(path, mode), AT_FDCWD, path);
}

int creat64(const char *path, mode_t mode)
{
    resolve_creat64();
    return openedAt(REAL(creat64)(path, mode), AT_FDCWD, path);
}

int __open_2(const char *path, int flags)
{
    resolve___open_2();
    return openedAt(REAL(__open_2)(path, flags), AT_FDCWD, path);
}

int __open64_2(const char *path, int flags)
{
    resolve___open64_2();
    return openedAt(REAL(__open64_2)(path, flags), AT_FDCWD, path);
}

int __openat_2(int dirfd, const char *path, int flags)
{
    resolve___openat_2();
    return openedAt(REAL(__openat_2)(dirfd, path, flags), dirfd, path);
}

int __openat64_2(int dirfd, const char *path, int flags)
{
    resolve___openat64_2();
    return openedAt(REAL(__openat64_2)(dirfd, path, flags), dirfd, path);
}

// The standard streams open inside the C library, out of reach of the
// wrappers above; libstdc++'s file streams open through fopen and write
// through write().
FILE *fopen(const char *path, const char *mode)
{
    resolve_fopen();
    FILE *file = REAL(fopen)(path, mode);
    if (file) track(fileno(file), underDir(AT_FDCWD, path));
    return file;
}

FILE *fopen64(const char *path, const char *mode)
{
    resolve_fopen64();
    FILE *file = REAL(fopen64)(path, mode);
    if (file) track(fileno(file), underDir(AT_FDCWD, path));
    return file;
}

int fclose(FILE *file)
{
    resolve_fclose();
    if (file) track(fileno(file), 0);
    return REAL(fclose)(file);
}

ssize_t write(int fd, const void *bytes, size_t count)
{
    resolve_write();
    if (!tracked(fd)) return REAL(write)(fd, bytes, count);
    switch (decide(CALL_WRITE, "write")) {
    case FAIL:
        return -1;
    case DIE:
        die();
        return -1;
    case HALF:
        return REAL(write)(fd, bytes, half(count));
    case HALF_THEN_DIE:
        REAL(write)(fd, bytes, half(count));
        die();
        return -1;
    case GO:
        break;
    }
    return REAL(write)(fd, bytes, count);
}

// pwrite and pwrite64, which differ only in their offset's type on some systems.
static ssize_t positionedWrite(ssize_t (*real)(int, const void *, size_t, off64_t), const char *name, int fd,
                               const void *bytes, size_t count, off64_t offset)
{
    if (!tracked(fd)) return real(fd, bytes, count, offset);
    switch (decide(CALL_WRITE, name)) {
    case FAIL:
        return -1;
    case DIE:
        die();
        return -1;
    case HALF:
        return real(fd, bytes, half(count), offset);
    case HALF_THEN_DIE:
        real(fd, bytes, half(count), offset);
        die();
        return -1;
    case GO:
        break;
    }
    return real(fd, bytes, count, offset);
}

ssize_t pwrite(int fd, const void *bytes, size_t count, off_t offset)
{
    resolve_pwrite();
    return positionedWrite(REAL(pwrite), "pwrite", fd, bytes, count, offset);
}

ssize_t pwrite64(int fd, const void *bytes, size_t count, off64_t offset)
{
    resolve_pwrite64();
    return positionedWrite(REAL(pwrite64), "pwrite64", fd, bytes, count, offset);
}

// The first half of the bytes of `iov`, as pieces of it.
static int halfOf(const struct iovec *iov, int count, struct iovec *out)
{
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += iov[i].iov_len;
    size_t left = half(total);
    int pieces = 0;
    for (int i = 0; i < count && left > 0; ++i) {
        out[pieces] = iov[i];
        if (out[pieces].iov_len > left) out[pieces].iov_len = left;
        left -= out[pieces].iov_len;
        ++pieces;
    }
    return pieces;
}

ssize_t writev(int fd, const struct iovec *iov, int count)
{
    resolve_writev();
    if (!tracked(fd) || count <= 0 || count > 1024) return REAL(writev)(fd, iov, count);
    struct iovec first[1024];
    switch (decide(CALL_WRITE, "writev")) {
    case FAIL:
        return -1;
    case DIE:
        die();
        return -1;
    case HALF:
        return REAL(writev)(fd, first, halfOf(iov, count, first));
    case HALF_THEN_DIE:
        REAL(writev)(fd, first, halfOf(iov, count, first));
        die();
        return -1;
    case GO:
        break;
    }
    return REAL(writev)(fd, iov, count);
}

static int simpleCall(int callClass, const char *name)
{
    switch (decide(callClass, name)) {
    case FAIL:
    case HALF:
        return -1; // errno set by decide()
    case DIE:
    case HALF_THEN_DIE:
        die();
        return -1;
    case GO:
        break;
    }
    return 0;
}

int fsync(int fd)
{
    resolve_fsync();
    if (tracked(fd) && simpleCall(CALL_FSYNC, "fsync") != 0) return -1;
    return REAL(fsync)(fd);
}

int fdatasync(int fd)
{
    resolve_fdatasync();
    if (tracked(fd) && simpleCall(CALL_FSYNC, "fdatasync") != 0) return -1;
    return REAL(fdatasync)(fd);
}

int ftruncate(int fd, off_t length)
{
    resolve_ftruncate();
    if (tracked(fd) && simpleCall(CALL_TRUNCATE, "ftruncate") != 0) return -1;
    return REAL(ftruncate)(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    resolve_ftruncate64();
    if (tracked(fd) && simpleCall(CALL_TRUNCATE, "ftruncate64") != 0) return -1;
    return REAL(ftruncate64)(fd, length);
}

static int renaming(int fromDir, const char *from, int toDir, const char *to, const char *name)
{
    if (!underDir(fromDir, from) && !underDir(toDir, to)) return 0;
    return simpleCall(CALL_RENAME, name);
}

int rename(const char *from, const char *to)
{
    resolve_rename();
    if (renaming(AT_FDCWD, from, AT_FDCWD, to, "rename") != 0) return -1;
    return REAL(rename)(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    resolve_renameat();
    if (renaming(fromDir, from, toDir, to, "renameat") != 0) return -1;
    return REAL(renameat)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    resolve_renameat2();
    if (renaming(fromDir, from, toDir, to, "renameat2") != 0) return -1;
    return REAL(renameat2)(fromDir, from, toDir, to, flags);
}

// Qt gives an unnamed temporary file (O_TMPFILE) its name with linkat: the
// step that makes a new file appear counts as a rename.
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    resolve_linkat();
    const int fromUnder = (flags & AT_EMPTY_PATH) ? tracked(fromDir) : underDir(fromDir, from);
    if ((fromUnder || underDir(toDir, to)) && simpleCall(CALL_RENAME, "linkat") != 0) return -1;
    return REAL(linkat)(fromDir, from, toDir, to, flags);
}

// As on Linux, a failed close has freed the descriptor all the same.
int close(int fd)
{
    resolve_close();
    if (!tracked(fd)) return REAL(close)(fd);
    track(fd, 0);
    const int failed = simpleCall(CALL_CLOSE, "close");
    const int saved = errno;
    const int result = REAL(close)(fd);
    if (failed) {
        errno = saved;
        return -1;
    }
    return result;
}
