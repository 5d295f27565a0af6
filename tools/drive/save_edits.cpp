#include "drive/save_edits.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "offline/hostile_answers.h"

namespace kingdom {
namespace {

using nlohmann::json;

/// The parts of a save that the server reads back: its copy of the state tree and the feature stores.
constexpr const char* kParts[] = {"/state", "/store"};

void collectNumbers(const json& value, const json::json_pointer& place, std::vector<json::json_pointer>& found) {
    if (value.is_number()) return found.push_back(place);
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) collectNumbers(member, place / key, found);
    } else if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index) collectNumbers(value[index], place / index, found);
    }
}

}  // namespace

std::optional<SaveEdit> editSave(const std::string& path, Random& random) {
    const std::optional<std::string> text = readFile(path);
    if (!text) return std::nullopt;
    json save = json::parse(*text, nullptr, false);
    if (save.is_discarded()) return std::nullopt;

    // A part first, so that the few numbers of the stores are not lost among the many of the state.
    std::vector<std::vector<json::json_pointer>> parts;
    for (const char* name : kParts) {
        const json::json_pointer part(name);
        std::vector<json::json_pointer> numbers;
        if (save.contains(part)) collectNumbers(save[part], part, numbers);
        if (!numbers.empty()) parts.push_back(std::move(numbers));
    }
    if (parts.empty()) return std::nullopt;
    const std::vector<json::json_pointer>& numbers = parts[random.next() % parts.size()];

    const json::json_pointer& place = numbers[random.next() % numbers.size()];
    const json value = offline::impossibleNumber(random);
    save[place] = value;
    SaveEdit edit{place.to_string(), value.dump(), save.dump(2)};
    if (!writeFileAtomically(path, edit.text)) return std::nullopt;
    return edit;
}

}  // namespace kingdom
