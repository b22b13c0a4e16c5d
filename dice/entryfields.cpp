#include "dice/entryfields.h"

namespace {

constexpr std::array<FieldInfo, 5> kFieldInfo = {{
    {"txtAnzW6", "W6", "0", 2, "Anzahl Würfel", FieldFamily::Shadowrun},
    {"txtPool", "Pool", "0", 2, "Anzahl Poolwürfel", FieldFamily::Shadowrun},
    {"txtMW", "MW", "4", 2, "Mindestwurf", FieldFamily::Shadowrun},
    {"txtUDSides", "Seiten", "0", 3, "Anzahl Seiten", FieldFamily::FreeRoll},
    {"txtUDCount", "Anzahl", "0", 3, "Anzahl Würfel", FieldFamily::FreeRoll},
}};

}  // namespace

const FieldInfo& InfoOf(Field field) {
    return kFieldInfo[static_cast<std::size_t>(field)];
}

std::string& EntryFields::Text(Field field) {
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
