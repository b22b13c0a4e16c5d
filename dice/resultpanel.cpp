/*
 * Reads the panel's texts back as counts and applies the Patzer and pool-only rules to them. A
 * roll must therefore write its texts before CheckPatzer or CheckPoolOnly runs. Both only set
 * their flag; ClearResults resets it. Summary reads the same texts and flags and changes nothing.
 */
#include "dice/resultpanel.h"

#include "text/counted.h"
#include "text/fieldnumber.h"

// The chosen view, divided, is kept.
void ResultPanel::ClearResults() {
    for (std::string* text :
         {&lblResultsDice, &lblSuccessDice, &lblOnesDice, &lblResultsPool, &lblSuccessPool,
          &lblOnesPool, &lblResultsTotal, &lblSuccessTotal, &lblOnesTotal}) {
        text->clear();
    }
    lblFailure = false;
    lblNoDiceSuccess = false;
}

long long ResultPanel::SuccessDice() const {
    return ReadPanelCount(lblSuccessDice);
}

long long ResultPanel::SuccessPool() const {
    return ReadPanelCount(lblSuccessPool);
}

long long ResultPanel::SuccessTotal() const {
    return ReadPanelCount(lblSuccessTotal);
}

long long ResultPanel::OnesTotal() const {
    return ReadPanelCount(lblOnesTotal);
}

long long ResultPanel::InitiativeTotal() const {
    // After other rolls this text can be a list of results, so call it only after an initiative
    // roll.
    return ReadPanelCount(lblResultsTotal);
}

// For 6 W6 and 3 pool dice, option 1 asks for 6 ones and any other value for 9.
int PatzerOnes(int w6Count, int poolCount, std::int16_t patzerOption) {
    return patzerOption == 1 ? w6Count : w6Count + poolCount;
}

void ResultPanel::CheckPatzer(int w6Count, int poolCount, std::int16_t patzerOption) {
    if (OnesTotal() >= PatzerOnes(w6Count, poolCount, patzerOption)) {
        lblFailure = true;
    }
}

void ResultPanel::CheckPoolOnly() {
    if (SuccessDice() == 0) {
        lblNoDiceSuccess = true;
    }
}

namespace {

// A spoken list stops after a handful of results; the panel holds the rest.
constexpr std::size_t kSpokenResults = 12;

std::string FirstResults(const std::string& results) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < kSpokenResults && end != std::string::npos; ++i) {
        // After twelve passes end stands at the comma behind the twelfth result: 13 results are
        // cut there, 12 run out of commas and come back whole.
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
    std::string summary = Counted(SuccessTotal(), "Erfolg", "Erfolge") + ", " +
                          Counted(OnesTotal(), "Eins", "Einsen");
    if (lblFailure) {
        summary += ", Patzer";
    }
    if (lblNoDiceSuccess) {
        summary += ", Nur Poolerfolge";
    }
    return summary;
}
