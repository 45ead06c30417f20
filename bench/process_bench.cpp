// Whole processes, timed as a user meets them: the divisor program against
// a build of it with the plain search on the largest input, and against a
// program that only makes the same system calls on a short input. Runs
// alternate, each in a fresh directory with the input from a pipe; the
// medians are compared.
//   process_bench VARNELO_2 PLAIN_VARNELO_2 MINIMAL_DIALOGUE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Where the runs' directories go: TMPDIR, as for any program, or /tmp.
std::string temporaryRoot() {
    const char* given = std::getenv("TMPDIR");
    return given && *given ? given : "/tmp";
}

double runOnce(const char* program, const std::string& input) {
    std::string pattern = temporaryRoot() + "/varnelo-bench-XXXXXX";
    const char* directory = mkdtemp(pattern.data());
    if (!directory) std::exit(2);
    int in[2];
    if (pipe(in) != 0) std::exit(2);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        close(in[0]);
        close(in[1]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        if (chdir(directory) != 0) _exit(97);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(98);
    }
    close(in[0]);
    if (write(in[1], input.data(), input.size()) < 0) std::exit(2);
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string file = std::string(directory) + "/delioci.dat";
    unlink(file.c_str());
    rmdir(directory);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program);
        std::exit(1);
    }
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Prints the medians and how many times the second program's median the
// first one's is (`costRatio`) or the other way round.
void compare(const char* what, const char* fast, const char* slow, const std::string& input, int runs, bool costRatio) {
    std::vector<double> fastTimes, slowTimes;
    for (int k = 0; k < runs; ++k) {
        fastTimes.push_back(runOnce(fast, input));
        slowTimes.push_back(runOnce(slow, input));
    }
    double f = median(fastTimes), s = median(slowTimes);
    std::printf("%-36s %12.6f %12.6f %9.2fx %s\n", what, f, s, costRatio ? f / s : s / f,
                costRatio ? "the cost" : "faster");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: process_bench VARNELO_2 PLAIN_VARNELO_2 MINIMAL_DIALOGUE\n");
        return 2;
    }
    // Each run starts in a directory of its own: the programs by full path.
    char* programs[3];
    for (int i = 0; i < 3; ++i)
        if (!(programs[i] = realpath(argv[i + 1], nullptr))) {
            std::fprintf(stderr, "no such program: %s\n", argv[i + 1]);
            return 2;
        }
    std::printf("%-36s %12s %12s %10s\n", "case (medians)", "varnelo_2 s", "other s", "ratio");
    compare("2147483647, against the plain loop", programs[0], programs[1], "2147483647\n", 5, false);
    compare("27, against the bare system calls", programs[0], programs[2], "27\n", 400, true);
    return 0;
}
