#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "protocol/record.h"

/// What the cards carry in a message's text. It comes from other players, so each is read here, once, and a payload
/// that is no JSON, nests too deep or holds the wrong kinds gives nothing. A number may be sent as a text.
namespace kingdom {

enum class EnvelopeStatus { UsedUp = 1, Open = 2, Claimed = 3 };

struct EnvelopePayload {
    AnyValue key;  ///< a number or a text, handed back as it came
    bool usedUp = false;
    std::vector<double> claimants;
};

struct ClaimLogPayload {
    std::string fname;
    double num = 0;
    double count = 0;
};

struct MapSharePayload {
    std::string x_y_z;     ///< empty, or three whole numbers
    std::string position;  ///< the same as the map labels it
    double time = 0;       ///< when it expires
};

struct ChildPayload {
    std::string name;
    double sex = 0;
    int honor = 1;
    double total = 0;  ///< of the four attributes
    double uid = 0;
    double id = 0;
    ParsedValue whole;
};

std::optional<EnvelopePayload> readEnvelope(std::string_view msg);
std::optional<ClaimLogPayload> readClaimLog(std::string_view msg);
std::optional<MapSharePayload> readMapShare(std::string_view msg);
std::optional<ChildPayload> readChild(std::string_view msg);
/// When a feast or a desk closes; 0, long past, for a payload that does not say.
double readDeadline(std::string_view msg);
/// The alliance that an invitation names.
std::optional<double> readInvitation(std::string_view msg);

}  // namespace kingdom
