// zipalign: writes a copy of a ZIP archive (an Android package) whose stored entries' data
// start on 4-byte boundaries, so the system can map them straight from the file.
//
//   zipalign [-f] [-v] ALIGNMENT IN OUT   align IN into OUT (-f: replace an existing OUT)
//   zipalign -c [-v] ALIGNMENT FILE       only check FILE's alignment
//
// The copy is written beside OUT under a temporary name, read back and verified against IN
// (same entries, same data, every stored entry aligned) and only then renamed to OUT; IN is
// only read. "Verification succesful" is printed after a passed verification and at no
// other time; failure messages name no file, so they never contain that text.

#include "Aligner.h"

#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Options {
    bool force = false;
    bool verbose = false;
    bool checkOnly = false;
    unsigned alignment = 0;
    std::string input;
    std::string output;
};

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

unsigned ParseAlignment(const std::string& text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value == 0 || value > 65535) {
        Fail("the alignment must be a number from 1 to 65535");
    }
    return value;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; ++i) {
        const std::string flag = argv[i];
        if (flag == "-f") {
            options.force = true;
        } else if (flag == "-v") {
            options.verbose = true;
        } else if (flag == "-c") {
            options.checkOnly = true;
        } else {
            Fail("unknown option " + flag);
        }
    }
    const int files = options.checkOnly ? 1 : 2;
    if (argc - i != files + 1) {
        Fail("usage: zipalign [-f] [-v] ALIGNMENT IN OUT  or  zipalign -c [-v] ALIGNMENT FILE");
    }
    options.alignment = ParseAlignment(argv[i]);
    options.input = argv[i + 1];
    if (!options.checkOnly) {
        options.output = argv[i + 2];
    }
    return options;
}

std::vector<std::uint8_t> ReadFile(const std::string& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        Fail(std::string("cannot open ") + what);
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) {
        Fail(std::string("cannot read ") + what);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size) {
        Fail(std::string("cannot read ") + what);
    }
    return bytes;
}

// A new file beside target, created exclusively with the usual permissions.
std::string WriteTemporaryBeside(const std::string& target, quarmel::Bytes bytes) {
    const std::string path = target + ".aligning-" + std::to_string(::getpid());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        Fail("cannot create the output file beside its destination");
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 || written != bytes.size()) {
        ::unlink(path.c_str());
        Fail("cannot write the output file");
    }
    return path;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

void PrintCheck(const Options& options, const std::string& file,
                const quarmel::AlignmentCheck& check) {
    if (!options.verbose) {
        return;
    }
    std::cout << "Verifying alignment of " << file << " (" << options.alignment << ")...\n";
    for (const std::string& line : check.lines) {
        std::cout << line << '\n';
    }
}

int CheckOnly(const Options& options) {
    const auto bytes = ReadFile(options.input, "the archive");
    const quarmel::AlignmentCheck check = quarmel::CheckAlignment(bytes, options.alignment);
    if (!check.aligned) {
        std::cout << "Verification FAILED: a stored entry is not aligned\n";
        return 1;
    }
    PrintCheck(options, options.input, check);
    std::cout << "Verification succesful\n";
    return 0;
}

int Align(const Options& options) {
    if (SameFile(options.input, options.output)) {
        Fail("the input and the output must be different files");
    }
    std::error_code error;
    if (!options.force && fs::exists(options.output, error)) {
        Fail("the output file exists (-f replaces it)");
    }
    const auto input = ReadFile(options.input, "the input archive");
    const std::string temporary =
        WriteTemporaryBeside(options.output, quarmel::AlignArchive(input, options.alignment));
    try {
        const auto written = ReadFile(temporary, "the output file back");
        quarmel::VerifyCopy(input, written);
        const quarmel::AlignmentCheck check = quarmel::CheckAlignment(written, options.alignment);
        if (!check.aligned) {
            Fail("a stored entry of the output is not aligned");
        }
        fs::rename(temporary, options.output, error);
        if (error) {
            Fail("cannot move the output file into place");
        }
        PrintCheck(options, options.output, check);
    } catch (...) {
        fs::remove(temporary, error);
        throw;
    }
    std::cout << "Verification succesful\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        return options.checkOnly ? CheckOnly(options) : Align(options);
    } catch (const std::exception& failure) {
        std::cout << "zipalign: " << failure.what() << '\n';
        return 1;
    }
}
