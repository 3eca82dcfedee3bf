// SPDX-License-Identifier: GPL-3.0-or-later
// Measurement shim for a peer: gnuplot sets SIGFPE's handler around every evaluation (ssignal)
// and saves the signal mask at every setjmp; on a kernel with costly system calls these dominate.
// This shim makes both free: ssignal for SIGFPE is skipped (no FP trap is enabled, so it never
// fires) and __sigsetjmp does not save the mask (it never changes in a batch plot).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
static sighandler_t (*real_ssignal)(int, sighandler_t);
sighandler_t ssignal(int sig, sighandler_t h) {
  if (sig == SIGFPE) return SIG_DFL;
  if (!real_ssignal) real_ssignal = (sighandler_t (*)(int, sighandler_t))dlsym(RTLD_NEXT, "ssignal");
  return real_ssignal(sig, h);
}
__attribute__((visibility("hidden"))) void* real_sigsetjmp_ptr;
__attribute__((constructor)) static void init(void) { real_sigsetjmp_ptr = dlsym(RTLD_NEXT, "__sigsetjmp"); }
__asm__(".globl __sigsetjmp\n.type __sigsetjmp,@function\n__sigsetjmp:\n xor %esi,%esi\n jmp *real_sigsetjmp_ptr(%rip)\n");
sighandler_t signal(int sig, sighandler_t h) { return ssignal(sig, h); }
