/*
 * Filters a null-terminated environment array, dropping the database password entry by an exact
 * name match.
 */
#include "platform/rtl/PrivateEnvironment.h"

#include <cstring>

namespace {

bool IsPrivate(const char* entry)
{
    const size_t length = std::strlen(DatabasePasswordVariable);
    // The '=' check keeps a variable whose name merely starts with this one.
    return std::strncmp(entry, DatabasePasswordVariable, length) == 0 && entry[length] == '=';
}

} // namespace

std::vector<char*> EnvironmentForChildren(char* const* Environment)
{
    std::vector<char*> kept;
    for (char* const* entry = Environment; entry && *entry; ++entry)
        if (!IsPrivate(*entry))
            kept.push_back(*entry);
    kept.push_back(nullptr);
    return kept;
}
