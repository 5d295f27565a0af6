// tree-dump sc|cs
// Prints a freshly built state or request tree as JSON.

#include <cstdio>
#include <exception>

#include "protocol/dorv_data.h"
#include "protocol/encoder.h"

namespace {

using namespace kingdom::tolmData;

struct Printer {
    std::string& out;

    void operator()(double number) const { writeNumber(out, number); }
    void operator()(const std::string& text) const { writeText(out, text); }

    void operator()(const Member& member) const {
        ObjectWriter object(out);
        writeText(object.member("enum"), member.enumeration->name);
        writeText(object.member("member"), member.name);
    }

    void operator()(const Table& table) const {
        ObjectWriter object(out);
        writeText(object.member("record"), table.name());
        object.member("fields") += '[';
        for (const Field& field : table.type().fields) {
            out += out.back() == '[' ? "[" : ",[";
            writeText(out, field.name);
            out += ',';
            std::visit(*this, table.get(field));
            out += ']';
        }
        out += ']';
    }

    void operator()(const Array& list) const {
        ObjectWriter object(out);
        object.member("list");
        std::visit(*this, list.prototype());
        object.member("keys") += '[';
        for (const std::string_view key : list.keys()) {
            if (out.back() != '[') out += ',';
            writeText(out, key);
        }
        out += ']';
    }
};

}  // namespace

int main(int argc, char** argv) try {
    const std::string_view tree = argc == 2 ? argv[1] : "";
    if (tree != "sc" && tree != "cs") {
        std::fputs("usage: tree-dump sc|cs\n", stderr);
        return 2;
    }
    std::string json;
    Printer{json}(tree == "sc" ? kingdom::dorv_data::sc::new_() : kingdom::dorv_data::cs::new_());
    return std::puts(json.c_str()) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
} catch (const std::exception& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    return 1;
}
