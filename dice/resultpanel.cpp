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
