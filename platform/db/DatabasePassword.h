#pragma once
// The password of the bookmark database: the environment variable
// TESSARAL_DB_PASSWORD when it is set and not empty, else the built-in
// default. Never written to a log or shown.

#include <QString>

QString DatabasePassword();
