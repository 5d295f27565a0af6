/*
 * Bakes one art folder into another and ends with 2 for wrong arguments, 1 if errors were
 * reported, or else 0.
 */
#include <fmt/core.h>

#include "art_baker/baker.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        fmt::print(stderr, "Usage: bake-art SOURCE_FOLDER OUTPUT_FOLDER INDEX_FILE\n");
        return 2;
    }
    const kingdom::art::BakeReport report = kingdom::art::bakeArt(argv[1], argv[2], argv[3]);
    for (const std::string& error : report.errors) fmt::print(stderr, "{}\n", error);
    return report.errors.empty() ? 0 : 1;
}
