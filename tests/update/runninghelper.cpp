// A program for the process-stop tests: runs until SIGTERM, or with
// "--ignore-term" until it is killed, printing "term" for each SIGTERM it
// ignores. Prints "ready" once its handler is set.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void noteTerm(int)
{
    static const char line[] = "term\n";
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line, sizeof line - 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--ignore-term") == 0) {
        struct sigaction action = {};
        action.sa_handler = noteTerm;
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
    }
    std::puts("ready");
    std::fflush(stdout);
    for (int i = 0; i < 600; ++i) // never outlives a forgotten test by long
        ::sleep(1);
    return 0;
}
