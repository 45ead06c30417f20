// Runs a program at a pseudo-terminal set as a console gives a program
// its keys, through the process runner, for the page's browser tests:
// they compare the page's run with the native program given the same
// lines here. Each line is typed once the program waits for it; Ctrl+C,
// when asked for, once it waits after the last.
//   run_at_console PROGRAM < request
//
// Both the request and the answer are a series of records, each a header
// line of words, the last of them the length of the bytes that follow,
// then those bytes and LF:
//   request: "file NAME N" (a file of the run's directory before it
//            starts), "line N" (the keys of a line), "interrupt 0"
//   answer:  "stdout N", "stderr N", "status N" (the exit status, or
//            128 + the signal), "file NAME N" for each file after the
//            run, by name; then the transcript of a second run with
//            standard error at the terminal too: "shown N" for what the
//            terminal showed and "typed N" for a line typed there (Ctrl+C
//            is \x03), in order.
// A run that makes no progress, or a request that is not of this form,
// ends with the reason on standard error and exit status 2.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/process.h"

using namespace support;

namespace {

struct Request {
    std::map<std::string, std::string> files;
    std::vector<std::string> lines;
    bool interrupt = false;
};

// The next record of `in`: its header's words without the length, and its bytes.
bool readRecord(std::istream& in, std::vector<std::string>& words, std::string& bytes) {
    std::string header;
    if (!std::getline(in, header)) return false;
    std::istringstream split(header);
    words.assign(std::istream_iterator<std::string>(split), {});
    if (words.empty()) throw std::invalid_argument("an empty record header");
    const std::size_t size = std::stoul(words.back());
    words.pop_back();
    bytes.assign(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)) || in.get() != '\n')
        throw std::invalid_argument("a record shorter than its header says: " + header);
    return true;
}

Request readRequest(std::istream& in) {
    Request request;
    std::vector<std::string> words;
    std::string bytes;
    while (readRecord(in, words, bytes)) {
        if (words.size() == 2 && words[0] == "file") request.files[words[1]] = bytes;
        else if (words.size() == 1 && words[0] == "line") request.lines.push_back(bytes);
        else if (words.size() == 1 && words[0] == "interrupt") request.interrupt = true;
        else throw std::invalid_argument("an unknown record: " + words[0]);
    }
    return request;
}

void writeRecord(const std::string& header, const std::string& bytes) {
    std::cout << header << ' ' << bytes.size() << '\n' << bytes << '\n';
}

Result runOnce(const std::string& program, const Request& request, Errors errors, const TempDir& dir) {
    for (const auto& [name, bytes] : request.files) dir.write(name, bytes);
    Invocation run;
    run.program = program;
    run.directory = dir.path();
    run.inputKind = Input::CONSOLE;
    run.errorsKind = errors;
    for (const std::string& line : request.lines) run.rules.push_back({waitsForLine(), Action::TYPE, line});
    if (request.interrupt) run.rules.push_back({waitsForLine(), Action::INTERRUPT});
    return support::run(run);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: run_at_console PROGRAM < request\n";
        return 2;
    }
    try {
        std::ios::sync_with_stdio(false);
        const std::string program = std::filesystem::absolute(argv[1]).string();
        const Request request = readRequest(std::cin);
        TempDir dir;
        Result result = runOnce(program, request, Errors::PIPE, dir);
        writeRecord("stdout", result.out);
        writeRecord("stderr", result.err);
        writeRecord("status", std::to_string(result.status));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) writeRecord("file " + name, dir.read(name));

        TempDir again;
        Result shown = runOnce(program, request, Errors::AT_TERMINAL, again);
        std::size_t from = 0;
        for (const Typed& typed : shown.typed) {
            writeRecord("shown", shown.out.substr(from, typed.at - from));
            writeRecord("typed", typed.text);
            from = typed.at;
        }
        writeRecord("shown", shown.out.substr(from));
        std::cout.flush();
        return std::cout ? 0 : 2;
    } catch (const std::exception& e) {
        std::cerr << "run_at_console: " << e.what() << '\n';
        return 2;
    }
}
