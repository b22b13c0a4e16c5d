/*
 * Holds the fixed facts about the entry fields and menu groups in two tables, and maps a Field to
 * its text. The InfoOf overloads use the enum value as the index into a table, without a range
 * check.
 */
#include "dice/entryfields.h"

namespace {

// The rows must stand in the order of the enum Field, or a field gets another one's default and
// family.
constexpr std::array<FieldInfo, 5> kFieldInfo = {{
    {"txtAnzW6", "W6", "0", 2, "Anzahl Würfel", FieldFamily::Shadowrun},
    {"txtPool", "Pool", "0", 2, "Anzahl Poolwürfel", FieldFamily::Shadowrun},
    {"txtMW", "MW", "4", 2, "Mindestwurf", FieldFamily::Shadowrun},
    {"txtUDSides", "Seiten", "0", 3, "Anzahl Seiten", FieldFamily::FreeRoll},
    {"txtUDCount", "Anzahl", "0", 3, "Anzahl Würfel", FieldFamily::FreeRoll},
}};

// Same order as MenuGroup. The offset 2 makes the first MW item set 2.
constexpr std::array<MenuGroupInfo, 3> kMenuGroupInfo = {{
    {"mnuW6", Field::AnzW6, 1, "", "W6", ShortcutModifier::None},
    {"mnuW6p", Field::Pool, 1, "", "W6 (Pool)", ShortcutModifier::Shift},
    {"mnuMW", Field::MW, 2, "MW ", "", ShortcutModifier::Control},
}};

}  // namespace

const FieldInfo& InfoOf(Field field) {
    return kFieldInfo[static_cast<std::size_t>(field)];
}

const MenuGroupInfo& InfoOf(MenuGroup group) {
    return kMenuGroupInfo[static_cast<std::size_t>(group)];
}

std::string MenuCaption(MenuGroup group, int index) {
    const MenuGroupInfo& info = InfoOf(group);
    return info.captionBefore + std::to_string(index + info.offset) + info.captionAfter;
}

std::string& EntryFields::Text(Field field) {
    // The cast is sound because this overload runs only on an object that is not const.
    return const_cast<std::string&>(static_cast<const EntryFields&>(*this).Text(field));
}

const std::string& EntryFields::Text(Field field) const {
    switch (field) {
        case Field::AnzW6:
            return txtAnzW6;
        case Field::Pool:
            return txtPool;
        case Field::MW:
            return txtMW;
        case Field::UDSides:
            return txtUDSides;
        case Field::UDCount:
            break;
    }
    return txtUDCount;
}
