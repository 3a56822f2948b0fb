// bobbin_rusage: runs a program and writes what it used, for the start-up benchmarks.
//   bobbin_rusage USAGE_FILE PROGRAM [ARGUMENTS...]
// USAGE_FILE gets one line, "peak_kb user_us system_us": the program's peak resident
// memory and CPU. The kernel counts a process's peak from the fork, so a program started
// straight from the benchmark process would be charged that process's own size (tens of
// megabytes once the earlier benchmarks have run); started from this small one, it is
// charged only its own. Exits with the program's status (128 + the signal that ended it).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bobbin_rusage USAGE_FILE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bobbin_rusage: fork");
        return 2;
    }
    if (pid == 0) {
        execv(argv[2], argv + 2);
        std::perror("bobbin_rusage: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("bobbin_rusage: wait");
        return 2;
    }
    if (FILE* out = std::fopen(argv[1], "w")) {
        std::fprintf(out, "%ld %lld %lld\n", usage.ru_maxrss,
                     static_cast<long long>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec,
                     static_cast<long long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec);
        std::fclose(out);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 2;
}
