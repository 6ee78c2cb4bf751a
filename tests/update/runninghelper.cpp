// A program for the process-stop tests: runs until SIGTERM, or with
// "--ignore-term" until it is killed. Prints "ready" once its handler is set.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--ignore-term") == 0)
        std::signal(SIGTERM, SIG_IGN);
    std::puts("ready");
    std::fflush(stdout);
    for (int i = 0; i < 600; ++i) // never outlives a forgotten test by long
        ::sleep(1);
    return 0;
}
