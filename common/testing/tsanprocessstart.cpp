// Linked into the test programs of the thread sanitizer build only
// (ENABLE_TSAN), through common_testing.
//
// Qt starts a program (QProcess) by clone() with CLONE_VM | CLONE_VFORK: the
// child shares the test's memory until it runs the program. GCC 12's
// sanitizer runtime takes every clone() for a fork and runs the child's side
// of its fork bookkeeping in the child, which here writes into the test's
// own sanitizer state: the test then takes itself for a forked copy, stops
// reporting races on that thread, ignores its locks and dies at its next
// thread. This clone() comes before the runtime's in the symbol lookup and
// passes such a call on as a plain fork, which the runtime follows; the child
// still only runs the program, or tells Qt through its pipe why it could not.
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*function)(void *), void *stack, int flags, void *argument, ...) noexcept
{
    using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    va_list rest;
    va_start(rest, argument);
    auto *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    auto *childTid = va_arg(rest, pid_t *);
    va_end(rest);
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK) && !(flags & CLONE_THREAD))
        flags &= ~(CLONE_VM | CLONE_VFORK);
    return next(function, stack, flags, argument, parentTid, tls, childTid);
}
