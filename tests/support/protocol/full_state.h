#pragma once

#include <string>

#include "base/random.h"
#include "protocol/descriptor.h"

namespace kingdom {

/// Gives every field of a record, at every depth, a random value, and every list from `minRows` to `maxRows` rows.
/// Numbers are drawn from 1 to `maxNumber`; a small one makes rows meet each other's keys.
struct RecordFiller {
    Random& random;
    int minRows = 2;
    int maxRows = 2;
    int maxNumber = 99999;

    void fill(const tolmData::RecordType& type, void* record) const;
};

/// An answer that sets every field of the state tree, with two elements in every list, for the player of its session.
std::string fullStateAnswer();

}  // namespace kingdom
