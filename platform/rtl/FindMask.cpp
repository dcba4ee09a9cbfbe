#include "platform/rtl/FindMask.h"

namespace {

bool wildcardMatch(QStringView name, QStringView mask)
{
    // Iterative match with backtracking to the last "*".
    qsizetype n = 0, m = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
        } else if (starM >= 0) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

} // namespace

TFindMask::TFindMask(const QString& Mask) : FMask(Mask), FMatchAll(Mask == u"*" || Mask == u"*.*") {}

bool TFindMask::Matches(const QString& Name) const
{
    if (FMatchAll)
        return true;
    if (wildcardMatch(Name, FMask))
        return true;
    // As on the original platform, a mask ending in ".*" also takes names
    // without an extension.
    return FMask.endsWith(u".*") && !Name.contains(u'.') && wildcardMatch(Name, QStringView(FMask).chopped(2));
}
