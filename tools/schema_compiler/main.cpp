// schema-compiler OUTPUT_FOLDER FILE.schema...
// Writes a header for each schema file, and descriptors.cpp.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fmt/core.h>

#include "base/file_io.h"
#include "schema_compiler/generator.h"

namespace {

namespace fs = std::filesystem;
using namespace kingdom;

/// Leaves a file with the same content alone, so that nothing that includes it is rebuilt.
bool writeIfChanged(const fs::path& path, const std::string& content) {
    if (readFile(path) == content) return true;
    std::ofstream file(path, std::ios::binary);
    if (file << content << std::flush) return true;
    fmt::print(stderr, "{}: cannot be written\n", path.string());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fmt::print(stderr, "usage: schema-compiler OUTPUT_FOLDER FILE.schema...\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const std::vector<std::string> files(argv + 2, argv + argc);

    schema::Schema schema;
    for (const std::string& file : files) {
        if (const auto text = readFile(file)) {
            schema::parse(schema, file, *text);
        } else {
            schema.errors.push_back(file + ": cannot be read");
        }
    }
    if (schema.errors.empty()) schema::check(schema);
    for (const std::string& error : schema.errors) fmt::print(stderr, "{}\n", error);
    if (!schema.errors.empty()) return 1;

    std::error_code ignored;  // the first write reports it
    fs::create_directories(folder, ignored);
    for (const std::string& file : files) {
        const fs::path header = folder / fs::path(file).filename().replace_extension(".h");
        if (!writeIfChanged(header, schema::generateHeader(schema, file))) return 1;
    }
    return writeIfChanged(folder / "descriptors.cpp", schema::generateDescriptors(schema)) ? 0 : 1;
}
