#pragma once
// New entries under names nobody holds: a prefix and a random suffix, tried
// again while another program (or another run) holds the name.

#include <QByteArray>
#include <functional>

// ".name.": the prefix of a hidden name beside Name, Name cut short where
// the whole name with its suffix would not fit.
QByteArray HiddenNamePrefix(const QByteArray& Name);

// The length of the random suffix, letters and digits.
constexpr int TemporarySuffixLength = 6;

// How many names to try before giving up: another program that takes a
// random name again and again.
constexpr int MaxTemporaryTries = 100;

// Calls Make with Prefix followed by a random suffix until it
// makes an entry: Make creates only where the name is free, and returns
// false with errno set otherwise (EEXIST: the name is taken, try another).
// Returns the name made; an empty one, with errno set, when Make failed for
// another reason or every name tried was taken.
QByteArray MakeUnderFreeName(const QByteArray& Prefix, const std::function<bool(const QByteArray& Name)>& Make);
