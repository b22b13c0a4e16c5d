/*
 * Resets the panel, switches on its two rule flags and puts the last roll into words. The flag
 * checks read counts back from the label texts, so a roll must write those first. Neither check
 * switches its flag off again; ClearResults does that, and leaves the chosen view alone.
 */
#include "dice/resultpanel.h"

#include "text/fieldnumber.h"

void ResultPanel::ClearResults() {
    for (std::string* text :
         {&lblResultsDice, &lblSuccessDice, &lblOnesDice, &lblResultsPool, &lblSuccessPool,
          &lblOnesPool, &lblResultsTotal, &lblSuccessTotal, &lblOnesTotal}) {
        text->clear();
    }
    lblFailure = false;
    lblNoDiceSuccess = false;
}

// With 4 W6 and 2 pool dice, 4 ones botch under option 1; under any other value all 6 dice must be
// ones.
void ResultPanel::CheckPatzer(int w6Count, int poolCount, std::int16_t patzerOption) {
    const long long ones = ReadPanelCount(lblOnesTotal);
    const bool botched =
        patzerOption == 1 ? ones >= w6Count : ones == static_cast<long long>(w6Count) + poolCount;
    if (botched) {
        lblFailure = true;
    }
}

void ResultPanel::CheckPoolOnly() {
    if (lblSuccessDice.empty() || ReadPanelCount(lblSuccessDice) == 0) {
        lblNoDiceSuccess = true;
    }
}

namespace {

std::string Counted(const std::string& count, const char* one, const char* many) {
    return count + " " + (count == "1" ? one : many);
}

// A spoken list stops after a handful of results; the panel holds the rest.
constexpr std::size_t kSpokenResults = 12;

std::string FirstResults(const std::string& results) {
    std::size_t end = 0;
    // The twelfth comma ends the twelfth result, so twelve results, with eleven commas, come back
    // whole. Testing for npos keeps end + 1 from wrapping to 0 and restarting the search.
    for (std::size_t i = 0; i < kSpokenResults && end != std::string::npos; ++i) {
        end = results.find(',', end + 1);
    }
    return end == std::string::npos ? results : results.substr(0, end) + " und weitere";
}

}  // namespace

std::string ResultPanel::Summary() const {
    if (lblSuccessTotal.empty()) {
        return lblResultsTotal.empty() ? std::string()
                                       : "Ergebnis: " + FirstResults(lblResultsTotal);
    }
    std::string summary = Counted(lblSuccessTotal, "Erfolg", "Erfolge") + ", " +
                          Counted(lblOnesTotal, "Eins", "Einsen");
    if (lblFailure) {
        summary += ", Patzer";
    }
    if (lblNoDiceSuccess) {
        summary += ", Nur Poolerfolge";
    }
    return summary;
}
