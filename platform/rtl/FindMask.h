#pragma once
// The name pattern of folder enumeration: "*" or "*.*" take every name,
// otherwise "*" stands for any run of characters and "?" for one
// (case-sensitive); a pattern ending in ".*" also takes names without an
// extension.

#include <QString>

class TFindMask {
public:
    explicit TFindMask(const QString& Mask);
    bool Matches(const QString& Name) const;

private:
    QString FMask;
    bool FMatchAll;
};
