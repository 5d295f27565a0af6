#pragma once

#include <string>

#include "schema_compiler/schema.h"

/// C++ from a checked schema.
namespace kingdom::schema {

/// The structs of one schema file, with the keys of its state groups and the requests of its request groups.
/// Schema files name each other's records in circles, so a header includes no other: it repeats, behind guards,
/// the records that its own hold.
std::string generateHeader(const Schema& schema, const std::string& file);

/// The descriptors of all records.
std::string generateDescriptors(const Schema& schema);

}  // namespace kingdom::schema
