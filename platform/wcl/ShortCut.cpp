/*
 * Converts between shortcut values and their menu texts through one key-name table. ShortCutToText
 * names the low byte and puts the modifier prefixes before it, ShortCut packs a key code with a
 * shift state, and TextToShortCut strips the prefixes and then searches the key codes for the
 * remaining name. Because both directions go through KeyName, a name added there is both shown and
 * parsed.
 */
#include "platform/wcl/ShortCut.h"

#include "platform/wcl/Messages.h"

namespace {

// Returns "" for a code without a name; function keys run up to VK_F1 + 23 (0x87), which gives
// "F24".
QString KeyName(WORD key)
{
    switch (key) {
    case VK_BACK: return QStringLiteral("BkSp");
    case VK_TAB: return QStringLiteral("Tab");
    case VK_RETURN: return QStringLiteral("Enter");
    case VK_ESCAPE: return QStringLiteral("Esc");
    case VK_SPACE: return QStringLiteral("Space");
    case VK_PRIOR: return QStringLiteral("PgUp");
    case VK_NEXT: return QStringLiteral("PgDn");
    case VK_END: return QStringLiteral("End");
    case VK_HOME: return QStringLiteral("Home");
    case VK_LEFT: return QStringLiteral("Left");
    case VK_UP: return QStringLiteral("Up");
    case VK_RIGHT: return QStringLiteral("Right");
    case VK_DOWN: return QStringLiteral("Down");
    case VK_INSERT: return QStringLiteral("Ins");
    case VK_DELETE: return QStringLiteral("Del");
    case VK_OEM_1: return QStringLiteral(";");
    case VK_OEM_PLUS: return QStringLiteral("=");
    case VK_OEM_COMMA: return QStringLiteral(",");
    case VK_OEM_MINUS: return QStringLiteral("-");
    case VK_OEM_PERIOD: return QStringLiteral(".");
    case VK_OEM_2: return QStringLiteral("/");
    case VK_OEM_3: return QStringLiteral("`");
    case VK_OEM_4: return QStringLiteral("[");
    case VK_OEM_5: return QStringLiteral("\\");
    case VK_OEM_6: return QStringLiteral("]");
    case VK_OEM_7: return QStringLiteral("'");
    default: break;
    }
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return QString(QChar(key));
    // Keypad digits are named like plain digits: 0x63 gives "3", the same name as '3' (0x33).
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return QString(QChar('0' + key - VK_NUMPAD0));
    if (key >= VK_F1 && key < VK_F1 + 24)
        return QStringLiteral("F%1").arg(key - VK_F1 + 1);
    return {};
}

} // namespace

QString ShortCutToText(TShortCut ShortCut)
{
    // Only the low byte chooses the name, and the modifier bits are tested separately: 0x4043
    // gives "Ctrl+C".
    QString name = KeyName(ShortCut & 0xFF);
    if (name.isEmpty())
        return {};
    QString text;
    if (ShortCut & scShift)
        text += QStringLiteral("Shift+");
    if (ShortCut & scCtrl)
        text += QStringLiteral("Ctrl+");
    if (ShortCut & scAlt)
        text += QStringLiteral("Alt+");
    return text + name;
}

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    // A code above 255 would not fit the low byte and would spill into the modifier bits.
    if (Key > 0xFF)
        return scNone;
    TShortCut result = Key;
    if (Shift.Contains(ssShift))
        result |= scShift;
    if (Shift.Contains(ssCtrl))
        result |= scCtrl;
    if (Shift.Contains(ssAlt))
        result |= scAlt;
    return result;
}

TShortCut TextToShortCut(const QString& Text)
{
    static const std::pair<QString, TShortCut> modifiers[] = {
        {QStringLiteral("Shift+"), scShift}, {QStringLiteral("Ctrl+"), scCtrl}, {QStringLiteral("Alt+"), scAlt}};
    QString rest = Text;
    TShortCut shift = 0;
    // Passes repeat until none finds a prefix, so the modifiers may come in any order or repeat
    // ("Alt+Ctrl+Ctrl+A"). A text holding only modifiers, such as "Ctrl+", leaves nothing after
    // them and returns scNone.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : modifiers)
            if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
                shift |= bit;
                rest.remove(0, prefix.size());
                found = true;
            }
    }
    if (rest.isEmpty())
        return scNone;
    // Codes are scanned upward and the first match wins, so "3" gives '3' (0x33) and never the
    // keypad's 0x63. Codes below 0x08 have no name.
    for (WORD key = 0x08; key <= 0xFF; ++key)
        if (QString::compare(KeyName(key), rest, Qt::CaseInsensitive) == 0)
            return TShortCut(key | shift);
    return scNone;
}
