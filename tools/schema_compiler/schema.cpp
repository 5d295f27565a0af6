/*
 * Checks the parsed schema as a whole and puts its records in build order. check first settles
 * what the type names mean, then tests the roots, and only then walks from them, because the walk
 * looks records up without a test. The same Walk serves inBuildOrder: in check it finds loops and
 * unreached records, there it supplies the order.
 */
#include "schema_compiler/schema.h"

#include <set>

#include <fmt/core.h>

namespace kingdom::schema {
namespace {

/// A depth-first walk over records and what they hold.
struct Walk {
    const Schema& schema;
    std::set<const Record*> open;
    std::set<const Record*> done;
    std::vector<const Record*> order;
    std::vector<const Field*> loops;  ///< fields that lead back to a record that is still open

    // A record joins `order` after what it holds: if SC holds A and A holds B, the result is B, A,
    // SC. A loop is noted and not followed, so the recursion ends even on a faulty schema.
    void visit(const Record& record) {
        if (done.contains(&record)) return;
        open.insert(&record);
        for (const Field& field : record.fields) {
            if (!field.holdsRecords()) continue;
            const Record& held = schema.record(field.type);
            if (open.contains(&held)) {
                loops.push_back(&field);
            } else {
                visit(held);
            }
        }
        open.erase(&record);
        done.insert(&record);
        order.push_back(&record);
    }
};

void resolve(Schema& schema, Field& field) {
    // The parser marks any plain type as a record, so enumerations are sorted out here. With `any`
    // or in a list the name must be a record's.
    if (field.kind == Kind::Record && !field.any && schema.enumerations.contains(field.type)) field.kind = Kind::Member;
    if (field.holdsRecords() && !schema.records.contains(field.type)) {
        schema.addError(field.place, fmt::format("there is no record `{}`; define it or mend the name", field.type));
    }
}

/// A second name must tell one field of the record apart from all others.
void checkAliases(Schema& schema, const Record& record) {
    std::set<std::string_view> names;
    // Collects the field names first, so that `a also b` clashes with a `b` further down. Aliases
    // join the set as they pass, which finds two that are equal.
    for (const Field& field : record.fields) names.insert(field.name);
    for (const Field& field : record.fields) {
        if (field.alias.empty() || names.insert(field.alias).second) continue;
        schema.addError(field.place, fmt::format("`{}` already names another field of `{}`; choose another second name",
                                                 field.alias, record.name));
    }
}

void checkRoot(Schema& schema, std::string_view name) {
    // A missing root has no place, so this error carries no file or line.
    if (!schema.records.contains(name)) return schema.errors.push_back(fmt::format("the root `{}` is missing", name));
    for (const Field& group : schema.record(name).fields) {
        if (group.kind != Kind::Record || group.any) schema.addError(group.place, "a group must be a nested record");
    }
}

void checkRequests(Schema& schema) {
    for (const Field& group : schema.record(kRequestRoot).fields) {
        for (const Field& request : schema.record(group.type).fields) {
            // A bare `ping` is a number and is reported; `ping = ""` is a text and passes.
            if (request.any || request.holdsRecords() || request.kind == Kind::Text) continue;
            schema.addError(request.place, "a request's template must be a record, a list of records or a text");
        }
    }
}

}  // namespace

void Schema::addError(const Place& place, std::string_view message) {
    errors.push_back(fmt::format("{}:{}: {}", place.file, place.line, message));
}

void check(Schema& schema) {
    for (auto& [name, record] : schema.records) {
        for (Field& field : record.fields) resolve(schema, field);
        checkAliases(schema, record);
    }
    checkRoot(schema, kStateRoot);
    checkRoot(schema, kRequestRoot);
    // The steps below follow type names straight into the map, so an unknown one must stop here.
    if (!schema.errors.empty()) return;
    checkRequests(schema);

    Walk walk{schema};
    // One walk takes both roots, so a record that they share is visited once.
    walk.visit(schema.record(kStateRoot));
    walk.visit(schema.record(kRequestRoot));
    for (const Field* field : walk.loops) {
        schema.addError(field->place, fmt::format("`{}` contains itself through `{}`; give that field another record",
                                                  field->type, field->name));
    }
    for (const auto& [name, record] : schema.records) {
        if (walk.done.contains(&record)) continue;
        schema.addError(record.place, fmt::format("neither root reaches `{}`; use it or remove it", name));
    }
}

std::vector<const Record*> inBuildOrder(const Schema& schema, const std::vector<const Record*>& roots) {
    Walk walk{schema};
    for (const Record* root : roots) walk.visit(*root);
    // `order` is a member, not a local variable, so without std::move it would be copied.
    return std::move(walk.order);
}

}  // namespace kingdom::schema
