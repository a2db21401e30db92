#pragma once

// The numbers new documents continue from, computed at each binding from the
// last numbers of earlier years or the first-number options; 0 means
// unknown. Numbering never goes below them.
struct ContinuationNumbers {
    int NextBillNo = 0;
    int NextPriceListNo = 0;
    int NextToUsNo = 0;
    int NextFromUsNo = 0;
    int NextPayNo = 0;
    int NextCreditNo = 0;
    int NextIndNo = 0;
};
