#pragma once
// Environment variables that carry this program's secrets. The program
// reads them from its own environment; programs it starts never get them.

#include <vector>

// The bookmark database's password.
inline constexpr char DatabasePasswordVariable[] = "TESSARAL_DB_PASSWORD";

// The entries ("NAME=value") of Environment that a started program may
// have, in their order; the pointers are Environment's own.
std::vector<char*> EnvironmentForChildren(char* const* Environment);
