#pragma once

// The five entry fields of the main window and the Karma button's state, as the roll commands
// see them. The window copies the widget texts in before a handler and back out after it.

#include <array>
#include <string>

enum class Field { AnzW6, Pool, MW, UDSides, UDCount };

inline constexpr std::array<Field, 5> kAllFields = {Field::AnzW6, Field::Pool, Field::MW,
                                                    Field::UDSides, Field::UDCount};

// Shadowrun fields and free-roll fields exclude each other: touching one family resets the other.
enum class FieldFamily { Shadowrun, FreeRoll };

struct FieldInfo {
    const char* controlName;
    const char* frameCaption;
    const char* defaultText;  // what an emptied field becomes when it is left
    int typingLimit;          // characters the user may type; quick buttons may write more
    const char* validationTitle;
    FieldFamily family;
};

[[nodiscard]] const FieldInfo& InfoOf(Field field);

// The menu "&Würfel": three groups of nine items, each item setting one field to a number.
enum class MenuGroup { W6, W6Pool, MW };

inline constexpr std::array<MenuGroup, 3> kMenuGroups = {MenuGroup::W6, MenuGroup::W6Pool,
                                                         MenuGroup::MW};
inline constexpr int kMenuItemsPerGroup = 9;

// Which key goes with F1 ... F9 for a group's items.
enum class ShortcutModifier { None, Shift, Control };

struct MenuGroupInfo {
    const char* controlName;
    Field field;
    int offset;  // item index 0 sets the field to this number
    const char* captionBefore;
    const char* captionAfter;  // item 0 of W6 reads "1W6", of MW "MW 2"
    ShortcutModifier modifier;
};

[[nodiscard]] const MenuGroupInfo& InfoOf(MenuGroup group);
[[nodiscard]] std::string MenuCaption(MenuGroup group, int index);

struct EntryFields {
    std::string txtAnzW6 = "0";
    std::string txtPool = "0";
    std::string txtMW = "4";
    std::string txtUDSides = "0";
    std::string txtUDCount = "0";
    bool KarmaEnabled = false;

    [[nodiscard]] std::string& Text(Field field);
    [[nodiscard]] const std::string& Text(Field field) const;
};
